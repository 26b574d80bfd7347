#!/usr/bin/env python3
"""Codec of the stored resource records ("RESSOURCE", little-endian), written
from their layouts. Strings are short strings: a length byte, then the
characters (code page 1252, read here as latin-1), then zeros up to the
width.

  678 bytes (current): IDENT; IDENTIFIANT string[80] at 4; NOM string[30] at
      85; CODE string[16] at 116; IDENTPARTITION at 133; int32 TAUXOCCUPATION
      at 137; EFFECTIFSAISI 141; EFFECTIFCALCULE 145; FAMILLE 149; bytes
      ESTPUBLIE 153, HORSENSEIGNEMENT 154; MAXHEURESJOUR 155, MAXHEURESHEBDO
      159; 8-byte weeks at 163; 36-byte owner at 171; GENRE byte at 207;
      QUOTITESERVICE 208; seven int32 quotas from 212; MODECALCULHS byte 240;
      IDENTCIVILITE 241; IDENTSTATUT 245; password string[30] 249; PRENOM
      string[30] 280; EMAIL string[50] 311; NOMJF string[30] 362; ADRESSE1,
      ADRESSE2 string[60] 393, 454; CODEPOSTAL string[5] 515; IDENTLIEU 521;
      three telephones string[20] 525, 546, 567; double birth date 588;
      IDENTCALENDRIER 596; IDENTCURSUS 600; LIENSSELONELEVES byte 604;
      NOMBRESALLES 605; PROTECTION byte 609; IDENTSITE 610; EMAILRESPONSABLE
      string[50] 614; three int32 teacher maxima 665, 669, 673; byte
      AVECRECEPTIONSMS 677.
  656 bytes (before 7.0.2): the same up to 545 but no mobile prefix: the
      mobile number at 546, the birth date at 567, calendar 575, cursus 579,
      links 583, rooms 584, protection 588, site 589, e-mail of the person in
      charge 593, maxima 644, 648, 652; no TAUXOCCUPATION, FAMILLE, messages.
  560, 480, 268 bytes (before 6.0.99, 4.0.9, 4.0.3): see OLD below; the
      owner is a string[4] login, the weeks 7 bytes, references are Numeros
      (the site of the 5.0.99 and 7.0.0 layouts excepted, an IDENT), and the
      genre fields share three variant words: a teacher's service quota in
      word 1 and its seven quotas from word 2; a room's number of rooms in
      word 1, its protection in the first byte of word 2 and, from 5.0.99,
      its site in word 3; the calendar and cursus of the other genres in
      words 1 and 2 and their links flag in the first byte of word 3 (none
      before 4.0.6).

Usage: ressources.py decode          hex records of 678 bytes on stdin ->
                                     "key=value" pairs a line, sorted by key
       ressources.py encode LAYOUT   JSON objects on stdin -> hex records;
                                     LAYOUT: 4.0.2 4.0.5 4.0.9 4.0.99 5.0.99
                                     7.0.0 7.0.2 (fields absent from a layout
                                     are not written)
"""
import json
import struct
import sys

CURRENT = dict(size=678, ident=0, identifiant=4, nom=85, code=116, partition=133, taux=137, saisi=141,
               calcule=145, famille=149, publie=153, hors=154, mhj=155, mhh=159, weeks=163, owner=171, genre=207,
               service=208, quotas=212, mode=240, civilite=241, statut=245, password=249, prenom=280, email=311,
               nomjf=362, adresse1=393, adresse2=454, cp=515, lieu=521, fixe=525, indicatif=546, portable=567,
               naissance=588, calendrier=596, cursus=600, liens=604, salles=605, protection=609, site=610,
               responsable=614, jours_an=665, jours_semaine=669, demi_jours=673, sms=677)

E = dict(CURRENT, size=656, taux=None, famille=None, indicatif=None, portable=546, naissance=567, calendrier=575,
         cursus=579, liens=583, salles=584, protection=588, site=589, responsable=593, jours_an=644,
         jours_semaine=648, demi_jours=652, sms=None)

# Older layouts: offsets of the fields every genre has, the variant words
# and the teacher's fields; None: absent.
A = dict(size=268, identifiant=None, nom=0, code=31, partition=48, saisi=(56, 60), calcule=64, publie=None,
         hors=72, mhj=76, mhh=80, weeks=84, owner=91, ident=96, genre=100, words=(104, 108, None), mode=136,
         civilite=140, statut=144, password=152, prenom=183, email=214, nomjf=None, adresse1=None, adresse2=None,
         cp=None, lieu=None, fixe=None, portable=None, naissance=None, links_word=False, site_word=False)
B = dict(A, size=480, saisi=56, calcule=60, hors=68, mhj=72, mhh=76, weeks=80, owner=87, ident=92, genre=96,
         words=(100, 104, 108), mode=132, civilite=136, statut=140, password=148, prenom=179, email=210,
         nomjf=261, adresse1=292, adresse2=353, cp=414, lieu=420, fixe=424, portable=445, naissance=472)
C = dict(B, size=560, identifiant=0, nom=81, code=112, partition=132, saisi=140, calcule=144, hors=152, mhj=156,
         mhh=160, weeks=164, owner=171, ident=176, genre=180, words=(184, 188, 192), mode=216, civilite=220,
         statut=224, password=232, prenom=263, email=294, nomjf=345, adresse1=376, adresse2=437, cp=498,
         lieu=504, fixe=508, portable=529, naissance=552, links_word=True)
D = dict(C, password=228, prenom=259, email=290, nomjf=341, adresse1=372, adresse2=433, cp=494, lieu=500,
         fixe=504, portable=525, site_word=True)
OLD = {
    "4.0.2": A,
    "4.0.5": B,
    "4.0.9": dict(B, links_word=True),
    "4.0.99": C,
    "5.0.99": D,
    "7.0.0": dict(D, publie=152, hors=153),
}

QUOTAS = ("t1", "t1_max_hebdo", "t1_max_cycle", "t2", "t3", "mois", "mensuelle")
STRINGS = dict(identifiant=80, nom=30, code=16, password=30, prenom=30, email=50, nomjf=30, adresse1=60,
               adresse2=60, cp=5, fixe=20, indicatif=20, portable=20, responsable=50)


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def i32(b, o):
    return struct.unpack_from("<i", b, o)[0]


def short_string(b, o, n):
    return b[o + 1:o + 1 + min(b[o], n)].decode("latin-1")


def put_string(b, o, n, text):
    raw = text.encode("latin-1")[:n]
    b[o] = len(raw)
    b[o + 1:o + 1 + len(raw)] = raw


def decode(b):
    o = CURRENT
    r = dict(ident=u32(b, 0), partition=u32(b, o["partition"]), taux=i32(b, o["taux"]), saisi=u32(b, o["saisi"]),
             calcule=u32(b, o["calcule"]), famille=u32(b, o["famille"]), publie=b[o["publie"]], hors=b[o["hors"]],
             mhj=u32(b, o["mhj"]), mhh=u32(b, o["mhh"]), weeks=b[163:171].hex(), owner=b[171:207].hex(),
             genre=b[207], service=u32(b, o["service"]), mode=b[o["mode"]], civilite=u32(b, o["civilite"]),
             statut=u32(b, o["statut"]), lieu=u32(b, o["lieu"]), naissance=struct.unpack_from("<d", b, 588)[0],
             calendrier=u32(b, o["calendrier"]), cursus=u32(b, o["cursus"]), liens=b[o["liens"]],
             salles=u32(b, o["salles"]), protection=b[o["protection"]], site=u32(b, o["site"]),
             jours_an=i32(b, o["jours_an"]), jours_semaine=i32(b, o["jours_semaine"]),
             demi_jours=i32(b, o["demi_jours"]), sms=b[o["sms"]])
    for k, q in enumerate(QUOTAS):
        r[q] = i32(b, o["quotas"] + 4 * k)
    for name, width in STRINGS.items():
        r[name] = short_string(b, o[name], width)
    return r


def encode_recent(o, v):
    b = bytearray(o["size"])
    struct.pack_into("<I", b, 0, v.get("ident", 0))
    for name, width in STRINGS.items():
        if o.get(name) is not None and name in v:
            put_string(b, o[name], width, v[name])
    for name in ("partition", "saisi", "calcule", "mhj", "mhh", "service", "civilite", "statut", "lieu",
                 "calendrier", "cursus", "salles", "site"):
        struct.pack_into("<I", b, o[name], v.get(name, 0))
    for name in ("jours_an", "jours_semaine", "demi_jours"):
        struct.pack_into("<i", b, o[name], v.get(name, 0))
    for name in ("publie", "hors", "genre", "mode", "liens", "protection"):
        b[o[name]] = v.get(name, 0)
    b[163:171] = bytes.fromhex(v.get("weeks", "")).ljust(8, b"\0")[:8]
    b[171:207] = bytes.fromhex(v.get("owner", "")).ljust(36, b"\0")[:36]
    for k, q in enumerate(QUOTAS):
        struct.pack_into("<i", b, o["quotas"] + 4 * k, v.get(q, 0))
    struct.pack_into("<d", b, o["naissance"], v.get("naissance", 0.0))
    return bytes(b)


def encode_old(o, v):
    b = bytearray(o["size"])
    struct.pack_into("<I", b, o["ident"], v.get("ident", 0))
    for name, width in STRINGS.items():
        if o.get(name) is not None and name in v:
            put_string(b, o[name], width, v[name])
    put_string(b, o["owner"], 4, v.get("owner", ""))
    saisi = o["saisi"]
    for offset in saisi if isinstance(saisi, tuple) else (saisi,):
        struct.pack_into("<I", b, offset, v.get("saisi", 0))
    if "saisi_60" in v:  # column A: a distinct value at 60
        struct.pack_into("<I", b, 60, v["saisi_60"])
    for name in ("partition", "calcule", "mhj", "mhh", "civilite", "statut"):
        struct.pack_into("<I", b, o[name], v.get(name, 0))
    if o["lieu"] is not None:
        struct.pack_into("<I", b, o["lieu"], v.get("lieu", 0))
    if o["naissance"] is not None:
        struct.pack_into("<d", b, o["naissance"], v.get("naissance", 0.0))
    if o["publie"] is not None:
        b[o["publie"]] = v.get("publie", 0)
    b[o["hors"]] = v.get("hors", 0)
    b[o["genre"]] = v.get("genre", 0)
    b[o["mode"]] = v.get("mode", 0)
    b[o["weeks"]:o["weeks"] + 7] = bytes.fromhex(v.get("weeks", "")).ljust(7, b"\0")[:7]
    w1, w2, w3 = o["words"]
    genre = v.get("genre", 0)
    if genre == 0:
        struct.pack_into("<I", b, w1, v.get("service", 0))
        for k, q in enumerate(QUOTAS):
            struct.pack_into("<i", b, w2 + 4 * k, v.get(q, 0))
    elif genre == 5:
        struct.pack_into("<I", b, w1, v.get("salles", 0))
        b[w2] = v.get("protection", 0)
        if o["site_word"]:
            struct.pack_into("<I", b, w3, v.get("site", 0))
    else:
        struct.pack_into("<I", b, w1, v.get("calendrier", 0))
        struct.pack_into("<I", b, w2, v.get("cursus", 0))
        if o["links_word"]:
            b[w3] = v.get("liens", 0)
    return bytes(b)


def encode(layout, v):
    if layout == "7.0.2":
        return encode_recent(E, v)
    if layout == "current":
        return encode_recent(CURRENT, v)
    return encode_old(OLD[layout], v)


def main():
    command = sys.argv[1]
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        if command == "decode":
            print(" ".join("%s=%s" % (k, v) for k, v in sorted(decode(bytes.fromhex(line)).items())))
        elif command == "encode":
            print(encode(sys.argv[2], json.loads(line)).hex().upper())


if __name__ == "__main__":
    main()
