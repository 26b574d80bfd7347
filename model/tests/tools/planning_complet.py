#!/usr/bin/env python3
"""Checks a whole planning's base file (".tvq"): every DATA block of the 58
tables cut into records of its table's stored size, the IDENTs unique in
each table, and the references between tables that the codecs of this
folder decode.

Usage: planning_complet.py FILE
Prints "NAME=count" for each table, sorted; then "tailles=N" (blocks whose
content is not a whole number of records of the table's size),
"doublons=N" (IDENTs found twice in one table), "references=N" (references
to no record of their table) and the first fault of each kind; then "ok"
when there is none.

A DATA block holds the table's IDENT counter and record count (int32 each),
then its records. The IDENT is the record's first 4 bytes, after 4 reserved
bytes for the tables marked below.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import blocs_base  # noqa: E402
import documents_programmes  # noqa: E402

# Stored record size of each table of a base of version 7.
TAILLES = {
    "FICHIEREXTERNE": 338, "CIVILITE": 10, "PONDERATION": 8, "CALENDRIER": 140, "JOURFERIE": 20,
    "MODALITEADMISSION": 65, "PAYS": 70, "LIEU": 39, "ELEVE": 577, "FAMILLE": 36, "SOUSFAMILLE": 39,
    "TYPOLOGIECOURS": 27, "MATIERE": 253, "RELATIONMATIERE": 12, "CURSUS": 76, "MODULE": 77,
    "STATUTPROFESSEUR": 72, "SITE": 39, "TRAJETSITE": 16, "RESSOURCE": 678, "PARTITION": 43,
    "RELATIONFAMILLE": 17, "RELATIONRESSOURCES": 13, "LIENSPARTIE": 13, "LIBELLECLASSE": 82,
    "REGROUPEMENTCOURS": 13, "MEMOCOURS": 260, "COURS": 166, "RELATIONCOURS": 20, "RELATIONPARENTECOURS": 12,
    "DISPONIBILITERESSOURCE": 25, "DISPONIBILITECOURS": 25, "APPORTMATIERE": 21, "PROTECTIONRESSOURCE": 46,
    "PROTECTIONCOURS": 45, "QUOTITEPROF": 216, "RelationRessourceEleve": 13, "LIBELLESALLE": 82,
    "PUBLICATIONSURINTERNET": 560, "RELATIONRESSOURCEMATIERE": 17, "RELATIONCURSUSMODULE": 12,
    "RELATIONAPPORTPERIODE": 21, "PRO": 60, "CTN": 120, "RELATIONPROGRAMMERESSOURCE": 12, "DOJ": 268,
    "RDJ": 12, "DEMRESERVATION": 102, "DEMRESERVATIONRESSOURCE": 17, "DEMRESERVATIONDESTINATAIRE": 49,
    "DEMRESERVATIONFAMILLE": 16, "LETTRETYPE": 67, "COURRIERENVOYE": 79, "SMSTYPE": 195, "SMS": 335,
    "RELPROFDIPLOME": 16, "GENREETABLISSEMENT": 30, "ETABLISSEMENT": 870,
}
# Tables whose records begin with 4 reserved bytes.
IDENT_APRES_RESERVE = {"DEMRESERVATION", "DEMRESERVATIONRESSOURCE", "DEMRESERVATIONDESTINATAIRE",
                       "DEMRESERVATIONFAMILLE", "RELPROFDIPLOME"}

# (table, codec, field, referenced table, required) of the references
# checked.
REFERENCES = [
    ("PRO", "pro", "resource", "RESSOURCE", True),
    ("PRO", "pro", "subject", "MATIERE", False),
    ("CTN", "ctn", "programme", "PRO", True),
    ("RELATIONPROGRAMMERESSOURCE", "rpr", "programme", "PRO", True),
    ("RELATIONPROGRAMMERESSOURCE", "rpr", "resource", "RESSOURCE", True),
    ("DOJ", "doj", "teacher", "RESSOURCE", True),
    ("DOJ", "doj", "file", "FICHIEREXTERNE", True),
    ("RDJ", "rdj", "content", "CTN", True),
    ("RDJ", "rdj", "document", "DOJ", True),
]


def blocs(octets):
    """{name: content} of the DATA blocks of the tables."""
    lecteur = blocs_base.Lecteur(octets)
    lecteur.lire(276)
    lecteur.int32()
    if lecteur.chaine() != "PARAM":
        raise ValueError("pas de section PARAM")
    lecteur.lire(lecteur.int32())
    resultat = {}
    while lecteur.p < len(octets):
        if lecteur.chaine() != "DATA":
            break
        nom = lecteur.chaine()
        lecteur.chaine()
        resultat[nom] = lecteur.lire(lecteur.int32())
    return resultat


def enregistrements(contenu, taille):
    """The records of a block, None when it is no whole number of them."""
    if len(contenu) < 8:
        return None
    nombre = struct.unpack_from("<i", contenu, 4)[0]
    if nombre < 0 or len(contenu) != 8 + nombre * taille:
        return None
    return [contenu[8 + i * taille:8 + (i + 1) * taille] for i in range(nombre)]


def verifier(chemin):
    contenus = blocs(open(chemin, "rb").read())
    lignes = {}
    fautes = {"tailles": [], "doublons": [], "references": []}
    tables = {}
    for nom, taille in TAILLES.items():
        e = enregistrements(contenus.get(nom, b""), taille)
        if e is None:
            fautes["tailles"].append(nom)
            e = []
        tables[nom] = e
        lignes[nom] = len(e)
    idents = {}
    for nom, e in tables.items():
        decalage = 4 if nom in IDENT_APRES_RESERVE else 0
        vus = set()
        for r in e:
            ident = struct.unpack_from("<I", r, decalage)[0]
            if ident in vus:
                fautes["doublons"].append("%s %d" % (nom, ident))
            vus.add(ident)
        idents[nom] = vus
    decodes = {}
    for nom, codec, champ, cible, requise in REFERENCES:
        if nom not in decodes:
            decodes[nom] = [documents_programmes.decode(codec, r) for r in tables[nom]]
        for r in decodes[nom]:
            valeur = r[champ]
            if (valeur == 0 and requise) or (valeur != 0 and valeur not in idents[cible]):
                fautes["references"].append("%s %d %s=%d" % (nom, r["ident"], champ, valeur))
    for nom in sorted(lignes):
        print("%s=%d" % (nom, lignes[nom]))
    for genre in ("tailles", "doublons", "references"):
        print("%s=%d" % (genre, len(fautes[genre])))
        if fautes[genre]:
            print("premier_%s=%s" % (genre, fautes[genre][0]))
    if not any(fautes.values()):
        print("ok")


if __name__ == "__main__":
    verifier(sys.argv[1])
