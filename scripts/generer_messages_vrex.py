#!/usr/bin/env python3
"""Writes the constants of the service's message keys (messages_vrex.h) from
their declarations (soap/catalogue/messages.cles), after checking them
against the French texts (soap/langues/francais.xml).

A declaration is "key | arguments": D an integer and S a text, in the order
the callers pass them, or $1, $1$2, $1$2$3 for the forms of a composed
sentence. The build stops (exit status 1, one line per fault) on a key
declared twice, a key without text, a text of a SupVrex key nobody
declares, a placeholder of the formatter that the declared arguments do not
feed (its index past them, or its kind not theirs: d u x X take D, s takes
S, "*" takes D), or a form whose "$1", "$2", "$3" are missing or out of
order. Extra arguments are allowed: a text may leave one out.

Usage: generer_messages_vrex.py <messages.cles> <francais.xml> <output folder>
"""
import html
import os
import re
import sys

from fichier_genere import ecrire_si_change

ENTIERS, TEXTES = set("duxX"), set("s")
FORMES = {"$1": 1, "$1$2": 2, "$1$2$3": 3}
# "%" [index ":"] ["-"] [width] ["." precision] kind, or "%%".
PLACEHOLDER = re.compile(r"%(?:(%)|(?:(\d+):)?-?(\d+|\*)?(?:\.(\d+|\*))?(.?))")


def lire_declarations(chemin, fautes):
    cles = {}
    for n, ligne in enumerate(open(chemin, encoding="utf-8"), 1):
        ligne = ligne.strip()
        if not ligne or ligne.startswith("#"):
            continue
        cle, _, arguments = (c.strip() for c in ligne.partition("|"))
        if not re.fullmatch(r"SupVrex\w+", cle):
            fautes.append(f"{chemin}:{n}: not a key: {cle}")
        elif cle in cles:
            fautes.append(f"{chemin}:{n}: {cle} declared twice")
        elif arguments not in FORMES and not re.fullmatch(r"[DS]*", arguments):
            fautes.append(f"{chemin}:{n}: {cle}: arguments are D and S letters or a form: {arguments}")
        else:
            cles[cle] = arguments
    return cles


def lire_textes(chemin):
    contenu = open(chemin, encoding="utf-8").read()
    return {c: html.unescape(t) for c, t in re.findall(r'<chaine cle="([^"]+)">(.*?)</chaine>', contenu, re.S)}


def fautes_texte(texte, arguments):
    """The placeholders of texte that arguments do not feed."""
    if arguments in FORMES:
        positions = [texte.find(f"${i}") for i in range(1, FORMES[arguments] + 1)]
        if -1 in positions or positions != sorted(positions):
            return [f"needs {' '.join(f'${i}' for i in range(1, FORMES[arguments] + 1))} in order"]
        return []
    if not arguments:
        return []  # used as translated, never formatted
    fautes, suivant = [], 0

    def prendre(genres, quoi):
        nonlocal suivant
        if suivant >= len(arguments):
            fautes.append(f"{quoi}: no argument {suivant}")
        elif arguments[suivant] not in genres:
            fautes.append(f"{quoi}: argument {suivant} is {arguments[suivant]}")
        suivant += 1

    for m in PLACEHOLDER.finditer(texte):
        pourcent, index, largeur, precision, genre = m.groups()
        if pourcent:
            continue
        if index is not None:
            suivant = int(index)
        if largeur == "*":
            prendre("D", m.group(0))
        if precision == "*":
            prendre("D", m.group(0))
        if genre in ENTIERS:
            prendre("D", m.group(0))
        elif genre in TEXTES:
            prendre("S", m.group(0))
        else:
            fautes.append(f"{m.group(0)}: not a placeholder these keys take")
    return fautes


def constante(cle, arguments):
    if arguments in FORMES:
        return f'inline constexpr TFormeVrex<{FORMES[arguments]}> {cle}{{"{cle}"}};'
    genres = ", ".join(f"'{a}'" for a in arguments)
    return f'inline constexpr TCleMessageVrex<{genres}> {cle}{{"{cle}"}};'


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    declarations, textes, sortie = sys.argv[1:]
    fautes = []
    cles = lire_declarations(declarations, fautes)
    traductions = lire_textes(textes)
    for cle, arguments in cles.items():
        if cle not in traductions or not traductions[cle].strip():
            fautes.append(f"{cle}: no French text")
            continue
        fautes += [f"{cle}: {f}" for f in fautes_texte(traductions[cle], arguments)]
    fautes += [f"{cle}: a text nobody declares" for cle in traductions if cle.startswith("SupVrex") and cle not in cles]
    if fautes:
        for f in fautes:
            print(f"generer_messages_vrex: {f}", file=sys.stderr)
        sys.exit(1)
    lignes = ["// Generated from soap/catalogue/messages.cles: do not edit.", "#pragma once", "",
              '#include "soap/messages/cles_messages_vrex.h"', "", "namespace tq {", ""]
    lignes += [constante(c, a) for c, a in cles.items()]
    lignes += ["", "}  // namespace tq", ""]
    dossier = os.path.join(sortie, "soap", "catalogue")
    os.makedirs(dossier, exist_ok=True)
    ecrire_si_change(os.path.join(dossier, "messages_vrex.h"), "\n".join(lignes))


if __name__ == "__main__":
    main()
