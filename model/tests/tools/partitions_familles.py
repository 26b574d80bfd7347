#!/usr/bin/env python3
"""Codec of the stored records of the partitions ("PARTITION"), the
sub-families ("SOUSFAMILLE") and the family memberships ("RELATIONFAMILLE"),
little-endian, written from their layouts. A string[n] is a length byte,
then n character bytes (code page 1252).

  prt 43 (current): uint32 IDENT; name string[30] at 4; uint32 class IDENT
      at 35; uint32 colour (0x00BBGGRR) at 39.
  prt 44 (4.0.8 to before 6.0.99): name string[30] at 0; one unused byte at
      31; uint32 IDENT at 32; uint32 class Numero at 36; colour at 40.
  prt 28 (before 4.0.8): name string[15] at 0; uint32 IDENT at 16; uint32
      class Numero at 20; colour at 24.
  sfm 39 (current): uint32 IDENT; uint32 family IDENT at 4; name string[30]
      at 8.
  sfm 20 (before 6.0.99): uint32 family Numero; name string[15] at 4.
  rfm 17 (current): uint32 IDENT; uint32 element IDENT at 4; byte genre at 8
      (0 subjects, 1 teachers, 2 classes, 3 students, 4 rooms, 5 curricula,
      6 modules); uint32 family IDENT at 9; uint32 sub-family IDENT at 13.
  rfm 12 (before 6.0.99): uint32 element, family and sub-family Numeros.

Usage: partitions_familles.py decode             hex records on stdin ->
                                                 "key=value" pairs a line,
                                                 sorted by key
       partitions_familles.py encode TABLE SIZE  JSON objects on stdin ->
                                                 hex records
"""
import json
import struct
import sys


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def short_string(b, o, n):
    return b[o + 1:o + 1 + min(b[o], n)].decode("cp1252")


def put_short_string(b, o, n, text):
    data = text.encode("cp1252")[:n]
    b[o] = len(data)
    b[o + 1:o + 1 + len(data)] = data


def decode(b):
    size = len(b)
    if size == 43:
        return dict(ident=u32(b, 0), name=short_string(b, 4, 30), klass=u32(b, 35), colour="%06X" % u32(b, 39))
    if size == 39:
        return dict(ident=u32(b, 0), family=u32(b, 4), name=short_string(b, 8, 30))
    if size == 17:
        return dict(ident=u32(b, 0), element=u32(b, 4), genre=b[8], family=u32(b, 9), subfamily=u32(b, 13))
    raise ValueError("no current layout of %d bytes" % size)


def encode(table, size, v):
    b = bytearray(size)
    if (table, size) == ("prt", 43):
        struct.pack_into("<I", b, 0, v["ident"])
        put_short_string(b, 4, 30, v["name"])
        struct.pack_into("<II", b, 35, v["klass"], v["colour"])
    elif (table, size) == ("prt", 44):
        put_short_string(b, 0, 30, v["name"])
        struct.pack_into("<III", b, 32, v["ident"], v["klass"], v["colour"])
    elif (table, size) == ("prt", 28):
        put_short_string(b, 0, 15, v["name"])
        struct.pack_into("<III", b, 16, v["ident"], v["klass"], v["colour"])
    elif (table, size) == ("sfm", 39):
        struct.pack_into("<II", b, 0, v["ident"], v["family"])
        put_short_string(b, 8, 30, v["name"])
    elif (table, size) == ("sfm", 20):
        struct.pack_into("<I", b, 0, v["family"])
        put_short_string(b, 4, 15, v["name"])
    elif (table, size) == ("rfm", 17):
        struct.pack_into("<II", b, 0, v["ident"], v["element"])
        b[8] = v["genre"]
        struct.pack_into("<II", b, 9, v["family"], v["subfamily"])
    elif (table, size) == ("rfm", 12):
        struct.pack_into("<III", b, 0, v["element"], v["family"], v["subfamily"])
    else:
        raise ValueError("no layout %s of %d bytes" % (table, size))
    return bytes(b)


def main():
    command = sys.argv[1]
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        if command == "decode":
            print(" ".join("%s=%s" % (k, v) for k, v in sorted(decode(bytes.fromhex(line)).items())))
        elif command == "encode":
            print(encode(sys.argv[2], int(sys.argv[3]), json.loads(line)).hex().upper())


if __name__ == "__main__":
    main()
