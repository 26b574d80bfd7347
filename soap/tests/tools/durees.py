#!/usr/bin/env python3
"""Reference readers of typed durations, written from their description.

Places: trim characters of code 32 or less at both ends; an empty text, or
a lone sign, answers 0 with the places unchanged. Hours H before the
separator; after it the digits F, the divisor D (100 at the separator,
divided by 10 per digit). "," and "." make F hundredths of an hour (F over
99 is malformed: 3); any other separator makes F minutes (over 59: 3); a
second separator: 3. After every digit and separator: minutes M, place
length L = 60 div places-per-hour; on the last character M mod L != 0 gives
4; places = (M div L) * sign; over the maximum (sign > 0 or last) clamps
with 2; under the minimum (sign < 0 or last) clamps with 1; a code stops.

Minutes: the same trimming and sign; hours then minutes after any one
separator; after every character M over 59 gives 3, else the value is
sign * (60 H + M); a value outside 32 bits gives 3.

Usage: durees.py < lines "places HEX MIN MAX PLACES PPH" or
"minutes HEX MINUTES" (HEX: the text's bytes) -> "CODE VALUE" a line.
"""
import sys


def preparer(t):
    t = t.strip(bytes(range(33)))
    signe = 1
    if t[:1] in (b"+", b"-"):
        signe = -1 if t[:1] == b"-" else 1
        t = t[1:]
    return t, signe


def places(t, mini, maxi, valeur, pph):
    t, signe = preparer(t)
    if not t:
        return 0, valeur
    l = 60 // pph if 0 < pph <= 60 else 1
    h = f = d = 0
    sep = dec = False
    for i, c in enumerate(t):
        if 48 <= c <= 57:
            if not sep:
                h = h * 10 + c - 48
            else:
                f = f * 10 + c - 48
                d //= 10
        else:
            if sep:
                return 3, valeur
            sep, dec, d = True, c in b",.", 100
        dernier = i == len(t) - 1
        if dec:
            if f > 99:
                return 3, valeur
            m = (f * d * 60) // 100 + 60 * h
        else:
            if f > 59:
                return 3, valeur
            m = 60 * h + f
        code = 4 if dernier and m % l else 0
        valeur = (m // l) * signe
        if (signe > 0 or dernier) and valeur > maxi:
            valeur, code = maxi, 2
        if (signe < 0 or dernier) and valeur < mini:
            valeur, code = mini, 1
        if code:
            return code, valeur
    return 0, valeur


def minutes(t, valeur):
    t, signe = preparer(t)
    if not t:
        return 0, valeur
    h = m = 0
    sep = False
    for c in t:
        if 48 <= c <= 57:
            if sep:
                m = m * 10 + c - 48
            else:
                h = h * 10 + c - 48
        else:
            if sep:
                return 3, valeur
            sep = True
        if m > 59:
            return 3, valeur
        v = signe * (60 * h + m)
        if not -2**31 <= v < 2**31:
            return 3, valeur
        valeur = v
    return 0, valeur


for ligne in sys.stdin:
    champs = ligne.split()
    if not champs:
        continue
    texte = bytes.fromhex(champs[1]) if champs[1] != "-" else b""
    if champs[0] == "places":
        r = places(texte, *map(int, champs[2:6]))
    else:
        r = minutes(texte, int(champs[2]))
    print(*r)
