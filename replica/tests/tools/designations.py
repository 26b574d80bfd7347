"""Independent reference of the compact form of a user designation (37
bytes): byte 0 the kind; kind 0 (a user group): the group name as a short
string of 32 characters in bytes 1 to 33 (length byte, then the characters,
zero-filled) and bytes 34 to 36 zero; kind 1 (a user): the 36-byte scrambled
identifier in bytes 1 to 36.

Each input line: the 37 bytes in hexadecimal. Each output line: "GRP <name
in hexadecimal>" or "USER <identifier in hexadecimal>", or "TAILLE" for a
line of the wrong size, "REMPLISSAGE" when a byte that must be zero is not,
"GENRE <kind>" for another kind.
"""
import struct
import sys


def decoder(octets):
    if len(octets) != 37:
        return "TAILLE"
    genre, = struct.unpack_from("<B", octets, 0)
    if genre == 0:
        longueur, = struct.unpack_from("<B", octets, 1)
        if longueur > 32:
            return "LONGUEUR"
        nom = octets[2:2 + longueur]
        if any(octets[2 + longueur:37]):
            return "REMPLISSAGE"
        return "GRP " + nom.hex().upper()
    if genre == 1:
        identifiant, = struct.unpack_from("<36s", octets, 1)
        return "USER " + identifiant.hex().upper()
    return "GENRE %d" % genre


for ligne in sys.stdin:
    ligne = ligne.strip()
    if ligne:
        print(decoder(bytes.fromhex(ligne)))
