#!/usr/bin/env python3
"""Codec of the stored records of the weightings ("PONDERATION"), the course
typologies ("TYPOLOGIECOURS"), the course memos ("MEMOCOURS"), the course
groupings ("REGROUPEMENTCOURS") and the teacher-diploma links
("RELPROFDIPLOME"), little-endian, written from their layouts. A short
string of n characters is a length byte then n bytes.

  pon 8 (current): uint32 IDENT, uint32 value (36000 for 1).
  pon 4 (before 6.0.99): uint32 value.
  typ 27 (current): uint32 IDENT, uint32 colour, name string[13] at 8,
      int32 duration at 22, byte structure at 26.
  typ 28 (4.0.99 to before 6.0.99): name string[15] at 0, uint32 colour at
      16, int32 duration at 20, byte structure at 24, 3 filler bytes.
  typ 20 (before 4.0.99): name string[15] at 0, uint32 colour at 16.
  mcr 260 (current): uint32 IDENT, text string[255] at 4.
  mcr 264 (before 6.0.99): 4 unused bytes, uint32 IDENT at 4, text at 8.
  rgc 13 (current): uint32 IDENT, name string[8] at 4.
  rgc 9 (before 6.0.99): name string[8].
  rpd 16: 4 reserved bytes, uint32 IDENT, teacher IDENT, diploma IDENT.

Decoded texts show the characters outside ASCII as \\xNN escapes; encoded
ones come from JSON (\\u00e9 for an e acute).

Usage: tables_cours.py decode TABLE             hex records on stdin ->
                                                "key=value" pairs a line,
                                                sorted by key
       tables_cours.py encode TABLE SIZE        JSON objects on stdin ->
                                                hex records (older sizes)
"""
import json
import struct
import sys


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def i32(b, o):
    return struct.unpack_from("<i", b, o)[0]


def short_string(b, o, n):
    return b[o + 1:o + 1 + min(b[o], n)].decode("latin-1")


def shown(text):
    """Characters outside ASCII as \\xNN escapes."""
    return text.encode("unicode_escape").decode("ascii")


def put_short_string(b, o, n, text):
    data = text.encode("latin-1")[:n]
    b[o] = len(data)
    b[o + 1:o + 1 + len(data)] = data


def decode(table, b):
    size = len(b)
    if (table, size) == ("pon", 8):
        return dict(ident=u32(b, 0), value=u32(b, 4))
    if (table, size) == ("typ", 27):
        return dict(ident=u32(b, 0), colour="%08X" % u32(b, 4), name=shown(short_string(b, 8, 13)),
                    tail=b[8 + 1 + b[8]:22].hex(), duration=i32(b, 22), structure=b[26])
    if (table, size) == ("mcr", 260):
        return dict(ident=u32(b, 0), text=shown(short_string(b, 4, 255)), tail=b[5 + b[4]:].hex())
    if (table, size) == ("rgc", 13):
        return dict(ident=u32(b, 0), name=shown(short_string(b, 4, 8)), tail=b[5 + b[4]:].hex())
    if (table, size) == ("rpd", 16):
        return dict(reserved=b[0:4].hex(), ident=u32(b, 4), teacher=u32(b, 8), diploma=u32(b, 12))
    raise ValueError("no current layout %s of %d bytes" % (table, size))


def encode(table, size, v):
    b = bytearray(size)
    if (table, size) == ("pon", 4):
        struct.pack_into("<I", b, 0, v["value"])
    elif table == "typ" and size in (20, 28):
        put_short_string(b, 0, 15, v["name"])
        struct.pack_into("<I", b, 16, v["colour"])
        if size == 28:
            struct.pack_into("<iB", b, 20, v["duration"], v["structure"])
    elif (table, size) == ("mcr", 264):
        b[0:4] = bytes.fromhex(v.get("unused", "00000000"))
        struct.pack_into("<I", b, 4, v["ident"])
        put_short_string(b, 8, 255, v["text"])
    elif (table, size) == ("rgc", 9):
        put_short_string(b, 0, 8, v["name"])
    else:
        raise ValueError("no older layout %s of %d bytes" % (table, size))
    return bytes(b)


def main():
    command, table = sys.argv[1], sys.argv[2]
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        if command == "decode":
            print(" ".join("%s=%s" % (k, v) for k, v in sorted(decode(table, bytes.fromhex(line)).items())))
        elif command == "encode":
            print(encode(table, int(sys.argv[3]), json.loads(line)).hex().upper())


if __name__ == "__main__":
    main()
