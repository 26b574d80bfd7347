#!/usr/bin/env python3
"""Codec of the base-parameter stream (the "PARAM" section of a timetable
base file), written from its layouts; little-endian, a string an int32
length and its code page 1252 bytes, a Boolean one byte.

Version 7 (decode and encode):
  24-byte header: uint16 major, minor, release, build, 16 zero bytes
  uint32 places per day, uint32 hours per day
  the sets TPS, DP, LIBH, SIT, STPR, CFG, PT (each: string name, values)
  uint32 0xFFEFCDAB, 20-byte record (double, double, uint16, uint16),
  uint32 0xFFEFCDAB, the set ETAB, end tag: string "\\x03FIN"
  The sets' values as 7.0.7 stores them (SETS below).

Versions 1 to 6 (encode only, "ancien"): 24-byte header of uint16 words
  (0 major, 2 minor, 4 release, 6 places, 10 hours, 12 working days,
  14 PLACEDEMIJOURNEE, 18 ESPACEMENTMINIMUMCLASSE, 20 ESPACEMENTMINIMUM-
  PROFESSEUR, 22 build), a 40-byte block of uint16 words (4 APPORTENANNUEL,
  8 NBMOISPARDEFAUT, 10 ACTIVATION, 12 DEBUT, 14 FIN, 16 DUREE,
  18 OLDEFFECTIF..., 20 REGROUPEMENTAUTOURDP, 24 GESTIONPARELEVES,
  26 GESTIONEFFECTIFSAISI), then 7 int32, double PREMIEREDATE, 7 bytes of
  locked weeks, (before 4.0.99) 21 bytes, the 20-byte record, the hour
  labels (2 x places entries of 9 bytes, no name), 140 / 144 / 168 / 0
  bytes (before 4.0.6 / 4.0.99 / 6.0.99 / from then), byte genres, string
  HTML file, (from 4.0.12) bool, 256-byte short string, the backup group
  (bool, uint32, string, double), the archiving group (bool, double,
  uint32, string, double), (from 4.0.5) bool, bool, uint32, (from 4.0.7
  before 4.0.99) 1 byte, (from 4.0.99) the site block of 36 bytes, the
  local backup (bool, string, uint32, double) and a byte, the Vornexa group
  (from 5.0.4: string, bool, byte, double, int32; from 6.0.5 one more
  byte), (from 5.0.6) bool, (from 5.0.99) bool.

Also "SIT36" (the site block: nine uint32, Booleans and the activation in
their low byte) and "TSI" (journeys: uint32 IDENT, IDENT of site A, IDENT of
site B, int32 duration).

Usage: flux_parametres.py decode 7|TSI   hexadecimal on stdin, JSON out
       flux_parametres.py encode 7|ancien VERSION|SIT36|TSI   JSON in, hex out
"""
import json
import struct
import sys

CANARI = 0xFFEFCDAB
GROUPES_ETAB = "s?sHHi"
# Values of each set after its name, 7.0.7; "b" a uint32 count and its bytes,
# "L" the hour labels (2 x places entries: length byte, 6 bytes, 2 flags).
SETS = {
    "TPS": "dq?Id",
    "DP": "?IIII?III" + "?B" * 4,
    "LIBH": "L",
    "SIT": "I?I?I?III",
    "STPR": "?iiiiiiii",
    "CFG": "????s???IIIs?",
    "PT": "s?Bdi" + "B" + "I" + "?Isd" + "I" + "?dIsd?" + "I" + "sss?Bdi" + "s?Bdi" + "?sId" + "s?BdiBs",
    "ETAB": "b?II????I" + GROUPES_ETAB * 5,
}
ORDRE = ["TPS", "DP", "LIBH", "SIT", "STPR", "CFG", "PT"]


class Lecteur:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def octets(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise ValueError("fin des octets a %d" % self.pos)
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def lire(self, fmt):
        if fmt == "s":
            return self.octets(self.lire("i")).decode("cp1252")
        if fmt == "b":
            return self.octets(self.lire("I")).hex()
        (v,) = struct.unpack("<" + fmt, self.octets(struct.calcsize("<" + fmt)))
        return v


def ecrire(fmt, v):
    if fmt == "s":
        b = v.encode("cp1252")
        return struct.pack("<i", len(b)) + b
    if fmt == "b":
        b = bytes.fromhex(v)
        return struct.pack("<I", len(b)) + b
    return struct.pack("<" + fmt, v)


def version(texte):
    v = [int(x) for x in texte.split(".")]
    return v + [0] * (4 - len(v))


def decoder7(data):
    r = Lecteur(data)
    entete = struct.unpack("<4H", r.octets(8))
    if r.octets(16) != bytes(16):
        raise ValueError("entete non nul")
    d = {"version": list(entete), "places": r.lire("I"), "heures": r.lire("I")}
    for nom in ORDRE:
        d[nom] = lire_ensemble(r, nom, d["places"])
    if r.lire("I") != CANARI:
        raise ValueError("canari 1")
    d["verification"] = [r.lire("d"), r.lire("d"), r.lire("H"), r.lire("H")]
    if r.lire("I") != CANARI:
        raise ValueError("canari 2")
    d["ETAB"] = lire_ensemble(r, "ETAB", 0)
    d["fin"] = r.octets(r.lire("I")).hex()
    if r.pos != len(data):
        raise ValueError("octets en trop : %d" % (len(data) - r.pos))
    return d


def lire_ensemble(r, nom, places):
    valeurs = [r.lire("s")]
    for fmt in SETS[nom]:
        if fmt == "L":
            for _ in range(2 * places):
                n, texte, ecran, impression = struct.unpack("<B6sBB", r.octets(9))
                valeurs.append([texte[:min(n, 6)].decode("cp1252"), ecran, impression])
        else:
            valeurs.append(r.lire(fmt))
    return valeurs


def ecrire_ensemble(nom, valeurs):
    b = ecrire("s", valeurs[0])
    i = 1
    for fmt in SETS[nom]:
        if fmt == "L":
            while i < len(valeurs):
                texte, ecran, impression = valeurs[i]
                t = texte.encode("cp1252")
                b += struct.pack("<B6sBB", len(t), t, ecran, impression)
                i += 1
        else:
            b += ecrire(fmt, valeurs[i])
            i += 1
    return b


def encoder7(d):
    b = struct.pack("<4H", *d["version"]) + bytes(16) + struct.pack("<II", d["places"], d["heures"])
    for nom in ORDRE:
        b += ecrire_ensemble(nom, d[nom])
    v = d["verification"]
    b += struct.pack("<IddHHI", CANARI, v[0], v[1], v[2], v[3], CANARI)
    b += ecrire_ensemble("ETAB", d["ETAB"])
    fin = bytes.fromhex(d.get("fin", "0346494e"))
    return b + struct.pack("<I", len(fin)) + fin


def bloc_site(valeurs):
    return struct.pack("<9I", *valeurs)


def encoder_ancien(v, d):
    """An old stream; every value has a default so that a test names only
    what it checks."""
    g = lambda cle, defaut: d.get(cle, defaut)
    places = g("places", 20)
    mots = [0] * 12
    mots[0], mots[1], mots[2] = v[0], v[1], v[2]
    mots[3], mots[5] = places, g("heures", 10)
    mots[6], mots[7] = g("jours", 0x3F), g("placedemi", 9)
    mots[9], mots[10], mots[11] = g("espclasse", 0), g("espprof", 0), v[3]
    b = struct.pack("<12H", *mots)
    bloc = [0] * 20
    bloc[2], bloc[4] = g("apportenannuel", 0), g("nbmois", 12)
    bloc[5], bloc[6], bloc[7], bloc[8] = g("activation", 0), g("debut", 8), g("fin", 11), g("duree", 2)
    bloc[9], bloc[10] = g("oldeffectif", 0), g("regroupement", 1)
    bloc[12], bloc[13] = g("gestionpareleves", 0), g("gestioneffectifsaisi", 0)
    b += struct.pack("<20H", *bloc)
    b += struct.pack("<7i", *g("stpr", [0, 18450, 3, 3500, 300, 143500, 13000]))
    domaine = 0
    for s in g("semaines", []):
        domaine |= 1 << s
    b += struct.pack("<d", g("premieredate", 45537.0)) + domaine.to_bytes(7, "little")
    if v[:3] < [4, 0, 99]:
        b += bytes(21)
    r = g("verification", [0.0, 0.0, 0, 0])
    b += struct.pack("<ddHH", *r)
    for texte, ecran, impression in g("libelles", [["8h00", 1, 1]] * (2 * places)):
        t = texte.encode("cp1252")
        b += struct.pack("<B6sBB", len(t), t, ecran, impression)
    if v[:3] < [4, 0, 6]:
        b += bytes(140)
    elif v[:3] < [4, 0, 99]:
        b += bytes(144)
    elif v[:3] < [6, 0, 99]:
        b += bytes(168)
    b += struct.pack("<B", g("genres", 29)) + ecrire("s", g("html", ""))
    if v[:3] >= [4, 0, 12]:
        b += ecrire("?", g("suivi", False))
    spr = g("spr", "").encode("cp1252")
    b += (bytes([len(spr)]) + spr).ljust(256, b"\0")
    a, f, rep, date = g("sauvegarde", [True, 4, "S", 1.5])
    b += ecrire("?", a) + ecrire("I", f) + ecrire("s", rep) + ecrire("d", date)
    a, h, n, rep, date = g("archivage", [True, 0.25, 15, "A", 2.5])
    b += ecrire("?", a) + ecrire("d", h) + ecrire("I", n) + ecrire("s", rep) + ecrire("d", date)
    if v[:3] >= [4, 0, 5]:
        b += ecrire("?", g("cloture", False)) + ecrire("?", g("trace", False)) + ecrire("I", g("journaux", 5))
    if [4, 0, 7] <= v[:3] < [4, 0, 99]:
        b += bytes(1)
    if v[:3] >= [4, 0, 99]:
        b += bloc_site(g("site", [0, 0, 1, 0, 3, 0, 19, 3, 3]))
        a, rep, f, date = g("locale", [True, "L", 0, 3.5])
        b += ecrire("?", a) + ecrire("s", rep) + ecrire("I", f) + ecrire("d", date)
        b += struct.pack("<B", g("liens", 0))
    if v[:3] >= [5, 0, 4]:
        rep, actif, freq, heure, intervalle, gestion = g("vornexa", ["V", False, 0, 0.75, 12, 1])
        b += ecrire("s", rep) + ecrire("?", actif) + ecrire("B", freq) + ecrire("d", heure) + ecrire("i", intervalle)
        if v[:3] >= [6, 0, 5]:
            b += ecrire("B", gestion)
    if v[:3] >= [5, 0, 6]:
        b += ecrire("?", g("modules", False))
    if v[:3] >= [5, 0, 99]:
        b += ecrire("?", g("cfa", False))
    return b


def main():
    mode, genre = sys.argv[1], sys.argv[2]
    if mode == "decode":
        data = bytes.fromhex(sys.stdin.read().strip())
        if genre == "TSI":
            if len(data) % 16:
                raise ValueError("enregistrements incomplets")
            print(json.dumps([list(struct.unpack_from("<IIIi", data, p)) for p in range(0, len(data), 16)]))
        else:
            print(json.dumps(decoder7(data), sort_keys=True))
        return
    d = json.loads(sys.stdin.read())
    if genre == "7":
        b = encoder7(d)
    elif genre == "SIT36":
        b = bloc_site(d)
    elif genre == "TSI":
        b = b"".join(struct.pack("<IIIi", *t) for t in d)
    else:
        b = encoder_ancien(version(sys.argv[3]), d)
    print(b.hex())


if __name__ == "__main__":
    main()
