#!/usr/bin/env python3
"""One article of a table carried in a service call, from its layout, on the
object-stream decoder of base/tests/tools/flux_objets.py.

Object: string "TOBJETNETARTICLE", bool temporaire, string table name, then
the table's stored record as it is (no length):
  CALENDRIER (140 bytes): uint32 IDENT, string[30] label (length byte and 30
    characters), five week sets of 8 bytes (bit n: week n), five string[12]
    period labels.
  RELATIONMATIERE (12 bytes): uint32 IDENT, uint32 IDENT of the first
    subject, uint32 IDENT of the second.

Usage: objet_net_article.py < stream
Prints, per object: "table=NAME temporaire=T", then one line per field
(texts in code page 1252, shown with ascii()). A damaged stream ends the
output with a line "damaged: ...".
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "base", "tests",
                                "tools"))
import flux_objets as fo  # noqa: E402


def short_string(r, width):
    raw = r.take(width + 1)
    n = min(raw[0], width)
    return fo.text(raw[1:1 + n], "cp1252")


def weeks(raw):
    bits = int.from_bytes(raw, "little")
    return ",".join(str(s) for s in range(1, 53) if bits >> s & 1)


def calendar(r):
    lines = ["ident=%d" % r.unpack("<I"), "libelle=%s" % short_string(r, 30)]
    sets = [weeks(r.take(8)) for _ in range(5)]
    labels = [short_string(r, 12) for _ in range(5)]
    for p in range(5):
        lines.append("periode%d=%s [%s]" % (p, labels[p], sets[p]))
    return lines


def subject_relation(r):
    return ["ident=%d" % r.unpack("<I"), "matiere1=%d" % r.unpack("<I"), "matiere2=%d" % r.unpack("<I")]


TABLES = {"CALENDRIER": calendar, "RELATIONMATIERE": subject_relation}


def article(r):
    name = r.string().decode("ascii")
    if name.upper() != "TOBJETNETARTICLE":
        raise fo.Damaged("not an article: " + name)
    temporaire = r.unpack("<B")
    table = r.string().decode("cp1252")
    if table.upper() not in TABLES:
        raise fo.Damaged("unknown table " + ascii(table))
    return ["table=%s temporaire=%d" % (table, temporaire)] + TABLES[table.upper()](r)


def main():
    r = fo.Reader(sys.stdin.buffer.read())
    try:
        while r.pos < len(r.data):
            for line in article(r):
                print(line)
    except fo.Damaged as e:
        print("damaged: %s" % e)


if __name__ == "__main__":
    main()
