#!/usr/bin/env python3
"""Codec of the stored family records ("FAMILLE"), little-endian, written
from their layouts.

  36 bytes (current): uint32 IDENT; byte genres (bit n for genre n:
      subjects, teachers, classes, students, rooms, curricula, modules);
      name string[30] at 5 (a length byte, then the characters).
  15 bytes (before 7.0.0): byte old genre code; name string[13] at 1.

Usage: familles.py decode    hex records on stdin -> "ident genres name" a line
       familles.py encode    "code name" lines on stdin -> hex 15-byte records
"""
import struct
import sys


def decode(b):
    """A record of the current layout: IDENT, genres byte, name."""
    if len(b) != 36:
        raise ValueError("record of %d bytes" % len(b))
    return dict(ident=struct.unpack_from("<I", b, 0)[0], genres=b[4], name=b[6:6 + min(b[5], 30)].decode("cp1252"))


def main():
    command = sys.argv[1]
    for line in sys.stdin:
        line = line.rstrip("\n")
        if not line.strip():
            continue
        if command == "decode":
            v = decode(bytes.fromhex(line.strip()))
            print("%d %d %s" % (v["ident"], v["genres"], v["name"]))
        elif command == "encode":
            code, name = line.split(" ", 1)
            data = name.encode("cp1252")[:13]
            b = bytearray(15)
            b[0] = int(code)
            b[1] = len(data)
            b[2:2 + len(data)] = data
            print(bytes(b).hex().upper())


if __name__ == "__main__":
    main()
