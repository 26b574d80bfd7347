#!/usr/bin/python3
"""Runs an interop driver in a network namespace of its own, where the
loopback is the only interface and every address is one of its own: a
witness answers name queries (UDP 53) and connections to ports 80 and 443
of any address, and writes each one down. The driver fails when a client
(or anything it starts) tried to reach an address other than the loopback,
even when the client went on without an answer.

   reseau_isole.py DRIVER [ARGS...]

A driver calls isoler() first: it runs itself again through this launcher
unless it already runs in one. Where no namespace can be made (no unshare,
no right to it), the driver runs as it is and says so.
"""
import os
import shutil
import socket
import subprocess
import sys
import threading

MARQUE = "TQ_RESEAU_ISOLE"


def isoler():
    """Runs the calling driver again in an isolated namespace; returns only
    when it already is in one, or when none can be made."""
    if os.environ.get(MARQUE):
        return
    unshare = shutil.which("unshare")
    if unshare and shutil.which("ip"):
        options = ["-n"] if os.geteuid() == 0 else ["-r", "-n"]
        essai = subprocess.run([unshare] + options + ["true"], capture_output=True)
        if essai.returncode == 0:
            sys.stdout.flush()
            os.execve(unshare, [unshare] + options + [sys.executable, os.path.abspath(__file__),
                                                     os.path.abspath(sys.argv[0])] + sys.argv[1:],
                      dict(os.environ, **{MARQUE: "1"}))
    print("the network is not isolated here (unshare -n not permitted): the drivers' own checks only")


def _nom_demande(datagramme):
    """The name of a DNS query (its bytes when it reads as none) and the
    answer "no such name", so that the client does not wait."""
    etiquettes, i = [], 12
    while i < len(datagramme) and datagramme[i]:
        n = datagramme[i]
        etiquettes.append(datagramme[i + 1:i + 1 + n].decode("ascii", "replace"))
        i += 1 + n
    reponse = datagramme[:2] + b"\x81\x83\x00\x01" + bytes(6) + datagramme[12:i + 5]
    return ".".join(etiquettes) or repr(datagramme[:40]), reponse


class Temoin:
    def __init__(self):
        self.tentatives = []
        self.verrou = threading.Lock()

    def noter(self, texte):
        with self.verrou:
            self.tentatives.append(texte)

    def demarrer(self):
        for famille, toutes in ((socket.AF_INET, "0.0.0.0"), (socket.AF_INET6, "::")):
            try:
                u = socket.socket(famille, socket.SOCK_DGRAM)
                if famille == socket.AF_INET6:
                    u.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
                u.bind((toutes, 53))
            except OSError:
                continue
            threading.Thread(target=self._dns, args=(u,), daemon=True).start()
            for port in (80, 443):
                t = socket.socket(famille, socket.SOCK_STREAM)
                t.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                if famille == socket.AF_INET6:
                    t.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
                t.bind((toutes, port))
                t.listen(16)
                threading.Thread(target=self._tcp, args=(t,), daemon=True).start()

    def _dns(self, u):
        while True:
            donnees, client = u.recvfrom(4096)
            nom, reponse = _nom_demande(donnees)
            self.noter("name query for %s" % nom)
            u.sendto(reponse, client)

    def _tcp(self, t):
        while True:
            c, _ = t.accept()
            adresse, port = c.getsockname()[:2]
            if not adresse.startswith("127.") and adresse != "::1":
                self.noter("connection to %s port %d" % (adresse, port))
            c.close()


def main():
    # The loopback up, and every address delivered to it.
    for commande in (["ip", "link", "set", "lo", "up"],
                     ["ip", "route", "add", "local", "0.0.0.0/0", "dev", "lo", "table", "local"],
                     ["ip", "-6", "route", "add", "local", "::/0", "dev", "lo", "table", "local"]):
        subprocess.run(commande, capture_output=True)
    temoin = Temoin()
    temoin.demarrer()
    code = subprocess.run([sys.executable] + sys.argv[1:]).returncode
    for t in sorted(set(temoin.tentatives)):
        print("a client tried to leave the loopback: " + t, file=sys.stderr)
    return 1 if temoin.tentatives and code in (0, 77) else code


if __name__ == "__main__":
    sys.exit(main())
