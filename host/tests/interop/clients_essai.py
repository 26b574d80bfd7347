#!/usr/bin/python3
"""Independent SOAP clients against tq_service_web connected to the stand-in
timetable server, end to end.

   clients_essai.py --service-web P --substitut P --generateur P
                    [--litteral | --ancien] [--modules-node DIR]

curl reads the pages and the description (its addresses follow the Host
header) and is refused without credentials (401) and with the login in
lower case (403). zeep reads the subjects and the courses, creates a subject
that the next read lists at once and that a second host on the same stand-in
lists too. gSOAP, built from the served description, calls Version and
NombreMatieres; suds and node call Version (encoded form). In the encoded form
a read sent while a creation waits on the stopped stand-in is answered after
the creation: it counts the new subject. --litteral: "RPCLiteral" 1; --ancien: "TestNewHttp" 0,
the older server path.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hote_essai as he  # noqa: E402

ei = he.ei
VERSION = "Service web TAVERNOQUILIX 2009 - 0.7.5"
CORPS_VERSION = ('<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>'
                 '<p:Version xmlns:p="urn:TqVrexAdmin-PortAdmin"/></s:Body></s:Envelope>')
ACTION_VERSION = '"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version"'


class Verifications:
    def __init__(self, forme):
        self.forme = forme
        self.erreurs = []
        self.nombre = 0

    def egal(self, cas, obtenu, attendu):
        self.nombre += 1
        if not ei.egaux(obtenu, attendu):
            self.erreurs.append("%s/%s: got %s, expected %s" % (self.forme, cas, json.dumps(obtenu, default=repr),
                                                               json.dumps(attendu)))

    def vrai(self, cas, condition, detail=""):
        self.nombre += 1
        if not condition:
            self.erreurs.append("%s/%s failed %s" % (self.forme, cas, detail))

    def fin(self):
        for e in self.erreurs:
            print(e, file=sys.stderr)
        print("%s: %d checks, %d differences" % (self.forme, self.nombre, len(self.erreurs)))
        return 1 if self.erreurs else 0


def curl(v, base):
    if not he.outil("curl"):
        print("curl is not installed: its cases skipped")
        return

    def appel(*options):
        r = subprocess.run(["curl", "-s", "--noproxy", "*", "-o", "-", "-w", "\n%{http_code}"] + list(options),
                           capture_output=True, timeout=60)
        texte, _, code = r.stdout.decode("latin-1").rpartition("\n")
        return int(code or 0), texte

    code, texte = appel("-H", "Host: exemple.test:1234", base + "/wsdl")
    v.egal("curl GET /wsdl", code, 200)
    v.vrai("curl GET /wsdl follows Host", 'location="http://exemple.test:1234/Matieres"' in texte)
    code, texte = appel("-H", "Host: exemple.test:1234", base + "/")
    v.egal("curl GET /", code, 200)
    v.vrai("curl GET / is the home page", "TAVERNOQUILIX" in texte and 'href="/wsdl"' in texte)
    post = ["-H", "Content-Type: text/xml", "-H", "SOAPAction: " + ACTION_VERSION, "--data-binary", CORPS_VERSION,
            base + "/soap"]
    v.egal("curl POST without credentials", appel(*post)[0], 401)
    v.egal("curl POST in lower case", appel("-u", he.LOGIN, *post)[0], 403)
    code, texte = appel("-u", ":".join(he.BASIC), *post)
    v.egal("curl Version", code, 200)
    v.vrai("curl Version answers", VERSION in texte, texte[:300])


def zeep_client(base):
    import client_zeep as cz
    c = cz.client(base, he.BASIC)
    return cz, c, c.bind("TqVrexDonnees", "PortMatieres"), c.bind("TqVrexDonnees", "PortCours")


def zeep(v, hote, second):
    """The reads and a creation; the second host (started) lists it too.
    The number of subjects, for the other clients."""
    cz, c, matieres, cours = zeep_client(hote.base)
    nombre = cz.appeler(c, matieres, "NombreMatieres", [])
    toutes = cz.appeler(c, matieres, "ToutesLesMatieres", [])
    v.vrai("zeep NombreMatieres", isinstance(nombre, int) and nombre > 0, repr(nombre))
    v.vrai("zeep ToutesLesMatieres", isinstance(toutes, list) and len(toutes) == nombre, repr(toutes)[:200])
    nombre_cours = cz.appeler(c, cours, "NombreCours", [])
    v.egal("zeep NombreCours", nombre_cours, 300)
    cle = cz.appeler(c, matieres, "CreerMatiere", [("ALibelle", "Créée (%s)" % v.forme), ("ACode", "BEB")])
    v.vrai("zeep CreerMatiere", isinstance(cle, int) and cle not in (toutes or []), repr(cle))
    apres = cz.appeler(c, matieres, "ToutesLesMatieres", [])
    v.vrai("zeep ToutesLesMatieres lists the new key at once", isinstance(apres, list) and cle in apres)
    cz2, c2, matieres2, _ = zeep_client(second.base)
    ailleurs = []
    for _ in range(100):
        ailleurs = cz2.appeler(c2, matieres2, "ToutesLesMatieres", [])
        if isinstance(ailleurs, list) and cle in ailleurs:
            break
        time.sleep(0.1)
    v.vrai("the second host lists the new key", isinstance(ailleurs, list) and cle in ailleurs)
    return nombre + 1


def ordre(v, hote, substitut):
    """A read sent while a creation waits on the (stopped) stand-in."""
    cz, c, matieres, _ = zeep_client(hote.base)
    avant = cz.appeler(c, matieres, "NombreMatieres", [])
    fins = {}
    # The clients read the description before the stand-in stops.
    clients = {cas: zeep_client(hote.base) for cas in ("creation", "lecture")}

    def appeler(cas, op, args):
        cz_, c_, m_, _ = clients[cas]
        fins[cas] = (cz_.appeler(c_, m_, op, args), time.monotonic())

    creation = threading.Thread(target=appeler, args=("creation", "CreerMatiere", [("ALibelle", "Pendant l'attente"),
                                                                                     ("ACode", "ATT")]))
    lecture = threading.Thread(target=appeler, args=("lecture", "NombreMatieres", []))
    os.kill(substitut.processus.pid, signal.SIGSTOP)
    try:
        creation.start()
        time.sleep(2)
        lecture.start()
        time.sleep(2)
    finally:
        reprise = time.monotonic()
        os.kill(substitut.processus.pid, signal.SIGCONT)
    creation.join(120)
    lecture.join(120)
    if "creation" not in fins or "lecture" not in fins:
        v.vrai("the creation and the read are answered", False, repr(fins))
        return
    v.vrai("the creation succeeds", isinstance(fins["creation"][0], int), repr(fins["creation"][0]))
    # Both answers come once the stand-in runs again; the read's, counting
    # the new subject, was made after the creation's.
    v.vrai("the read waits while the creation waits", fins["lecture"][1] > reprise)
    v.egal("the read counts the creation", fins["lecture"][0], avant + 1)


def gsoap(v, base, dossier, nombre):
    import client_vrex as cv
    client = cv.compiler_gsoap(base, dossier)
    if client is None:
        print("gSOAP is not installed: its cases skipped")
        return
    r = cv.appeler_gsoap(client, base, dossier, [("version", he.BASIC), ("nombre_matieres", he.BASIC)])
    v.egal("gsoap Version", r.get("version"), VERSION)
    v.egal("gsoap NombreMatieres", r.get("nombre_matieres"), nombre)


def suds(v, base):
    if not he.installe("suds"):
        print("suds is not installed: its case skipped")
        return
    import logging
    import client_suds as cs
    logging.getLogger("suds.client").setLevel(logging.ERROR)
    v.egal("suds Version", cs.appeler(cs.client(base, he.BASIC).service["TqVrexAdmin"]["PortAdmin"], "Version", []),
           VERSION)


def node(v, base, dossier, modules):
    binaire = shutil.which("node")
    if binaire is None or not modules or not os.path.isdir(os.path.join(modules, "node_modules", "soap")):
        print("node or its soap module is not installed: its case skipped")
        return
    fichier = os.path.join(dossier, "appels.json")
    with open(fichier, "w") as f:
        json.dump([{"cas": "version", "service": "TqVrexAdmin", "port": "PortAdmin", "op": "Version", "args": [],
                    "identification": list(he.BASIC)}], f)
    r = subprocess.run([binaire, os.path.join(he.INTEROP_ESSAI, "node", "client_node.js"), base, fichier,
                        os.path.join(he.INTEROP_ESSAI, "soapenc.xsd")], capture_output=True, text=True, timeout=300,
                       env=ei.environnement(dossier, NODE_PATH=os.path.join(modules, "node_modules")))
    if r.returncode != 0:
        v.vrai("node", False, r.stderr)
        return
    import client_node as cn
    obtenu = json.loads(r.stdout).get("version", {}).get("ok")
    if isinstance(obtenu, dict) and set(obtenu) == {"return"}:
        obtenu = obtenu["return"]
    v.egal("node Version", cn.selon(VERSION, obtenu), VERSION)


def main():
    programmes, reste = he.programmes_depuis(sys.argv[1:])
    litteral, ancien = "--litteral" in reste, "--ancien" in reste
    modules = reste[reste.index("--modules-node") + 1] if "--modules-node" in reste else None
    if not he.installe("zeep", "requests"):
        print("zeep is not installed: the end-to-end cases skipped")
        return he.SAUT
    forme = "literal" if litteral else "older path" if ancien else "encoded"
    reglages = {"RPCLiteral": 1} if litteral else {"TestNewHttp": 0} if ancien else {}
    v = Verifications(forme)
    with ei.dossier_temporaire() as dossier, he.Substitut(programmes, dossier).demarrer() as substitut, \
            he.Hote(programmes, os.path.join(dossier, "hote"), substitut.donnees, reglages).demarrer() as hote, \
            he.Hote(programmes, os.path.join(dossier, "second"), substitut.donnees, reglages).demarrer() as second:
        os.environ["HOME"] = dossier
        curl(v, hote.base)
        nombre = zeep(v, hote, second)
        if not ancien:
            gsoap(v, hote.base, dossier, nombre)
        if not litteral and not ancien:
            suds(v, hote.base)
            node(v, hote.base, dossier, modules)
            ordre(v, hote, substitut)
    return v.fin()


if __name__ == "__main__":
    sys.exit(main())
