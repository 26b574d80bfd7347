#!/usr/bin/env python3
"""Codec of the stored course records ("COURS", little-endian), written
from their layouts, and the conversion of the user-operation codes of bases
older than version 7.

  166 bytes (current): uint32 IDENT; bytes parentage, state; 8-byte placed
      and wished weeks; bytes mobile, compactability, splitting; uint32
      place, duration, weeks count, subject, weighting, second weighting,
      typology IDENTs (37..52), 4 reserved, grouping IDENT at 57; byte reason
      of failure at 61; int32 colour at 62; 1 reserved; byte protection at
      67; 36-byte owner identifier at 68; uint32 memo IDENT at 104,
      headcount at 108; 36-byte last modifier at 112; double date at 148;
      uint32 last operation at 156, site IDENT at 160; bytes export status
      at 164 and respect breaks at 165.
  103 bytes (before 4.0.99) and 102 bytes (before 6.0.99): no IDENT; 7-byte
      week sets at 2 and 9; 16-bit place, duration and weeks count;
      references as Numeros, memo and site as IDENTs; owner and modifier as
      string[3] (a length byte, 3 characters); offsets in OFFSETS below; the
      102-byte layout has a site at 98.

Usage: cours.py decode        hex records on stdin -> "key=value" pairs a line,
                              sorted by key
       cours.py encode SIZE   JSON objects on stdin -> hex records (old sizes)
       cours.py operation     hex old codes on stdin -> new code a line
"""
import json
import struct
import sys

OFFSETS = {
    103: dict(mobile=17, place=20, subject=28, typology=40, grouping=48, colour=69, protection=74, owner=75,
              memo=79, headcount=83, modifier=87, date=91, operation=99, site=None),
    102: dict(mobile=16, place=19, subject=27, typology=39, grouping=47, colour=64, protection=69, owner=70,
              memo=74, headcount=78, modifier=82, date=86, operation=94, site=98),
}

# Old codes: (first, last, code); every other value converts to 1.
OLD_OPERATIONS = [
    (0x800100FF, 0x800100FF, 2),
    (0x80190000, 0x80190000, 3), (0x80190100, 0x80190100, 3),
    (0x80190101, 0x80190102, 4), (0x801A0102, 0x801A0102, 4),
    (0x80190200, 0x80190200, 5),
    (0x80190201, 0x80190202, 6),
    (0x80190203, 0x80190204, 7),
    (0x80190205, 0x80190206, 8),
    (0x80190207, 0x80190208, 9), (0x80190402, 0x80190402, 9), (0x801B0000, 0x801B0000, 9),
    (0x801B0100, 0x801B0100, 9),
    (0x80190209, 0x8019020A, 10),
    (0x8019020B, 0x8019020C, 11), (0x80270000, 0x80270003, 11),
    (0x8019020D, 0x80190210, 12),
    (0x80190211, 0x80190212, 13),
    (0x80190213, 0x80190213, 14),
    (0x80190214, 0x80190215, 15),
    (0x80190216, 0x80190217, 16),
    (0x80190218, 0x80190219, 17),
    (0x8019021A, 0x8019021A, 18),
    (0x8019021B, 0x8019021C, 19),
    (0x8019021D, 0x8019021E, 20),
    (0x80190280, 0x80190281, 21),
    (0x80190282, 0x80190283, 22),
    (0x80190284, 0x80190285, 23),
    (0x80190286, 0x80190287, 24),
    (0x80190288, 0x80190289, 25),
    (0x8019028A, 0x8019028B, 26),
    (0x80190300, 0x80190302, 27),
    (0x80190400, 0x80190401, 28), (0x801B0300, 0x801B0301, 28), (0x801B0303, 0x801B0303, 28),
    (0x80190501, 0x80190501, 29), (0x801A0000, 0x801A0000, 29), (0x801A0100, 0x801A0100, 29),
    (0x801A0400, 0x801A0400, 29),
    (0x80190502, 0x80190502, 30),
    (0x80190503, 0x80190503, 31), (0x801A0300, 0x801A0302, 31), (0x801A0500, 0x801A0500, 31),
    (0x801A0200, 0x801A0200, 32),
    (0x80191000, 0x80191000, 33),
    (0x80191001, 0x80191001, 34),
    (0x801C0200, 0x801C0202, 35),
    (0x80260000, 0x80260000, 36), (0x80260400, 0x80260400, 36),
    (0x801D0000, 0x801D0004, 37), (0x801E0000, 0x801E0004, 37), (0x801F0100, 0x801F0101, 37),
    (0x801F0300, 0x801F0303, 37),
]


def convert(old):
    for first, last, code in OLD_OPERATIONS:
        if first <= old <= last:
            return code
    return 1


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def short_string(b, o, n):
    length = min(b[o], n)
    return b[o + 1:o + 1 + length].decode("latin-1")


# The current layout, field by field (166 bytes, no padding).
CURRENT = struct.Struct("<IBB8s8sBBBIIIIIII4sIBiBB36sII36sdIIBB")


def decode(b):
    size = len(b)
    if size == 166:
        (ident, parentage, state, placed, wished, mobile, compactability, splitting, place, duration, weeks, subject,
         weighting, weighting2, typology, reserved, grouping, reason, colour, reserved2, protection, owner, memo,
         headcount, modifier, date, operation, site, export, breaks) = CURRENT.unpack(b)
        return dict(ident=ident, parentage=parentage, state=state, placed=placed.hex(), wished=wished.hex(),
                    mobile=mobile, compactability=compactability, splitting=splitting, place=place,
                    duration=duration, weeks=weeks, subject=subject, weighting=weighting, weighting2=weighting2,
                    typology=typology, reserved=reserved.hex(), grouping=grouping, reason=reason, colour=colour,
                    reserved2=reserved2, protection=protection, owner=owner.hex(), memo=memo, headcount=headcount,
                    modifier=modifier.hex(), date=date, operation=operation, site=site, export=export,
                    breaks=breaks)
    o = OFFSETS[size]
    r = dict(parentage=b[0], state=b[1], placed=b[2:9].hex(), wished=b[9:16].hex(), mobile=b[o["mobile"]],
             compactability=b[o["mobile"] + 1], splitting=b[o["mobile"] + 2],
             place=struct.unpack_from("<H", b, o["place"])[0], duration=struct.unpack_from("<H", b, o["place"] + 2)[0],
             weeks=struct.unpack_from("<H", b, o["place"] + 4)[0], subject=u32(b, o["subject"]),
             weighting=u32(b, o["subject"] + 4), weighting2=u32(b, o["subject"] + 8),
             typology=struct.unpack_from("<i", b, o["typology"])[0], grouping=u32(b, o["grouping"]),
             colour=struct.unpack_from("<i", b, o["colour"])[0], protection=b[o["protection"]],
             owner=short_string(b, o["owner"], 3), memo=u32(b, o["memo"]), headcount=u32(b, o["headcount"]),
             modifier=short_string(b, o["modifier"], 3), date=struct.unpack_from("<d", b, o["date"])[0],
             operation=u32(b, o["operation"]))
    if o["site"] is not None:
        r["site"] = u32(b, o["site"])
    return r


def encode(size, v):
    o = OFFSETS[size]
    b = bytearray(size)
    b[0] = v["parentage"]
    b[1] = v["state"]
    b[2:9] = bytes.fromhex(v["placed"]).ljust(7, b"\0")[:7]
    b[9:16] = bytes.fromhex(v["wished"]).ljust(7, b"\0")[:7]
    b[o["mobile"]] = v["mobile"]
    b[o["mobile"] + 1] = v["compactability"]
    b[o["mobile"] + 2] = v["splitting"]
    struct.pack_into("<HHH", b, o["place"], v["place"], v["duration"], v["weeks"])
    struct.pack_into("<III", b, o["subject"], v["subject"], v["weighting"], v["weighting2"])
    struct.pack_into("<i", b, o["typology"], v["typology"])
    struct.pack_into("<I", b, o["grouping"], v["grouping"])
    struct.pack_into("<i", b, o["colour"], v["colour"])
    b[o["protection"]] = v["protection"]
    for field in ("owner", "modifier"):
        text = v[field].encode("latin-1")[:3]
        b[o[field]] = len(text)
        b[o[field] + 1:o[field] + 1 + len(text)] = text
    struct.pack_into("<I", b, o["memo"], v["memo"])
    struct.pack_into("<I", b, o["headcount"], v["headcount"])
    struct.pack_into("<d", b, o["date"], v["date"])
    struct.pack_into("<I", b, o["operation"], v["operation"])
    if o["site"] is not None:
        struct.pack_into("<I", b, o["site"], v.get("site", 0))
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
            print(encode(int(sys.argv[2]), json.loads(line)).hex().upper())
        elif command == "operation":
            print(convert(int(line, 16)))


if __name__ == "__main__":
    main()
