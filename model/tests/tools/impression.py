#!/usr/bin/env python3
"""Print settings of the user parameters stream, written from their layouts.

Usage: impression.py fractions      weighting values on stdin -> "num den" a line
       impression.py ancienne       JSON cases on stdin -> hex streams a line

fractions: value / 36000 in lowest terms (fractions.Fraction).

ancienne: for each case {"version": "4.0.7", "records": 2, "cut": 0}, the
three places of the print settings of streams older than 5.0.0, then a
4-byte block holding the short string "FIN" as a marker. A block is a
little-endian 32-bit size and its bytes; block contents are a repeated byte
so that a misaligned reader reads a wrong size. The list of the second
place: count, record size (1004 below 4.0.4, 2004 from it), records of a
cell and 1000-byte parts. "cut" > 0 ends the stream that many bytes into
the records (no marker then).
"""
import json
import struct
import sys
from fractions import Fraction


def version(text):
    return tuple(int(p) for p in text.split("."))


def block(size, fill):
    return struct.pack("<i", size) + bytes([fill]) * size


def sizes_a_b(v):
    """Block A and B sizes; None when absent."""
    if v < (4, 0, 0):
        return None, None
    if v == (4, 0, 0):
        return 4480, 2808
    if v <= (4, 0, 6):
        return 4488, 2808
    if v == (4, 0, 7):
        return 4500, 2808
    if v <= (4, 0, 10):
        return 4508, 2808
    if v <= (4, 0, 12):
        return 4516, 2812
    if v <= (4, 0, 98):
        return 4520, 2816
    return 4536, 2840


def part1(v):
    a, b = sizes_a_b(v)
    out = b""
    if v < (4, 0, 99) and a is not None:
        out += block(a, 0x11)
    if b is not None:
        out += block(b, 0x12)
    if v >= (4, 0, 0):
        out += block(7808, 0x13)
    out += block(4428, 0x14)
    if v >= (4, 0, 0):
        out += block(604, 0x15)
    out += block(6, 0x16)
    out += block(256, 0x17) + block(256, 0x18)
    if v < (4, 0, 99):
        out += block(a if a is not None else 4480, 0x19)
    return out


def part2(v, records):
    size = 1004 if v < (4, 0, 4) else 2004
    out = struct.pack("<ii", records, size)
    for i in range(records):
        out += struct.pack("<i", i) + b"\x21" * (size - 4)
    return out


def part3(v):
    return block(8 if v < (4, 0, 99) else 10, 0x22)


def ancienne(case):
    v = version(case["version"])
    head = part1(v)
    lst = part2(v, case.get("records", 0))
    cut = case.get("cut", 0)
    if cut:
        return head + lst[:8 + cut]
    fin = struct.pack("<i", 4) + bytes([3]) + b"FIN"
    return head + lst + part3(v) + fin


def main():
    command = sys.argv[1]
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        if command == "fractions":
            f = Fraction(int(line), 36000)
            print(f.numerator, f.denominator)
        elif command == "ancienne":
            print(ancienne(json.loads(line)).hex().upper())
        else:
            raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    main()
