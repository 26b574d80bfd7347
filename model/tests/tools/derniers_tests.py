#!/usr/bin/env python3
"""Decoder of the 20-byte record of the last runs of the base tests, read
from its layout: the date of the last run and the date of the last run that
found nothing (two little-endian doubles), then the numbers of anomalies on
courses and on resources of that run (two little-endian uint16).

Input: the record in hexadecimal on standard input. Output: one line,
"last clean courses resources", the dates in Python's shortest form."""
import struct
import sys

octets = bytes.fromhex(sys.stdin.read().strip())
if len(octets) != 20:
    sys.exit("the record takes 20 bytes, not %d" % len(octets))
derniere, sans_anomalie, cours, ressources = struct.unpack("<ddHH", octets)
print("%r %r %d %d" % (derniere, sans_anomalie, cours, ressources))
