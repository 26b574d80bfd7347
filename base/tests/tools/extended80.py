#!/usr/bin/env python3
"""Prints the 80-bit extended encoding (10 bytes, hex) of each float read on stdin.

Written from the layout alone: a 64-bit significand with an explicit integer
bit, then 15 bits of exponent biased by 16383 and the sign bit, little-endian.
Input lines are Python float literals ("inf", "-0.0", "nan", "5e-324"...).
"""
import math
import sys


def encode(x):
    sign = 1 if math.copysign(1.0, x) < 0 else 0
    if math.isnan(x):
        exp, mant = 0x7FFF, 0xC000000000000000
    elif math.isinf(x):
        exp, mant = 0x7FFF, 0x8000000000000000
    elif x == 0:
        exp, mant = 0, 0
    else:
        m, e = math.frexp(abs(x))          # abs(x) = m * 2**e, 0.5 <= m < 1
        exp = e - 1 + 16383                # every double is normal in 80 bits
        mant = int(m * 2**64)              # exact: a double has 53 bits
    word = (sign << 15) | exp
    return mant.to_bytes(8, "little") + word.to_bytes(2, "little")


for line in sys.stdin:
    line = line.strip()
    if line:
        print(encode(float(line)).hex().upper())
