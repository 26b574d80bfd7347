#!/usr/bin/env python3
"""Independent reader of SOAP 1.1 answers (encoded and literal), written from
the SOAP 1.1 rules with xml.etree only. Reads answers separated by the byte
0x1E on standard input and prints, for each, one line:
    <Operation> <part>=<value> ...        (values: text, [a,b], {F:v,G:w})
or  FAUTE <faultstring>
"""
import sys
import xml.etree.ElementTree as ET

ENV = "{http://schemas.xmlsoap.org/soap/envelope/}"
ENC = "{http://schemas.xmlsoap.org/soap/encoding/}"
XSI = "{http://www.w3.org/2001/XMLSchema-instance}"


def local(tag):
    return tag.split("}", 1)[-1]


def valeur(e, ids, profondeur=0):
    if profondeur > 50:
        raise ValueError("références trop profondes")
    href = e.get("href")
    if href is not None:
        return valeur(ids[href[1:]], ids, profondeur + 1)
    enfants = list(e)
    type_ = e.get(XSI + "type", "")
    tableau = e.get(ENC + "arrayType") is not None or type_.endswith(":Array")
    if not enfants:
        if tableau:
            return "[]"
        return e.text or ""
    if tableau or all(local(c.tag) == "item" for c in enfants):
        return "[" + ",".join(valeur(c, ids, profondeur + 1) for c in enfants) + "]"
    return "{" + ",".join(local(c.tag) + ":" + valeur(c, ids, profondeur + 1) for c in enfants) + "}"


def lire(document):
    racine = ET.fromstring(document)
    assert racine.tag == ENV + "Envelope", racine.tag
    body = racine.find(ENV + "Body")
    faute = body.find(ENV + "Fault")
    if faute is not None:
        return "FAUTE " + (faute.findtext("faultstring") or "")
    ids = {e.get("id"): e for e in body.iter() if e.get("id") is not None}
    reponse = next(c for c in body if c.get("id") is None and c.get(ENC + "root") != "0")
    nom = local(reponse.tag)
    assert nom.endswith("Response"), nom
    parties = [local(c.tag) + "=" + valeur(c, ids) for c in reponse]
    return " ".join([nom[: -len("Response")]] + parties)


def main():
    donnees = sys.stdin.buffer.read()
    for document in donnees.split(b"\x1e"):
        if document.strip():
            sys.stdout.buffer.write(lire(document).encode("utf-8") + b"\n")


main()
