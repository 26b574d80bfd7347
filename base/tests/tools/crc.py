#!/usr/bin/env python3
"""Checksums of hexadecimal buffers read on stdin, one per line.

Prints per line: CRC-16/ARC (bit by bit: reflected, polynomial 0xA001, initial
value 0), the CRC-32 with initial value 0 and no final complement (from zlib),
and that CRC-32 over the buffer read as code page 1252 and written as UTF-16
low byte first ("-" when the buffer holds a byte Python's cp1252 leaves
undefined), all in hexadecimal.
"""
import sys
import zlib


def crc16_arc(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def crc32_sans_complement(data):
    return zlib.crc32(data, 0xFFFFFFFF) ^ 0xFFFFFFFF


for line in sys.stdin:
    data = bytes.fromhex(line.strip())
    try:
        texte = "%08X" % crc32_sans_complement(data.decode("cp1252").encode("utf-16-le"))
    except UnicodeDecodeError:
        texte = "-"
    print("%04X %08X %s" % (crc16_arc(data), crc32_sans_complement(data), texte))
