#!/usr/bin/env python3
"""Codec of the stored records of the letter templates ("LETTRETYPE"), the
letters sent ("COURRIERENVOYE"), the establishment kinds
("GENREETABLISSEMENT"), the establishments ("ETABLISSEMENT"), the SMS
templates ("SMSTYPE") and the SMS sent ("SMS"), little-endian, written from
their layouts. A short string of n characters is a length byte then n
bytes; a date is an 8-byte double (days).

  lty 67: uint32 IDENT, label string[40] at 4, int32 category at 45, int32
      recipient kind at 49, uint32 file IDENT at 53, double date at 57, byte
      modifiable at 65, byte default at 66.
  cen 79: uint32 IDENT, int32 recipient kind at 4, uint32 recipient IDENT at
      8, double date at 12, comment string[50] at 20, uint32 file IDENT at
      71, uint32 template IDENT at 75.
  get 30: uint32 IDENT, label string[25] at 4.
  eta 870: uint32 IDENT, name string[255] at 4, uint32 rank at 260, address
      string[255] at 264, uint32 kind IDENT at 520, RNE string[8] at 524,
      postcode string[5] at 533, town string[30] at 539, telephone
      string[20] at 570, fax string[20] at 591, byte sensitive at 612, byte
      origin at 613, export folder string[255] at 614.
  smt 195: uint32 IDENT, int32 recipient kind at 4, int32 category at 8,
      label string[20] at 12, text string[160] at 33, byte default at 194.
  sms 335: uint32 IDENT, gateway identifier string[15] at 4, double date at
      20, int32 recipient kind at 28, uint32 recipient IDENT at 32, uint32
      template IDENT at 36, telephone string[20] at 40, int32 status at 61,
      error string[100] at 65, double cost at 166, text string[160] at 174.

Decoded texts show the characters outside ASCII, and CR and LF, as \\xNN
escapes (\\r, \\n); "tail" gives, in hex, every byte of a record after the
characters of its short strings when one of them is not zero (nothing
otherwise). Encoded texts come from JSON (\\u00e9 for an e acute), as code
page 1252 bytes.

Usage: courriers_sms.py decode TABLE    hex records on stdin -> "key=value"
                                        pairs a line, sorted by key
       courriers_sms.py encode TABLE    JSON objects on stdin -> hex records
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import champs_stockes  # noqa: E402

# (name, kind, offset, width) per table; kind: I uint32, i int32, d double,
# B byte, s short string of width characters.
LAYOUTS = {
    "lty": (67, [("ident", "I", 0, 4), ("label", "s", 4, 40), ("category", "i", 45, 4), ("recipient_kind", "i", 49, 4),
                 ("file", "I", 53, 4), ("date", "d", 57, 8), ("modifiable", "B", 65, 1), ("default", "B", 66, 1)]),
    "cen": (79, [("ident", "I", 0, 4), ("recipient_kind", "i", 4, 4), ("recipient", "I", 8, 4), ("date", "d", 12, 8),
                 ("comment", "s", 20, 50), ("file", "I", 71, 4), ("template", "I", 75, 4)]),
    "get": (30, [("ident", "I", 0, 4), ("label", "s", 4, 25)]),
    "eta": (870, [("ident", "I", 0, 4), ("name", "s", 4, 255), ("rank", "I", 260, 4), ("address", "s", 264, 255),
                  ("kind", "I", 520, 4), ("rne", "s", 524, 8), ("postcode", "s", 533, 5), ("town", "s", 539, 30),
                  ("telephone", "s", 570, 20), ("fax", "s", 591, 20), ("sensitive", "B", 612, 1),
                  ("origin", "B", 613, 1), ("export_folder", "s", 614, 255)]),
    "smt": (195, [("ident", "I", 0, 4), ("recipient_kind", "i", 4, 4), ("category", "i", 8, 4), ("label", "s", 12, 20),
                  ("text", "s", 33, 160), ("default", "B", 194, 1)]),
    "sms": (335, [("ident", "I", 0, 4), ("gateway_id", "s", 4, 15), ("date", "d", 20, 8),
                  ("recipient_kind", "i", 28, 4), ("recipient", "I", 32, 4), ("template", "I", 36, 4),
                  ("telephone", "s", 40, 20), ("status", "i", 61, 4), ("error", "s", 65, 100), ("cost", "d", 166, 8),
                  ("text", "s", 174, 160)]),
}

def decode(table, b):
    return champs_stockes.decode(LAYOUTS, table, b)


def encode(table, v):
    return champs_stockes.encode(LAYOUTS, table, v)


if __name__ == "__main__":
    champs_stockes.main(LAYOUTS)
