#!/usr/bin/env python3
"""Codec of the stored curricula ("CURSUS"), modules ("MODULE"), their links
("RELATIONCURSUSMODULE") and the personal subjects of resources
("RELATIONRESSOURCEMATIERE"), little-endian, written from their layouts.
A string[n] is a length byte then n character bytes (code page 1252).

Curricula and modules:
  76 bytes (current curriculum) / 77 (current module, last byte unused):
      uint32 IDENT; label string[50] at 4; code string[20] at 55.
  52 bytes (before 6.0.99): label string[30] at 0; code string[20] at 31.
  31 bytes (curricula before 4.0.99): label string[30] at 0; no code.
Links:
  12 bytes (current): uint32 IDENT; curriculum IDENT at 4; module IDENT at 8.
  8 bytes (before 6.0.99): curriculum Numero at 0; module Numero at 4.
Personal subjects:
  17 bytes (current): uint32 IDENT; genre byte at 4; resource IDENT at 5;
      subject IDENT at 9; personal subject IDENT at 13 (0: none).
  12 bytes (before 6.0.99): genre byte at 0 (3 bytes unused); resource
      Numero at 4; subject Numero at 8.

Usage: cursus_modules.py decode KIND         hex records on stdin -> JSON a line
       cursus_modules.py encode KIND SIZE    JSON objects on stdin -> hex records
KIND: element (curricula and modules), lien, perso.
"""
import json
import struct
import sys


def string(b, offset, width):
    return b[offset + 1:offset + 1 + min(b[offset], width)].decode("cp1252")


def put_string(b, offset, width, text):
    data = text.encode("cp1252")[:width]
    b[offset] = len(data)
    b[offset + 1:offset + 1 + len(data)] = data


def decode(kind, b):
    if kind == "element":
        assert len(b) in (76, 77), len(b)
        return dict(ident=struct.unpack_from("<I", b, 0)[0], label=string(b, 4, 50), code=string(b, 55, 20))
    if kind == "lien":
        assert len(b) == 12, len(b)
        ident, curriculum, module = struct.unpack_from("<III", b, 0)
        return dict(ident=ident, curriculum=curriculum, module=module)
    assert kind == "perso" and len(b) == 17, len(b)
    ident = struct.unpack_from("<I", b, 0)[0]
    resource, subject, personal = struct.unpack_from("<III", b, 5)
    return dict(ident=ident, genre=b[4], resource=resource, subject=subject, personal=personal)


def encode(kind, size, v):
    b = bytearray(size)
    if kind == "element":
        if size in (76, 77):
            struct.pack_into("<I", b, 0, v["ident"])
            put_string(b, 4, 50, v["label"])
            put_string(b, 55, 20, v["code"])
        else:
            assert size in (52, 31), size
            put_string(b, 0, 30, v["label"])
            if size == 52:
                put_string(b, 31, 20, v["code"])
    elif kind == "lien":
        if size == 12:
            struct.pack_into("<III", b, 0, v["ident"], v["curriculum"], v["module"])
        else:
            assert size == 8, size
            struct.pack_into("<II", b, 0, v["curriculum"], v["module"])
    else:
        assert kind == "perso"
        if size == 17:
            struct.pack_into("<IBIII", b, 0, v["ident"], v["genre"], v["resource"], v["subject"], v["personal"])
        else:
            assert size == 12, size
            struct.pack_into("<BxxxII", b, 0, v["genre"], v["resource"], v["subject"])
    return bytes(b)


def main():
    command, kind = sys.argv[1], sys.argv[2]
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        if command == "decode":
            print(json.dumps(decode(kind, bytes.fromhex(line)), sort_keys=True))
        else:
            print(encode(kind, int(sys.argv[3]), json.loads(line)).hex().upper())


if __name__ == "__main__":
    main()
