#!/usr/bin/env python3
"""Codec of the stored calendar records ("CALENDRIER"), little-endian,
written from their layouts.

  140 bytes (current): uint32 IDENT; label string[30] at 4 (a length byte,
      then the characters); five week sets of 8 bytes at 35 (bit n of the
      first 7 bytes = week n, the eighth byte zero); five period labels
      string[12] at 75.
  131 bytes (before 6.0.99): label string[30] at 0; five 7-byte week sets
      at 31; five period labels at 66.
  111 bytes (before 5.0.99): label string[10] at 0; five 7-byte week sets
      at 11; five period labels at 46.

Weeks are given as lists of week numbers.

Usage: calendriers.py decode        hex records on stdin -> JSON a line
       calendriers.py encode SIZE   JSON objects on stdin -> hex old records
"""
import json
import struct
import sys

OLD = {131: (30, 31, 66), 111: (10, 11, 46)}


def short_string(b, o, n):
    return b[o + 1:o + 1 + min(b[o], n)].decode("cp1252")


def put_short_string(b, o, n, text):
    data = text.encode("cp1252")[:n]
    b[o] = len(data)
    b[o + 1:o + 1 + len(data)] = data


def weeks(b, o, n):
    bits = int.from_bytes(b[o:o + n], "little")
    return [w for w in range(n * 8) if bits >> w & 1]


def decode(b):
    assert len(b) == 140, len(b)
    return dict(ident=struct.unpack_from("<I", b, 0)[0], label=short_string(b, 4, 30),
                weeks=[weeks(b, 35 + 8 * p, 8) for p in range(5)], eighth=[b[35 + 8 * p + 7] for p in range(5)],
                labels=[short_string(b, 75 + 13 * p, 12) for p in range(5)])


def encode(size, v):
    width, week_o, labels_o = OLD[size]
    b = bytearray(size)
    put_short_string(b, 0, width, v["label"])
    for p in range(5):
        bits = sum(1 << w for w in v["weeks"][p])
        b[week_o + 7 * p:week_o + 7 * p + 7] = bits.to_bytes(7, "little")
        put_short_string(b, labels_o + 13 * p, 12, v["labels"][p])
    return bytes(b)


def main():
    command = sys.argv[1]
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        if command == "decode":
            print(json.dumps(decode(bytes.fromhex(line)), sort_keys=True, ensure_ascii=True))
        elif command == "encode":
            print(encode(int(sys.argv[2]), json.loads(line)).hex().upper())


if __name__ == "__main__":
    main()
