#!/usr/bin/env python3
"""Reference codec of the four visibility blocks of the user-parameter stream.

A block (little-endian): count (4), record size (4), then count records.
  preferences, 12 bytes: genre (1: 0 group, 1 user), 3 zero, number (4),
                         visible (1), 3 zero;
  subjects and students, 8 bytes: IDENT (4), visible (1), 3 zero;
  resources, 8 bytes: IDENT (4), genre (1), visible (1), 2 zero.

  visibilite.py decode KIND      stdin: the hex of one block; prints
      "count size; rec rec ..." with each record as its fields joined by ":"
      (preferences genre:number:visible, subjects/students ident:visible,
      resources ident:genre:visible) and every non-zero padding byte as
      "!pad"; a short block prints "short".
  visibilite.py encode KIND [SIZE [COUNT]]
                                 stdin: one record per line, fields as
      decode prints them; prints the block in hex. SIZE gives another
      record size (records then cut or zero-padded), COUNT another count.
KIND: preferences, matieres, eleves, ressources.
"""
import struct
import sys

TAILLES = {"preferences": 12, "matieres": 8, "eleves": 8, "ressources": 8}


def decoder_enregistrement(genre, r):
    if genre == "preferences":
        g, n, v = r[0], struct.unpack_from("<I", r, 4)[0], r[8]
        pad = r[1:4] + r[9:12]
        champs = [g, n, v]
    elif genre == "ressources":
        i, g, v = struct.unpack_from("<I", r, 0)[0], r[4], r[5]
        pad = r[6:8]
        champs = [i, g, v]
    else:
        i, v = struct.unpack_from("<I", r, 0)[0], r[4]
        pad = r[5:8]
        champs = [i, v]
    texte = ":".join(str(c) for c in champs)
    return texte + ("!pad" if any(pad) else "")


def coder_enregistrement(genre, champs):
    c = [int(x) for x in champs]
    if genre == "preferences":
        return struct.pack("<B3xIB3x", c[0], c[1], c[2])
    if genre == "ressources":
        return struct.pack("<IBB2x", c[0], c[1], c[2])
    return struct.pack("<IB3x", c[0], c[1])


def main():
    mode, genre = sys.argv[1], sys.argv[2]
    taille = TAILLES[genre]
    if mode == "decode":
        b = bytes.fromhex(sys.stdin.read().strip())
        if len(b) < 8:
            print("short")
            return
        n, t = struct.unpack_from("<II", b, 0)
        if t != taille or len(b) < 8 + n * t:
            print("short")
            return
        recs = [decoder_enregistrement(genre, b[8 + k * t:8 + (k + 1) * t]) for k in range(n)]
        print("%d %d; %s" % (n, t, " ".join(recs)))
        return
    lignes = [l.split(":") for l in sys.stdin.read().split() if l]
    t = int(sys.argv[3]) if len(sys.argv) > 3 else taille
    n = int(sys.argv[4]) if len(sys.argv) > 4 else len(lignes)
    corps = b""
    for champs in lignes:
        r = coder_enregistrement(genre, champs)
        corps += (r + bytes(max(0, t - len(r))))[:t]
    print((struct.pack("<II", n, t) + corps).hex().upper())


if __name__ == "__main__":
    main()
