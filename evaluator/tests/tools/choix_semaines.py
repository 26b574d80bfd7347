#!/usr/bin/env python3
"""Independent reference of the choice of weeks at a place and of the search
of the best place, from the scores of the weeks.

Reads one question per line on standard input and prints one answer per line.
A place is written as 52 categories then 52 values (weeks 1 to 52); a category
is 0 (free), 2 (the course blocks it), 3 (a resource does) or 4 (a holiday).

  choix A MOBILE NMAX PREF PLACE
      the weeks chosen among A (hex) and the impossible ones, as "C I" (hex);
      with MOBILE 1 a week scores 100000 when preferred (PREF, hex) plus its
      value, and at most NMAX weeks are taken
  recherche A N MOBILE NBSEM PREF COURANT PREFERES DP NPLACES H PLACE...
      the search over NPLACES places of slots 0 to H-1 of one day, in walk
      order (place i: day i // H, slot i % H); COURANT the index of the
      course's place (-1: none), PREFERES comma-separated preferred indexes
      (- for none), DP the half-board slot that starts are drawn to (-1:
      none; the distance is then the slot); answers "TROUVE INDEX C" (INDEX
      -1: no place)
"""
import sys

MAXINT = 2147483647


def choix(a, mobile, nmax, pref, cats, vals):
    scores = []
    impossibles = 0
    for s in range(1, 53):
        if not (a >> s) & 1:
            continue
        score = -MAXINT * cats[s - 1]
        if mobile:
            score += 100000 * ((pref >> s) & 1) + vals[s - 1]
        scores.append((-score, s))
        if score <= -(1 << 31):
            impossibles |= 1 << s
    scores.sort()
    choisies = 0
    premiere = None
    for _, s in scores:
        if premiere is None:
            premiere = cats[s - 1]
        elif cats[s - 1] != premiere:
            break
        if mobile:
            n = bin(choisies).count("1")
            if n == nmax:
                break
            if n > nmax:
                continue
        choisies |= 1 << s
    return choisies, impossibles


def lire_place(mots, i):
    cats = [int(x) for x in mots[i:i + 52]]
    vals = [int(x) for x in mots[i + 52:i + 104]]
    return cats, vals, i + 104


def recherche(mots):
    a, n, mobile, nbsem = int(mots[0], 16), int(mots[1]), int(mots[2]), int(mots[3])
    pref, courant = int(mots[4], 16), int(mots[5])
    preferes = [] if mots[6] == "-" else [int(x) for x in mots[6].split(",")]
    dp, nplaces, h = int(mots[7]), int(mots[8]), int(mots[9])
    nmax = n if 0 < n < nbsem else nbsem
    i = 10
    meilleur = None
    for q in range(nplaces):
        cats, vals, i = lire_place(mots, i)
        if a == 0:
            continue
        c, imp = choix(a, mobile, nmax, pref, cats, vals)
        total = sum(vals[s - 1] for s in range(1, 53) if (c >> s) & 1)
        genre = 2 if q in preferes else 1 if q == courant else 0
        slot = q % h
        distance = slot if dp < 0 else min(abs(dp - slot), abs(dp - slot - 1))
        # Greater is better, in the criteria's order; the distance: smaller is better.
        cle = (0 if c & imp else 1, bin(c).count("1"), bin(c & pref).count("1"), total, genre, -distance)
        if meilleur is None or cle > meilleur[0]:
            meilleur = (cle, q, c)
    if meilleur is None:
        return "0 -1 0"
    # The first candidate always beats the impossible, empty start: its slot
    # is below the day's length.
    cle, q, c = meilleur
    possible = cle[0] == 1
    return "%d %d %x" % (1 if possible and cle[1] > 0 else 0, q if possible else -1, c)


def main():
    for ligne in sys.stdin:
        mots = ligne.split()
        if not mots:
            continue
        if mots[0] == "choix":
            a, mobile, nmax, pref = int(mots[1], 16), int(mots[2]), int(mots[3]), int(mots[4], 16)
            cats, vals, _ = lire_place(mots, 5)
            c, i = choix(a, mobile, nmax, pref, cats, vals)
            print("%x %x" % (c, i))
        elif mots[0] == "recherche":
            print(recherche(mots[1:]))
        else:
            print("?")


if __name__ == "__main__":
    main()
