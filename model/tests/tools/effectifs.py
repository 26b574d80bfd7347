#!/usr/bin/env python3
"""The head counts of a planning's classes, TD groups and options as its
enrolments give them, read from a base file (".tvq"): for each resource of
genre 2 (class), 3 (TD group) or 4 (option) but the genre's unnamed one, the
number of distinct students that the RelationRessourceEleve records enrol in
it under its own genre.

Usage: effectifs.py FILE
Prints one line "IDENT GENRE COUNT CODE" per such resource, by IDENT.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import eleves  # noqa: E402
import planning_complet  # noqa: E402
import ressources  # noqa: E402

CLASSE, TD, OPTION = 2, 3, 4


def records(octets, blocs, nom):
    debut, longueur = blocs[nom]
    r = planning_complet.enregistrements(octets, debut, longueur, planning_complet.TAILLES[nom])
    if r is None:
        raise ValueError("bloc %s coupé" % nom)
    return r


def main():
    with open(sys.argv[1], "rb") as f:
        octets = f.read()
    _, _, blocs = planning_complet.blocs(octets)
    genres, codes = {}, {}
    for b in records(octets, blocs, "RESSOURCE"):
        r = ressources.decode(b)
        if r["genre"] in (CLASSE, TD, OPTION) and r["nom"]:
            genres[r["ident"]] = r["genre"]
            codes[r["ident"]] = r["code"]
    inscrits = {ident: set() for ident in genres}
    for b in records(octets, blocs, "RelationRessourceEleve"):
        m = eleves.decode("rre", b)
        if genres.get(m["ressource"]) == m["genre"]:
            inscrits[m["ressource"]].add(m["eleve"])
    for ident in sorted(genres):
        print("%d %d %d %s" % (ident, genres[ident], len(inscrits[ident]), codes[ident]))


if __name__ == "__main__":
    main()
