#!/usr/bin/env python3
"""Reference of MulDiv: each input line "a b c" gives a x b / c rounded to
the nearest integer, halves away from zero (decimal's ROUND_HALF_UP), or -1
when c is 0 or the result does not fit in a signed 32-bit integer."""
import sys
from decimal import Decimal, ROUND_HALF_UP, getcontext

getcontext().prec = 60


def muldiv(a, b, c):
    if c == 0:
        return -1
    q = (Decimal(a) * Decimal(b) / Decimal(c)).quantize(Decimal(1), rounding=ROUND_HALF_UP)
    q = int(q)
    if q < -2**31 or q > 2**31 - 1:
        return -1
    return q


for ligne in sys.stdin:
    if ligne.strip():
        a, b, c = (int(x) for x in ligne.split())
        print(muldiv(a, b, c))
