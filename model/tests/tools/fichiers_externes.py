#!/usr/bin/env python3
"""Reference codec of the attached-file records ("FICHIEREXTERNE", 338
bytes, little-endian): IDENT (4), kind (4), relative path as a length byte
and up to 255 characters (256), size (8, signed), checksum as a length byte
and up to 65 characters (66); and the checksum of contents.

  fichiers_externes.py encode   stdin: "IDENT kind size checksum path" per
                                line (the path last, may hold spaces);
                                prints the records in hex.
  fichiers_externes.py decode   stdin: hex records; prints
                                "IDENT kind size checksum path".
  fichiers_externes.py md5 FILE... prints the upper-case MD5 of each file.
"""
import hashlib
import struct
import sys


def courte(texte, largeur):
    o = texte.encode("cp1252")[:largeur]
    return bytes([len(o)]) + o + b"\0" * (largeur - len(o))


def encoder(ident, genre, taille, checksum, chemin):
    return (struct.pack("<II", ident, genre) + courte(chemin, 255) + struct.pack("<q", taille)
            + courte(checksum, 65))


def decode(o):
    """The record's fields by name."""
    if len(o) != 338:
        raise ValueError("record of %d bytes" % len(o))
    ident, genre = struct.unpack("<II", o[:8])
    (taille,) = struct.unpack("<q", o[264:272])
    return dict(ident=ident, kind=genre, path=o[9:9 + min(o[8], 255)].decode("cp1252"), size=taille,
                checksum=o[273:273 + min(o[272], 65)].decode("cp1252"))


def decoder(o):
    v = decode(o)
    return "%d %d %d %s %s" % (v["ident"], v["kind"], v["size"], v["checksum"], v["path"])


def main():
    mode = sys.argv[1]
    if mode == "md5":
        for nom in sys.argv[2:]:
            with open(nom, "rb") as f:
                print(hashlib.md5(f.read()).hexdigest().upper())
        return
    for ligne in sys.stdin.buffer.read().decode("cp1252").split("\n"):
        if not ligne.strip():
            continue
        if mode == "encode":
            v = ligne.split(" ", 4)
            print(encoder(int(v[0]), int(v[1]), int(v[2]), v[3], v[4]).hex().upper())
        else:
            sys.stdout.buffer.write(decoder(bytes.fromhex(ligne.strip())).encode("cp1252") + b"\n")


if __name__ == "__main__":
    main()
