#!/usr/bin/env python3
"""Independent reference of the day arithmetic of the kinds on days worked
and on long journeys.

Reads one question per line on standard input and prints one answer per line.

  decaler JOURS H N
      day H (1 Monday to 7 Sunday) moved by N days with the working days
      JOURS (bit k for day k, 1 to 7): the week offset and the grid day,
      as "SEMAINES JOUR"
  compter BITS
      the days and half-days of a week's day bits (for day x: bit 3x the
      afternoon, 3x + 1 the morning, 3x + 2 the day), as "JOURS DEMIJOURS"
"""
import sys


def ouvre(jours, j):
    return 1 <= j <= 7 and (jours >> j) & 1 == 1


def indice(jours, jour, debut):
    # The days from debut to jour - 1, less those off.
    n = jour - debut
    for j in range(debut, jour):
        if not ouvre(jours, j):
            n -= 1
    return n


def decaler(jours, h, n):
    o = h - 1 + n
    # Division and remainder truncated toward zero, as the original's div
    # and mod, then the remainder moved into 0..6.
    semaines = abs(o) // 7 * (1 if o >= 0 else -1)
    r = o - 7 * semaines
    if r < 0:
        r += 7
        semaines -= 1
    if n <= 0:
        while r < h - 1 and not ouvre(jours, r + 1):
            r += 1
    else:
        while r > h - 1 and not ouvre(jours, r + 1):
            r -= 1
    return semaines, indice(jours, r + 1, 1)


def compter(bits):
    jours = demi = 0
    for x in range(10):
        a = (bits >> (3 * x)) & 1
        m = (bits >> (3 * x + 1)) & 1
        d = (bits >> (3 * x + 2)) & 1
        demi += a + m
        if d and not a and not m:
            demi += 1
        jours += d
    return jours, demi


def main():
    for ligne in sys.stdin:
        mots = ligne.split()
        if not mots:
            continue
        if mots[0] == "decaler":
            s, j = decaler(int(mots[1]), int(mots[2]), int(mots[3]))
            print(s, j)
        elif mots[0] == "compter":
            j, d = compter(int(mots[1]))
            print(j, d)
        else:
            print("?")


if __name__ == "__main__":
    main()
