#!/usr/bin/env python3
"""Encoder of modification commands as the binary formatter writes them in
the request mode of network orders.

Layout (little-endian):
  string  = int32 n, then n bytes (code page 1252)
  command = string class name ("MA", "MP" or the class's name)
            bool synchrone (1 byte)
            string data object name
    MA:     int32 genre, uint32 IDENT, int32 size, size bytes of record
    MP:     string parameter-set name, int32 index, int32 count,
            per parameter: string name, string class name
            ("TPARAMETRE" + kind), then its value:
            BOOLEEN 1 byte | INTEGER int32 | CARDINAL uint32 | INT64 int64
            REAL, DATETIME double | SINGLE float | STRING string
            | DOMAINE 8 bytes

Reads one JSON object per line on stdin:
  {"classe": "MA", "synchrone": false, "donnee": "PAYS", "genre": 1,
   "ident": 7, "enregistrement": "<hex>"}
  {"classe": "MP", "donnee": "PARAMBASE", "ensemble": "Temps", "index": 1,
   "parametres": [["Duree", "INTEGER", 15], ...]}
(a DOMAINE value is 16 hexadecimal digits, the 8 bytes in memory order read
as a little-endian number) and prints the bytes of each command in
upper-case hexadecimal, one line per command.
"""
import json
import struct
import sys


def string(texte):
    b = texte.encode("cp1252")
    return struct.pack("<i", len(b)) + b


def value(kind, v):
    if kind == "BOOLEEN":
        return struct.pack("<B", 1 if v else 0)
    if kind == "INTEGER":
        return struct.pack("<i", v)
    if kind == "CARDINAL":
        return struct.pack("<I", v)
    if kind == "INT64":
        return struct.pack("<q", v)
    if kind in ("REAL", "DATETIME"):
        return struct.pack("<d", v)
    if kind == "SINGLE":
        return struct.pack("<f", v)
    if kind == "STRING":
        return string(v)
    if kind == "DOMAINE":
        return struct.pack("<Q", int(v, 16))
    raise ValueError("unknown kind " + kind)


def command(c):
    out = string(c["classe"])
    out += struct.pack("<B", 1 if c.get("synchrone") else 0)
    out += string(c["donnee"])
    if "genre" in c:
        record = bytes.fromhex(c.get("enregistrement", ""))
        out += struct.pack("<iIi", c["genre"], c["ident"], len(record))
        out += record
    else:
        out += string(c["ensemble"])
        out += struct.pack("<i", c["index"])
        out += struct.pack("<i", len(c["parametres"]))
        for nom, kind, v in c["parametres"]:
            out += string(nom) + string("TPARAMETRE" + kind) + value(kind, v)
    return out


def main():
    for ligne in sys.stdin:
        ligne = ligne.strip()
        if ligne:
            print(command(json.loads(ligne)).hex().upper())


if __name__ == "__main__":
    main()
