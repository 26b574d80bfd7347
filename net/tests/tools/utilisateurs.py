"""Independent reference of the user-base records and of the sent forms of a
user and of a user profile, written from their layouts.

Each input line: <kind> <record in hexadecimal>, kind U (user, 96 bytes),
G (user profile, 80), P (server profile, 664), A (assignment, 20), SU (sent
user, 91) or SG (sent user profile, 300). Each output line: the fields, as
name=value separated by blanks; texts in hexadecimal (code page 1252), bit
sets as the list of their bits. A record of the wrong size prints "TAILLE".
"""
import struct
import sys

TAILLES = {"U": 96, "G": 80, "P": 664, "A": 20, "SU": 91, "SG": 300}


def chaine(octets, largeur):
    n = min(octets[0], largeur)
    return octets[1:1 + n].hex().upper()


def bits(octets):
    return ",".join(str(i) for i in range(len(octets) * 8) if octets[i // 8] >> (i % 8) & 1)


def utilisateur(r):
    numero, = struct.unpack_from("<I", r, 0)
    champs = [("Numero", numero), ("Nom", chaine(r[4:37], 32)),
              ("Identifiant", r[37:73].hex().upper()), ("MotDePasse", r[73:89].hex().upper()),
              ("MotDePasseModifiable", r[89]), ("Administrateur", r[90])]
    if len(r) == 96:
        champs += [("Recu", r[91]), ("Genre", r[92])]
    return champs


def groupe(r):
    numero, = struct.unpack_from("<I", r, 0)
    genre = r[37]
    droits = bits(r[38:70])
    auto = r[70]
    delai, = struct.unpack_from("<I", r, 72)
    return [("Numero", numero), ("Nom", chaine(r[4:37], 32)), ("Genre", genre), ("Droits", droits),
            ("DeconnexionAutomatique", auto), ("DelaiDeconnexion", delai), ("Recu", r[76])]


def groupe_envoye(r):
    numero, genre = struct.unpack_from("<I", r, 0)[0], struct.unpack_from("<H", r, 37)[0]
    droits = ",".join(str(i) for i in range(1, 256) if r[39 + i] == 1)
    auto = r[295]
    delai, = struct.unpack_from("<I", r, 296)
    return [("Numero", numero), ("Nom", chaine(r[4:37], 32)), ("Genre", genre), ("Droits", droits),
            ("Octet0", r[39]), ("DeconnexionAutomatique", auto), ("DelaiDeconnexion", delai)]


def profil(r):
    numero, = struct.unpack_from("<I", r, 0)
    famille, port = struct.unpack_from("<HH", r, 356)
    ip = ".".join(str(b) for b in r[360:364])
    return [("Numero", numero), ("Nom", chaine(r[4:37], 32)), ("PortTcp", chaine(r[37:68], 30)),
            ("CheminBase", chaine(r[68:324], 255)), ("NomPoste", chaine(r[324:355], 30)),
            ("Famille", famille), ("Port", port), ("Ip", ip), ("Charge", r[372]), ("Publie", r[373]),
            ("Options", r[374:378].hex().upper()), ("Octet656", r[656])]


def affectation(r):
    numero, profil_, groupe_, util = struct.unpack_from("<IIII", r, 0)
    return [("Numero", numero), ("ProfilServeur", profil_), ("GroupeUtilisateurs", groupe_),
            ("Utilisateur", util), ("Recu", r[16])]


LECTEURS = {"U": utilisateur, "SU": utilisateur, "G": groupe, "SG": groupe_envoye, "P": profil,
            "A": affectation}

for ligne in sys.stdin:
    if not ligne.strip():
        continue
    genre, hexa = ligne.split()
    r = bytes.fromhex(hexa)
    if len(r) != TAILLES[genre]:
        print("TAILLE")
        continue
    print(" ".join("%s=%s" % c for c in LECTEURS[genre](r)))
