#!/usr/bin/env python3
"""Reads a TLV property file and prints one line per leaf.

Written from the file layout alone: "TLVtlv", a signed little-endian 32-bit
count, then per entry: name length, name bytes, a tag byte, and for tags other
than 6 a 32-bit size and that many value bytes; tag 6 is followed by a nested
TLV. Lines are "path tag value" with path parts joined by "." and every byte
of a name or text outside 21..7E (and "%") written %XX; integers in decimal,
Booleans 0/1, reals (80-bit extended, 64-bit date) as Python's repr of the
nearest double, sets and blocks in upper-case hexadecimal. The file must end
right after the TLV.
"""
import struct
import sys
from fractions import Fraction

NAMES = ["Integer", "Cardinal", "Int64", "Extended", "String", "Boolean",
         "Proprietes", "Set", "Blob", "TDateTime"]


def esc(b):
    return "".join(chr(c) if 0x21 <= c <= 0x7E and c != 0x25 else "%%%02X" % c for c in b)


def extended(b):
    mantissa = int.from_bytes(b[0:8], "little")
    se = int.from_bytes(b[8:10], "little")
    sign, exp = se >> 15, se & 0x7FFF
    if exp == 0 and mantissa == 0:
        v = 0.0
    else:
        v = float(Fraction(mantissa) * Fraction(2) ** (exp - 16383 - 63))
    return -v if sign else v


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise SystemExit("short read at %d" % self.pos)
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def tree(self, prefix, out):
        if self.take(6) != b"TLVtlv":
            raise SystemExit("bad header")
        for _ in range(self.i32()):
            name = self.take(self.i32())
            path = prefix + b"." + name if prefix else name
            tag = self.take(1)[0]
            if tag == 6:
                self.tree(path, out)
                continue
            v = self.take(self.i32())
            if tag in (0, 1, 2):
                value = str(int.from_bytes(v, "little", signed=(tag != 1)))
            elif tag == 3:
                value = repr(extended(v))
            elif tag == 9:
                value = repr(struct.unpack("<d", v)[0])
            elif tag == 5:
                value = "1" if v[0] else "0"
            elif tag == 4:
                value = esc(v)
            else:
                value = v.hex().upper()
            out.append("%s %s %s" % (esc(path), NAMES[tag], value))


if __name__ == "__main__":
    data = open(sys.argv[1], "rb").read()
    r = Reader(data)
    lines = []
    r.tree(b"", lines)
    if r.pos != len(data):
        raise SystemExit("trailing bytes")
    sys.stdout.write("".join(l + "\n" for l in lines))
