#!/usr/bin/env python3
"""Codec of the stored records of the students and the tables they name,
little-endian, written from their layouts. A short string string[n] is a
length byte then n character bytes (code page 1252); a date is an IEEE
double counting days; a flag is one byte.

pays ("PAYS")
  70 bytes (current): uint32 IDENT; code string[3] at 4; name string[30] at
      8; nationality string[30] at 39.
  66 bytes ("6", before 6.0.99): code at 0; name at 4; nationality at 35.
lieu ("LIEU")
  39 bytes (current): uint32 IDENT; uint32 IDENT of the country at 4 (0:
      none); label string[30] at 8.
  36 bytes ("6"): label at 0; one unused byte; uint32 Numero of the country
      at 32.
modalite ("MODALITEADMISSION")
  65 bytes (current): uint32 IDENT; label string[60] at 4.
  61 bytes ("6"): label at 0.
rre ("RelationRessourceEleve")
  13 bytes (current): uint32 IDENT; genre byte at 4; uint32 IDENT of the
      resource at 5, of the student at 9.
  12 bytes ("6"): genre byte at 0; 3 unused; uint32 Numero of the resource
      at 4, of the student at 8.
eleve ("ELEVE"), the layouts named by the version that wrote them:
  "current" (577), "7.0.3" (573), "7.0.1" (551), "6.0.5" (536), "5.0.5"
  (536), "4.0.7" (456), "4.0.5" (448), "4.0.0" (184); offsets in LAYOUTS.
  References are IDENTs from 7.0.1 on, Numeros before. The password is 16
  opaque bytes from 7.0.1 on, 13 before ("password", hexadecimal); the
  owner is the 36-byte scrambled identifier from 7.0.1 on ("owner",
  hexadecimal), a login name (short string up to the end of the record)
  before ("login").

Usage: eleves.py decode TABLE           hex records on stdin -> JSON a line
       eleves.py encode TABLE LAYOUT    JSON objects on stdin -> hex records
LAYOUT is "current" or, for the small tables, "6". Unused bytes are written
from the object's "filler" byte (0 by default), so that a reader that
looked at them would be caught.
"""
import json
import struct
import sys

S = dict(identifiant=80, nom=25, nomjf=25, prenom=25, adresse1=60, adresse2=60, cp=5, tel=20, indicatif=20,
         portable=20, national=16, cursus=60, email=60)
REFS = ("civilite", "lieu", "nlieu", "npays", "modalite")
FLAGS = ("sexe", "redoublant", "publie", "sms")

CURRENT = dict(size=577, ident=0, identifiant=4, civilite=85, nom=89, nomjf=115, prenom=141, adresse1=167,
               adresse2=228, cp=289, lieu=295, tel=299, indicatif=320, portable=341, national=362, date=379,
               nlieu=387, npays=391, sexe=395, redoublant=396, cursus=397, modalite=458, email=462, publie=523,
               password=(524, 16), owner=540, sms=576)
V703 = dict(size=573, ident=0, identifiant=4, nom=85, nomjf=111, prenom=137, adresse1=163, adresse2=224, cp=285,
            lieu=291, tel=295, indicatif=316, portable=337, national=358, date=375, nlieu=383, npays=387, sexe=391,
            redoublant=392, cursus=393, modalite=454, email=458, publie=519, password=(520, 16), owner=536, sms=572)
V701 = dict(size=551, ident=0, identifiant=4, nom=85, nomjf=111, prenom=137, adresse1=163, adresse2=224, cp=285,
            lieu=291, tel=295, portable=316, national=337, date=354, nlieu=362, npays=366, sexe=370,
            redoublant=371, cursus=372, modalite=433, email=437, publie=498, password=(499, 16), owner=515)
V605 = dict(size=536, numeros=True, ident=0, identifiant=4, nom=85, nomjf=111, prenom=137, adresse1=164,
            adresse2=225, cp=286, lieu=292, tel=296, portable=317, national=338, date=360, nlieu=368, npays=372,
            sexe=376, redoublant=384, cursus=385, modalite=448, email=452, publie=513, password=(514, 13),
            login=527)
V505 = dict(V605, publie=None, password=(513, 13), login=526)
V407 = dict(size=456, numeros=True, ident=0, nom=4, nomjf=30, prenom=56, adresse1=84, adresse2=145, cp=206,
            lieu=212, tel=216, portable=237, national=258, date=280, nlieu=288, npays=292, sexe=296,
            redoublant=304, cursus=305, modalite=368, email=372, password=(433, 13), login=446)
V405 = dict(V407, size=448, modalite=None, email=366, password=(427, 13), login=440)
V400 = dict(size=184, numeros=True, ident=0, nom=4, prenom=30, national=56, date=80, nlieu=88, npays=92, sexe=96,
            redoublant=104, email=105, password=(166, 13), login=179)
LAYOUTS = {"current": CURRENT, "7.0.3": V703, "7.0.1": V701, "6.0.5": V605, "5.0.5": V505, "4.0.7": V407,
           "4.0.5": V405, "4.0.0": V400}


def short_string(b, o, n):
    return b[o + 1:o + 1 + min(b[o], n)].decode("cp1252")


def put_short_string(b, o, n, text):
    data = text.encode("cp1252")[:n]
    b[o] = len(data)
    b[o + 1:o + 1 + n] = bytes(n)
    b[o + 1:o + 1 + len(data)] = data


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def decode_eleve(b):
    lay = CURRENT
    assert len(b) == lay["size"], len(b)
    v = dict(ident=u32(b, 0))
    for k, n in S.items():
        v[k] = short_string(b, lay[k], n)
    for k in REFS:
        v[k] = u32(b, lay[k])
    for k in FLAGS:
        v[k] = b[lay[k]]
    v["date"] = struct.unpack_from("<d", b, lay["date"])[0]
    o, n = lay["password"]
    v["password"] = b[o:o + n].hex().upper()
    v["owner"] = b[lay["owner"]:lay["owner"] + 36].hex().upper()
    return v


def encode_eleve(name, v):
    lay = LAYOUTS[name]
    size = lay["size"]
    b = bytearray([v.get("filler", 0)]) * size
    struct.pack_into("<I", b, lay["ident"], v.get("ident", 0))
    for k, n in S.items():
        if lay.get(k) is not None:
            put_short_string(b, lay[k], n, v.get(k, ""))
    for k in REFS:
        if lay.get(k) is not None:
            struct.pack_into("<I", b, lay[k], v.get(k, 0))
    for k in FLAGS:
        if lay.get(k) is not None:
            b[lay[k]] = v.get(k, 0)
    struct.pack_into("<d", b, lay["date"], v.get("date", 0.0))
    o, n = lay["password"]
    b[o:o + n] = bytes.fromhex(v.get("password", "00" * n))
    if "login" in lay:
        put_short_string(b, lay["login"], size - lay["login"] - 1, v.get("login", ""))
    else:
        b[lay["owner"]:lay["owner"] + 36] = bytes.fromhex(v.get("owner", "00" * 36))
    return b


def decode(table, b):
    if table == "pays":
        assert len(b) == 70, len(b)
        return dict(ident=u32(b, 0), code=short_string(b, 4, 3), nom=short_string(b, 8, 30),
                    nationalite=short_string(b, 39, 30))
    if table == "lieu":
        assert len(b) == 39, len(b)
        return dict(ident=u32(b, 0), pays=u32(b, 4), libelle=short_string(b, 8, 30))
    if table == "modalite":
        assert len(b) == 65, len(b)
        return dict(ident=u32(b, 0), libelle=short_string(b, 4, 60))
    if table == "rre":
        assert len(b) == 13, len(b)
        return dict(ident=u32(b, 0), genre=b[4], ressource=u32(b, 5), eleve=u32(b, 9))
    if table == "eleve":
        return decode_eleve(b)
    raise SystemExit("unknown table " + table)


def encode(table, layout, v):
    f = v.get("filler", 0)
    if table == "eleve":
        return encode_eleve(layout, v)
    old = layout == "6"
    if table == "pays":
        b = bytearray([f]) * (66 if old else 70)
        o = 0 if old else 4
        if not old:
            struct.pack_into("<I", b, 0, v.get("ident", 0))
        put_short_string(b, o, 3, v.get("code", ""))
        put_short_string(b, o + 4, 30, v.get("nom", ""))
        put_short_string(b, o + 35, 30, v.get("nationalite", ""))
        return b
    if table == "lieu":
        if old:
            b = bytearray([f]) * 36
            put_short_string(b, 0, 30, v.get("libelle", ""))
            struct.pack_into("<I", b, 32, v.get("pays", 0))
            return b
        b = bytearray(39)
        struct.pack_into("<II", b, 0, v.get("ident", 0), v.get("pays", 0))
        put_short_string(b, 8, 30, v.get("libelle", ""))
        return b
    if table == "modalite":
        b = bytearray([f]) * (61 if old else 65)
        if not old:
            struct.pack_into("<I", b, 0, v.get("ident", 0))
        put_short_string(b, 0 if old else 4, 60, v.get("libelle", ""))
        return b
    if table == "rre":
        if old:
            b = bytearray([f]) * 12
            b[0] = v.get("genre", 2)
            struct.pack_into("<II", b, 4, v.get("ressource", 0), v.get("eleve", 0))
            return b
        return bytearray(struct.pack("<IBII", v.get("ident", 0), v.get("genre", 2), v.get("ressource", 0),
                                     v.get("eleve", 0)))
    raise SystemExit("unknown table " + table)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "decode":
        for line in sys.stdin:
            if line.strip():
                print(json.dumps(decode(sys.argv[2], bytes.fromhex(line.strip())), sort_keys=True))
    elif len(sys.argv) >= 4 and sys.argv[1] == "encode":
        for line in sys.stdin:
            if line.strip():
                print(encode(sys.argv[2], sys.argv[3], json.loads(line)).hex().upper())
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
