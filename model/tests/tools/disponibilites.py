#!/usr/bin/env python3
"""Reference codec of the stored availabilities of resources
("DISPONIBILITERESSOURCE") and of courses ("DISPONIBILITECOURS"), one
layout for both (little-endian, packed):

  current, 25 bytes: IDENT (4), the owner's IDENT (4), genre (1), first
    place (4), last place (4), weeks (8, bit n for week n);
  below 6.0.99, 24 bytes: the owner's Numero (4), genre (1), 3 bytes not
    read, first place (4), last place (4), weeks in 7 bytes, 1 byte not
    read; no IDENT.

  disponibilites.py encode 25|24   stdin: "IDENT owner genre first last
      weeks" (25) or "owner genre first last weeks" (24) per line, weeks
      as a decimal integer; prints the records in hex. With 24 the bytes
      not read are written 0xAB.
  disponibilites.py decode         stdin: hex records; prints the fields.
"""
import struct
import sys


def encoder(taille, v):
    if taille == 25:
        return struct.pack("<IIBIIQ", *v)
    owner, genre, debut, fin, semaines = v
    return (struct.pack("<IB", owner, genre) + b"\xAB" * 3 + struct.pack("<II", debut, fin)
            + semaines.to_bytes(8, "little")[:7] + b"\xAB")


def decoder(o):
    if len(o) == 25:
        return struct.unpack("<IIBIIQ", o)
    if len(o) == 24:
        owner, genre = struct.unpack("<IB", o[:5])
        debut, fin = struct.unpack("<II", o[8:16])
        return owner, genre, debut, fin, int.from_bytes(o[16:23], "little")
    raise ValueError("record of %d bytes" % len(o))


def main():
    mode = sys.argv[1]
    for ligne in sys.stdin.read().split("\n"):
        if not ligne.strip():
            continue
        if mode == "encode":
            print(encoder(int(sys.argv[2]), [int(x) for x in ligne.split()]).hex().upper())
        else:
            print(" ".join(str(x) for x in decoder(bytes.fromhex(ligne.strip()))))


if __name__ == "__main__":
    main()
