#!/usr/bin/env python3
"""Reference of the journey constraints: for each line "d H" on stdin (a
stored journey duration d, H places per hour), prints "kind value":
0 0 for d = 0; for d > 0, 1 and d x H / 60 rounded up; for d < 0 whose low
byte is 1, 2 or 3, kind 3 and 1, 2 or 4; any other d < 0, kind 2 and -d.
Values are kept to 2^31 - 1.
"""
import math
import sys

HAUT = 2 ** 31 - 1


def contrainte(d, H):
    if d == 0:
        return 0, 0
    if d > 0:
        return 1, min(math.ceil(d * H / 60), HAUT)
    bas = d & 0xFF
    if bas in (1, 2, 3):
        return 3, {1: 1, 2: 2, 3: 4}[bas]
    return 2, min(-d, HAUT)


for ligne in sys.stdin.read().split("\n"):
    if ligne:
        d, H = map(int, ligne.split())
        print("%d %d" % contrainte(d, H))
