#!/usr/bin/env python3
"""Independent reference of the evaluator's place arithmetic and value rows.

Reads one question per line on standard input and prints one answer per line:
  conflit D0 H0 D1 H1 J H A C   the start places (first day, first slot, last
                                day, last slot, width, height) at which a course
                                of C slots overlaps the span of A slots starting
                                at (J, H), within the rectangle (D0, H0)-(D1, H1)
  communes HPJ J1 H1 J2 H2 J3 H3 J4 H4
                                places shared by [P1..P2] and [P3..P4] on a grid
                                of HPJ slots a day
  additionner X A               X + A where +-2147483647 are the infinities
  rangee POIDS N1 N2 ...        a value row fed with N1, N2... under POIDS:
                                the raw row and the weighted total, 32 bits
                                wrapping, a contribution counting when its
                                64-bit product is positive
"""
import sys

PLUS = 2147483647
MOINS = -2147483647


def enroule(x):
    x &= 0xFFFFFFFF
    return x - (1 << 32) if x >= 1 << 31 else x


def conflit(d0, h0, d1, h1, j, h, a, c):
    vide = "0 0 -1 -1 0 0"
    if not (d0 <= j <= d1):
        return vide
    debut = max(h0, h - c + 1)
    fin = min(h1, h + a - 1)
    if fin < debut:
        return vide
    return f"{j} {debut} {j} {fin} 1 {fin - debut + 1}"


def communes(hpj, places):
    rangs = [places[i] * hpj + places[i + 1] for i in range(0, 8, 2)]
    n = min(rangs[1], rangs[3]) - max(rangs[0], rangs[2]) + 1
    return str(max(0, n))


def additionner(x, a):
    if x in (PLUS, MOINS):
        return x
    if a in (PLUS, MOINS):
        return a
    s = x + a
    if s > PLUS:
        return PLUS
    if s <= MOINS:
        return MOINS + 1
    return s


def rangee(poids, valeurs):
    ligne = total = 0
    for n in valeurs:
        ligne = enroule(ligne + n)
        if n * poids > 0:
            total = enroule(total + n * poids)
    return f"{ligne} {total}"


def main():
    for ligne in sys.stdin:
        mots = ligne.split()
        if not mots:
            continue
        nombres = [int(m) for m in mots[1:]]
        if mots[0] == "conflit":
            print(conflit(*nombres))
        elif mots[0] == "communes":
            print(communes(nombres[0], nombres[1:]))
        elif mots[0] == "additionner":
            print(additionner(*nombres))
        elif mots[0] == "rangee":
            print(rangee(nombres[0], nombres[1:]))
        else:
            sys.exit(f"unknown question {mots[0]}")


if __name__ == "__main__":
    main()
