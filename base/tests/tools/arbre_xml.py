#!/usr/bin/env python3
"""Reads a property tree saved as XML and prints one line per leaf.

Written from the file form alone: under the root, one element per entry named
after its kind, the name in "nom", the value in "val" or in the text;
"Proprietes" elements nest. Each line is "path kind value": paths joined with
".", texts as UTF-8 with every byte outside 21..7E (and "%") as %XX, integers
in decimal, Booleans as 0 or 1, reals as Python's repr of the nearest double,
sets and blocks as upper-case hexadecimal.
"""
import sys
import xml.etree.ElementTree as ET

INTEGERS = {"Integer", "Cardinal", "Int64"}
REALS = {"Extended", "TDateTime"}


def texte(s):
    return "".join(chr(b) if 0x21 <= b <= 0x7E and b != 0x25 else "%%%02X" % b for b in s.encode("utf-8"))


def dump(element, prefix, out):
    for child in element:
        name = child.get("nom")
        path = prefix + "." + name if prefix else name
        tag = child.tag
        if tag == "Proprietes":
            dump(child, path, out)
            continue
        if tag in INTEGERS:
            value = str(int(child.get("val")))
        elif tag == "Boolean":
            v = child.get("val")
            value = "1" if v.lower() == "true" or (v.lower() != "false" and int(v) != 0) else "0"
        elif tag in REALS:
            value = repr(float(child.get("val")))
        elif tag == "String":
            value = texte(child.text or "")
        elif tag in ("Set", "Blob"):
            value = bytes.fromhex(child.text or "").hex().upper()
        else:
            raise SystemExit("unknown tag " + tag)
        out.append("%s %s %s" % (texte(path), tag, value))


root = ET.parse(sys.argv[1]).getroot()
lines = []
dump(root, "", lines)
sys.stdout.write("".join(l + "\n" for l in lines))
