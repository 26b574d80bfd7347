"""Frames and records of the client/server protocol, written from the layout:
frame = format byte 1, type (1: zlib stream of a record), payload length
(u32 little-endian), payload; record = format byte, reserved 0, code (u32),
address ident (u32), address kind (u8), data length (u32), data.

  construire: each input line "code ident kind datahex [type]" gives one
              frame, printed in hexadecimal (type 0 or 1, default 1).
  lire:       the input is frames in hexadecimal, back to back; prints
              "format type code ident kind length datahex" per frame.
"""
import struct
import sys
import zlib


def enregistrement(code, ident, genre, donnees):
    return struct.pack("<BBIIBI", 1, 0, code, ident, genre, len(donnees)) + donnees


def trame(enr, genre_trame=1):
    z = zlib.compress(enr)
    return struct.pack("<BBI", 1, genre_trame, len(z)) + z


def construire():
    for ligne in sys.stdin:
        champs = ligne.split()
        if not champs:
            continue
        code, ident, genre = int(champs[0], 16), int(champs[1]), int(champs[2])
        donnees = bytes.fromhex(champs[3]) if len(champs) > 3 and champs[3] != "-" else b""
        genre_trame = int(champs[4]) if len(champs) > 4 else 1
        print(trame(enregistrement(code, ident, genre, donnees), genre_trame).hex().upper())


def lire():
    octets = bytes.fromhex(sys.stdin.read().strip())
    i = 0
    while i < len(octets):
        fmt, genre_trame, n = struct.unpack_from("<BBI", octets, i)
        enr = zlib.decompress(octets[i + 6:i + 6 + n])
        i += 6 + n
        f, _, code, ident, genre, longueur = struct.unpack_from("<BBIIBI", enr, 0)
        donnees = enr[15:15 + longueur]
        assert len(donnees) == longueur
        print(fmt, genre_trame, "%X" % code, ident, genre, longueur, donnees.hex().upper() or "-")


{"construire": construire, "lire": lire}[sys.argv[1]]()
