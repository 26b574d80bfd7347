#!/usr/bin/env python3
"""Reference codec of the stored records of the resource relations
("RELATIONRESSOURCES") and of the partial links ("LIENSPARTIE"), which
share their layouts:

  current, 13 bytes: IDENT at 0, resource 1's IDENT at 4, resource 2's
    IDENT at 8 (little-endian, 4 bytes each), mandatory flag at 12 (1 byte);
  below 6.0.99, 12 bytes: resource 1's Numero at 0, resource 2's at 4,
    mandatory flag at 8, 3 bytes of padding; no IDENT.

  paires_ressources.py encode 13|12   stdin: one "a b c [d]" per line
      (13: IDENT r1 r2 flag; 12: r1 r2 flag); prints the records in hex,
      one per line.
  paires_ressources.py decode         stdin: one hex record per line;
      prints "IDENT r1 r2 flag" (13 bytes) or "r1 r2 flag" (12 bytes).
"""
import struct
import sys


def encoder(taille, valeurs):
    if taille == 13:
        ident, r1, r2, drapeau = valeurs
        return struct.pack("<IIIB", ident, r1, r2, drapeau)
    r1, r2, drapeau = valeurs
    return struct.pack("<IIB", r1, r2, drapeau) + b"\0\0\0"


def decoder(octets):
    if len(octets) == 13:
        return struct.unpack("<IIIB", octets)
    if len(octets) == 12:
        return struct.unpack("<IIB", octets[:9])
    raise ValueError("record of %d bytes" % len(octets))


def main():
    mode = sys.argv[1]
    for ligne in sys.stdin.read().split("\n"):
        if not ligne.strip():
            continue
        if mode == "encode":
            print(encoder(int(sys.argv[2]), [int(v) for v in ligne.split()]).hex().upper())
        else:
            print(" ".join(str(v) for v in decoder(bytes.fromhex(ligne.strip()))))


if __name__ == "__main__":
    main()
