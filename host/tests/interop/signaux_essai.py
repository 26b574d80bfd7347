#!/usr/bin/python3
"""tq_service_web as systemd runs it, and through a restart of its data
server.

   signaux_essai.py --service-web P --substitut P --generateur P

As a service (-svc, its login the credential in CREDENTIALS_DIRECTORY, a
NOTIFY_SOCKET listened on here): it publishes, tells READY=1 and each state
as STATUS=, and on SIGTERM tells STOPPING=1 and ends with status 0; the
stand-in sees it disconnect. Then a host whose stand-in is stopped and
started again on the same port publishes again.
"""
import os
import signal
import socket
import sys
import threading
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clients_essai as ce  # noqa: E402
import hote_essai as he  # noqa: E402


class Ecoute:
    """A NOTIFY_SOCKET: the datagrams received, in order."""

    def __init__(self, chemin):
        self.chemin = chemin
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        self.socket.bind(chemin)
        self.messages = []
        threading.Thread(target=self._lire, daemon=True).start()

    def _lire(self):
        while True:
            try:
                self.messages.append(self.socket.recv(4096).decode("utf-8", "replace"))
            except OSError:
                return


def version(base):
    requete = urllib.request.Request(base + "/soap", data=ce.CORPS_VERSION.encode(), headers={
        "Content-Type": "text/xml", "SOAPAction": ce.ACTION_VERSION,
        "Authorization": "Basic " + __import__("base64").b64encode(":".join(he.BASIC).encode()).decode()})
    ouvreur = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    with ouvreur.open(requete, timeout=60) as r:
        return r.status, r.read().decode("latin-1")


def comme_service(v, programmes, dossier, substitut):
    credits, etat = os.path.join(dossier, "credits"), os.path.join(dossier, "etat")
    for d in (credits, etat):
        os.makedirs(d, mode=0o700)
    he.ecrire_prive(os.path.join(credits, "identification"), he.LOGIN + "\n")
    ecoute = Ecoute(os.path.join(dossier, "notify"))
    hote = he.Hote(programmes, os.path.join(dossier, "service"), substitut.donnees, service=True,
                   environnement={"CREDENTIALS_DIRECTORY": credits, "STATE_DIRECTORY": etat,
                                  "NOTIFY_SOCKET": ecoute.chemin})
    with hote:
        hote.lancer()
        v.vrai("the service publishes", hote.attendre_publication(), hote.sortie.texte())
        v.egal("the service answers", version(hote.base)[0], 200)
        v.vrai("the stand-in sees it log in", substitut.sortie.attendre(r"login utilisateur", 10) is not None)
        v.egal("SIGTERM ends the service with", hote.arreter(), 0)
    m = ecoute.messages
    v.vrai("READY=1 then STOPPING=1", "READY=1" in m and "STOPPING=1" in m and
           m.index("READY=1") < m.index("STOPPING=1"), repr(m))
    v.vrai("the publishing state as STATUS=", any(x.startswith("STATUS=") and x.endswith("(EnEdition)") for x in m),
           repr(m))
    v.vrai("the stand-in sees the disconnection", substitut.sortie.attendre(r"déconnexion données", 30) is not None,
           substitut.sortie.texte())
    ecoute.socket.close()


def reprise(v, programmes, dossier, substitut):
    with he.Hote(programmes, os.path.join(dossier, "reprise"), substitut.donnees).demarrer() as hote:
        port = substitut.donnees
        v.egal("the stand-in stops", substitut.arreter(), 0)
        substitut.demarrer(port)
        v.vrai("the host publishes again", hote.attendre_publication(180), hote.sortie.texte())
        statut, texte = version(hote.base)
        v.vrai("and answers", statut == 200 and ce.VERSION in texte, texte[:300])
        v.vrai("it ran all along", hote.processus.poll() is None)


def main():
    programmes, _ = he.programmes_depuis(sys.argv[1:])
    v = ce.Verifications("signals")
    with he.ei.dossier_temporaire() as dossier, he.Substitut(programmes, dossier).demarrer() as substitut:
        comme_service(v, programmes, dossier, substitut)
        reprise(v, programmes, dossier, substitut)
    return v.fin()


if __name__ == "__main__":
    sys.exit(main())
