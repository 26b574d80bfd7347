"""Timetable servers answering the UDP discovery, written from the layouts:
frame = 1, type 1, zlib length (u32 LE), zlib stream of the record; record =
1, 0, code (u32), ident (u32), kind (u8), length (u32), data.

Arguments: host-record sizes, one server each. Prints "PORTS p1 p2 ..."; the
first server waits for the search (code 1, 12 bytes) and answers it with
CM_SIGNALER_PRESENCE; the others announce themselves to the searcher in turn.
Each answers CM_DEMANDER_HOST (code 3) with CM_ENVOYER_HOST (code 6) of its
size: name "SERVEUR<size>" (short string of width 50), second text "texte"
at 51, TCP port 1000 + index at 83 (84 for 360 and 108 bytes), and a version
record at 85 (361 bytes) or 16 bytes 0x20.. at 89 (109 bytes).
Prints "FINI" when every host record was sent. With "--reste" first, the
first server then keeps sending CM_SIGNALER_PRESENCE every 50 ms until it
receives the datagram "STOP", and announces itself once more when it
receives "ENCORE"."""
import socket
import struct
import sys
import zlib


def trame(code, donnees=b"", ident=0, genre=2):
    enr = struct.pack("<BBIIBI", 1, 0, code, ident, genre, len(donnees)) + donnees
    z = zlib.compress(enr)
    return struct.pack("<BBI", 1, 1, len(z)) + z


def lire(datagramme):
    fmt, genre_trame, n = struct.unpack_from("<BBI", datagramme, 0)
    enr = zlib.decompress(datagramme[6:6 + n])
    _, _, code, ident, genre, longueur = struct.unpack_from("<BBIIBI", enr, 0)
    return code, enr[15:15 + longueur]


def chaine_courte(texte, largeur):
    b = texte.encode("cp1252")[:largeur]
    return bytes([len(b)]) + b + bytes(largeur - len(b))


def host(taille, index):
    h = bytearray(taille)
    h[0:51] = chaine_courte("SERVEUR%d" % taille, 50)
    h[51:83] = chaine_courte("texte", 31)
    decalage = 84 if taille in (360, 108) else 83
    struct.pack_into("<H", h, decalage, 1000 + index)
    if taille == 361:
        h[85:85 + 272] = chaine_courte("version", 255) + struct.pack("<IIII", 7, 1, 2, 3)
    if taille == 109:
        h[89:105] = bytes(range(0x20, 0x30))
    return bytes(h)


def attendre(s, code_attendu):
    while True:
        d, emetteur = s.recvfrom(65536)
        code, donnees = lire(d)
        if code == code_attendu:
            return donnees, emetteur


reste = sys.argv[1:2] == ["--reste"]
tailles = [int(t) for t in sys.argv[1 + reste:]]
sockets = []
for _ in tailles:
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    s.settimeout(20)
    sockets.append(s)
print("PORTS", " ".join(str(s.getsockname()[1]) for s in sockets), flush=True)

recherche, client = attendre(sockets[0], 1)
assert len(recherche) == 12, len(recherche)
print("RECHERCHE", recherche[0], recherche[2:2 + recherche[1]].decode("cp1252"), flush=True)
for i, (s, taille) in enumerate(zip(sockets, tailles)):
    s.sendto(trame(2), client)
    attendre(s, 3)
    s.sendto(trame(6, host(taille, i)), client)
print("FINI", flush=True)

if reste:
    s = sockets[0]
    s.settimeout(0.05)
    signal = b""
    while signal != b"STOP":
        s.sendto(trame(2), client)
        try:
            signal = s.recvfrom(65536)[0]
        except socket.timeout:
            pass
    s.settimeout(20)
    while s.recvfrom(65536)[0] != b"ENCORE":
        pass
    s.sendto(trame(2), client)
    print("ENCORE", flush=True)
