#!/usr/bin/env python3
"""Reference codec of the stored records of the course relations
("RELATIONCOURS"):

  current, 20 bytes: IDENT at 0, the resource's IDENT at 4, the course's
    IDENT at 8 (little-endian, 4 bytes each), the weeks at 12 (8 bytes,
    bit n for week n);
  below 6.0.99, 16 bytes: the resource's Numero at 0, the course's at 4,
    the weeks at 8 in 7 bytes, 1 byte of padding; no IDENT.

  relations_cours.py encode 20|16   stdin: one line per record
      (20: IDENT resource course weeks; 16: resource course weeks), the
      weeks as a decimal integer; prints the records in hex, one per line.
  relations_cours.py decode         stdin: one hex record per line; prints
      "IDENT resource course weeks" (20 bytes) or "resource course weeks".
"""
import struct
import sys


def encoder(taille, valeurs):
    if taille == 20:
        ident, ressource, cours, semaines = valeurs
        return struct.pack("<IIIQ", ident, ressource, cours, semaines)
    ressource, cours, semaines = valeurs
    return struct.pack("<II", ressource, cours) + semaines.to_bytes(8, "little")[:7] + b"\0"


def decoder(octets):
    if len(octets) == 20:
        return struct.unpack("<IIIQ", octets)
    if len(octets) == 16:
        ressource, cours = struct.unpack("<II", octets[:8])
        return ressource, cours, int.from_bytes(octets[8:15], "little")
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
