#!/usr/bin/env python3
"""Checks the layering of the sources: no library includes a library above it,
and inside a library the topic folders form a stack (their includes have no
cycle, and no folder includes the tests).

Usage: verifier_inclusions.py [source folder]   (exit status 1 on a fault)
"""
import os
import re
import sys

# What each library may include besides itself, from the order of building.
# platform/ is the floor; its SOAP runtime stands above the base library.
BESOINS = {
    "platform": [],
    "base": ["platform"],
    "platform/soap": ["base"],
    "net": ["base"],
    "replica": ["net"],
    "model": ["replica"],
    "evaluator": ["model"],
    "services": ["net", "model", "evaluator"],
    "soap": ["services", "evaluator", "platform/soap"],
    "ui/controls": ["base"],
    "ui/skin": ["ui/controls"],
    "host": ["soap", "platform/soap"],
    "ui/admin": ["host"],
    "print": ["model", "ui/skin"],
    "mail": ["model", "ui/skin"],
    "tables": ["base"],
}
# Libraries whose topic folders above a bottom folder call each other.
# model/: the entity tables, their walks and the settings sit on model/base/.
UN_SEUL_ETAGE = {"model": "base"}
SOUS_BIBLIOTHEQUES = ("platform/soap", "ui/controls", "ui/skin", "ui/admin")
IGNORES = {".git", "scripts", "cmake"}
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUSION = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def fermeture():
    """Each library with every library it may include, itself included."""
    resultat = {}
    for lib in BESOINS:
        vus, pile = {lib}, [lib]
        while pile:
            for b in BESOINS[pile.pop()]:
                if b not in vus:
                    vus.add(b)
                    pile.append(b)
        resultat[lib] = vus
    return resultat


def bibliotheque(chemin):
    """(library, topic folder) of a path relative to the root; library None for programs."""
    for s in SOUS_BIBLIOTHEQUES:
        if chemin.startswith(s + "/"):
            reste = chemin[len(s) + 1:]
            break
    else:
        s, _, reste = chemin.partition("/")
    if s not in BESOINS:
        return None, None
    parties = reste.split("/")
    if "tests" in parties:
        return s, "tests"
    dossier = parties[0] if len(parties) > 1 else "."
    bas = UN_SEUL_ETAGE.get(s)
    if bas is not None and dossier not in (bas, "."):
        dossier = "*"
    return s, dossier


def composantes_fortes(noeuds, aretes):
    """Strongly connected components (iterative Tarjan)."""
    index, bas, sur_pile, pile, comps = {}, {}, set(), [], []
    compteur = 0
    for depart in noeuds:
        if depart in index:
            continue
        travail = [(depart, iter(sorted(aretes.get(depart, ()))))]
        index[depart] = bas[depart] = compteur
        compteur += 1
        pile.append(depart)
        sur_pile.add(depart)
        while travail:
            v, suivants = travail[-1]
            avance = False
            for w in suivants:
                if w not in index:
                    index[w] = bas[w] = compteur
                    compteur += 1
                    pile.append(w)
                    sur_pile.add(w)
                    travail.append((w, iter(sorted(aretes.get(w, ())))))
                    avance = True
                    break
                if w in sur_pile:
                    bas[v] = min(bas[v], index[w])
            if avance:
                continue
            travail.pop()
            if travail:
                bas[travail[-1][0]] = min(bas[travail[-1][0]], bas[v])
            if bas[v] == index[v]:
                comp = []
                while True:
                    w = pile.pop()
                    sur_pile.discard(w)
                    comp.append(w)
                    if w == v:
                        break
                comps.append(comp)
    return comps


def main():
    racine = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    permis = fermeture()
    fautes = []
    # (library) -> {folder -> {included folder -> first "file:line"}}
    graphes = {}
    for dossier, sous, fichiers in os.walk(racine):
        rel = os.path.relpath(dossier, racine)
        sous[:] = sorted(d for d in sous if not (rel == "." and (d in IGNORES or d.startswith("build"))))
        for nom in sorted(fichiers):
            if not nom.endswith(SOURCES):
                continue
            chemin = os.path.normpath(os.path.join(rel, nom))
            lib, topic = bibliotheque(chemin)
            with open(os.path.join(racine, chemin), encoding="utf-8", errors="replace") as f:
                for ligne_no, ligne in enumerate(f, 1):
                    m = INCLUSION.match(ligne)
                    if not m:
                        continue
                    cible = m.group(1)
                    cible_lib, cible_topic = bibliotheque(cible)
                    if cible_lib is None:
                        if cible.partition("/")[0] in IGNORES or not os.path.exists(os.path.join(racine, cible)):
                            continue  # system header or generated file
                        if lib is not None:
                            fautes.append(f"{chemin}:{ligne_no}: a library includes the program file {cible}")
                        continue
                    if lib is None:
                        continue  # programs (benchmarks, fuzz targets, tools) may include any library
                    if cible_lib not in permis[lib]:
                        fautes.append(f"{chemin}:{ligne_no}: {lib}/ includes {cible} of {cible_lib}/, above it")
                    elif cible_lib == lib and topic != cible_topic:
                        if cible_topic == "tests" and topic != "tests":
                            fautes.append(f"{chemin}:{ligne_no}: library code includes the tests' {cible}")
                        elif topic != "tests":
                            g = graphes.setdefault(lib, {}).setdefault(topic, {})
                            g.setdefault(cible_topic, f"{chemin}:{ligne_no}")
    for lib, g in sorted(graphes.items()):
        noeuds = sorted(set(g) | {c for v in g.values() for c in v})
        for comp in composantes_fortes(noeuds, g):
            if len(comp) < 2:
                continue
            membres = set(comp)
            fautes.append(f"{lib}/: these folders include each other, so they form no stack: "
                          + ", ".join(sorted(comp)))
            for a in sorted(comp):
                for b, ou in sorted(g.get(a, {}).items()):
                    if b in membres:
                        fautes.append(f"    {a} -> {b}  ({ou})")
    for f in fautes:
        print(f, file=sys.stderr)
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main())
