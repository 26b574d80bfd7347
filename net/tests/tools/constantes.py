"""Reads the scrambler's constants from net/cryptage/constantes_cryptage.h."""
import os
import re

def lire():
    chemin = os.path.join(os.path.dirname(__file__), "..", "..", "cryptage", "constantes_cryptage.h")
    valeurs = {}
    for ligne in open(chemin, encoding="utf-8"):
        m = re.match(r"\s*inline constexpr \w+ (k\w+) = (0x[0-9A-Fa-f]+|\d+|'.');", ligne)
        if m:
            v = m.group(2)
            valeurs[m.group(1)] = ord(v[1]) if v.startswith("'") else int(v, 0)
    return valeurs
