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

Marshalled call (the values sent, in order, each in its serialiser's form):
  cardinal, integer (4 bytes), reel (8), chaine (a string), brut (int32 size
  then the bytes: enumerations, Booleans, sets), cardinaux (uint32 count then
  the cardinals), objet (an object or NIL).

Usage:
  invocation.py --requete IDENT GUID METHOD HEX   prints the request's bytes (hex)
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
        print(requete(args[1], args[2], int(args[3]), bytes.fromhex(args[4] if len(args) > 4 else "")).hex())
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
