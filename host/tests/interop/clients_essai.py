#!/usr/bin/python3
"""Independent SOAP clients against tq_service_web connected to the stand-in
timetable server, end to end, each called as its documentation shows, in a
network where nothing but the loopback answers (reseau_isole.py).

   clients_essai.py --service-web P --substitut P --generateur P
                    [--litteral | --ancien] [--modules-node DIR]

curl reads the pages, the description (its addresses follow the Host
header) and the schema it imports, and is refused without credentials (401)
and with the login in lower case (403). "python3 -m zeep URL" lists the
service. zeep, suds, node soap and gSOAP's generated proxy (not on the older
path) each call a no-argument operation (Version, ToutesLesMatieres), an
array operation with a list and with an empty one
(LibellesTableauDeMatieres), the birthplaces of every student as an array
(every item kept, empty texts included, as read one by one) and a creation
that the next read lists; a second host on the same stand-in lists zeep's
creation too. In the encoded form a read sent while a creation waits on the
stopped stand-in is answered after the creation: it counts the new subject.
--litteral: "RPCLiteral" 1; --ancien: "TestNewHttp" 0, the older server path.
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
ETUDIANTS = 60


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
    v.vrai("curl GET /wsdl imports the schema from beside it", 'schemaLocation="soapenc.xsd"' in texte)
    code, texte = appel(base + "/soapenc.xsd")
    v.egal("curl GET /soapenc.xsd", code, 200)
    v.vrai("curl GET /soapenc.xsd is the encoding's schema",
           'targetNamespace="http://schemas.xmlsoap.org/soap/encoding/"' in texte)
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


def sans_none(v):
    """zeep gives an empty text as None (its own way, in arrays too)."""
    if isinstance(v, list):
        return [sans_none(x) for x in v]
    return "" if v is None else v


def reference(hote):
    """What every client must read, by zeep one call at a time: the subjects,
    the labels of the first three, every student's birthplace."""
    c = zeep_client(hote.base)[1]
    matieres, etudiants = c.bind("TqVrexDonnees", "PortMatieres"), c.bind("TqVrexDonnees", "PortEtudiants")
    cles = list(matieres.ToutesLesMatieres())
    return {"cles": cles,
            "libelles": [sans_none(matieres.LibelleMatiere(AMatiere=k)) for k in cles[:3]],
            "lieux": [sans_none(etudiants.LieuDeNaissanceEtudiant(AEtudiant=k))
                      for k in etudiants.TousLesEtudiants() or []]}


def verifier(v, client, r, ref):
    """One client's scenario (case -> value, or a failure's dict) against the
    reference."""
    v.egal(client + " Version", r.get("version"), VERSION)
    toutes = r.get("toutes")
    v.vrai(client + " ToutesLesMatieres", isinstance(toutes, list) and set(ref["cles"]) <= set(toutes),
           repr(toutes)[:200])
    v.egal(client + " LibellesTableauDeMatieres", r.get("libelles"), ref["libelles"])
    v.egal(client + " LibellesTableauDeMatieres of no subject", r.get("libelles_vide"), [])
    v.egal(client + " LieuxDeNaissanceTableauDEtudiants", r.get("lieux"), ref["lieux"])
    cle = r.get("creation")
    v.vrai(client + " CreerMatiere", isinstance(cle, int) and isinstance(toutes, list) and cle not in toutes,
           repr(cle))
    v.vrai(client + " ToutesLesMatieres lists the new key at once",
           isinstance(r.get("toutes_apres"), list) and cle in r["toutes_apres"], repr(r.get("toutes_apres"))[:200])


def zeep(v, hote, second, ref):
    """The scenario with plain lists and keyword arguments; the second host
    (started) lists the creation too."""
    cz, c, matieres, _ = zeep_client(hote.base)
    admin, etudiants = c.bind("TqVrexAdmin", "PortAdmin"), c.bind("TqVrexDonnees", "PortEtudiants")
    toutes = cz.appeler(c, matieres, "ToutesLesMatieres", [])
    r = {"version": cz.appeler(c, admin, "Version", []), "toutes": toutes,
         "libelles": cz.appeler(c, matieres, "LibellesTableauDeMatieres", [("ATableau", ref["cles"][:3])]),
         "libelles_vide": cz.appeler(c, matieres, "LibellesTableauDeMatieres", [("ATableau", [])]),
         "lieux": sans_none(cz.appeler(c, etudiants, "LieuxDeNaissanceTableauDEtudiants",
                                       [("ATableau", cz.appeler(c, etudiants, "TousLesEtudiants", []))])),
         "creation": cz.appeler(c, matieres, "CreerMatiere", [("ALibelle", "Créée par zeep (%s)" % v.forme),
                                                             ("ACode", "ZEE")])}
    r["toutes_apres"] = cz.appeler(c, matieres, "ToutesLesMatieres", [])
    if v.forme == "literal" and r["libelles_vide"] is None:
        r["libelles_vide"] = []  # zeep reads an empty literal array as None
    verifier(v, "zeep", r, ref)
    v.egal("zeep NombreCours", cz.appeler(c, c.bind("TqVrexDonnees", "PortCours"), "NombreCours", []), 300)
    cz2, c2, matieres2, _ = zeep_client(second.base)
    ailleurs = []
    for _ in range(100):
        ailleurs = cz2.appeler(c2, matieres2, "ToutesLesMatieres", [])
        if isinstance(ailleurs, list) and r["creation"] in ailleurs:
            break
        time.sleep(0.1)
    v.vrai("the second host lists the new key", isinstance(ailleurs, list) and r["creation"] in ailleurs)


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


def gsoap(v, base, dossier, ref):
    """The proxies that soapcpp2 -j generates from the description wsdl2h
    reads at the service's address (gsoap/client_hote.cpp)."""
    if any(shutil.which(p) is None for p in ("wsdl2h", "soapcpp2", "g++")) or \
            not os.path.exists("/usr/include/stdsoap2.h"):
        print("gSOAP is not installed: its cases skipped")
        return
    import client_gsoap as cg
    gsoap = os.path.join(dossier, "gsoap")
    os.makedirs(gsoap)
    # -w: every answer in its response structure, so that one source serves both forms.
    journal = cg.executer(["wsdl2h", "-w", "-o", "hote.h", base + "/wsdl"], gsoap)
    v.vrai("wsdl2h reads nothing but the service", all(
        "127.0.0.1" in l for l in journal.splitlines() if l.startswith("Connecting to")), journal)
    cg.executer(["soapcpp2", "-j", "-C", "-x", "-I/usr/share/gsoap/import", "hote.h"], gsoap)
    proxies = ["soapBinding%sProxy.cpp" % p for p in ("Admin", "Matieres", "Etudiants")]
    cg.executer(["g++", "-std=c++20", "-O0", "-w", "-I.", "-o", "client", os.path.join(he.ICI, "gsoap", "client_hote.cpp"),
                 "soapC.cpp"] + proxies + ["-lgsoap++"], gsoap)
    sortie = subprocess.run([os.path.join(gsoap, "client")] + list(he.BASIC), cwd=gsoap, capture_output=True,
                            timeout=300, env=ei.environnement(gsoap))
    # gSOAP writes its texts in ISO-8859-1 unless told otherwise.
    r = {l.split("\t")[0]: json.loads(l.split("\t")[1]) for l in sortie.stdout.decode("latin-1").splitlines()}
    verifier(v, "gsoap", r, ref)


def suds(v, base, ref):
    if not he.installe("suds"):
        print("suds is not installed: its cases skipped")
        return
    import logging
    import client_suds as cs
    logging.getLogger("suds.client").setLevel(logging.ERROR)
    c = cs.client(base, he.BASIC)
    litteral = v.forme == "literal"
    admin, matieres = c.service["TqVrexAdmin"]["PortAdmin"], c.service["TqVrexDonnees"]["PortMatieres"]
    etudiants = c.service["TqVrexDonnees"]["PortEtudiants"]

    def appeler(service, port, op, args):
        return cs.appeler(service, op, cs.valeurs(c, litteral, port, op, args))

    def liste(x):
        # An empty literal array comes as "" (suds' own reading).
        return [] if litteral and x == "" else x
    toutes = liste(appeler(matieres, "Matieres", "ToutesLesMatieres", []))
    r = {"version": appeler(admin, "Admin", "Version", []), "toutes": toutes,
         "libelles": liste(appeler(matieres, "Matieres", "LibellesTableauDeMatieres", [("ATableau", ref["cles"][:3])])),
         "libelles_vide": liste(appeler(matieres, "Matieres", "LibellesTableauDeMatieres", [("ATableau", [])])),
         "creation": appeler(matieres, "Matieres", "CreerMatiere", [("ALibelle", "Créée par suds"), ("ACode", "SUD")])}
    tous = [int(k) for k in liste(appeler(etudiants, "Etudiants", "TousLesEtudiants", []))]
    r["lieux"] = liste(appeler(etudiants, "Etudiants", "LieuxDeNaissanceTableauDEtudiants", [("ATableau", tous)]))
    r["toutes_apres"] = liste(appeler(matieres, "Matieres", "ToutesLesMatieres", []))
    # suds gives values of the description's own simple types (keys) as their text.
    for cas in ("toutes", "toutes_apres"):
        if isinstance(r[cas], list):
            r[cas] = [int(k) for k in r[cas]]
    if isinstance(r["creation"], str):
        r["creation"] = int(r["creation"])
    verifier(v, "suds", r, ref)


def node(v, base, dossier, modules, ref):
    binaire = shutil.which("node")
    if binaire is None or not modules or not os.path.isdir(os.path.join(modules, "node_modules", "soap")):
        print("node or its soap module is not installed: its cases skipped")
        return
    p = subprocess.run([binaire, os.path.join(he.ICI, "node", "client_hote.js"), base] + list(he.BASIC),
                       capture_output=True, text=True, timeout=300,
                       env=ei.environnement(dossier, NODE_PATH=os.path.join(modules, "node_modules")))
    if p.returncode != 0:
        v.vrai("node", False, p.stderr)
        return
    r = {cas: x.get("ok", x) for cas, x in json.loads(p.stdout).items()}
    # node soap gives every value as its text, and an empty literal array as
    # nothing.
    for cas in ("toutes", "toutes_apres"):
        if isinstance(r[cas], list):
            r[cas] = [int(k) for k in r[cas]]
    if isinstance(r["creation"], str) and r["creation"].isdigit():
        r["creation"] = int(r["creation"])
    if isinstance(r["lieux"], list):
        r["lieux"] = [x or "" for x in r["lieux"]]
    verifier(v, "node", r, ref)


def main():
    ei.isoler_reseau()
    programmes, reste = he.programmes_depuis(sys.argv[1:])
    litteral, ancien = "--litteral" in reste, "--ancien" in reste
    modules = reste[reste.index("--modules-node") + 1] if "--modules-node" in reste else None
    if not he.installe("zeep", "requests"):
        print("zeep is not installed: the end-to-end cases skipped")
        return he.SAUT
    forme = "literal" if litteral else "older path" if ancien else "encoded"
    reglages = {"RPCLiteral": 1} if litteral else {"TestNewHttp": 0} if ancien else {}
    v = Verifications(forme)
    with ei.dossier_temporaire() as dossier, \
            he.Substitut(programmes, dossier, eleves=ETUDIANTS).demarrer() as substitut, \
            he.Hote(programmes, os.path.join(dossier, "hote"), substitut.donnees, reglages).demarrer() as hote, \
            he.Hote(programmes, os.path.join(dossier, "second"), substitut.donnees, reglages).demarrer() as second:
        os.environ["HOME"] = dossier
        curl(v, hote.base)
        import client_zeep as cz
        for e in cz.lister(hote.base, dossier, ["Version", "ToutesLesMatieres", "LibellesTableauDeMatieres",
                                                "CreerMatiere"]):
            v.vrai(e, False)
        ref = reference(hote)
        v.egal("students of the planning", len(ref["lieux"]), ETUDIANTS)
        v.vrai("some students have no birthplace", "" in ref["lieux"])
        zeep(v, hote, second, ref)
        suds(v, hote.base, ref)
        node(v, hote.base, dossier, modules, ref)
        if not ancien:
            gsoap(v, hote.base, dossier, ref)
        if not litteral and not ancien:
            ordre(v, hote, substitut)
    return v.fin()


if __name__ == "__main__":
    sys.exit(main())
