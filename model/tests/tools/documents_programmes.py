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
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import champs_stockes  # noqa: E402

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

def decode(table, b):
    return champs_stockes.decode(LAYOUTS, table, b)


def encode(table, v):
    return champs_stockes.encode(LAYOUTS, table, v)


if __name__ == "__main__":
    champs_stockes.main(LAYOUTS)
