#!/usr/bin/env python3
"""Writes a library's class-registration function from its TQ_DECLARER_CLASSE
lines: each line defines tq::tqDeclarerClasse_<Name>(), and the library's function
tq_declarer_classes_<library>() calls them all. The link names that function
as undefined, so every object file that declares a class is kept, and the
generated file calls it at start-up.

Usage: generer_declarations.py <library> <output .cpp> <source>...
"""
import re
import sys

from fichier_genere import ecrire_si_change

DECLARATION = re.compile(r"^\s*TQ_DECLARER_CLASSE\(\s*(\w+)\s*\)")


def main():
    bibliotheque, sortie, sources = sys.argv[1], sys.argv[2], sorted(sys.argv[3:])
    noms = []
    for chemin in sources:
        with open(chemin, encoding="utf-8") as f:
            for ligne in f:
                m = DECLARATION.match(ligne)
                if m:
                    noms.append(m.group(1))
    if len(set(noms)) != len(noms):
        doubles = sorted({n for n in noms if noms.count(n) > 1})
        sys.exit(f"{bibliotheque}: classes declared twice: {', '.join(doubles)}")
    fonction = f"tq_declarer_classes_{bibliotheque}"
    lignes = [f"// Generated from the TQ_DECLARER_CLASSE lines of {bibliotheque}: do not edit.", ""]
    lignes += ["namespace tq {"] + [f"void tqDeclarerClasse_{n}();" for n in noms] + ["}", ""]
    lignes += [f'extern "C" void {fonction}() {{']
    lignes += [f"  tq::tqDeclarerClasse_{n}();" for n in noms]
    lignes += ["}", "", "namespace {", f"[[maybe_unused]] const bool gDeclarees = ({fonction}(), true);", "}", ""]
    ecrire_si_change(sortie, "\n".join(lignes))


if __name__ == "__main__":
    main()
