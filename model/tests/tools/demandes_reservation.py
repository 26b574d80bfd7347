#!/usr/bin/env python3
"""Codec of the stored records of the reservation requests
("DEMRESERVATION"), their resources ("DEMRESERVATIONRESSOURCE"), their
recipients ("DEMRESERVATIONDESTINATAIRE") and their sub-families
("DEMRESERVATIONFAMILLE"), little-endian, written from their layouts. Each
begins with 4 unused bytes, then the uint32 IDENT at 4.

  rsa 102: uint32 requester IDENT at 8, duration at 12, 8-byte week set at
      16 (bit n: week n), typology IDENT at 24, subject IDENT at 28, number
      of students at 32, site IDENT at 36, place at 40, byte state of the
      place at 44, double request date at 45, byte state at 53, double answer
      date at 54, 36-byte answering user at 62, course IDENT at 98.
  rsr 17: request IDENT at 8, resource IDENT at 12, byte state at 16.
  rsd 49: request IDENT at 8, designation at 12 (37 bytes): byte kind (0
      group, 1 user); a group: its name as string[32] (a length byte, 32
      characters) then 3 zero bytes; a user: the 36-byte scrambled identifier.
  rsf 16: request IDENT at 8, sub-family IDENT at 12.

Week sets are shown as the sorted list of their weeks joined by "+".

Usage: demandes_reservation.py decode TABLE   hex records on stdin ->
                                              "key=value" pairs a line,
                                              sorted by key
       demandes_reservation.py encode TABLE   JSON objects on stdin ->
                                              hex records
"""
import json
import struct
import sys

SIZES = {"rsa": 102, "rsr": 17, "rsd": 49, "rsf": 16}


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def f64(b, o):
    return struct.unpack_from("<d", b, o)[0]


def weeks(b, o):
    bits = struct.unpack_from("<Q", b, o)[0]
    return "+".join(str(n) for n in range(64) if bits >> n & 1)


def short_string(b, o, n):
    return b[o + 1:o + 1 + min(b[o], n)].decode("latin-1")


def put_short_string(b, o, n, text):
    data = text.encode("latin-1")[:n]
    b[o] = len(data)
    b[o + 1:o + 1 + len(data)] = data


def designation(b, o):
    kind = b[o]
    if kind == 0:
        return dict(kind=0, group=short_string(b, o + 1, 32), padding=b[o + 34:o + 37].hex())
    if kind == 1:
        return dict(kind=1, user=b[o + 1:o + 37].hex())
    return dict(kind=kind, raw=b[o + 1:o + 37].hex())


def decode(table, b):
    if SIZES.get(table) != len(b):
        raise ValueError("no layout %s of %d bytes" % (table, len(b)))
    r = dict(unused=b[0:4].hex(), ident=u32(b, 4))
    if table == "rsa":
        r.update(requester=u32(b, 8), duration=u32(b, 12), weeks=weeks(b, 16), typology=u32(b, 24),
                 subject=u32(b, 28), students=u32(b, 32), site=u32(b, 36), place=u32(b, 40),
                 place_state=b[44], asked=repr(f64(b, 45)), state=b[53], answered=repr(f64(b, 54)),
                 answerer=b[62:98].hex(), course=u32(b, 98))
    elif table == "rsr":
        r.update(request=u32(b, 8), resource=u32(b, 12), state=b[16])
    elif table == "rsd":
        r.update(request=u32(b, 8))
        r.update(designation(b, 12))
    else:
        r.update(request=u32(b, 8), subfamily=u32(b, 12))
    return r


def encode(table, v):
    b = bytearray(SIZES[table])
    b[0:4] = bytes.fromhex(v.get("unused", "00000000"))
    struct.pack_into("<I", b, 4, v["ident"])
    struct.pack_into("<I", b, 8, v.get("request", v.get("requester", 0)))
    if table == "rsa":
        bits = sum(1 << n for n in v.get("weeks", []))
        struct.pack_into("<IQIIIII", b, 12, v.get("duration", 0), bits, v.get("typology", 0), v.get("subject", 0),
                         v.get("students", 0), v.get("site", 0), v.get("place", 0))
        struct.pack_into("<BdBd", b, 44, v.get("place_state", 0), v.get("asked", 0.0), v.get("state", 0),
                         v.get("answered", 0.0))
        b[62:98] = bytes.fromhex(v.get("answerer", "00" * 36))
        struct.pack_into("<I", b, 98, v.get("course", 0))
    elif table == "rsr":
        struct.pack_into("<IB", b, 12, v["resource"], v.get("state", 0))
    elif table == "rsd":
        b[12] = v["kind"]
        if v["kind"] == 0:
            put_short_string(b, 13, 32, v["group"])
        else:
            b[13:49] = bytes.fromhex(v.get("user", "00" * 36))
    else:
        struct.pack_into("<I", b, 12, v["subfamily"])
    return bytes(b)


def main():
    command, table = sys.argv[1], sys.argv[2]
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        if command == "decode":
            print(" ".join("%s=%s" % (k, v) for k, v in sorted(decode(table, bytes.fromhex(line)).items())))
        elif command == "encode":
            print(encode(table, json.loads(line)).hex().upper())


if __name__ == "__main__":
    main()
