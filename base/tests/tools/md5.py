#!/usr/bin/env python3
"""Prints the MD5 digest, in upper-case hexadecimal, of each hexadecimal
buffer read on stdin (one per line)."""
import hashlib
import sys

for line in sys.stdin:
    print(hashlib.md5(bytes.fromhex(line.strip())).hexdigest().upper())
