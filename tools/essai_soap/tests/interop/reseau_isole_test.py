#!/usr/bin/python3
"""The drivers' isolated network: a child that asks for a name or connects
to an address off the loopback fails, naming what it tried, even when it
went on without an answer; one that keeps to the loopback passes."""
import os
import subprocess
import sys
import tempfile

ICI = os.path.dirname(os.path.abspath(__file__))
SAUT = 77

SORTANT = """
import socket
try:
    socket.getaddrinfo("schemas.xmlsoap.org", 80)
except OSError:
    pass
try:
    socket.create_connection(("192.0.2.7", 443), timeout=5).close()
except OSError:
    pass
"""
LOCAL = """
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
socket.create_connection(s.getsockname(), timeout=5).close()
"""


def lancer(code, dossier):
    enfant = os.path.join(dossier, "enfant.py")
    with open(enfant, "w") as f:
        f.write("import sys\nsys.path.insert(0, %r)\nimport reseau_isole\nreseau_isole.isoler()\n" % ICI + code)
    return subprocess.run([sys.executable, enfant], capture_output=True, text=True, timeout=120,
                          env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")})


def main():
    with tempfile.TemporaryDirectory() as dossier:
        local = lancer(LOCAL, dossier)
        if "not isolated" in local.stdout:
            print(local.stdout.strip() + ": skipped")
            return SAUT
        sortant = lancer(SORTANT, dossier)
    erreurs = []
    if local.returncode != 0:
        erreurs.append("the loopback child failed (%d): %s" % (local.returncode, local.stderr))
    if sortant.returncode != 1:
        erreurs.append("the child leaving the loopback ended with %d" % sortant.returncode)
    for attendu in ("name query for schemas.xmlsoap.org", "connection to 192.0.2.7 port 443"):
        if attendu not in sortant.stderr:
            erreurs.append("not reported: " + attendu + "\n" + sortant.stderr)
    for e in erreurs:
        print(e, file=sys.stderr)
    print("%d differences" % len(erreurs))
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main())
