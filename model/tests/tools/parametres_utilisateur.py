#!/usr/bin/env python3
"""The 256-byte header of the user parameters stream, from its layout.

Usage: parametres_utilisateur.py entete          JSON on stdin -> hex headers
       parametres_utilisateur.py decode-entete   hex headers on stdin -> lines

entete: each line {"version": "4.0.3", "build": 0, "cells": {"24": 5}}
gives 64 little-endian signed cells, zero unless named: major, minor and
release at 0, 4, 8, the build at 28 (when given), then the named cells.

decode-entete: for a written header, "name value" lines in offset order for
the cells the writer fills: version, build, the lock code, the numbered
settings by their cell, the days, the format, the flag of cell 252, D1 to
D12, the two cells of setting 17; then "other-nonzero N" for the count of
non-zero cells that no row names.
"""
import json
import struct
import sys

NAMED = {
    0: "major", 4: "minor", 8: "release", 16: "lock", 20: "R01", 24: "R02",
    28: "build", 32: "R03", 36: "R04", 48: "R05", 52: "R06", 56: "R07",
    60: "R08-old", 64: "R09", 68: "R10", 72: "R11", 76: "first-day",
    80: "last-day", 84: "days", 88: "R12", 92: "R13", 96: "format",
    100: "R14", 104: "F1-old", 108: "cell252-valid", 128: "R15", 144: "R16",
    244: "R17-present", 248: "R17", 252: "R18",
}
for i in range(12):
    NAMED[196 + 4 * i] = "D%d" % (i + 1)


def encode(case):
    cells = [0] * 64
    major, minor, release = (int(p) for p in case["version"].split("."))
    cells[0], cells[1], cells[2] = major, minor, release
    if "build" in case:
        cells[7] = case["build"]
    for offset, value in case.get("cells", {}).items():
        cells[int(offset) // 4] = value
    return struct.pack("<64i", *cells)


def decode(data):
    cells = struct.unpack("<64i", data)
    lines, other = [], 0
    for i, v in enumerate(cells):
        if 4 * i in NAMED:
            lines.append("%s %d" % (NAMED[4 * i], v))
        elif v:
            other += 1
    lines.append("other-nonzero %d" % other)
    return lines


def main():
    command = sys.argv[1]
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        if command == "entete":
            print(encode(json.loads(line)).hex().upper())
        elif command == "decode-entete":
            print("\n".join(decode(bytes.fromhex(line))))
        else:
            raise SystemExit("unknown command " + command)


main()
