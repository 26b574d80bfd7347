#!/usr/bin/env python3
"""Codec of the sets "CFG", "LIBH" and "DP" and of the site records, as the
binary formatter stores them (little-endian; a string is an int32 length
and its code page 1252 bytes; a Boolean one byte), written from their
stored layouts:

  CFG:  name, bool LIENSELONAUTRESCLASSES, MODULESETCURSUSACTIVES,
        SUIVIMODIFICATIONPAGEHTML, ACTIVATIONCFA, string
        NOMFICHIERCOMPLETHTML, bool GESTIONPARELEVES, GESTIONEFFECTIFSAISI,
        CONSERVERTRACE, uint32 JOURSCONSERVATIONJOURNAUX,
        DATESFORMATEURSDEBUT, DATESFORMATEURSDERNIERENR, string
        INDICATIFSMSDEFAUT (from 7.0.2), bool BASECONSULTABLE (from 7.0.7)
  LIBH: name (from 7.0.0.0), then per place the start and the end entry,
        9 bytes each: a length byte, 6 characters, screen and print flags
  DP:   name, bool ACTIVATION, uint32 DEBUT, FIN, DUREE, GENRESRESSOURCES,
        bool REGROUPEMENTAUTOURDP, uint32 ESPACEMENTMINIMUMPROFESSEUR,
        ESPACEMENTMINIMUMCLASSE, PLACEDEMIJOURNEE, then (from 7.0.0) for
        each of the 4 pauses bool active and one byte place
  SITE: 39 bytes: uint32 IDENT, name string[30] (31 bytes), int32 colour;
        40 bytes (before 6.0.99): uint32 IDENT, name string[31] (32 bytes),
        int32 colour
  TRAJETSITE: 16 bytes: uint32 IDENT, uint32 IDENT of site A, uint32 IDENT
        of site B, int32 duration

decode_site and decode_trajet decode one record of the current layout.

Usage: parametres_modele.py decode|encode SET VERSION [PLACES]
decode reads hexadecimal bytes on stdin and prints the values as JSON;
encode reads the values as JSON and prints the hexadecimal bytes. SET is
CFG, LIBH, DP, SITE39 or SITE40 (a list of [ident, name, colour]).
"""
import json
import struct
import sys

CFG = [("LIENSELONAUTRESCLASSES", "?"), ("MODULESETCURSUSACTIVES", "?"), ("SUIVIMODIFICATIONPAGEHTML", "?"),
       ("ACTIVATIONCFA", "?"), ("NOMFICHIERCOMPLETHTML", "s"), ("GESTIONPARELEVES", "?"),
       ("GESTIONEFFECTIFSAISI", "?"), ("CONSERVERTRACE", "?"), ("JOURSCONSERVATIONJOURNAUX", "I"),
       ("DATESFORMATEURSDEBUT", "I"), ("DATESFORMATEURSDERNIERENR", "I")]
DP = [("ACTIVATION", "?"), ("DEBUT", "I"), ("FIN", "I"), ("DUREE", "I"), ("GENRESRESSOURCES", "I"),
      ("REGROUPEMENTAUTOURDP", "?"), ("ESPACEMENTMINIMUMPROFESSEUR", "I"), ("ESPACEMENTMINIMUMCLASSE", "I"),
      ("PLACEDEMIJOURNEE", "I")]


def version(texte):
    v = [int(x) for x in texte.split(".")]
    return v + [0] * (4 - len(v))


class Lecteur:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def lire(self, fmt):
        if fmt == "s":
            n = self.lire("i")
            v = self.data[self.pos:self.pos + n].decode("cp1252")
            assert len(self.data) - self.pos >= n
            self.pos += n
            return v
        (v,) = struct.unpack_from("<" + fmt, self.data, self.pos)
        self.pos += struct.calcsize("<" + fmt)
        return v


def decode_site(b):
    if len(b) != 39:
        raise ValueError("site of %d bytes" % len(b))
    return dict(ident=struct.unpack_from("<I", b, 0)[0], name=b[5:5 + min(b[4], 30)].decode("cp1252"),
                colour=struct.unpack_from("<i", b, 35)[0])


def decode_trajet(b):
    if len(b) != 16:
        raise ValueError("journey of %d bytes" % len(b))
    ident, a, b_, duree = struct.unpack("<IIIi", b)
    return dict(ident=ident, site_a=a, site_b=b_, duration=duree)


def ecrire(fmt, v):
    if fmt == "s":
        b = v.encode("cp1252")
        return struct.pack("<i", len(b)) + b
    return struct.pack("<" + fmt, v)


def decoder(ensemble, v, places):
    r = Lecteur(bytes.fromhex(sys.stdin.read().strip()))
    valeurs = {}
    if ensemble == "LIBH":
        if v >= [7, 0, 0, 0]:
            valeurs["nom"] = r.lire("s")
        entrees = []
        for _ in range(2 * places):
            n, texte, ecran, impression = struct.unpack_from("<B6sBB", r.data, r.pos)
            r.pos += 9
            entrees.append([texte[:min(n, 6)].decode("cp1252"), ecran, impression])
        valeurs["entrees"] = entrees
    elif ensemble.startswith("SITE"):
        taille, largeur = (39, 30) if ensemble == "SITE39" else (40, 31)
        sites = []
        while r.pos < len(r.data):
            ident, n = struct.unpack_from("<IB", r.data, r.pos)
            nom = r.data[r.pos + 5:r.pos + 5 + min(n, largeur)].decode("cp1252")
            (couleur,) = struct.unpack_from("<i", r.data, r.pos + taille - 4)
            sites.append([ident, nom, couleur])
            r.pos += taille
        valeurs["sites"] = sites
    else:
        valeurs["nom"] = r.lire("s")
        for nom, fmt in CFG if ensemble == "CFG" else DP:
            valeurs[nom] = r.lire(fmt)
        if ensemble == "CFG":
            if v[:3] >= [7, 0, 2]:
                valeurs["INDICATIFSMSDEFAUT"] = r.lire("s")
            if v[:3] >= [7, 0, 7]:
                valeurs["BASECONSULTABLE"] = r.lire("?")
        elif v[:3] >= [7, 0, 0]:
            valeurs["PAUSES"] = [[r.lire("?"), r.lire("B")] for _ in range(4)]
    assert r.pos == len(r.data), (r.pos, len(r.data))
    print(json.dumps(valeurs, sort_keys=True))


def encoder(ensemble, v):
    valeurs = json.loads(sys.stdin.read())
    b = b""
    if ensemble == "LIBH":
        if v >= [7, 0, 0, 0]:
            b += ecrire("s", "LIBH")
        for texte, ecran, impression in valeurs["entrees"]:
            t = texte.encode("cp1252")
            b += struct.pack("<B6sBB", min(len(t), 255), t[:6], ecran, impression)
    elif ensemble.startswith("SITE"):
        largeur = 30 if ensemble == "SITE39" else 31
        for ident, nom, couleur in valeurs["sites"]:
            t = nom.encode("cp1252")[:largeur]
            b += struct.pack("<IB", ident, len(t)) + t.ljust(largeur, b"\0") + struct.pack("<i", couleur)
    else:
        b += ecrire("s", ensemble)
        for nom, fmt in CFG if ensemble == "CFG" else DP:
            b += ecrire(fmt, valeurs[nom])
        if ensemble == "CFG":
            if v[:3] >= [7, 0, 2]:
                b += ecrire("s", valeurs["INDICATIFSMSDEFAUT"])
            if v[:3] >= [7, 0, 7]:
                b += ecrire("?", valeurs["BASECONSULTABLE"])
        elif v[:3] >= [7, 0, 0]:
            for active, place in valeurs["PAUSES"]:
                b += ecrire("?", active) + ecrire("B", place)
    print(b.hex())


def main():
    mode, ensemble, v = sys.argv[1], sys.argv[2], version(sys.argv[3])
    places = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    if mode == "decode":
        decoder(ensemble, v, places)
    else:
        encoder(ensemble, v)


if __name__ == "__main__":
    main()
