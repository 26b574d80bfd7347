#!/usr/bin/env python3
"""Reference codec of the holiday records ("JOURFERIE") and a brute-force
model of the holiday computations on sets of day numbers.

Records (little-endian, dates as 8-byte doubles, days since 30 December 1899):
  current, 20 bytes: IDENT (4), first day (8), last day (8);
  below 6.0.99, 16 bytes: first day (8), last day (8); no IDENT.

  jours_feries.py encode 20|16   stdin: "IDENT first last" / "first last"
                                 per line; prints the records in hex.
  jours_feries.py decode         stdin: hex records; prints the fields.
  jours_feries.py model          stdin: one case per line,
      "<operation> <arguments> | S1 T1 S2 T2 ..." (the holidays, numbered
      from 1 in that order); prints one answer per case:
    fusion F L         -> "n1,n2,...; first last" (holidays merged, by last day)
    suppression F L    -> "deleted; a:first:last,..." (a: holiday or 0 for new)
    horsdates F E      -> the same, keeping only the days F to E - 1
    ferie D            -> "1" or "0" (D may hold a time of day)
    semaines J W B     -> the week mask of weekday J (weeks W, a decimal
                          mask, week 1 the one holding day B)
    compter J W K D    -> weeks of W in which weekday J of the week of D,
                          plus 7 (i - 1), is a holiday; 0 unless J in K
    ouvres W B A O     -> working days (O: day set, bit d for day d) that
                          are holidays in the weeks of W counted from B, of
                          holidays starting no later than A; capped
"""
import math
import struct
import sys


def jour_semaine(u):
    """1 Monday ... 7 Sunday; day 0 is a Saturday."""
    return (u + 5) % 7 + 1


def semaine(u, b):
    d = u - b
    return d // 7 + 1 if d >= 0 else (0 if d >= -7 else -1)


def segments(jours):
    """Contiguous runs of a set of days, ascending."""
    runs = []
    for u in sorted(jours):
        if runs and runs[-1][1] == u - 1:
            runs[-1][1] = u
        else:
            runs.append([u, u])
    return runs


def par_fin(feries):
    return sorted(range(1, len(feries) + 1), key=lambda i: (feries[i - 1][1], i))


def coupes(feries, garder):
    supprimes, modifs = [], []
    for i in par_fin(feries):
        s, t = feries[i - 1]
        jours = set(range(s, t + 1))
        reste = {u for u in jours if garder(u)}
        if reste == jours:
            continue
        if not reste:
            supprimes.append(i)
            continue
        for k, (a, z) in enumerate(segments(reste)):
            modifs.append("%d:%d:%d" % (i if k == 0 else 0, a, z))
    return ",".join(map(str, supprimes)) + "; " + ",".join(modifs)


def repondre(op, args, feries):
    jours = set()
    for s, t in feries:
        jours.update(range(s, t + 1))
    if op == "fusion":
        f, l = int(args[0]), int(args[1])
        voisins = set(range(f - 1, l + 2))
        pris = [i for i in par_fin(feries) if set(range(feries[i - 1][0], feries[i - 1][1] + 1)) & voisins]
        debut = min([f] + [feries[i - 1][0] for i in pris])
        fin = max([l] + [feries[i - 1][1] for i in pris])
        return ",".join(map(str, pris)) + "; %d %d" % (debut, fin)
    if op == "suppression":
        f, l = int(args[0]), int(args[1])
        return coupes(feries, lambda u: not f <= u <= l)
    if op == "horsdates":
        f, e = int(args[0]), int(args[1])
        return coupes(feries, lambda u: f <= u <= e - 1)
    if op == "ferie":
        return "1" if math.floor(float(args[0])) in jours else "0"
    if op == "semaines":
        j, w, b = int(args[0]), int(args[1]), int(args[2])
        lundi = b - (jour_semaine(b) - 1)
        m = 0
        for i in range(1, 53):
            if w >> i & 1 and lundi + 7 * (i - 1) + j - 1 in jours:
                m |= 1 << i
        return str(m)
    if op == "compter":
        j, w, k, d = (int(a) for a in args)
        if not k >> j & 1:
            return "0"
        dj = d - (jour_semaine(d) - 1) + j - 1
        return str(sum(1 for i in range(1, 53) if w >> i & 1 and dj + 7 * (i - 1) in jours))
    if op == "ouvres":
        w, b, a, o = (int(x) for x in args)
        w &= (1 << 53) - 2
        n = 0
        for s, t in feries:
            if s > a:
                continue
            for u in range(s, t + 1):
                sem = semaine(u, b)
                if 1 <= sem <= 52 and w >> sem & 1 and o >> jour_semaine(u) & 1:
                    n += 1
        ouvres = sum(1 for d in range(1, 8) if o >> d & 1)
        return str(min(n, bin(w).count("1") * ouvres))
    raise ValueError(op)


def decode(o):
    """A record of the current layout by name; the days as doubles."""
    if len(o) != 20:
        raise ValueError("record of %d bytes" % len(o))
    ident, premier, dernier = struct.unpack("<Idd", o)
    return dict(ident=ident, first=premier, last=dernier)


def main():
    mode = sys.argv[1]
    for ligne in sys.stdin.read().split("\n"):
        if not ligne.strip():
            continue
        if mode == "encode":
            v = ligne.split()
            if sys.argv[2] == "20":
                print(struct.pack("<Idd", int(v[0]), float(v[1]), float(v[2])).hex().upper())
            else:
                print(struct.pack("<dd", float(v[0]), float(v[1])).hex().upper())
        elif mode == "decode":
            o = bytes.fromhex(ligne.strip())
            if len(o) == 20:
                v = decode(o)
                print("%d %g %g" % (v["ident"], v["first"], v["last"]))
            else:
                a, z = struct.unpack("<dd", o)
                print("%g %g" % (a, z))
        else:
            gauche, droite = ligne.split("|")
            mots = gauche.split()
            v = [int(x) for x in droite.split()]
            feries = [(v[k], v[k + 1]) for k in range(0, len(v), 2)]
            print(repondre(mots[0], mots[1:], feries))


if __name__ == "__main__":
    main()
