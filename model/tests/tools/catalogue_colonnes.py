#!/usr/bin/env python3
"""Reference of the stored block of the list-column catalogue: an int32
record count, an int32 record size, then the records, all integers
little-endian, texts short strings (a length byte, then code page 1252
characters, the rest zero):

  offset  width  field
  0       1      variant
  1       1      list number
  2       31     column name (up to 30 characters)
  33      1      flags
  34      9      short title (up to 8)
  43      T+1    title of up to T characters: T = 20 (size 92), 24 (96, 108),
                 40 (124)
  then           int32 position, uint32 family IDENT, then the sizes: eight
                 int32 (sizes 108 and 124), or (92 and 96) five int32 s1 to s5
                 standing for sizes 1 to 3 = s4, s3, s2, 4 to 7 = s1, 8 = s5

  decode              stdin: the block in hexadecimal; prints "count size",
                      then one JSON record a line
  encode SIZE [COUNT] stdin: one JSON record a line; prints the block of that
                      record size in hexadecimal, its count field COUNT when
                      given (else the number of records)

A JSON record: {"variante", "liste", "nom", "indicateurs", "titre_court",
"titre", "position", "famille", "tailles": [8 values]}. Texts longer than
their field are cut; on decoding a length byte above the width reads as the
width.
"""
import json
import struct
import sys

LARGEUR_TITRE = {92: 20, 96: 24, 108: 24, 124: 40}


def chaine(octets, largeur):
    n = min(octets[0], largeur)
    return octets[1:1 + n].decode("cp1252")


def champ(texte, largeur):
    o = texte.encode("cp1252")[:largeur]
    return bytes([len(o)]) + o + bytes(largeur - len(o))


def decoder(bloc):
    nombre, taille = struct.unpack_from("<ii", bloc, 0)
    lignes = ["%d %d" % (nombre, taille)]
    t = LARGEUR_TITRE[taille]
    for k in range(nombre):
        o = bloc[8 + k * taille:8 + (k + 1) * taille]
        if len(o) != taille:
            raise ValueError("record %d cut" % k)
        suite = 43 + t + 1
        position, famille = struct.unpack_from("<iI", o, suite)
        if taille in (92, 96):
            s1, s2, s3, s4, s5 = struct.unpack_from("<5i", o, suite + 8)
            tailles = [s4, s3, s2, s1, s1, s1, s1, s5]
        else:
            tailles = list(struct.unpack_from("<8i", o, suite + 8))
        r = {"variante": o[0], "liste": o[1], "nom": chaine(o[2:33], 30), "indicateurs": o[33],
             "titre_court": chaine(o[34:43], 8), "titre": chaine(o[43:43 + t + 1], t),
             "position": position, "famille": famille, "tailles": tailles}
        lignes.append(json.dumps(r, sort_keys=True))
    return lignes


def encoder(records, taille, nombre):
    t = LARGEUR_TITRE[taille]
    sortie = bytearray(struct.pack("<ii", nombre, taille))
    for r in records:
        o = bytearray([r["variante"], r["liste"]]) + champ(r["nom"], 30) + bytes([r["indicateurs"]])
        o += champ(r["titre_court"], 8) + champ(r["titre"], t)
        o += struct.pack("<iI", r["position"], r["famille"])
        s = r["tailles"]
        if taille in (92, 96):
            o += struct.pack("<5i", s[3], s[2], s[1], s[0], s[7])
        else:
            o += struct.pack("<8i", *s)
        assert len(o) == taille
        sortie += o
    return sortie.hex().upper()


def main():
    entree = sys.stdin.read()
    if sys.argv[1] == "decode":
        for ligne in decoder(bytes.fromhex(entree.strip())):
            print(ligne)
    else:
        records = [json.loads(l) for l in entree.split("\n") if l.strip()]
        taille = int(sys.argv[2])
        nombre = int(sys.argv[3]) if len(sys.argv) > 3 else len(records)
        print(encoder(records, taille, nombre))


main()
