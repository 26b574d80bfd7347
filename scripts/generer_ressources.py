#!/usr/bin/env python3
"""Collects the TQ_RESSOURCE declarations of the source tree.

  generer_ressources.py --sortie-cpp OUT.cpp [--module OUT.langue --cles CLES.xml...
                        --config OUT/Config.lng] [--liste LIST.txt] [FILE...]

LIST.txt names further source files, one a line.

Writes:
  - a C++ file holding the description text of the program's resource strings
    ("#define Name 65535" lines, then a string table of the default texts) and
    the table from name to identifier;
  - optionally the French language module: every resource string with its
    default text, and the keyed texts of CLES.xml, as the module's "CHAINES";
    with a Config.lng that names it for every locale.

Identifiers are five digits, handed out from 65535 downwards: the first one
goes to PREMIERE (a non-empty text of the main module, the mark that its
resource strings were associated), then the names in byte order. A file is
rewritten only when its content changes, so that nothing rebuilds for nothing.
"""
import argparse
import re
import struct
import sys

from fichier_genere import ecrire_si_change

PREMIERE = "Traduction_RS_InstallationIncorrecte"
IDENTIFIANT_MAX = 65535
IDENTIFIANT_MIN = 10000

LITTERAL = r'"(?:[^"\\\n]|\\.)*"'
DECLARATION = re.compile(
    r'TQ_RESSOURCE\(\s*(\w+)\s*,\s*(\w+)\s*,\s*((?:' + LITTERAL + r'\s*)+)\)')
CHAINE = re.compile(LITTERAL)

MAGIQUE = b"TQLANGUE"
VERSION = 1


class Erreur(Exception):
    pass


def decoder_litteral(corps, ou):
    """The bytes (code page 1252) of a C string literal's body."""
    octets = bytearray()
    i = 0
    simples = {'n': 10, 'r': 13, 't': 9, '\\': 92, '"': 34, "'": 39, '?': 63,
               'a': 7, 'b': 8, 'f': 12, 'v': 11}
    while i < len(corps):
        c = corps[i]
        if c != '\\':
            try:
                octets += c.encode('cp1252')
            except UnicodeEncodeError:
                raise Erreur(f"{ou}: character {c!r} does not exist in code page 1252")
            i += 1
            continue
        e = corps[i + 1]
        if e in simples:
            octets.append(simples[e])
            i += 2
        elif e == 'x':
            m = re.match(r'[0-9a-fA-F]+', corps[i + 2:])
            if not m or int(m.group(0), 16) > 255:
                raise Erreur(f"{ou}: bad hexadecimal escape")
            octets.append(int(m.group(0), 16))
            i += 2 + len(m.group(0))
        elif e in '01234567':
            m = re.match(r'[0-7]{1,3}', corps[i + 1:])
            octets.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            raise Erreur(f"{ou}: unsupported escape \\{e}")
    return bytes(octets)


def collecter(fichiers):
    ressources = {}
    for chemin in fichiers:
        with open(chemin, encoding='utf-8') as f:
            for numero, ligne in enumerate(f, 1):
                p = ligne.find('TQ_RESSOURCE(')
                if p < 0 or '//' in ligne[:p] or ligne.lstrip().startswith(('#', '*')):
                    continue
                m = DECLARATION.search(ligne, p)
                if not m:
                    continue
                ou = f"{chemin}:{numero}"
                nom = f"{m.group(1)}_{m.group(2)}"
                texte = b''.join(decoder_litteral(c[1:-1], ou) for c in CHAINE.findall(m.group(3)))
                if nom in ressources:
                    raise Erreur(f"{ou}: {nom} is already declared at {ressources[nom][1]}")
                ressources[nom] = (texte, ou)
    if PREMIERE not in ressources or not ressources[PREMIERE][0]:
        raise Erreur(f"{PREMIERE} must be declared with a non-empty text")
    noms = [PREMIERE] + sorted((n for n in ressources if n != PREMIERE), key=lambda n: n.encode())
    if len(noms) > IDENTIFIANT_MAX - IDENTIFIANT_MIN + 1:
        raise Erreur("too many resource strings for five-digit identifiers")
    return [(n, IDENTIFIANT_MAX - i, ressources[n][0]) for i, n in enumerate(noms)]


def echapper_drc(texte):
    r = bytearray()
    for b in texte:
        r += {0x22: b'\\"', 0x5C: b'\\\\', 0x0D: b'\\r', 0x0A: b'\\n'}.get(b, bytes([b]))
    return bytes(r)


def texte_drc(liste):
    lignes = [b"#define %s %d\r\n" % (n.encode(), i) for n, i, _ in liste]
    lignes.append(b"\r\nSTRINGTABLE\r\nBEGIN\r\n")
    lignes += [b'\t%s,\t"%s"\r\n' % (n.encode(), echapper_drc(t)) for n, _, t in liste]
    lignes.append(b"END\r\n")
    return b''.join(lignes)


def litteral_cpp(octets):
    """An ASCII C++ literal for bytes, whatever the compiler's character set."""
    r = []
    for b in octets:
        if b == 0x22:
            r.append('\\"')
        elif b == 0x5C:
            r.append('\\\\')
        elif b == 0x0A:
            r.append('\\n"\n    "')
        elif 0x20 <= b < 0x7F:
            r.append(chr(b))
        else:
            r.append('\\%03o' % b)
    return '"' + ''.join(r) + '"'


def source_cpp(liste):
    tableau = sorted(liste, key=lambda e: e[0].encode())
    entrees = ''.join('    {"%s", %d},\n' % (n, i) for n, i, _ in tableau)
    return (
        "// Generated from the TQ_RESSOURCE declarations of the sources; do not edit.\n"
        '#include "base/traduction/drc.h"\n\n'
        "namespace tq {\n\n"
        "namespace {\n"
        f"constexpr char kDrc[] =\n    {litteral_cpp(texte_drc(liste))};\n"
        f"constexpr TIdentifiantRessource kIdentifiants[] = {{\n{entrees}}};\n"
        "}  // namespace\n\n"
        "std::string_view TexteDrcProgramme() { return {kDrc, sizeof kDrc - 1}; }\n\n"
        "std::span<const TIdentifiantRessource> TableIdentifiantsRessources() { return kIdentifiants; }\n\n"
        "}  // namespace tq\n")


def xml(texte):
    return (texte.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
            .replace('"', '&quot;'))


def lire_cles(chemin):
    """The keyed texts of the French module: <chaine cle="...">...</chaine>."""
    with open(chemin, encoding='utf-8') as f:
        contenu = f.read()
    cles = re.findall(r'<chaine cle="([^"]+)">(.*?)</chaine>', contenu, re.S)
    if not cles:
        raise Erreur(f"{chemin}: no keyed text")
    return cles


def module(liste, cles):
    lignes = ['<?xml version="1.0" encoding="UTF-8"?>', '<chaines>']
    # Keyed texts are kept as written in the source file (already escaped).
    lignes += [f'<chaine cle="{c}">{t}</chaine>' for c, t in cles]
    lignes += [f'<chaine cle="{n}">{xml(t.decode("cp1252"))}</chaine>' for n, _, t in liste if t]
    lignes.append('</chaines>\n')
    chaines = '\r\n'.join(lignes).encode('utf-8')
    ressources = [(b"CHAINES", chaines)]
    r = bytearray(MAGIQUE + struct.pack('<II', VERSION, len(ressources)))
    for nom, donnees in ressources:
        r += struct.pack('<B', len(nom)) + nom + struct.pack('<I', len(donnees)) + donnees
    return bytes(r)


def main():
    a = argparse.ArgumentParser()
    a.add_argument('--sortie-cpp', required=True)
    a.add_argument('--module')
    a.add_argument('--cles', action='append', default=[])
    a.add_argument('--config')
    a.add_argument('--liste')
    a.add_argument('fichiers', nargs='*')
    args = a.parse_args()
    fichiers = list(args.fichiers)
    if args.liste:
        with open(args.liste, encoding='utf-8') as f:
            fichiers += [l.strip() for l in f if l.strip()]
    try:
        liste = collecter(fichiers)
        ecrire_si_change(args.sortie_cpp, source_cpp(liste).encode('ascii'))
        if args.module:
            ecrire_si_change(args.module, module(liste, [c for chemin in args.cles for c in lire_cles(chemin)]))
        if args.config:
            nom = args.module.replace('\\', '/').rsplit('/', 1)[-1]
            ecrire_si_change(args.config, f"Defaut={nom}\r\n".encode('ascii'))
    except Erreur as e:
        print(f"generer_ressources.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
