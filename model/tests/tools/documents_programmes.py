#!/usr/bin/env python3
"""Codec of the stored records of the attached documents ("DOJ"), their links
to programme contents ("RDJ"), the programmes ("PRO"), the programme
contents ("CTN") and the programme-resource links
("RELATIONPROGRAMMERESSOURCE"), little-endian, written from their layouts.
A short string of n characters is a length byte then n bytes.

  doj 268: uint32 IDENT, uint32 teacher IDENT at 4, uint32 file IDENT at 8,
      client path string[255] at 12.
  rdj 12: uint32 IDENT, uint32 content IDENT at 4, uint32 document IDENT
      at 8.
  pro 60: uint32 IDENT, name string[40] at 4, 3 unused bytes at 45, uint32
      resource IDENT at 48, uint32 subject IDENT at 52 (0 for none), byte
      deployed at 56, 3 unused bytes at 57.
  ctn 120: uint32 IDENT, uint32 programme IDENT at 4, name string[20] at 8,
      description string[80] at 29, 2 unused bytes at 110, int32 sessions
      at 112, int32 position at 116.
  rpr 12: uint32 IDENT, uint32 programme IDENT at 4, uint32 resource IDENT
      at 8.

Decoded texts show the characters outside ASCII as \\xNN escapes; "tail"
gives, in hex, every byte after the characters of the short strings and
every unused byte when one of them is not zero (nothing otherwise). Encoded
texts come from JSON (\\u00e9 for an e acute), as code page 1252 bytes.

Usage: documents_programmes.py decode TABLE   hex records on stdin ->
                                              "key=value" pairs a line,
                                              sorted by key
       documents_programmes.py encode TABLE   JSON objects on stdin -> hex
                                              records
"""
import json
import struct
import sys

# (name, kind, offset, width) per table; kind: I uint32, i int32, B byte,
# s short string of width characters, u unused bytes.
LAYOUTS = {
    "doj": (268, [("ident", "I", 0, 4), ("teacher", "I", 4, 4), ("file", "I", 8, 4), ("client_path", "s", 12, 255)]),
    "rdj": (12, [("ident", "I", 0, 4), ("content", "I", 4, 4), ("document", "I", 8, 4)]),
    "pro": (60, [("ident", "I", 0, 4), ("name", "s", 4, 40), ("", "u", 45, 3), ("resource", "I", 48, 4),
                 ("subject", "I", 52, 4), ("deployed", "B", 56, 1), ("", "u", 57, 3)]),
    "ctn": (120, [("ident", "I", 0, 4), ("programme", "I", 4, 4), ("name", "s", 8, 20),
                  ("description", "s", 29, 80), ("", "u", 110, 2), ("sessions", "i", 112, 4),
                  ("position", "i", 116, 4)]),
    "rpr": (12, [("ident", "I", 0, 4), ("programme", "I", 4, 4), ("resource", "I", 8, 4)]),
}

FORMATS = {"I": "<I", "i": "<i", "B": "<B"}


def shown(text):
    """Characters outside ASCII as escapes."""
    return text.encode("unicode_escape").decode("ascii")


def decode(table, b):
    size, fields = LAYOUTS[table]
    if len(b) != size:
        raise ValueError("%s: %d bytes, not %d" % (table, len(b), size))
    out = {}
    tail = bytearray()
    for name, kind, offset, width in fields:
        if kind == "s":
            n = min(b[offset], width)
            out[name] = shown(b[offset + 1:offset + 1 + n].decode("cp1252", errors="replace"))
            tail += b[offset + 1 + n:offset + 1 + width]
        elif kind == "u":
            tail += b[offset:offset + width]
        else:
            out[name] = struct.unpack_from(FORMATS[kind], b, offset)[0]
    out["tail"] = tail.hex() if any(tail) else ""
    return out


def encode(table, v):
    size, fields = LAYOUTS[table]
    b = bytearray(size)
    for name, kind, offset, width in fields:
        if kind == "u" or name not in v:
            continue
        if kind == "s":
            data = v[name].encode("cp1252")[:width]
            b[offset] = len(data)
            b[offset + 1:offset + 1 + len(data)] = data
        else:
            struct.pack_into(FORMATS[kind], b, offset, v[name])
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
            print(encode(table, json.loads(line)).hex().upper())


if __name__ == "__main__":
    main()
