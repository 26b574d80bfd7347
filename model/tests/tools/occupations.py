#!/usr/bin/env python3
"""Reference of the occupation word of a place (32 bits, unsigned):

  bits 0-25  value (mask 0x03FFFFFF)
  bit 26     always 0
  bit 27     D: the wish of bit 28 covers every week of the domain
  bit 28     C: a wish
  bit 29     B: the availability of bit 30 covers every week of the domain
  bit 30     A: an availability block
  bit 31     always 0
  B is only ever set with A, D only with C.

  occupations.py encode   stdin: one "A B C D value" per line (flags 0/1,
      value decimal, any 32-bit number); prints the word in hex (8 digits).
  occupations.py decode   stdin: one word in hex per line; prints
      "value A B C D".
"""
import sys

MASQUE = 0x03FFFFFF


def encoder(a, b, c, d, valeur):
    mot = valeur & MASQUE
    if a:
        mot |= 1 << 30
        if b:
            mot |= 1 << 29
    if c:
        mot |= 1 << 28
        if d:
            mot |= 1 << 27
    return mot


def decoder(mot):
    a = (mot >> 30) & 1
    c = (mot >> 28) & 1
    b = a & ((mot >> 29) & 1)
    d = c & ((mot >> 27) & 1)
    return mot & MASQUE, a, b, c, d


def main():
    mode = sys.argv[1]
    for ligne in sys.stdin:
        champs = ligne.split()
        if not champs:
            continue
        if mode == "encode":
            a, b, c, d, valeur = (int(x) for x in champs)
            print("%08x" % encoder(a, b, c, d, valeur))
        else:
            print("%d %d %d %d %d" % decoder(int(champs[0], 16)))


if __name__ == "__main__":
    main()
