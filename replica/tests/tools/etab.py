#!/usr/bin/env python3
"""Decoder of the establishment-header set "ETAB" as the binary formatter
stores it (little-endian; a string is an int32 length and its code page 1252
bytes; Boolean 1 byte; Word 2 bytes; Cardinal and Integer 4 bytes):

  string  set name
  uint32  n, the byte count of the logo, then n raw bytes (its BMP form)
  bool    AfficherLeLogo
  uint32  TailleVerticale, TailleHorizontale
  bool    AfficherLeTexte, Proportions, AffichageADroite, AffichageCadre
  uint32  AlignementTexte
  5 x     string Texte, bool AutorisationTexte, string Police,
          uint16 Height, uint16 Style, int32 Couleur

Reads the hexadecimal bytes on stdin and prints one "name value" line per
value (texts through ascii()), the logo as its hexadecimal bytes.
"""
import struct
import sys


class Lecteur:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def lire(self, fmt):
        v = struct.unpack_from("<" + fmt, self.data, self.pos)
        self.pos += struct.calcsize("<" + fmt)
        return v[0]

    def octets(self, n):
        v = self.data[self.pos:self.pos + n]
        assert len(v) == n
        self.pos += n
        return v

    def chaine(self):
        return self.octets(self.lire("i")).decode("cp1252")


def main():
    r = Lecteur(bytes.fromhex(sys.stdin.read().strip()))
    print("nom %s" % ascii(r.chaine()))
    n = r.lire("I")
    print("logo %s" % r.octets(n).hex().upper())
    print("AfficherLeLogo %d" % r.lire("B"))
    print("TailleVerticale %d" % r.lire("I"))
    print("TailleHorizontale %d" % r.lire("I"))
    for nom in ("AfficherLeTexte", "Proportions", "AffichageADroite", "AffichageCadre"):
        print("%s %d" % (nom, r.lire("B")))
    print("AlignementTexte %d" % r.lire("I"))
    for l in range(1, 6):
        texte = r.chaine()
        autorisation = r.lire("B")
        police = r.chaine()
        print("ligne%d %s|%d|%s|%d|%d|%d" % (l, ascii(texte), autorisation, ascii(police),
                                            r.lire("H"), r.lire("H"), r.lire("i")))
    assert r.pos == len(r.data), (r.pos, len(r.data))


if __name__ == "__main__":
    main()
