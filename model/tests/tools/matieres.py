#!/usr/bin/env python3
"""Codec of the stored subject records ("MATIERE") and subject relations
("RELATIONMATIERE"), little-endian, written from their layouts.

  Subjects, 253 bytes (current): uint32 IDENT; code string[16] at 4,
      identifier string[80] at 21, label string[30] at 102, long name
      string[65] at 133 (a length byte, then the characters, zero-padded);
      int32 colour at 199; uint32 coefficient (hundredths) at 203, daily
      maximum at 207, weekly maximum at 211; bytes published at 215, not
      printable at 216; the owner's 36-byte identifier at 217.
  Older subject layouts, by the version below which they were written:
      code at 0 in each; the other fields at the offsets of OLD below
      (None: absent); the owner as a login string[5]; the IDENT last. The
      4.0.6 layout holds the coefficient in whole units.
  Relations, 12 bytes (current): uint32 IDENT, first subject's IDENT,
      second subject's IDENT. Before 7.0.0, 8 bytes: the two subjects'
      Numeros.

Usage: matieres.py decode            hex subjects on stdin -> "key=value"
                                     pairs a line, sorted by key
       matieres.py encode VERSION    JSON subjects on stdin -> hex records
                                     of the layout below VERSION
       matieres.py decode-relation   hex 12-byte relations -> "ident first second"
       matieres.py encode-relation   "first second" lines -> hex 8-byte records
"""
import json
import struct
import sys

# size, identifier, label, long name, colour, coefficient, daily, weekly,
# published, not printable, owner, IDENT
OLD = {
    "4.0.6": (148, None, 17, 48, 116, None, 120, 124, None, 136, 137, 144),
    "4.0.7": (152, None, 17, 48, 116, 120, 124, 128, None, 140, 141, 148),
    "4.0.9": (152, None, 17, 48, 116, 120, 124, 128, None, 140, 141, 148),
    "4.0.99": (232, 17, 98, 129, 196, 200, 204, 208, None, 220, 221, 228),
    "5.0.99": (228, 17, 98, 129, 196, 200, 204, 208, None, 216, 217, 224),
    "6.0.99": (228, 17, 98, 129, 196, 200, 204, 208, 216, 217, 218, 224),
}


def short_string(b, o, n):
    length = min(b[o], n)
    return b[o + 1:o + 1 + length].decode("cp1252")


def put_short_string(b, o, n, text):
    data = text.encode("cp1252")[:n]
    b[o] = len(data)
    b[o + 1:o + 1 + len(data)] = data


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def decode(b):
    assert len(b) == 253, len(b)
    return dict(ident=u32(b, 0), code=short_string(b, 4, 16), identifier=short_string(b, 21, 80),
                label=short_string(b, 102, 30), name=short_string(b, 133, 65),
                colour=struct.unpack_from("<i", b, 199)[0], coefficient=u32(b, 203), daily=u32(b, 207),
                weekly=u32(b, 211), published=b[215], notprintable=b[216], owner=b[217:253].hex())


def decode_relation(b):
    """A relation of the current layout: IDENT and the two subjects' IDENTs."""
    if len(b) != 12:
        raise ValueError("relation of %d bytes" % len(b))
    ident, first, second = struct.unpack("<III", b)
    return dict(ident=ident, first=first, second=second)


def encode(version, v):
    size, ident_o, label, name, colour, coeff, daily, weekly, published, notprintable, owner, ident = OLD[version]
    b = bytearray(size)
    put_short_string(b, 0, 16, v["code"])
    if ident_o is not None:
        put_short_string(b, ident_o, 80, v.get("identifier", ""))
    put_short_string(b, label, 30, v["label"])
    put_short_string(b, name, 65, v["name"])
    struct.pack_into("<i", b, colour, v["colour"])
    if coeff is not None:
        struct.pack_into("<I", b, coeff, v["coefficient"])
    struct.pack_into("<II", b, daily, v["daily"], v["weekly"])
    if published is not None:
        b[published] = v["published"]
    b[notprintable] = v["notprintable"]
    put_short_string(b, owner, 5, v["owner"])
    struct.pack_into("<I", b, ident, v["ident"])
    return bytes(b)


def main():
    command = sys.argv[1]
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        if command == "decode":
            print(" ".join("%s=%s" % (k, v) for k, v in sorted(decode(bytes.fromhex(line)).items())))
        elif command == "encode":
            print(encode(sys.argv[2], json.loads(line)).hex().upper())
        elif command == "decode-relation":
            v = decode_relation(bytes.fromhex(line))
            print("%d %d %d" % (v["ident"], v["first"], v["second"]))
        elif command == "encode-relation":
            first, second = (int(x) for x in line.split())
            print(struct.pack("<II", first, second).hex().upper())


if __name__ == "__main__":
    main()
