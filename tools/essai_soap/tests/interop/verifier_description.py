#!/usr/bin/env python3
"""Checks the sample description from outside the C++ code.

   verifier_description.py TQ_WSDL_ESSAI

Writes both forms with the generator, then: xmllint accepts them and counts
the expected operations and messages; removing every encodingStyle of the
SOAP encoding with its CR LF and 19 blanks, then making use="encoded"
use="literal", turns the encoded text into the literal one byte for byte;
the text scan that reads simple types' bases finds every simple type.
"""
import os
import subprocess
import sys
import tempfile

OPERATIONS = 16  # 15 on PortEssai, 1 on PortAdminEssai
SIMPLES = {
    "TTqEssaiDuree": "double",
    "TTqEssaiSemaine": "unsignedShort",
    "TTqEssaiCle": "unsignedInt",
    "TTqEssaiPlacement": "NMTOKEN",
}
ENV = {"PATH": "/usr/bin:/bin", "LANG": "C"}


def ecrire(generateur, dossier, litteral):
    chemin = os.path.join(dossier, "litteral.wsdl" if litteral else "encode.wsdl")
    argv = [generateur] + (["--litteral"] if litteral else []) + [chemin]
    subprocess.run(argv, check=True, env=ENV, cwd=dossier)
    with open(chemin, "rb") as f:
        return chemin, f.read()


def compter(chemin, xpath):
    r = subprocess.run(["xmllint", "--nonet", "--xpath", xpath, chemin], check=True, env=ENV,
                       capture_output=True, text=True)
    return int(float(r.stdout.strip()))


def scanner(texte):
    bases = {}
    debut = b'<xsd:simpleType name="'
    restriction = b' <xsd:restriction base="xsd:'
    i = texte.find(debut)
    while i >= 0:
        i += len(debut)
        nom = texte[i:texte.index(b'"', i)]
        i = texte.index(restriction, i) + len(restriction)
        bases[nom.decode()] = texte[i:texte.index(b'"', i)].decode()
        i = texte.find(debut, i)
    return bases


def main():
    generateur = sys.argv[1]
    erreurs = []
    with tempfile.TemporaryDirectory() as dossier:
        encode_chemin, encode = ecrire(generateur, dossier, False)
        litteral_chemin, litteral = ecrire(generateur, dossier, True)
        for chemin in (encode_chemin, litteral_chemin):
            subprocess.run(["xmllint", "--nonet", "--noout", chemin], check=True, env=ENV)
            ops = compter(chemin, "count(/*[local-name()='definitions']/*[local-name()='portType']"
                                  "/*[local-name()='operation'])")
            messages = compter(chemin, "count(/*[local-name()='definitions']/*[local-name()='message'])")
            corps = compter(chemin, "count(//*[local-name()='body'])")
            if (ops, messages, corps) != (OPERATIONS, 2 * OPERATIONS, 2 * OPERATIONS):
                erreurs.append(f"{chemin}: {ops} operations, {messages} messages, {corps} bodies")
        style = b'encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"\r\n' + b" " * 19
        derive = encode.replace(style, b"").replace(b'use="encoded"', b'use="literal"')
        if derive != litteral:
            erreurs.append("the literal text is not the encoded one rewritten")
        if b"encodingStyle" in litteral:
            erreurs.append("encodingStyle left in the literal text")
        trouve = scanner(encode)
        if trouve != SIMPLES:
            erreurs.append(f"simple types found by the scan: {trouve}")
    for e in erreurs:
        print(e, file=sys.stderr)
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main())
