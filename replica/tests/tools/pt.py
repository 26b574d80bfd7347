#!/usr/bin/env python3
"""The task set "PT" as the binary formatter stores it (little-endian; a
string is an int32 length and its code page 1252 bytes; Boolean and the
one-byte enumerations 1 byte; Integer and Cardinal 4 bytes; times and dates
8-byte doubles; a check value is the cardinal 0xFFEFCDAB):

  string set name
  Vornexa export (from 5.0.4): string Repertoire, bool Actif, byte Frequence,
      double Heure, int32 Intervalle, byte GestionGroupe (from 6.0.5)
  check value
  server backup: bool Active, uint32 Frequence, string Repertoire,
      double DateProchaine
  check value
  server archiving: bool Active, double Heure, uint32 NombreArchives,
      string Repertoire, double DateProchaine, bool AvecFichierExterne (from 7.0.0)
  check value
  ASCII export (from 7.0.0): string Repertoire, NomFichier, Extension,
      bool Actif, byte Frequence, double Heure, int32 Intervalle
  ASCII import (from 7.0.0): string Repertoire, bool Actif, byte Frequence,
      double Heure, int32 Intervalle
  local backup (from 7.0.7): bool Active, string Repertoire, uint32 Frequence,
      double DateProchaine
  SQL export (from 7.0.7): string Repertoire, bool Actif, byte Frequence,
      double Heure, int32 Intervalle, byte Format, string NomFichier

  pt.py decoder        hexadecimal of a 7.0.7 set on stdin; prints one line
                       per group, values joined by "|" (texts through
                       ascii(), times and dates in milliseconds, rounded)
  pt.py ecrire X.Y.Z   prints the hexadecimal of a set in that version's
                       layout with the fixed values below
"""
import struct
import sys

CANARI = 0xFFEFCDAB
MS = 86400000


class Lecteur:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def lire(self, fmt):
        v = struct.unpack_from("<" + fmt, self.data, self.pos)[0]
        self.pos += struct.calcsize("<" + fmt)
        return v

    def chaine(self):
        n = self.lire("i")
        v = self.data[self.pos:self.pos + n]
        assert len(v) == n
        self.pos += n
        return ascii(v.decode("cp1252"))

    def temps(self):
        return str(round(self.lire("d") * MS))

    def canari(self):
        assert self.lire("I") == CANARI


def decoder():
    r = Lecteur(bytes.fromhex(sys.stdin.read().strip()))
    print("nom " + r.chaine())
    print("vornexa " + "|".join([r.chaine(), str(r.lire("B")), str(r.lire("B")), r.temps(),
                                 str(r.lire("i")), str(r.lire("B"))]))
    r.canari()
    print("sauvegarde " + "|".join([str(r.lire("B")), str(r.lire("I")), r.chaine(), r.temps()]))
    r.canari()
    print("archivage " + "|".join([str(r.lire("B")), r.temps(), str(r.lire("I")), r.chaine(), r.temps(),
                                   str(r.lire("B"))]))
    r.canari()
    print("exportascii " + "|".join([r.chaine(), r.chaine(), r.chaine(), str(r.lire("B")), str(r.lire("B")),
                                     r.temps(), str(r.lire("i"))]))
    print("importascii " + "|".join([r.chaine(), str(r.lire("B")), str(r.lire("B")), r.temps(),
                                     str(r.lire("i"))]))
    print("sauvegardelocale " + "|".join([str(r.lire("B")), r.chaine(), str(r.lire("I")), r.temps()]))
    print("exportsql " + "|".join([r.chaine(), str(r.lire("B")), str(r.lire("B")), r.temps(), str(r.lire("i")),
                                   str(r.lire("B")), r.chaine()]))
    assert r.pos == len(r.data), (r.pos, len(r.data))


class Ecrivain:
    def __init__(self):
        self.data = b""

    def ecrire(self, fmt, v):
        self.data += struct.pack("<" + fmt, v)

    def chaine(self, s):
        b = s.encode("cp1252")
        self.ecrire("i", len(b))
        self.data += b


def heure(h, m):
    return (h * 60 + m) / 1440.0


def ecrire(version):
    v = tuple(int(x) for x in version.split("."))
    w = Ecrivain()
    w.chaine("PT")
    if v >= (5, 0, 4):
        w.chaine("C:\\Vornexa")
        w.ecrire("?", True)
        w.ecrire("B", 2)
        w.ecrire("d", heure(10, 30))
        w.ecrire("i", 5)
        if v >= (6, 0, 5):
            w.ecrire("B", 0)
    w.ecrire("I", CANARI)
    w.ecrire("?", False)
    w.ecrire("I", 0)
    w.chaine("  /srv/sauv  ")
    w.ecrire("d", 45000.5)
    w.ecrire("I", CANARI)
    w.ecrire("?", True)
    w.ecrire("d", heure(7, 0))
    w.ecrire("I", 3)
    w.chaine(" arch ")
    w.ecrire("d", 45001.25)
    if v >= (7, 0, 0):
        w.ecrire("?", True)
    w.ecrire("I", CANARI)
    if v >= (7, 0, 0):
        for s in ("/exp", "F", "TXT"):
            w.chaine(s)
        w.ecrire("?", True)
        w.ecrire("B", 3)
        w.ecrire("d", heure(6, 0))
        w.ecrire("i", 7)
        w.chaine("/imp")
        w.ecrire("?", True)
        w.ecrire("B", 1)
        w.ecrire("d", heure(5, 0))
        w.ecrire("i", 9)
    assert v < (7, 0, 7)
    print(w.data.hex().upper())


if __name__ == "__main__":
    if sys.argv[1] == "decoder":
        decoder()
    else:
        ecrire(sys.argv[2])
