#!/usr/bin/env python3
"""Writer and reader of the bases stored one file per table, from their layouts.

A base BASE is its control file BASE.smp and one file per table, named after
the base with the table's tag: BASE.LIE (places) and BASE.BRG (towns).

Control file: the base-parameter stream, whose 24-byte header holds UInt16
words: major at 0, minor at 2, release at 4, build at 22; the rest zero.

Per-table file (little-endian), one of:
  headerless:   the records, the first one all 0xFF (never an article)
  with counter: 0 UInt16 0xABBD, 2 uint8 2, 3 uint8 0,
                4 version record (272: short string in 256 bytes, then
                  major, minor, release, build as uint32),
                276 base identifier (short string 39: length byte + 39),
                316 int32 IDENT counter, then the records as above.
An article's Numero is the byte position of its record in the file.

Records of the two tables (short string n = length byte + n bytes):
  from 6.0.99:  LIEU 37: IDENT u32, name string[30], code u16
                BOURG 33: IDENT u32, place IDENT u32, inhabitants i32,
                          name string[20]
  before:       LIEU 23: name string[20], code u16 (no IDENT)
                BOURG 31: IDENT u32, place Numero u32, inhabitants i16,
                          name string[20]

Usage:
  ancienne_base.py ecrire BASE VERSION GENRE [IDENTIFIANT]
      VERSION a.b.c.d; GENRE sansentete or compteur. Writes the three files:
      places Paris (75), a free place, Lyon (69); towns "Lyon centre" (Lyon,
      5000), "Paris nord" (Paris, -3), "Sans lieu" (no place, 12).
  ancienne_base.py lire FILE SIZE
      Reads a per-table file with counter and prints
        entete <identifier hex> <b2> <b3> <product> <a.b.c.d> id=<base identifier> compteur <n>
      then one line per record: "vide" (all 0xFF) or its hexadecimal bytes.
      A damaged file prints "erreur <what>" and exits with status 1.
"""
import struct
import sys

LIEUX = [(3, "Paris", 75), None, (5, "Lyon", 69)]
COMPTEUR_LIEUX = 4
# (IDENT, index of the place in LIEUX or None, inhabitants, name)
BOURGS = [(4, 2, 5000, "Lyon centre"), (7, 0, -3, "Paris nord"), (9, None, 12, "Sans lieu")]
COMPTEUR_BOURGS = 12


def chaine_courte(texte, n):
    b = texte.encode("cp1252")[:n]
    return bytes([len(b)]) + b + bytes(n - len(b))


def version_record(produit, v):
    return chaine_courte(produit, 255) + struct.pack("<4I", *v)


def entete_compteur(v, identifiant, compteur):
    e = struct.pack("<HBB", 0xABBD, 2, 0) + version_record("TAVERNOQUILIX", v) + chaine_courte(identifiant, 39)
    assert len(e) == 316
    return e + struct.pack("<i", compteur)


def recent(v):
    return tuple(v) >= (6, 0, 99, 0)


def fichier_table(enregistrements, taille, entete):
    corps = bytes([0xFF]) * taille
    for r in enregistrements:
        corps += bytes([0xFF]) * taille if r is None else r
    return entete + corps


def ecrire(base, v, genre, identifiant):
    controle = bytearray(24)
    struct.pack_into("<3H", controle, 0, v[0], v[1], v[2])
    struct.pack_into("<H", controle, 22, v[3])
    with open(base + ".smp", "wb") as f:
        f.write(bytes(controle))

    t_lieu = 37 if recent(v) else 23
    t_bourg = 33 if recent(v) else 31
    debut = 320 if genre == "compteur" else 0
    lieux = []
    for l in LIEUX:
        if l is None:
            lieux.append(None)
        elif recent(v):
            lieux.append(struct.pack("<I", l[0]) + chaine_courte(l[1], 30) + struct.pack("<H", l[2]))
        else:
            lieux.append(chaine_courte(l[1], 20) + struct.pack("<H", l[2]))
    bourgs = []
    for ident, lieu, habitants, nom in BOURGS:
        if recent(v):
            ref = 0 if lieu is None else LIEUX[lieu][0]
            bourgs.append(struct.pack("<IIi", ident, ref, habitants) + chaine_courte(nom, 20))
        else:
            # The place's Numero: the position of its record in its file.
            ref = 0 if lieu is None else debut + (lieu + 1) * t_lieu
            bourgs.append(struct.pack("<IIh", ident, ref, habitants) + chaine_courte(nom, 20))
    for nom, enr, taille, compteur in ((".LIE", lieux, t_lieu, COMPTEUR_LIEUX),
                                       (".BRG", bourgs, t_bourg, COMPTEUR_BOURGS)):
        entete = entete_compteur(v, identifiant, compteur) if genre == "compteur" else b""
        with open(base + nom, "wb") as f:
            f.write(fichier_table(enr, taille, entete))


def lire(chemin, taille):
    with open(chemin, "rb") as f:
        o = f.read()
    if len(o) < 320:
        raise ValueError("entete courte (%d)" % len(o))
    ident, b2, b3 = struct.unpack_from("<HBB", o, 0)
    n = o[4]
    if n > 255:
        raise ValueError("nom de produit")
    produit = o[5:5 + n].decode("cp1252")
    v = struct.unpack_from("<4I", o, 260)
    m = o[276]
    if m > 39:
        raise ValueError("identifiant de base")
    identifiant = o[277:277 + m].decode("cp1252")
    compteur = struct.unpack_from("<i", o, 316)[0]
    lignes = ["entete %04X %d %d %s %d.%d.%d.%d id=%s compteur %d" % ((ident, b2, b3, produit) + v + (identifiant, compteur))]
    reste = o[320:]
    if taille <= 0 or len(reste) % taille != 0 or len(reste) < taille:
        raise ValueError("taille %d pour des enregistrements de %d" % (len(reste), taille))
    for p in range(0, len(reste), taille):
        r = reste[p:p + taille]
        lignes.append("vide" if r == bytes([0xFF]) * taille else r.hex().upper())
    return lignes


def main():
    if len(sys.argv) >= 5 and sys.argv[1] == "ecrire":
        v = tuple(int(x) for x in sys.argv[3].split("."))
        ecrire(sys.argv[2], v, sys.argv[4], sys.argv[5] if len(sys.argv) > 5 else "")
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "lire":
        try:
            for l in lire(sys.argv[2], int(sys.argv[3])):
                print(l)
        except (ValueError, struct.error, UnicodeDecodeError) as e:
            print("erreur %s" % e)
            return 1
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
