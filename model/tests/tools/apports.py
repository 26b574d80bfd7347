#!/usr/bin/env python3
"""Codec of the stored subject contributions ("APPORTMATIERE") and period
links ("RELATIONAPPORTPERIODE"), little-endian, written from their layouts.

Contributions (references are IDENTs in the current layout, article
numbers in the older ones, which store no IDENT):
  21 bytes (current): uint32 IDENT; int32 duration at 4; subject at 8;
      genre byte at 12; element at 13; typology at 17.
  20 bytes (before 6.0.99): int32 duration at 0; subject at 4; genre byte
      at 8 (3 bytes of padding); element at 12; typology at 16.
  16 bytes (before 4.0.99): the same without the typology.

Period links:
  21 bytes (current): uint32 IDENT; resource at 4; contribution at 8;
      calendar at 12 (0 for none); period at 16; ticked byte at 20.
  20 bytes (before 6.0.99): resource at 0; contribution at 4; calendar at
      8; period at 12; ticked byte at 16 (3 bytes of padding).

Usage: apports.py decode-apport         hex records on stdin -> JSON a line
       apports.py encode-apport SIZE    JSON objects on stdin -> hex old records
       apports.py decode-lien / encode-lien SIZE   the same for period links
"""
import json
import struct
import sys


def decode_apport(b):
    assert len(b) == 21, len(b)
    ident, duration, subject = struct.unpack_from("<IiI", b, 0)
    element, typology = struct.unpack_from("<II", b, 13)
    return dict(ident=ident, duration=duration, subject=subject, genre=b[12], element=element, typology=typology)


def encode_apport(size, v):
    b = bytearray(size)
    struct.pack_into("<iIBxxxI", b, 0, v["duration"], v["subject"], v["genre"], v["element"])
    if size == 20:
        struct.pack_into("<I", b, 16, v["typology"])
    else:
        assert size == 16, size
    return bytes(b)


def decode_lien(b):
    assert len(b) == 21, len(b)
    ident, resource, contribution, calendar, period = struct.unpack_from("<IIIII", b, 0)
    return dict(ident=ident, resource=resource, contribution=contribution, calendar=calendar, period=period,
                ticked=b[20])


def encode_lien(size, v):
    assert size == 20, size
    b = bytearray(size)
    struct.pack_into("<IIIIBxxx", b, 0, v["resource"], v["contribution"], v["calendar"], v["period"], v["ticked"])
    return bytes(b)


def main():
    command = sys.argv[1]
    decoders = {"decode-apport": decode_apport, "decode-lien": decode_lien}
    encoders = {"encode-apport": encode_apport, "encode-lien": encode_lien}
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        if command in decoders:
            print(json.dumps(decoders[command](bytes.fromhex(line)), sort_keys=True))
        else:
            print(encoders[command](int(sys.argv[2]), json.loads(line)).hex().upper())


if __name__ == "__main__":
    main()
