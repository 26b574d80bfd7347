#!/usr/bin/env python3
"""The relations of a father course rebuilt from its children's, occurrence
by occurrence: the father's k-th relation with a resource covers the weeks
of every child's k-th relation with it, within the father's weeks; one that
keeps no week goes, and the occurrences the father lacks are added after its
own.

Input (standard input), one line each:
  pere WEEKS                      the father's weeks (hexadecimal bit set)
  fils RESOURCE WEEKS WEEKS ...   one child's relations with a resource, by rank
  relation RESOURCE WEEKS         one of the father's relations, by rank
Output: one line per father relation after the rebuild, by resource then
rank: RESOURCE WEEKS (hexadecimal).
"""
import sys

VALIDES = 0x001FFFFFFFFFFFFE


def main():
    pere = 0
    fils = {}      # resource -> list of children's rank lists
    du_pere = {}   # resource -> the father's weeks by rank
    for ligne in sys.stdin:
        champs = ligne.split()
        if not champs:
            continue
        if champs[0] == "pere":
            pere = int(champs[1], 16)
        elif champs[0] == "fils":
            fils.setdefault(int(champs[1]), []).append([int(s, 16) for s in champs[2:]])
        elif champs[0] == "relation":
            du_pere.setdefault(int(champs[1]), []).append(int(champs[2], 16))
    resultat = {r: list(v) for r, v in du_pere.items()}
    for r in sorted(fils):
        avant = du_pere.get(r, [])
        apres = []
        n = 0
        while True:
            w = 0
            for rangs in fils[r]:
                if n < len(rangs):
                    w |= rangs[n]
            brut = w & VALIDES
            w = brut & pere
            if n < len(avant):
                if w:
                    apres.append(w)
            elif not brut:
                break
            elif w:
                apres.append(w)
            n += 1
        resultat[r] = apres
    for r in sorted(resultat):
        for w in resultat[r]:
            print(f"{r} {w:x}")


if __name__ == "__main__":
    main()
