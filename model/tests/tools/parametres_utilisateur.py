#!/usr/bin/env python3
"""The 256-byte header of the user parameters stream, from its layout.

Usage: parametres_utilisateur.py entete          JSON on stdin -> hex headers
       parametres_utilisateur.py decode-entete   hex headers on stdin -> lines
       parametres_utilisateur.py flux            JSON on stdin -> hex streams
       parametres_utilisateur.py decode-flux     hex streams on stdin -> lines

entete: each line {"version": "4.0.3", "build": 0, "cells": {"24": 5}}
gives 64 little-endian signed cells, zero unless named: major, minor and
release at 0, 4, 8, the build at 28 (when given), then the named cells.

decode-entete: for a written header, "name value" lines in offset order for
the cells the writer fills: version, build, the lock code, the numbered
settings by their cell, the days, the format, the flag of cell 252, D1 to
D12, the two cells of setting 17; then "other-nonzero N" for the count of
non-zero cells that no row names.

flux: a whole stream of the given version: the header as "entete" makes
it, then the body items that the version holds, in their order (each a
little-endian 32-bit size and its bytes unless raw), then the 4-byte block
"FIN". Keys besides those of "entete" (all optional):
  "settings": {"25": 1}     numbered settings by number (else the defaults)
  "weeks": bits             the week set (bit w for week w); "week_size": 7
                            or 8 (default: 7 below 6.0.99, else 8)
  "choices": [[genre, information, shown, rank]...]   the display choices
  "flags": {"MATIERE": [[ident, flag, second]...]}    per-article lists;
  "flags_size": {"MATIERE": 12}                       another record size
  "excluded": [place...], "excluded_size": n          the excluded places
  "calendar": position, "global1", "global2", "global3", "families": [7],
  "texts": [t1, t2], "schemes": [n1, n2, n3], "lock_mono": code,
  "d22", "d23", "colour"
  "raw": {"12": "hex"}     an item's bytes as given (block framing included)
  "stop": row              the stream ends before that item (no "FIN");
                           rows are numbered 1 to 87, the unnumbered items
                           of older layouts 100 (obsolete block), 101-103
                           (old print settings), 104-107 (F3, F4, F2-a,
                           F2-b)
Sub-streams of other units are written empty: the list-column catalogue
(count 0, size 124), the four visibility lists (count 0), the property
trees and the display parameters (empty TLV), the print definitions (none
below 4.0.99, four empty TLV trees below 5.0.0, else one); the old print
settings of streams below 5.0.0 as impression.py makes them.

decode-flux: a stream of the current layout (7.0.7) as lines: the header's
lines, then one line per body item ("R19 255", "weeks HEX", "flags TABLE
ident:flag[:second] ...", "choices g:i:shown:rank ...", "excluded N p...",
"tree1 path tag value"...), then "FIN" and "end" when nothing follows.
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "base", "tests", "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import impression  # noqa: E402
import tlv  # noqa: E402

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


def vtuple(text):
    return tuple(int(p) for p in text.split("."))


ALL = (0, 0, 0)

# The numbered settings carried in the body: number -> (size, default).
SETTINGS = {
    19: (4, 255), 20: (4, 7), 21: (1, 1), 22: (1, 0), 23: (1, 0), 24: (1, 0),
    25: (1, 0), 26: (1, 1), 27: (1, 15), 28: (4, 1), 29: (1, 0), 30: (1, 1),
    31: (1, 0), 32: (1, 1), 33: (1, 1), 34: (1, 1), 35: (1, 1), 36: (1, 0),
    37: (4, 1), 38: (1, 0), 39: (1, 0), 40: (1, 1), 41: (1, 0), 42: (1, 1),
    43: (1, 1), 44: (1, 1), 45: (4, 3), 46: (1, 0), 47: (4, 2), 48: (4, 3),
    49: (4, 2), 50: (4, 1), 51: (1, 1), 52: (1, 0), 53: (1, 1), 54: (1, 1),
    55: (1, 1), 56: (1, 1), 57: (1, 0), 58: (1, 0), 59: (1, 0), 60: (1, 0),
    61: (1, 0), 62: (4, 0), 63: (1, 0), 64: (1, 0), 65: (1, 1), 66: (1, 15),
    67: (1, 0), 68: (4, 0), 69: (1, 0), 70: (1, 0), 71: (1, 0), 72: (1, 0),
    8: (1, 0),
}

# The body in its order: (row, item, first version, version from which it
# is gone). An item "R<n>" is numbered setting n.
BODY = [
    (1, "weeks", ALL, None), (2, "colours", ALL, None), (3, "R19", ALL, None),
    (4, "R20", ALL, None), (100, "obsolete", ALL, (6, 0, 99)),
    (5, "dates1", ALL, None), (6, "genres", ALL, None), (7, "tab9", ALL, None),
    (101, "oldprint1", ALL, (5, 0, 0)), (8, "choices", ALL, None),
    (9, "flags", ALL, None), (10, "columns", ALL, None),
    (102, "oldprint2", ALL, (5, 0, 0)), (11, "occupation", ALL, None),
    (103, "oldprint3", ALL, (5, 0, 0)), (12, "R21", ALL, None),
    (13, "R22", ALL, None), (14, "R23", ALL, None), (15, "calendar", ALL, None),
    (16, "R24", ALL, None), (17, "visibility", ALL, None),
    (18, "R25", ALL, None), (19, "R26", ALL, None), (20, "R27", ALL, None),
    (21, "R28", ALL, None), (22, "R29", ALL, None), (23, "global1", ALL, None),
    (24, "R30", (4, 0, 2), None), (25, "excluded", (4, 0, 4), None),
    (26, "R31", (4, 0, 5), None), (27, "R32", (4, 0, 10), None),
    (104, "F3", (4, 0, 99), (6, 0, 99)), (105, "F4", (4, 0, 99), (6, 0, 99)),
] + [(28 + i, "R%d" % (33 + i), (4, 0, 99), None) for i in range(11)] + [
    (106, "F2a", (4, 0, 99), (6, 0, 99)), (107, "F2b", (4, 0, 99), (6, 0, 99)),
] + [(39 + i, "R%d" % (44 + i), (4, 0, 99), None) for i in range(8)] + [
    (47, "R52", (5, 0, 1), None),
] + [(48 + i, "R%d" % (53 + i), (5, 0, 99), None) for i in range(4)] + [
    (52, "global2", (5, 0, 5), None), (53, "global3", (5, 0, 5), None),
    (54, "text1", (5, 0, 99), None), (55, "text2", (5, 0, 99), None),
    (56, "scheme1", (5, 0, 99), None), (57, "scheme2", (5, 0, 99), None),
    (58, "R57", (5, 0, 99), None), (59, "scheme3", (5, 0, 99), None),
    (60, "families", (5, 0, 99), None), (61, "tree1", (5, 0, 99), None),
    (62, "R58", (5, 0, 99), None), (63, "R59", (6, 0, 1), None),
    (64, "colour", (6, 0, 1), None), (65, "lock_mono", (6, 0, 3), None),
    (66, "R60", (6, 0, 6), None), (67, "R61", (6, 0, 99), None),
    (68, "R62", (6, 0, 99), None), (69, "R63", (6, 0, 99), None),
    (70, "R64", (6, 0, 99), None), (71, "R65", (6, 0, 99), None),
    (72, "tree2", (6, 0, 99), None), (73, "d22", (6, 0, 99), None),
    (74, "R66", (6, 0, 99), None), (75, "R67", (6, 0, 99), None),
    (76, "d23", (6, 0, 99), None), (77, "R68", (6, 0, 99), None),
    (78, "display", (6, 0, 99), None), (79, "R69", (6, 0, 99), None),
    (80, "dates2", (6, 0, 99), None), (81, "tab4", (6, 0, 99), None),
    (82, "R70", (7, 0, 1), None), (83, "sortcols", (7, 0, 2), None),
    (84, "R71", (7, 0, 4), None), (85, "R72", (7, 0, 4), None),
    (86, "R8", (7, 0, 6), None), (87, "print", ALL, None),
]

FLAG_TABLES = [("MATIERE", ALL), ("RELATIONRESSOURCES", ALL), ("COURS", ALL),
               ("ELEVE", ALL), ("MODULE", (4, 0, 99)), ("CURSUS", (4, 0, 99)),
               ("DEMRESERVATION", (6, 0, 99)), ("PRO", (6, 0, 99))]

EMPTY_TLV = b"TLVtlv" + struct.pack("<i", 0)
FIN = struct.pack("<i", 4) + bytes([3]) + b"FIN"


def blk(data):
    return struct.pack("<i", len(data)) + data


def i32(v):
    return struct.pack("<i", v)


def short(text):
    b = text.encode("cp1252")[:255]
    return bytes([len(b)]) + b + bytes(255 - len(b))


def item_bytes(name, v, case):
    if name.startswith("R"):
        n = int(name[1:])
        size, default = SETTINGS[n]
        value = case.get("settings", {}).get(str(n), default)
        return blk(struct.pack("<i", value) if size == 4 else bytes([value & 0xFF]))
    if name == "weeks":
        size = case.get("week_size", 7 if v < (6, 0, 99) else 8)
        return blk(case.get("weeks", 0).to_bytes(8, "little")[:size] + bytes(max(0, size - 8)))
    if name in ("colours", "dates1", "dates2"):
        return blk(bytes(64))
    if name == "obsolete":
        return blk(bytes(256))
    if name == "genres":
        return blk(bytes(case.get("genres", [0, 0, 0, 0, 0, 1])))
    if name == "tab9":
        return blk(bytes(36))
    if name == "tab4":
        return blk(bytes(16))
    if name == "sortcols":
        return blk(bytes(248))
    if name == "oldprint1":
        return impression.part1(v)
    if name == "oldprint2":
        return impression.part2(v, 0)
    if name == "oldprint3":
        return impression.part3(v)
    if name == "choices":
        rows = case.get("choices", [])
        out = struct.pack("<ii", len(rows), 8)
        for g, i, a, r in rows:
            out += struct.pack("<BBBBi", g, i, a, 0, r)
        return out
    if name == "flags":
        out = b""
        for table, first in FLAG_TABLES:
            if v < first:
                continue
            rows = case.get("flags", {}).get(table, [])
            size = case.get("flags_size", {}).get(table, 8)
            out += i32(len(rows))
            if v < (6, 0, 99):
                out += i32(0)
            out += i32(size)
            for r in rows:
                rec = struct.pack("<I", r[0]) + bytes(r[1:])
                out += (rec + bytes(size))[:size]
        return out
    if name == "columns":
        return struct.pack("<ii", 0, 124)
    if name == "occupation":
        return b"".join(blk(bytes([b])) for b in case.get("occupation", [1] * 9))
    if name == "calendar":
        return blk(i32(case.get("calendar", 0)))
    if name == "visibility":
        return struct.pack("<ii", 0, 8) * 3 + struct.pack("<ii", 0, 12)
    if name == "global1":
        return blk(bytes([case.get("global1", 0)]))
    if name == "excluded":
        size = case.get("excluded_size", 1008)
        places = bytearray(size)
        for p in case.get("excluded", []):
            places[p] = 1
        return i32(size) + bytes(places)
    if name in ("F3", "F4", "F2a", "F2b"):
        return blk(bytes([case.get(name, 0)]))
    if name in ("global2", "global3"):
        return blk(i32(case.get(name, 0)))
    if name in ("text1", "text2"):
        return blk(short(case.get("texts", ["MATIERES", "LISTE"])[name == "text2"]))
    if name.startswith("scheme"):
        return blk(short(case.get("schemes", ["", "", ""])[int(name[-1]) - 1]))
    if name == "families":
        return blk(struct.pack("<7i", *case.get("families", [1] * 7)))
    if name in ("tree1", "tree2", "display"):
        return EMPTY_TLV
    if name == "colour":
        return blk(i32(case.get("colour", 15790320)))
    if name == "lock_mono":
        return blk(i32(case.get("lock_mono", 2)))
    if name in ("d22", "d23"):
        return blk(i32(case.get(name, 1)))
    if name == "print":
        if v < (4, 0, 99):
            return b""
        return EMPTY_TLV * (4 if v < (5, 0, 0) else 1)
    raise SystemExit("unknown item " + name)


def flux(case):
    v = vtuple(case["version"])
    out = encode(case)
    stop = case.get("stop")
    for row, name, first, gone in BODY:
        if v < first or (gone is not None and v >= gone):
            continue
        if row == stop:
            return out
        raw = case.get("raw", {}).get(str(row))
        out += bytes.fromhex(raw) if raw is not None else item_bytes(name, v, case)
    return out + FIN


class Body(tlv.Reader):
    def block(self, size):
        n = self.i32()
        if n != size:
            raise SystemExit("block of %d bytes where %d expected at %d" % (n, size, self.pos))
        return self.take(n)

    def raw_list(self):
        count, size = self.i32(), self.i32()
        return count, size, [self.take(size) for _ in range(count)]


def decode_flux(data):
    lines = decode(data[:256])
    r = Body(data)
    r.pos = 256
    for row, name, first, gone in BODY:
        if gone is not None or first > (7, 0, 7):
            continue
        if name.startswith("R"):
            size = SETTINGS[int(name[1:])][0]
            b = r.block(size)
            lines.append("%s %d" % (name, struct.unpack("<i", b)[0] if size == 4 else b[0]))
        elif name in ("weeks", "colours", "dates1", "dates2", "genres", "tab9", "tab4", "sortcols", "global1"):
            size = {"weeks": 8, "colours": 64, "dates1": 64, "dates2": 64, "genres": 6, "tab9": 36,
                    "tab4": 16, "sortcols": 248, "global1": 1}[name]
            lines.append("%s %s" % (name, r.block(size).hex().upper()))
        elif name in ("calendar", "global2", "global3", "colour", "lock_mono", "d22", "d23"):
            lines.append("%s %d" % (name, struct.unpack("<i", r.block(4))[0]))
        elif name in ("text1", "text2", "scheme1", "scheme2", "scheme3"):
            b = r.block(256)
            tail = "" if not any(b[1 + b[0]:]) else " !tail"
            lines.append("%s %s%s" % (name, b[1:1 + b[0]].decode("cp1252"), tail))
        elif name == "families":
            lines.append("families " + " ".join(str(x) for x in struct.unpack("<7i", r.block(28))))
        elif name == "choices":
            count, size, recs = r.raw_list()
            lines.append("choices %d %d %s" % (count, size, " ".join(
                "%d:%d:%d:%d" % (c[0], c[1], c[2], struct.unpack_from("<i", c, 4)[0]) + ("!pad" if c[3] else "")
                for c in recs)))
        elif name == "flags":
            for table, _ in FLAG_TABLES:
                count, size, recs = r.raw_list()
                parts = []
                for c in recs:
                    ident = struct.unpack_from("<I", c)[0]
                    if table == "COURS":
                        parts.append("%d:%d:%d" % (ident, c[4], c[5]) + ("!pad" if any(c[6:]) else ""))
                    else:
                        parts.append("%d:%d" % (ident, c[4]) + ("!pad" if any(c[5:]) else ""))
                lines.append("flags %s %d %s" % (table, size, " ".join(parts)))
        elif name == "columns":
            count, size, _ = r.raw_list()
            lines.append("columns %d %d" % (count, size))
        elif name == "occupation":
            lines.append("occupation " + " ".join(str(r.block(1)[0]) for _ in range(9)))
        elif name == "visibility":
            lines.append("visibility " + " ".join("%d:%d" % r.raw_list()[:2] for _ in range(4)))
        elif name == "excluded":
            size = r.i32()
            b = r.take(size)
            lines.append("excluded %d %s" % (size, " ".join(str(i) for i, x in enumerate(b) if x)))
        elif name in ("tree1", "tree2", "display", "print"):
            leaves = []
            r.tree(b"", leaves)
            lines.append("%s %d" % (name, len(leaves)))
            lines.extend("%s %s" % (name, leaf) for leaf in leaves)
        else:
            raise SystemExit("unknown item " + name)
    if r.take(8) != FIN:
        raise SystemExit("no FIN block")
    lines.append("FIN")
    if r.pos == len(data):
        lines.append("end")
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
        elif command == "flux":
            print(flux(json.loads(line)).hex().upper())
        elif command == "decode-flux":
            print("\n".join(decode_flux(bytes.fromhex(line))))
        else:
            raise SystemExit("unknown command " + command)


main()
