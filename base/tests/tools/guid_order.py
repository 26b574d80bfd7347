#!/usr/bin/env python3
"""Sorts registry-form GUIDs read on stdin in the system's GUID order.

The key is written from the layout alone: the 16 bytes as they lie in memory
(first three groups little-endian), bytes 8..15 read as a signed little-endian
64-bit integer, then bytes 0..7 the same way.
"""
import sys
import uuid

def key(text):
    b = uuid.UUID(text.strip()).bytes_le
    return (int.from_bytes(b[8:16], "little", signed=True),
            int.from_bytes(b[0:8], "little", signed=True))

lines = [l.strip() for l in sys.stdin if l.strip()]
for l in sorted(lines, key=key):
    print(l.upper())
