#!/usr/bin/env python3
"""Writes the service's page of calls from the operation catalogue: one
section per port, in the order the host publishes them, each operation with
its parameters and their types and its result type. ASCII with character
references (the page declares ISO-8859-1); one {DateCopyright} in the footer.

Usage: generer_page_appels.py catalogue.json output.html
"""
import html
import json
import os
import sys

ORDRE = ["Matieres", "ModulesCursus", "Enseignants", "Promotions", "Diplomes", "TDOptions", "Etudiants",
         "Regroupements", "Salles", "Cours", "Familles", "Admin"]


def texte(s):
    return html.escape(s, quote=True).encode("ascii", "xmlcharrefreplace").decode("ascii")


def page(catalogue):
    ports = {p["nom"]: p for p in catalogue["ports"]}
    manquants = [n for n in ORDRE if n not in ports]
    if manquants or len(ports) != len(ORDRE):
        raise SystemExit("ports attendus : %s ; trouv\u00e9s : %s" % (ORDRE, sorted(ports)))
    l = ['<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">', "<HTML>", " <HEAD>",
         '  <META http-equiv="Content-Type" content="text/html; charset=iso-8859-1">',
         "  <TITLE>TAVERNOQUILIX - Les services sous forme simplifi&eacute;e</TITLE>",
         '  <STYLE type="text/css">',
         "   body { font-family: Verdana, Arial, sans-serif; font-size: 13px; margin: 24px; }",
         "   h2 { font-size: 15px; margin-top: 24px; } .type { color: #336699; } .op { font-weight: bold; }",
         "   .pied { margin-top: 32px; font-size: 11px; color: #666666; border-top: 1px solid #BBBBBB; }",
         "  </STYLE>", " </HEAD>", " <BODY>",
         "  <H1>Les services sous forme simplifi&eacute;e</H1>",
         "  <P>" + " | ".join('<A href="#%s">%s</A>' % (texte(n), texte(n)) for n in ORDRE) + "</P>"]
    for nom in ORDRE:
        p = ports[nom]
        l.append('  <H2 id="%s">%s</H2>' % (texte(nom), texte(nom)))
        l.append("  <P>Adresse : /%s ; espace de noms : %s</P>" % (texte(nom), texte(p["espace"])))
        l.append("  <UL>")
        for o in sorted(p["operations"], key=lambda o: o["rang"]):
            parties = ", ".join(("var " if a["sortie"] else "") + '%s : <SPAN class="type">%s</SPAN>' %
                                (texte(a["nom"]), texte(a["type"])) for a in o["parties"])
            resultat = ' : <SPAN class="type">%s</SPAN>' % texte(o["retour"]) if o["retour"] else ""
            l.append('   <LI><SPAN class="op">%s</SPAN> (%s)%s</LI>' % (texte(o["nom"]), parties, resultat))
        l.append("  </UL>")
    l += ['  <DIV class="pied">TAVERNOQUILIX &copy;{DateCopyright}</DIV>', " </BODY>", "</HTML>", ""]
    return "\r\n".join(l)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        contenu = page(json.load(f))
    temporaire = sys.argv[2] + ".tmp"
    with open(temporaire, "w", encoding="ascii", newline="") as f:
        f.write(contenu)
    os.replace(temporaire, sys.argv[2])


if __name__ == "__main__":
    main()
