#!/usr/bin/env python3
"""Reference of the occupation totals on small grids without holidays.

Week sets are integers, bit w for week w (1 to 52). Each command reads
lines on stdin and prints one line per input line.

minutes: "pph etat place nonplace duree nbsem placees souhaitees D compter"
  -> the minutes of the course in D. States: 0 EnEchec, 1 Impose, 2 Pose,
  3 APoser, 4 NonPlacable. s = duree * 60 div pph; a placed course (place
  below nonplace) counts s per week of D and of its placed weeks; an
  unplaced one spreads s * nbsem over its wished weeks, the first
  (s * nbsem mod |wished|) wished weeks getting one minute more; one
  without wished weeks counts 0; the unplaced states count only with
  compter.

capacite: "ppd jours pph debut fin duree pause r03 maxh maxj D V
  nexclues p... nblocs (premiere derniere semaines)..."
  -> "I K taux volume": the unavailable place-weeks of D, the capacity K
  in place-weeks, the rate text of V minutes ("%3d %", halves to even,
  "-" without capacity) and the volume text "h.mm/h.mm". The resource
  takes a lunch break when pause is 1; the lunch window is the slots s
  with debut <= s < fin, duree places per day.

mois: "annee mois jour decalage valeur D"
  -> the 13 monthly values of valeur spread over the weeks of D: week w
  goes to the month of date B + 7 (w - 1), B the first date plus
  decalage days, numbered from B's month (week 52 in month 1 goes to 13).
"""
import datetime
import sys

VALIDES = ((1 << 53) - 1) & ~1


def semaines(d):
    return [w for w in range(1, 53) if (d >> w) & 1]


def nombre(d):
    return len(semaines(d & VALIDES))


def premieres(d, n):
    r = 0
    for w in semaines(d)[:n]:
        r |= 1 << w
    return r


def minutes(pph, etat, place, nonplace, duree, nbsem, placees, souhaitees, d, compter):
    if etat in (0, 3, 4) and not compter:
        return 0
    s = duree * 60 // pph if pph > 0 else 0
    d &= VALIDES
    g = 0
    if place < nonplace:
        d &= placees
        n, m = nombre(d), s
    else:
        n, m = nombre(d), 0
        if n:
            k = nombre(souhaitees)
            if k == 0:
                return 0
            t = (s * nbsem) & 0xFFFFFFFF
            m, r = t // k, t % k
            if r:
                g = nombre(premieres(souhaitees & VALIDES, r) & d)
                n -= g
    if n == 0 and g == 0:
        return 0
    return n * m + g * (m + 1)


def texte(secondes, sep="."):
    return "%d%s%02d" % (secondes // 3600, sep, secondes % 3600 // 60)


def capacite(champs):
    it = iter(champs)
    ppd, jours, pph, debut, fin, duree, pause, r03, maxh, maxj, d, v = (next(it) for _ in range(12))
    exclues = {next(it) for _ in range(next(it))}
    blocs = [(next(it), next(it), next(it)) for _ in range(next(it))]
    d &= VALIDES
    places = ppd * jours

    def exclues_semaine():
        n = 0
        for j in range(jours):
            a = 0 if r03 else duree
            for s in range(ppd):
                if j * ppd + s in exclues:
                    if pause and debut <= s < fin and a > 0:
                        a -= 1
                    else:
                        n += 1
        return n

    def indisponibles(dd):
        cellules = {}
        total = 0
        for premiere, derniere, sem in blocs:
            w = sem & dd
            if not w:
                continue
            premiere, derniere = max(premiere, 0), min(derniere, places - 1)
            for p in range(premiere, derniere + 1):
                if p in exclues:
                    continue
                j = p // ppd
                if pause and debut <= p % ppd < fin:
                    for s in semaines(w):
                        c = cellules.get((j, s), duree)
                        if c > 0:
                            cellules[(j, s)] = c - 1
                        else:
                            total += 1
                else:
                    total += nombre(w)
        if pause:
            total += duree * nombre(dd) * jours
        return total

    e = exclues_semaine()
    if r03:
        k = nombre(d) * places - nombre(d) * e
    else:
        k = 0
        for w in semaines(d):
            i = indisponibles(1 << w)
            if e + i < places:
                u = places - e - i
                if maxh:
                    u = min(u, maxh)
                if maxj:
                    u = min(u, maxj * jours)
                k += u
    ks = k * 3600 // pph if pph > 0 else 0
    s = v * 60
    taux = "-" if ks == 0 else "%3d %%" % round(100 * s / ks)
    return "%d %d %s %s/%s" % (indisponibles(d), k, taux.replace(" ", "_"), texte(s), texte(ks))


def mois(annee, m, jour, decalage, valeur, d):
    b = datetime.date(annee, m, jour) + datetime.timedelta(days=decalage)
    resultat = [0] * 14
    for w in semaines(d):
        x = b + datetime.timedelta(days=7 * (w - 1))
        numero = 12 * (x.year - b.year) + (x.month - b.month) + 1
        if w == 52 and numero == 1:
            numero = 13
        if 1 <= numero <= 13:
            resultat[numero] += valeur
    return " ".join(str(x) for x in resultat[1:])


def main():
    commande = sys.argv[1]
    for ligne in sys.stdin:
        champs = [int(x) for x in ligne.split()]
        if not champs:
            continue
        if commande == "minutes":
            print(minutes(*champs))
        elif commande == "capacite":
            print(capacite(champs))
        elif commande == "mois":
            print(mois(*champs))


if __name__ == "__main__":
    main()
