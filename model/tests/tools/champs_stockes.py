"""The record codec shared by the codecs whose layouts are tables of fields:
(name, kind, offset, width) per field, kind I uint32, i int32, d double
(shown by repr), B byte, s short string of width characters (a length byte
then the characters), u unused bytes. Little-endian; texts in code page
1252, shown with characters outside ASCII as escapes. The bytes after a
short string's characters and the unused bytes are shown as "tail" when
one of them is not zero."""
import json
import struct
import sys

FORMATS = {"I": "<I", "i": "<i", "d": "<d", "B": "<B"}


def shown(text):
    """Characters outside ASCII as escapes."""
    return text.encode("unicode_escape").decode("ascii")


def decode(layouts, table, b):
    size, fields = layouts[table]
    if len(b) != size:
        raise ValueError("%s: %d bytes, not %d" % (table, len(b), size))
    out = {}
    tail = bytearray()
    for name, kind, offset, width in fields:
        if kind == "s":
            n = min(b[offset], width)
            out[name] = shown(b[offset + 1:offset + 1 + n].decode("cp1252", errors="replace"))
            tail += b[offset + 1 + n:offset + 1 + width]
        elif kind == "u":
            tail += b[offset:offset + width]
        else:
            v = struct.unpack_from(FORMATS[kind], b, offset)[0]
            out[name] = repr(v) if kind == "d" else v
    out["tail"] = tail.hex() if any(tail) else ""
    return out


def encode(layouts, table, v):
    size, fields = layouts[table]
    b = bytearray(size)
    for name, kind, offset, width in fields:
        if kind == "u" or name not in v:
            continue
        if kind == "s":
            data = v[name].encode("cp1252")[:width]
            b[offset] = len(data)
            b[offset + 1:offset + 1 + len(data)] = data
        else:
            struct.pack_into(FORMATS[kind], b, offset, v[name])
    return bytes(b)


def main(layouts):
    """decode TABLE: hex records on stdin -> "key=value" pairs a line, sorted
    by key; encode TABLE: JSON objects on stdin -> hex records."""
    command, table = sys.argv[1], sys.argv[2]
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        if command == "decode":
            print(" ".join("%s=%s" % (k, v) for k, v in sorted(decode(layouts, table, bytes.fromhex(line)).items())))
        elif command == "encode":
            print(encode(layouts, table, json.loads(line)).hex().upper())
