#!/usr/bin/env python3
"""Checks that README.md and the documents under docs/ name only files and
folders that exist.

Two kinds of names are checked (docs/developing.md gives the rule):
- every relative Markdown link [text](target), resolved from the folder of
  the document that holds it; an "#anchor" after a Markdown file must be one
  of its headings (as GitHub names them: lower case, punctuation dropped,
  blanks as "-"), and a link to an anchor alone one of its own document's;
  links with a scheme ("https:", "mailto:") are not checked;
- every inline code span outside fenced code blocks that is one path: it
  holds a "/", no blank and none of the characters < > * ? $ { } ( ) [ ] = , ;
  : ' " \\ | ~ %, and its first segment is a folder or file at the top of the
  checkout (build folders aside). It is read from the top of the checkout; a
  path that ends with "/" must be a folder.

Usage: verifier_liens.py [checkout folder]   (exit status 1 on a fault)
"""
import os
import re
import sys

LIEN = re.compile(r"(?<!\!)\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
CODE = re.compile(r"(`+)(.+?)\1")
INTERDITS = set("<>*?${}()[]=,;:'\"\\|~%")


def documents(racine):
    """README.md and every .md under docs/, as paths relative to the checkout."""
    resultat = ["README.md"] if os.path.isfile(os.path.join(racine, "README.md")) else []
    for dossier, sous, fichiers in os.walk(os.path.join(racine, "docs")):
        sous.sort()
        for nom in sorted(fichiers):
            if nom.endswith(".md"):
                resultat.append(os.path.relpath(os.path.join(dossier, nom), racine))
    return resultat


def sommets(racine):
    """The names at the top of the checkout that a code span may start with."""
    return {n for n in os.listdir(racine) if not n.startswith(("build", ".git"))}


def ancres(chemin):
    """The anchors of the headings of a Markdown file, as GitHub names them."""
    resultat, dans_bloc = set(), False
    with open(chemin, encoding="utf-8") as f:
        for ligne in f:
            if ligne.lstrip().startswith(("```", "~~~")):
                dans_bloc = not dans_bloc
            elif not dans_bloc and ligne.startswith("#"):
                titre = ligne.lstrip("#").strip().lower()
                resultat.add("".join(c for c in titre if c.isalnum() or c in " -_").replace(" ", "-"))
    return resultat


def chemin_de_code(texte, hauts):
    """The repository path that a code span names, or None when it names none."""
    t = texte.strip()
    if "/" not in t or any(c.isspace() or c in INTERDITS for c in t):
        return None
    return t if t.split("/", 1)[0] in hauts else None


def fautes_document(racine, document, hauts):
    fautes = []
    dossier = os.path.dirname(os.path.join(racine, document))
    dans_bloc = False
    with open(os.path.join(racine, document), encoding="utf-8") as f:
        for no, ligne in enumerate(f, 1):
            if ligne.lstrip().startswith(("```", "~~~")):
                dans_bloc = not dans_bloc
                continue
            if dans_bloc:
                continue
            for m in LIEN.finditer(CODE.sub(" ", ligne)):
                cible = m.group(1)
                if re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", cible):
                    continue
                fichier, _, ancre = cible.partition("#")
                complet = os.path.normpath(os.path.join(dossier, fichier)) if fichier else \
                    os.path.join(racine, document)
                if not os.path.exists(complet):
                    fautes.append(f"{document}:{no}: link to {fichier}, which does not exist")
                elif ancre and complet.endswith(".md") and ancre not in ancres(complet):
                    fautes.append(f"{document}:{no}: link to {cible}, a heading that does not exist")
            for m in CODE.finditer(ligne):
                chemin = chemin_de_code(m.group(2), hauts)
                if chemin is None:
                    continue
                complet = os.path.join(racine, chemin)
                if chemin.endswith("/") and not os.path.isdir(complet):
                    fautes.append(f"{document}:{no}: `{chemin}` names no folder of the checkout")
                elif not os.path.exists(complet):
                    fautes.append(f"{document}:{no}: `{chemin}` names nothing in the checkout")
    return fautes


def verifier(racine):
    hauts = sommets(racine)
    fautes = []
    for d in documents(racine):
        fautes.extend(fautes_document(racine, d, hauts))
    return fautes


def main():
    racine = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    fautes = verifier(racine)
    for f in fautes:
        print(f, file=sys.stderr)
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main())
