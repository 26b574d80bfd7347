#!/usr/bin/env python3
"""Codec of the stored records of the web-publication settings
("PUBLICATIONSURINTERNET"), little-endian, written from their layout; the
bases older than 6.0.99 store the same 560 bytes. A short string of n
characters is a length byte then n bytes.

  psi 560: uint32 IDENT, uint32 parent IDENT at 4, name string[30] at 8, one
      byte at 39 not read, uint32 index at 40, value string[255] at 44,
      default value string[255] at 300, byte type at 556, byte published at
      557, byte modified at 558, one byte at 559 not read.

Decoded texts show the characters outside ASCII as \\xNN escapes; "tail"
gives, in hex, the bytes after the characters of the short strings and the
two bytes not read, when one of them is not zero (nothing otherwise); the
type is also given by its name.

Encoding takes JSON objects; "<string>_length" writes that length byte
whatever the text (a record longer than its field, as a damaged file holds
it), and "filler" fills every byte not otherwise written.

Usage: publication_internet.py decode    hex records on stdin -> "key=value"
                                         pairs a line, sorted by key
       publication_internet.py encode    JSON objects on stdin -> hex records
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import champs_stockes  # noqa: E402

SIZE = 560
FIELDS = [("ident", "I", 0, 4), ("parent", "I", 4, 4), ("name", "s", 8, 30), ("index", "I", 40, 4),
          ("value", "s", 44, 255), ("default", "s", 300, 255), ("type", "B", 556, 1),
          ("published", "B", 557, 1), ("modified", "B", 558, 1)]
UNREAD = [39, 559]
TYPES = ["TypeHttpCategorie", "TypeHttpCardinal", "TypeHttpBoolean", "TypeHttpString", "TypeHttpColor",
         "TypeHttpAlignment", "TypeHttpFontStyles", "TypeHttpDateTime", "TypeHttpDomaine", "TypeHttpTraduction",
         "TypeHttpNote", "TypeHttpChampsDeBits", "TypeHttpLongNote", "TypeHttpDouble", "TypeHttpArrondi",
         "TypeHttpEnsemble"]
FORMATS = {"I": "<I", "B": "<B"}
# The bytes not read count in the tail, as the unused bytes of the shared codec.
LAYOUTS = {"PSI": (SIZE, sorted(FIELDS + [("", "u", offset, 1) for offset in UNREAD], key=lambda f: f[2]))}


def decode(b):
    out = champs_stockes.decode(LAYOUTS, "PSI", b)
    out["type_name"] = TYPES[out["type"]] if out["type"] < len(TYPES) else "?"
    return out


def encode(v):
    b = bytearray([v.get("filler", 0)]) * SIZE
    for name, kind, offset, width in FIELDS:
        if kind == "s":
            data = v.get(name, "").encode("cp1252")
            length = v.get(name + "_length", min(len(data), width))
            b[offset] = length
            data = data[:width]
            b[offset + 1:offset + 1 + len(data)] = data
            if "filler" not in v:
                b[offset + 1 + len(data):offset + 1 + width] = bytes(width - len(data))
        else:
            struct.pack_into(FORMATS[kind], b, offset, v.get(name, 0))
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
            print(encode(json.loads(line)).hex().upper())


if __name__ == "__main__":
    main()
