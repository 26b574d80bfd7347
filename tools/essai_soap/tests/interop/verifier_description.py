#!/usr/bin/env python3
"""Checks a service description from outside the C++ code.

   verifier_description.py TQ_WSDL_ESSAI
   verifier_description.py TQ_WSDL_VREX CATALOGUE.json

Writes both forms with the generator, then: xmllint accepts them and counts
the expected operations and messages; removing every encodingStyle of the
SOAP encoding with its CR LF and 19 blanks, then making use="encoded"
use="literal", turns the encoded text into the literal one byte for byte;
the text scan that reads simple types' bases finds every simple type.

With the service's operation catalogue, the expectations come from it: the
operations of each port type in order with their parts and result, the port
types, the types in order with their facets, the SOAP actions with their
version, the bindings' namespaces and the twelve addresses.
"""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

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


W = "{http://schemas.xmlsoap.org/wsdl/}"
S = "{http://schemas.xmlsoap.org/wsdl/soap/}"
X = "{http://www.w3.org/2001/XMLSchema}"
XSD_CATALOGUE = {"string", "boolean", "unsignedInt", "unsignedShort", "double", "date", "dateTime"}


def qualifie(t):
    return ("xsd:" if t in XSD_CATALOGUE else "tq:") + t


def verifier_catalogue(texte, catalogue, erreurs):
    """The description against the catalogue, element by element."""
    racine = ET.fromstring(texte)
    ports = catalogue["ports"]
    # Types in the catalogue's order, with their facets.
    schema = racine.find(f"{W}types/{X}schema")
    noms = [e.get("name") for e in schema if e.get("name")]
    attendus = [t["nom"] for t in catalogue["types"]]
    if noms != attendus:
        erreurs.append(f"types {noms}, expected {attendus}")
    for t in catalogue["types"]:
        e = schema.find(f"*[@name='{t['nom']}']")
        if e is None:
            continue
        if t["sorte"] == "enumeration":
            valeurs = [v.get("value") for v in e.iter(f"{X}enumeration")]
            if valeurs != t["facettes"].split():
                erreurs.append(f"{t['nom']}: values {valeurs}")
        elif t["sorte"] == "restriction" and t["facettes"]:
            mini, maxi = t["facettes"].split("..")
            bornes = (e.find(f".//{X}minInclusive"), e.find(f".//{X}maxInclusive"))
            if None in bornes or (bornes[0].get("value"), bornes[1].get("value")) != (mini, maxi):
                erreurs.append(f"{t['nom']}: bounds other than {mini}..{maxi}")
        elif t["sorte"] == "array":
            a = e.find(f".//{X}attribute")
            if a is None or a.get(f"{W}arrayType") != qualifie(t["base"]) + "[]":
                erreurs.append(f"{t['nom']}: array of another type")
    # Messages: request and answer parts of every operation.
    messages = {m.get("name"): [(p.get("name"), p.get("type")) for p in m] for m in racine.findall(f"{W}message")}
    for p in ports:
        for o in p["operations"]:
            requete = [(x["nom"], qualifie(x["type"])) for x in o["parties"] if not x["sortie"]]
            reponse = ([("return", qualifie(o["retour"]))] if o["retour"] else []) + \
                [(x["nom"], qualifie(x["type"])) for x in o["parties"] if x["sortie"]]
            if messages.get("Requete" + o["nom"]) != requete or messages.get("Reponse" + o["nom"]) != reponse:
                erreurs.append(f"{o['nom']}: messages other than the catalogue's")
    # Port types and bindings in the order of the description.
    types_ports = racine.findall(f"{W}portType")
    if [t.get("name") for t in types_ports] != [p["interface"] for p in ports]:
        erreurs.append(f"port types {[t.get('name') for t in types_ports]}")
    for t, p in zip(types_ports, ports):
        ops = [o.get("name") for o in t.findall(f"{W}operation")]
        if ops != [o["nom"] for o in p["operations"]]:
            erreurs.append(f"{p['interface']}: {len(ops)} operations, not in the catalogue's order")
    for b, p in zip(racine.findall(f"{W}binding"), ports):
        for o in b.findall(f"{W}operation"):
            action = o.find(f"{S}operation").get("soapAction")
            if action != p["espace"].replace("urn:", "urn:TqVrex2009:", 1) + "#" + o.get("name"):
                erreurs.append(f"{o.get('name')}: action {action}")
            for corps in o.iter(f"{S}body"):
                if corps.get("namespace") != p["espace"]:
                    erreurs.append(f"{o.get('name')}: body namespace {corps.get('namespace')}")
    adresses = [a.get("location") for a in racine.iter(f"{S}address")]
    attendues = ["http://{RequestHost}/" + p["nom"] for p in ports]
    if adresses != attendues:
        erreurs.append(f"addresses {adresses}")


def main():
    generateur = sys.argv[1]
    catalogue = None
    if len(sys.argv) > 2:
        with open(sys.argv[2], encoding="utf-8") as f:
            catalogue = json.load(f)
    erreurs = []
    operations, simples = OPERATIONS, SIMPLES
    if catalogue:
        operations = sum(len(p["operations"]) for p in catalogue["ports"])
        simples = {t["nom"]: t["base"] for t in catalogue["types"] if t["sorte"] in ("restriction", "enumeration", "base")}
    with tempfile.TemporaryDirectory() as dossier:
        encode_chemin, encode = ecrire(generateur, dossier, False)
        litteral_chemin, litteral = ecrire(generateur, dossier, True)
        for chemin in (encode_chemin, litteral_chemin):
            subprocess.run(["xmllint", "--nonet", "--noout", chemin], check=True, env=ENV)
            ops = compter(chemin, "count(/*[local-name()='definitions']/*[local-name()='portType']"
                                  "/*[local-name()='operation'])")
            messages = compter(chemin, "count(/*[local-name()='definitions']/*[local-name()='message'])")
            corps = compter(chemin, "count(//*[local-name()='body'])")
            if (ops, messages, corps) != (operations, 2 * operations, 2 * operations):
                erreurs.append(f"{chemin}: {ops} operations, {messages} messages, {corps} bodies")
        style = b'encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"\r\n' + b" " * 19
        derive = encode.replace(style, b"").replace(b'use="encoded"', b'use="literal"')
        if derive != litteral:
            erreurs.append("the literal text is not the encoded one rewritten")
        if b"encodingStyle" in litteral:
            erreurs.append("encodingStyle left in the literal text")
        trouve = scanner(encode)
        if catalogue:
            verifier_catalogue(encode, catalogue, erreurs)
        if trouve != simples:
            erreurs.append(f"simple types found by the scan: {trouve}")
    for e in erreurs:
        print(e, file=sys.stderr)
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main())
