#!/usr/bin/env python3
"""Reads the stand-in server's first records with a decoder of its own,
written from the record layouts (standard library only): the connection
ident, the host record and the server profiles, all in mode 1 (compressed,
not enciphered).

    verifier_enregistrements.py PROGRAM
"""
import os
import socket
import struct
import subprocess
import sys
import tempfile
import zlib

CM_DEMANDER_HOST = 0x3
CM_ENVOYER_HOST = 0x6
CM_DEMANDER_PROFILS_SRV = 0xD0001
CM_ENVOYER_PROFIL_SRV = 0xD0002
CM_FIN_ENVOI_PROFILS_SRV = 0xD0003
CM_ENVOYER_IDENT_CONNEXION = 0x110002

CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<serveur-substitut>
  <nom>Serveur Python</nom>
  <second-texte>Deuxième</second-texte>
  <profils-serveur>
    <profil numero="4" nom="Planning A" port-tcp="49300" chemin-base="a.base" charge="1" publie="1"/>
    <profil numero="9" nom="Planning B" port-tcp="49301" chemin-base="b.base" charge="0" publie="0"/>
  </profils-serveur>
</serveur-substitut>
"""


def court(octets, decalage, largeur):
    """A short string: length byte, then the characters (code page 1252)."""
    n = min(octets[decalage], largeur)
    return octets[decalage + 1:decalage + 1 + n].decode("cp1252")


class Connexion:
    def __init__(self, port):
        self.s = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.tampon = b""

    def lire(self, n):
        while len(self.tampon) < n:
            morceau = self.s.recv(65536)
            if not morceau:
                raise EOFError("connection closed")
            self.tampon += morceau
        r, self.tampon = self.tampon[:n], self.tampon[n:]
        return r

    def recevoir(self):
        """The next record: (code, ident, kind, data)."""
        fmt, genre, longueur = struct.unpack("<BBI", self.lire(6))
        assert fmt == 1 and genre in (0, 1), (fmt, genre)
        e = zlib.decompress(self.lire(longueur))
        code, ident, kind, n = struct.unpack_from("<IIBI", e, 2)
        assert e[0] == 1 and len(e) == 15 + n, (e[0], len(e), n)
        return code, ident, kind, e[15:]

    def envoyer(self, code, ident, donnees=b""):
        e = struct.pack("<BBIIBI", 1, 0, code, ident, 2, len(donnees)) + donnees
        z = zlib.compress(e)
        self.s.sendall(struct.pack("<BBI", 1, 1, len(z)) + z)


def verifier(programme, dossier):
    chemin = os.path.join(dossier, "config.xml")
    with open(chemin, "w", encoding="utf-8") as f:
        f.write(CONFIG)
    os.chmod(chemin, 0o600)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": dossier, "TMPDIR": dossier}
    p = subprocess.Popen([programme, "--config", chemin, "--port-controleur", "0", "--port-udp", "0"],
                         stdout=subprocess.PIPE, env=env)
    try:
        ligne = p.stdout.readline().decode()
        assert ligne.startswith("listening donnees=127.0.0.1:"), ligne
        port = int(ligne.split()[1].rsplit(":", 1)[1])
        c = Connexion(port)

        code, ident_adresse, kind, d = c.recevoir()
        assert code == CM_ENVOYER_IDENT_CONNEXION and len(d) == 8, (hex(code), len(d))
        a, b = struct.unpack("<ii", d)
        assert a == 0 and b > 0 and ident_adresse == b and kind == 2, (a, b, ident_adresse, kind)
        ident = b

        host = bytes([6]) + bytes([4]) + b"test" + bytes(305 - 6)
        c.envoyer(CM_ENVOYER_HOST, ident, host)
        for demande in (False, True):
            if demande:
                c.envoyer(CM_DEMANDER_HOST, ident)
            code, i, kind, d = c.recevoir()
            assert code == CM_ENVOYER_HOST and len(d) == 361 and i == ident and kind == 2, (hex(code), len(d))
            assert court(d, 0, 50) == "Serveur Python", court(d, 0, 50)
            assert court(d, 51, 31) == "Deuxième", court(d, 51, 31)
            assert struct.unpack_from("<H", d, 83)[0] == port
            assert struct.unpack_from("<IIII", d, 85 + 256) == (7, 0, 7, 5), struct.unpack_from("<IIII", d, 341)
            assert struct.unpack_from("<I", d, 357)[0] == 4, struct.unpack_from("<I", d, 357)

        c.envoyer(CM_DEMANDER_PROFILS_SRV, ident)
        profils = []
        while True:
            code, i, kind, d = c.recevoir()
            if code == CM_FIN_ENVOI_PROFILS_SRV:
                assert len(d) == 0
                break
            assert code == CM_ENVOYER_PROFIL_SRV and len(d) == 664, (hex(code), len(d))
            profils.append(d)
        assert len(profils) == 2, len(profils)
        attendus = [(4, "Planning A", str(port), "a.base", 1, 1), (9, "Planning B", "49301", "b.base", 0, 0)]
        for d, (numero, nom, port_tcp, base, charge, publie) in zip(profils, attendus):
            assert struct.unpack_from("<I", d, 0)[0] == numero
            assert court(d, 4, 32) == nom, court(d, 4, 32)
            assert court(d, 37, 30) == port_tcp, court(d, 37, 30)
            assert court(d, 68, 255) == base, court(d, 68, 255)
            famille, port_poste = struct.unpack_from("<H", d, 356)[0], struct.unpack_from(">H", d, 358)[0]
            assert famille == 2 and port_poste == port, (famille, port_poste)
            assert d[360:364] == bytes([127, 0, 0, 1]) and d[364:372] == bytes(8), d[356:372].hex()
            assert (d[372], d[373]) == (charge, publie), (d[372], d[373])
            assert d[656] == 1, d[648:664].hex()
        c.s.close()
    finally:
        p.terminate()
        code = p.wait(timeout=10)
    assert code == 0, code


def main():
    with tempfile.TemporaryDirectory() as dossier:
        verifier(sys.argv[1], dossier)
    print("ok")


if __name__ == "__main__":
    main()
