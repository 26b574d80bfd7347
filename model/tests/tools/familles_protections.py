#!/usr/bin/env python3
"""Codec of the stored records of the course parent relations
("RELATIONPARENTECOURS"), the course protections ("PROTECTIONCOURS") and the
resource protections ("PROTECTIONRESSOURCE"), little-endian, written from
their layouts.

  Designation (37 bytes): byte kind (0 group, 1 user); a group: its name as
      string[32] (a length byte, 32 characters) then 3 zero bytes; a user: the
      36-byte scrambled identifier.
  rpc 12 (current): uint32 IDENT, father course IDENT, child course IDENT.
  rpc 8 (before 6.0.99): uint32 father and child course Numeros.
  prc 45 (current): uint32 IDENT, course IDENT; designation at 8.
  prc 40 (before 6.0.99): uint32 course Numero; byte kind at 4; the group
      name or the user's login name as string[34] at 5.
  rru 46 (current): uint32 IDENT; byte genre at 4; uint32 resource IDENT at 5;
      designation at 9.
  rru 44 (before 6.0.99): byte genre; 3 unused bytes; uint32 resource Numero
      at 4; byte kind at 8; the name as string[34] at 9.

Usage: familles_protections.py decode             hex records on stdin ->
                                                  "key=value" pairs a line,
                                                  sorted by key
       familles_protections.py encode TABLE SIZE  JSON objects on stdin ->
                                                  hex records (older sizes)
"""
import json
import struct
import sys


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def short_string(b, o, n):
    return b[o + 1:o + 1 + min(b[o], n)].decode("latin-1")


def put_short_string(b, o, n, text):
    data = text.encode("latin-1")[:n]
    b[o] = len(data)
    b[o + 1:o + 1 + len(data)] = data


def designation(b, o):
    kind = b[o]
    if kind == 0:
        return dict(kind=0, group=short_string(b, o + 1, 32), padding=b[o + 34:o + 37].hex())
    if kind == 1:
        return dict(kind=1, user=b[o + 1:o + 37].hex())
    return dict(kind=kind, raw=b[o + 1:o + 37].hex())


def decode(b):
    size = len(b)
    if size == 12:
        return dict(ident=u32(b, 0), father=u32(b, 4), child=u32(b, 8))
    if size == 45:
        r = dict(ident=u32(b, 0), course=u32(b, 4))
        r.update(designation(b, 8))
        return r
    if size == 46:
        r = dict(ident=u32(b, 0), genre=b[4], resource=u32(b, 5))
        r.update(designation(b, 9))
        return r
    raise ValueError("no current layout of %d bytes" % size)


def encode(table, size, v):
    b = bytearray(size)
    if (table, size) == ("rpc", 8):
        struct.pack_into("<II", b, 0, v["father"], v["child"])
    elif (table, size) == ("prc", 40):
        struct.pack_into("<I", b, 0, v["course"])
        b[4] = v["kind"]
        put_short_string(b, 5, 34, v["name"])
    elif (table, size) == ("rru", 44):
        b[0] = v["genre"]
        struct.pack_into("<I", b, 4, v["resource"])
        b[8] = v["kind"]
        put_short_string(b, 9, 34, v["name"])
    else:
        raise ValueError("no older layout %s of %d bytes" % (table, size))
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
