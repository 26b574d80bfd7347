#!/usr/bin/env python3
"""Prints, for each byte 0 to 255, the Unicode character that Python's codec
(argument: cp1252, cp850, latin-1...) decodes it to, in hexadecimal, or "-"
when the codec leaves the byte undefined."""
import sys

codec = sys.argv[1]
for b in range(256):
    try:
        print("%04X" % ord(bytes([b]).decode(codec)))
    except UnicodeDecodeError:
        print("-")
