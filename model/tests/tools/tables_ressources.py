#!/usr/bin/env python3
"""Codec of the stored records of the small tables that resources refer to,
little-endian, written from their layouts. A short string string[n] is a
length byte then n character bytes (code page 1252).

civilite ("CIVILITE")
  10 bytes (current): uint32 IDENT; name string[5] at 4.
  6 bytes (before 6.0.99): name string[5] at 0.
statut ("STATUTPROFESSEUR")
  72 bytes (current): uint32 IDENT; name string[30] at 4; int32 yearly at
      35, T1 at 39, flat T2 at 43, T3 at 47; default flag byte at 51; int32
      weekly at 52, max T1 per week at 56, max T1 per cycle at 60; weeks at
      64 (8 bytes, bit n = week n).
  72 bytes (before 6.0.99, "old72"): name string[30] at 0; one unused byte;
      int32 yearly at 32, T1 at 36, flat T2 at 40, T3 at 44; default byte at
      48; 3 unused bytes; int32 weekly at 52, max T1 per week at 56, per
      cycle at 60; weeks at 64.
  68 bytes (before 5.0.3): name string[30] at 0; one unused byte; int32
      yearly at 32, T1 at 36, T3 at 40; default byte at 44; 23 bytes unread.
libelle ("LIBELLECLASSE", "LIBELLESALLE")
  82 bytes (current): uint32 IDENT; uint32 IDENT of the resource at 4;
      label string[73] at 8.
  80 bytes (before 6.0.99): uint32 Numero of the resource; label
      string[75] at 4.
quotite ("QUOTITEPROF")
  216 bytes (current): uint32 IDENT; uint32 IDENT of the teacher at 4; 52
      int32 weekly values at 8.
  212 bytes (before 6.0.99): uint32 Numero of the teacher; 52 values at 4.
  420 bytes (before 4.0.99): the same, then 208 bytes unread.

Usage: tables_ressources.py decode TABLE        hex records on stdin -> JSON a line
       tables_ressources.py encode TABLE SIZE   JSON objects on stdin -> hex records
       tables_ressources.py quota               JSON {yearly, t1, t2, t3, hours} on
           stdin -> the hours times the status ratio (hours outside T1, T2
           and T3 over T1; 0 when T1 is not positive), Python round
       tables_ressources.py nearest             JSON {statuses: [[yearly, t1, t2,
           t3], ...], target, excluded} on stdin -> the position from 1 of the
           first status whose ratio times 10,000 is nearest to the target,
           the excluded position (0: none) left out; 0 when none is left
Unused and unread bytes are written from the object's "filler" byte (0 by
default), so that a reader that looked at them would be caught.
"""
import json
import struct
import sys


def short_string(b, o, n):
    return b[o + 1:o + 1 + min(b[o], n)].decode("cp1252")


def put_short_string(b, o, n, text):
    data = text.encode("cp1252")[:n]
    b[o] = len(data)
    b[o + 1:o + 1 + n] = bytes(n)
    b[o + 1:o + 1 + len(data)] = data


def weeks(b, o):
    bits = int.from_bytes(b[o:o + 8], "little")
    return [w for w in range(64) if bits >> w & 1]


def put_weeks(b, o, ws):
    b[o:o + 8] = sum(1 << w for w in ws).to_bytes(8, "little")


def i32(b, o):
    return struct.unpack_from("<i", b, o)[0]


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def decode(table, b):
    if table == "civilite":
        assert len(b) == 10, len(b)
        return dict(ident=u32(b, 0), name=short_string(b, 4, 5))
    if table == "statut":
        assert len(b) == 72, len(b)
        return dict(ident=u32(b, 0), name=short_string(b, 4, 30), yearly=i32(b, 35), t1=i32(b, 39),
                    t2=i32(b, 43), t3=i32(b, 47), default=b[51], weekly=i32(b, 52), maxweek=i32(b, 56),
                    maxcycle=i32(b, 60), weeks=weeks(b, 64))
    if table == "libelle":
        assert len(b) == 82, len(b)
        return dict(ident=u32(b, 0), resource=u32(b, 4), label=short_string(b, 8, 73))
    if table == "quotite":
        assert len(b) == 216, len(b)
        return dict(ident=u32(b, 0), teacher=u32(b, 4), values=[i32(b, 8 + 4 * w) for w in range(52)])
    raise SystemExit("unknown table " + table)


def encode(table, size, v):
    filler = v.get("filler", 0)
    b = bytearray([filler]) * (72 if size == "old72" else int(size))
    if table == "civilite":
        assert size == "6"
        put_short_string(b, 0, 5, v["name"])
    elif table == "statut":
        put_short_string(b, 0, 30, v["name"])
        struct.pack_into("<ii", b, 32, v["yearly"], v["t1"])
        if size == "68":
            struct.pack_into("<i", b, 40, v["t3"])
            b[44] = v["default"]
        else:
            struct.pack_into("<ii", b, 40, v["t2"], v["t3"])
            b[48] = v["default"]
            struct.pack_into("<iii", b, 52, v["weekly"], v["maxweek"], v["maxcycle"])
            put_weeks(b, 64, v["weeks"])
    elif table == "libelle":
        assert size == "80"
        struct.pack_into("<I", b, 0, v["resource"])
        put_short_string(b, 4, 75, v["label"])
    elif table == "quotite":
        assert size in ("212", "420")
        struct.pack_into("<I", b, 0, v["teacher"])
        struct.pack_into("<52i", b, 4, *v["values"])
    else:
        raise SystemExit("unknown table " + table)
    return bytes(b)


def quota(v):
    if v["t1"] <= 0:
        return 0
    return round(v["hours"] * ((v["yearly"] - v["t1"] - v["t3"] - v["t2"]) / v["t1"]))


def nearest(v):
    # The position (from 1) of the first status of the table whose ratio,
    # times 10,000, is nearest to the target; the excluded position is left
    # out; 0 for none.
    best, distance = 0, 0.0
    for i, (yearly, t1, t2, t3) in enumerate(v["statuses"], start=1):
        if i == v.get("excluded", 0):
            continue
        ratio = (yearly - t1 - t3 - t2) / t1 if t1 > 0 else 0.0
        d = abs(ratio * 10000.0 - v["target"])
        if not best or d < distance:
            best, distance = i, d
            if d == 0:
                break
    return best


def main():
    command = sys.argv[1]
    table = sys.argv[2] if len(sys.argv) > 2 else ""
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        if command == "quota":
            print(quota(json.loads(line)))
        elif command == "nearest":
            print(nearest(json.loads(line)))
        elif command == "decode":
            print(json.dumps(decode(table, bytes.fromhex(line)), sort_keys=True, ensure_ascii=True))
        elif command == "encode":
            print(encode(table, sys.argv[3], json.loads(line)).hex().upper())


if __name__ == "__main__":
    main()
