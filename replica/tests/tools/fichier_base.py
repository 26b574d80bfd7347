#!/usr/bin/env python3
"""Reader of the single base file, written from its layout.

Layout (little-endian; string = int32 n then n bytes of code page 1252):
  0    uint16  format identifier (0x0D0E)
  2    uint8   1
  3    uint8   0
  4    272     version record: short string (length byte + 255 bytes),
               then major, minor, release, build (uint32)
  276  int32   number of data objects
  280  PARAM section (when present): string "PARAM", int32 S, S bytes
  then one DATA block per data object:
       string "DATA", string name, string class name, int32 S, S bytes
       (a table: int32 IDENT counter, int32 record count, the records)
  then zero or more CMD blocks:
       string "CMD", int32 S, S bytes (string class name first)
Every S counts the bytes after it.

Usage: fichier_base.py FILE [RECORD_SIZES]
RECORD_SIZES is NAME=SIZE,... : the records of those tables are printed in
hexadecimal. Prints one line per item:
  entete <identifier hex> <product> <major>.<minor>.<release>.<build> <count>
  param <S>                                   (or: param absent)
  data <name> <class> <S> [<counter> <count> [<record hex> ...]]
  cmd <class> <S>
and exits with status 1, after the line "erreur <what>", on a damaged file.
"""
import struct
import sys


class Endommage(Exception):
    pass


class Lecteur:
    def __init__(self, octets):
        self.o = octets
        self.p = 0

    def reste(self):
        return len(self.o) - self.p

    def brut(self, n):
        if n < 0 or n > self.reste():
            raise Endommage("taille %d en %d" % (n, self.p))
        b = self.o[self.p:self.p + n]
        self.p += n
        return b

    def i32(self):
        return struct.unpack("<i", self.brut(4))[0]

    def chaine(self):
        return self.brut(self.i32()).decode("cp1252")


def lire(octets, tailles):
    lignes = []
    l = Lecteur(octets)
    entete = l.brut(276)
    identifiant = struct.unpack("<H", entete[0:2])[0]
    longueur = entete[4]
    produit = entete[5:5 + longueur].decode("cp1252")
    majeur, mineur, release, build = struct.unpack("<4I", entete[260:276])
    nombre = l.i32()
    lignes.append("entete %04X %s %d.%d.%d.%d %d" % (identifiant, produit, majeur, mineur, release, build, nombre))
    debut = l.p
    try:
        nom = l.chaine()
    except Endommage:
        nom = None
    if nom == "PARAM":
        s = l.i32()
        l.brut(s)
        lignes.append("param %d" % s)
    else:
        l.p = debut
        lignes.append("param absent")
    blocs = 0
    while l.reste() > 0:
        genre = l.chaine()
        if genre == "DATA":
            nom = l.chaine()
            classe = l.chaine()
            contenu = Lecteur(l.brut(l.i32()))
            ligne = "data %s %s %d" % (nom, classe, len(contenu.o))
            if len(contenu.o) >= 8:
                compteur = contenu.i32()
                compte = contenu.i32()
                ligne += " %d %d" % (compteur, compte)
                if nom in tailles:
                    for _ in range(compte):
                        ligne += " " + contenu.brut(tailles[nom]).hex().upper()
                    if contenu.reste():
                        raise Endommage("octets en trop dans %s" % nom)
            lignes.append(ligne)
            blocs += 1
        elif genre == "CMD":
            contenu = Lecteur(l.brut(l.i32()))
            lignes.append("cmd %s %d" % (contenu.chaine(), len(contenu.o)))
        else:
            raise Endommage("bloc %r" % genre)
    if blocs != nombre:
        raise Endommage("%d blocs pour %d" % (blocs, nombre))
    return lignes


def main():
    tailles = {}
    if len(sys.argv) > 2 and sys.argv[2]:
        for paire in sys.argv[2].split(","):
            nom, taille = paire.split("=")
            tailles[nom] = int(taille)
    with open(sys.argv[1], "rb") as f:
        octets = f.read()
    lignes = []
    try:
        lignes = lire(octets, tailles)
    except Endommage as e:
        print("\n".join(lignes))
        print("erreur %s" % e)
        sys.exit(1)
    print("\n".join(lignes))


if __name__ == "__main__":
    main()
