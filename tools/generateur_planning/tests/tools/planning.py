#!/usr/bin/env python3
"""Reads a generated planning's base file (".tvq") with the model's own
reference codecs and checks it.

  planning.py verifier FILE   prints "key=value" lines, sorted: the counts of
      courses (placed, unplaced), teachers, rooms, room groups, classes,
      groupings and subjects (default articles left out), then the faults
      found: "conflits" (a resource holding two placed courses on one place
      and week), "liens" (a course without exactly one teacher, one class
      and one room over the course's weeks), "propres" (a resource without
      its relation with itself), "contenances" (a grouping not holding only
      classes, a room group not holding its number of rooms), "references"
      (a course not naming the weighting 36000 twice and the typology
      "Aucun", a teacher not naming the empty civility and the status of
      the default flag); the counts of weightings, typologies, civilities and
      statuses, the default status's name; and the first conflict, when
      there is one.
      "proprietaires" counts the owners' and last modifiers' identifiers of
      the courses (one scrambling for all).
      "eleves" counts the students; "inscriptions" the students not in
      exactly one class and one TD group of each of two partitions of that
      class, or with a membership naming no resource of its genre.
  planning.py empreinte FILE  prints "NAME sha256" for each DATA block, the
      owners' scrambled identifiers left out.

A DATA block holds the table's IDENT counter and record count (int32 each),
then its records, of one size.
"""
import hashlib
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "model", "tests", "tools"))

import blocs_base  # noqa: E402
import cours  # noqa: E402
import eleves  # noqa: E402
import partitions_familles  # noqa: E402
import paires_ressources  # noqa: E402
import relations_cours  # noqa: E402
import ressources  # noqa: E402
import tables_cours  # noqa: E402
import tables_ressources  # noqa: E402

PROFESSEUR, GROUPE, CLASSE, TD, OPTION, SALLE = range(6)
IMPOSE, POSE = 1, 2


def blocs(chemin):
    """{name: content} of the DATA blocks."""
    octets = open(chemin, "rb").read()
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


def enregistrements(contenu):
    nombre = struct.unpack_from("<i", contenu, 4)[0]
    if nombre <= 0:
        return []
    taille = (len(contenu) - 8) // nombre
    if 8 + nombre * taille != len(contenu):
        raise ValueError("taille de bloc %d pour %d enregistrements" % (len(contenu), nombre))
    return [contenu[8 + i * taille:8 + (i + 1) * taille] for i in range(nombre)]


def verifier(chemin):
    b = blocs(chemin)
    res = {r["ident"]: r for r in map(ressources.decode, enregistrements(b["RESSOURCE"]))}
    cs = {c["ident"]: c for c in map(cours.decode, enregistrements(b["COURS"]))}
    liens = [relations_cours.decoder(o) for o in enregistrements(b["RELATIONCOURS"])]
    paires = [paires_ressources.decoder(o) for o in enregistrements(b["RELATIONRESSOURCES"])]
    matieres = enregistrements(b["MATIERE"])
    ponderations = [tables_cours.decode("pon", o) for o in enregistrements(b["PONDERATION"])]
    typologies = [tables_cours.decode("typ", o) for o in enregistrements(b["TYPOLOGIECOURS"])]
    civilites = [tables_ressources.decode("civilite", o) for o in enregistrements(b["CIVILITE"])]
    statuts = [tables_ressources.decode("statut", o) for o in enregistrements(b["STATUTPROFESSEUR"])]

    def defaut(r):
        return r["nom"] == "" and r["code"] == ""

    par_genre = {}
    for r in res.values():
        if not defaut(r):
            par_genre.setdefault(r["genre"], []).append(r)
    groupes_salles = [r for r in par_genre.get(SALLE, []) if r["salles"] > 1]
    compte = {
        "cours": len(cs),
        "cours_places": sum(1 for c in cs.values() if c["state"] in (IMPOSE, POSE)),
        "professeurs": len(par_genre.get(PROFESSEUR, [])),
        "salles": len(par_genre.get(SALLE, [])) - len(groupes_salles),
        "groupes_salles": len(groupes_salles),
        "classes": len(par_genre.get(CLASSE, [])),
        "regroupements": len(par_genre.get(GROUPE, [])),
        # The default subject has an empty code and label.
        "matieres": sum(1 for m in matieres if m[4] != 0 or m[102] != 0),
        "mots_de_passe": sum(1 for r in res.values() if r["password"] != ""),
    }

    # The links of each course: resource IDENT -> weeks.
    par_cours = {}
    for _, ressource, c, semaines in liens:
        par_cours.setdefault(c, []).append((ressource, semaines))
    defauts_liens = 0
    occupees = {}
    conflits, premier = 0, ""
    for ident, c in sorted(cs.items()):
        semaines = int.from_bytes(bytes.fromhex(c["placed"]), "little")
        les_liens = par_cours.get(ident, [])
        genres = sorted(res[r]["genre"] if r in res else -1 for r, _ in les_liens)
        if genres != [PROFESSEUR, CLASSE, SALLE] or any(s != semaines for _, s in les_liens):
            defauts_liens += 1
        if c["state"] not in (IMPOSE, POSE):
            continue
        for r, _ in les_liens:
            for place in range(c["place"], c["place"] + c["duration"]):
                cle = (r, place)
                if occupees.get(cle, (0, 0))[0] & semaines:
                    conflits += 1
                    if not premier:
                        premier = "ressource %d place %d cours %d et %d" % (r, place, occupees[cle][1], ident)
                occupees[cle] = (occupees.get(cle, (0, 0))[0] | semaines, ident)

    contenus = {}
    propres = set()
    for _, r1, r2, _ in paires:
        if r1 == r2:
            propres.add(r1)
        else:
            contenus.setdefault(r1, []).append(r2)
    contenances = 0
    for r in par_genre.get(GROUPE, []):
        if not contenus.get(r["ident"]) or any(res[m]["genre"] != CLASSE for m in contenus[r["ident"]]):
            contenances += 1
    for r in groupes_salles:
        membres = contenus.get(r["ident"], [])
        if len(membres) != r["salles"] or any(res[m]["genre"] != SALLE for m in membres):
            contenances += 1
    compte["liens"] = defauts_liens
    unite = [p["ident"] for p in ponderations if p["value"] == 36000]
    aucun = [t["ident"] for t in typologies if t["name"] == "Aucun"]
    sans_civilite = [c["ident"] for c in civilites if c["name"] == ""]
    statuts_defaut = [s for s in statuts if s["default"]]
    references = sum(1 for c in cs.values()
                     if [c["weighting"], c["weighting2"], c["typology"]] != unite * 2 + aucun)
    references += sum(1 for r in res.values() if r["genre"] == PROFESSEUR and
                      ([r["civilite"]] != sans_civilite or [r["statut"]] != [s["ident"] for s in statuts_defaut]))
    compte["references"] = references
    compte["ponderations"] = len(ponderations)
    compte["typologies"] = len(typologies)
    compte["civilites"] = len(civilites)
    compte["statuts"] = len(statuts)
    # One owner for every course.
    compte["proprietaires"] = len({c["owner"] for c in cs.values()} | {c["modifier"] for c in cs.values()})
    compte["conflits"] = conflits
    compte["propres"] = sum(1 for r in res if r not in propres)
    compte["contenances"] = contenances
    compte.update(verifier_eleves(b, res))
    for cle in sorted(compte):
        print("%s=%d" % (cle, compte[cle]))
    print("statut_defaut=" + ",".join(tables_cours.shown(s["name"]) for s in statuts_defaut))
    if premier:
        print("premier_conflit=" + premier)


def verifier_eleves(b, res):
    """The counts of students and of those whose memberships are not one
    class and one TD group of each of two of its partitions."""
    les_eleves = {struct.unpack_from("<I", e, 0)[0] for e in enregistrements(b.get("ELEVE", bytes(8)))}
    partitions = {p["ident"]: p for p in map(partitions_familles.decode, enregistrements(b.get("PARTITION", bytes(8))))}
    par_eleve = {}
    fautes = 0
    for o in enregistrements(b.get("RelationRessourceEleve", bytes(8))):
        m = eleves.decode("rre", o)
        if m["eleve"] not in les_eleves or m["ressource"] not in res or res[m["ressource"]]["genre"] != m["genre"]:
            fautes += 1
            continue
        par_eleve.setdefault(m["eleve"], []).append(res[m["ressource"]])
    for e in les_eleves:
        membres = par_eleve.get(e, [])
        classes = [r["ident"] for r in membres if r["genre"] == CLASSE]
        groupes = [r for r in membres if r["genre"] == TD]
        dans = [partitions.get(r["partition"], {}).get("klass") for r in groupes]
        if (len(classes) != 1 or len(membres) != 3 or len(groupes) != 2 or dans != classes * 2
                or groupes[0]["partition"] == groupes[1]["partition"]):
            fautes += 1
    return {"eleves": len(les_eleves), "inscriptions": fautes}


# The owners' scrambled identifiers (36 bytes) by table: each scrambling
# draws its head at random, so they are left out of the prints.
PROPRIETAIRES = {"RESSOURCE": (171,), "MATIERE": (217,), "COURS": (68, 112), "ELEVE": (540,)}


def empreinte(chemin):
    for nom, contenu in blocs(chemin).items():
        if nom in PROPRIETAIRES and struct.unpack_from("<i", contenu, 4)[0] > 0:
            masques = [bytearray(e) for e in enregistrements(contenu)]
            for e in masques:
                for o in PROPRIETAIRES[nom]:
                    e[o:o + 36] = bytes(36)
            contenu = contenu[:8] + b"".join(masques)
        print("%s %s" % (nom, hashlib.sha256(contenu).hexdigest()))


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("verifier", "empreinte"):
        sys.exit("usage: planning.py verifier|empreinte FILE")
    (verifier if sys.argv[1] == "verifier" else empreinte)(sys.argv[2])


if __name__ == "__main__":
    main()
