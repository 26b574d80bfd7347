#!/usr/bin/env python3
"""The service invocation request and its answer, from their layouts, on the
object-stream decoder of base/tests/tools/flux_objets.py.

Request (the order's request part):
  string "TORDREINVOCATIONSERVICE", bool synchrone (no parameter of its own
  travels with the request), identification (16 bytes), service GUID (16
  bytes; both GUIDs as uuid.bytes_le), int32 method index, int32 n and n
  bytes of the marshalled call.
Answer (its answer part):
  string "TORDREINVOCATIONSERVICE", parameter 0 whole (the processing result,
  an object or NIL), int32 n and n bytes of the marshalled answer.

Proxy table (the answer of the proxy-management service's TableauProxies):
  Cardinal count, then each proxy as an object: "TPROXYAUTOSERVICEINVOCABLE",
  bool temporaire, service GUID, string service name, the state of the method
  list (each method a TINFOMETHODE, the three of IInterface first). A
  parameter's offset is the running size + 8 (0 for a register result); the
  running size grows by 4 for a parameter by reference or of 4 bytes, by 8
  for an Int64 or a Double by value. Directions: 1 in, 2 out, 4 by reference.

Marshalled call (the values sent, in order, each in its serialiser's form):
  cardinal, integer (4 bytes), reel (8), chaine (a string), brut (int32 size
  then the bytes: enumerations, Booleans, sets), cardinaux (uint32 count then
  the cardinals), objet (an object or NIL).

Usage:
  invocation.py --requete IDENT GUID METHOD HEX [--composee]
                                                  prints the request's bytes (hex);
                                                  --composee: inside a composed command
  invocation.py --appel KIND=VALUE...             prints a marshalled call (hex):
                                                  cardinal=N, chaine=TEXT, brut=HEX (its
                                                  size, then the bytes), cardinaux=N;N...,
                                                  objet=CLASS[:HEX] (class name, state)
  invocation.py --table-proxies                   prints a table of three proxies (hex)
  invocation.py --lire-requete                    decodes a request from stdin
  invocation.py --lire-reponse                    decodes an answer from stdin
  invocation.py --lire-appel KIND,KIND...         decodes a marshalled call from
                                                  stdin, one value a line
A damaged stream ends the output with a line "damaged: ...".
"""
import os
import struct
import sys
import uuid

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "base", "tests",
                                "tools"))
import flux_objets as fo  # noqa: E402

NOM = "TORDREINVOCATIONSERVICE"


def guid(texte):
    return uuid.UUID(texte).bytes_le


def texte_guid(octets):
    return "{%s}" % str(uuid.UUID(bytes_le=octets)).upper()


def requete(identification, service, methode, appel):
    return (fo.w_string(NOM.encode("ascii")) + b"\x01" + guid(identification) + guid(service) +
            struct.pack("<ii", methode, len(appel)) + appel)


GUID_SESSION = "{988F0D37-21DE-4D17-BADE-3E2A30EE991B}"
GUID_FILARO = "{68671271-8CDE-40F5-AE28-FCF74AC2642C}"
GUID_REGROUPEMENT = "{A9AA6288-26C4-43BF-BE7E-E79E042BC4C3}"
ENTREE, SORTIE, REFERENCE = 1, 2, 4


def methode(nom, resultat, parametres):
    """A stdcall function returning an interface (its result through a
    hidden pointer, the first slot), the interface pointer, then the
    parameters as (name, direction, serialiser, size by value)."""
    decrits, courant = [], 0
    if resultat:
        decrits.append(fo.w_parameter("Result", courant + 8, SORTIE | REFERENCE, resultat))
        courant += 4
    courant += 4  # the interface pointer
    for nom_p, direction, serialiseur, taille in parametres:
        decrits.append(fo.w_parameter(nom_p, courant + 8, direction, serialiseur))
        courant += 4 if direction & REFERENCE else taille
    return fo.w_method(nom, courant, False, 0, decrits)


def proxy(service, nom, methodes):
    iinterface = [fo.w_method("QueryInterface", 12, False, 0, []), fo.w_method("_AddRef", 4, False, 0, []),
                  fo.w_method("_Release", 4, False, 0, [])]
    return fo.w_obj("TPROXYAUTOSERVICEINVOCABLE", b"\0" + guid(service) + fo.w_string(nom.encode("ascii")) +
                    fo.w_objects_array(iinterface + methodes))


def table_proxies():
    resultat = fo.w_serialiser("PARAMETREINTERFACE", guid(fo.GUID_RESULTAT))
    int64 = fo.w_serialiser("PARAMETREINT64")
    cardinal = fo.w_serialiser("PARAMETRECARDINAL")
    numero = fo.w_serialiser("NUMEROARTICLE", fo.w_string(b"REGROUPEMENTCOURS") + struct.pack("<I", 2))
    var = ENTREE | SORTIE | REFERENCE
    proxies = [
        proxy(GUID_SESSION, "IServiceSession", [
            methode("Identifier", resultat, [("AIdentification1", var, int64, 8), ("AIdentification2", var, int64, 8)])]),
        proxy(GUID_FILARO, "IServiceFilaro", [
            methode("TraiterSaisiesNet", resultat, [("AXMSaisies", ENTREE, fo.w_serialiser("PARAMETREWIDESTRING"), 4),
                                                   ("ADictionnaireFlux", ENTREE, fo.w_serialiser("PARAMETREOBJECT"), 4)])]),
        # Creer under another name; the number to delete travels as an IDENT.
        proxy(GUID_REGROUPEMENT, "IServiceRegroupementCours", [
            methode("CreerRegroupement", resultat, [("ANom", ENTREE, fo.w_serialiser("PARAMETRESTRING"), 4),
                                                    ("ANumeroCree", SORTIE | REFERENCE, cardinal, 4)]),
            methode("Supprimer", resultat, [("ANumeroRegroupementCours", ENTREE, numero, 4)])]),
    ]
    return struct.pack("<I", len(proxies)) + b"".join(proxies)


def composee(requete_):
    """The request inside a composed command awaited as a whole."""
    return fo.w_string(b"TCOMMANDERESEAUCOMPOSEE") + b"\x01" + struct.pack("<i", 1) + requete_


def appel(valeurs):
    octets = b""
    for v in valeurs:
        genre, _, valeur = v.partition("=")
        if genre == "cardinal":
            octets += struct.pack("<I", int(valeur))
        elif genre == "chaine":
            octets += fo.w_string(valeur.encode("cp1252"))
        elif genre == "brut":
            b = bytes.fromhex(valeur)
            octets += struct.pack("<i", len(b)) + b
        elif genre == "cardinaux":
            n = [int(x) for x in valeur.split(";") if x]
            octets += struct.pack("<I", len(n)) + b"".join(struct.pack("<I", x) for x in n)
        elif genre == "objet":
            classe, _, etat = valeur.partition(":")
            octets += fo.w_obj(classe, bytes.fromhex(etat))
        else:
            raise ValueError("unknown kind " + genre)
    return octets


def lire_flux(r):
    n = r.unpack("<i")
    if n < 0:
        raise fo.Damaged("stream size %d" % n)
    return r.take(n)


def lire_requete(r):
    nom = r.string().decode("ascii")
    if nom != NOM:
        raise fo.Damaged("not an invocation: " + nom)
    synchrone = r.unpack("<B")
    identification = texte_guid(r.take(16))
    service = texte_guid(r.take(16))
    methode = r.unpack("<i")
    appel = lire_flux(r)
    return "synchrone=%d identification=%s service=%s methode=%d appel=%s" % (
        synchrone, identification, service, methode, appel.hex())


def lire_reponse(r):
    nom = r.string().decode("ascii")
    if nom != NOM:
        raise fo.Damaged("not an invocation: " + nom)
    resultat = fo.parameter("TPARAMETREOBJECT", r, False, 0)
    reponse = lire_flux(r)
    return "resultat=%s reponse=%s" % (resultat, reponse.hex())


def lire_appel(r, genres):
    lignes = []
    for g in genres:
        if g == "cardinal":
            lignes.append(str(r.unpack("<I")))
        elif g == "integer":
            lignes.append(str(r.unpack("<i")))
        elif g == "reel":
            lignes.append(repr(r.unpack("<d")))
        elif g == "chaine":
            lignes.append(fo.text(r.string(), "cp1252"))
        elif g == "brut":
            n = r.unpack("<i")
            if n < 0 or n > len(r.data) - r.pos:
                raise fo.Damaged("raw size %d" % n)
            lignes.append(r.take(n).hex().upper())
        elif g == "cardinaux":
            n = r.unpack("<I")
            if n > (len(r.data) - r.pos) // 4:
                raise fo.Damaged("count %d beyond the stream" % n)
            lignes.append("[%s]" % ",".join(str(r.unpack("<I")) for _ in range(n)))
        elif g == "objet":
            lignes.append(fo.obj(r, False))
        else:
            raise fo.Damaged("unknown kind " + g)
    return lignes


def main():
    args = sys.argv[1:]
    if args and args[0] == "--table-proxies":
        print(table_proxies().hex())
        return
    if args and args[0] == "--lire-appel":
        r = fo.Reader(sys.stdin.buffer.read())
        try:
            for ligne in lire_appel(r, args[1].split(",") if len(args) > 1 and args[1] else []):
                print(ligne)
            if r.pos != len(r.data):
                print("damaged: %d bytes left" % (len(r.data) - r.pos))
        except fo.Damaged as e:
            print("damaged: %s" % e)
        return
    if args and args[0] == "--requete":
        enveloppe = "--composee" in args
        args = [a for a in args if a != "--composee"]
        r = requete(args[1], args[2], int(args[3]), bytes.fromhex(args[4] if len(args) > 4 else ""))
        print((composee(r) if enveloppe else r).hex())
        return
    if args and args[0] == "--appel":
        print(appel(args[1:]).hex())
        return
    r = fo.Reader(sys.stdin.buffer.read())
    try:
        print(lire_requete(r) if "--lire-requete" in args else lire_reponse(r))
        if r.pos != len(r.data):
            print("damaged: %d bytes left" % (len(r.data) - r.pos))
    except fo.Damaged as e:
        print("damaged: %s" % e)


if __name__ == "__main__":
    main()
