#!/usr/bin/python3
"""Every registered case table of the ports replayed through one independent
client.

   rejouer_cas_vrex.py CLIENT TQ_ESSAI_VREX_TESTS CATALOGUE [--litteral | --types-simples]
                       [--modules MODULES_NODE] [--gsoap CACHE]

CLIENT is zeep, suds, node or gsoap. The test program serves its fixture's
planning in the mode (its child test DISABLED_EnfantInterop) and names every
table registered; each table's cases are read, with the fixture's articles,
when the replay reaches it, as the C++ runner reads them. Each case is sent
by the client, its answer compared to the case's as the C++ runner
compares it (the "return" text, an array as its items joined by "|", or the
exact fault string, through the client's own fault type), the key a
creation answers bound for the cases that follow, and the sends to the
recording fakes compared by the host. The gSOAP client is
generated from the catalogue for the operations the cases name
(gsoap/generer_appels.py) and compiled once per description in CACHE.
A failure names the port, the operation, the mode and the client.
"""
import argparse
import collections
import datetime
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

ICI = os.path.dirname(os.path.abspath(__file__))
INTEROP_ESSAI = os.path.join(ICI, "..", "..", "..", "essai_soap", "tests", "interop")
sys.path.insert(0, INTEROP_ESSAI)
import essai_interop as ei  # noqa: E402

SAUT = 77  # CTest's skip status
# The test program's credentials and its modes, in the order it instantiates them.
UTILISATEUR, MOT_DE_PASSE = "essai", "m0t"
MODES = {"encode": "Encode", "litteral": "Litteral", "types-simples": "TypesSimples"}
NOMS_MODES = {"encode": "encoded", "litteral": "literal", "types-simples": "simple types"}
ROGNE = "a text with spaces around it, which the client trims: compared trimmed"


class Hote:
    """The test program's child test, driven line by line."""

    def __init__(self, programme, mode, dossier):
        filtre = "--gtest_filter=Modes/CasVrex.DISABLED_EnfantInterop/%s" % MODES[mode]
        self.processus = subprocess.Popen([os.path.abspath(programme), "--gtest_also_run_disabled_tests", filtre],
                                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=dossier, text=True,
                                          encoding="utf-8", errors="replace", env=environnement_hote(dossier))
        self.autres = []
        self.tete = self.lire()
        self.base = "http://127.0.0.1:%d" % self.tete["port"]

    def lire(self):
        for ligne in self.processus.stdout:
            if ligne.startswith("@@ "):
                return json.loads(ligne[3:])
            self.autres.append(ligne)
        raise RuntimeError("the host stopped:\n" + "".join(self.autres))

    def commande(self, ligne):
        self.processus.stdin.write(ligne + "\n")
        self.processus.stdin.flush()
        return self.lire()

    def fermer(self):
        """The host's own status: 0 when its test passed."""
        self.processus.stdin.close()
        reste = self.processus.stdout.read()
        statut = self.processus.wait(timeout=120)
        if statut != 0:
            print("the host ended with status %d:\n%s%s" % (statut, "".join(self.autres), reste), file=sys.stderr)
        return statut


def environnement_hote(dossier):
    """The driver's controlled environment, but the time zone the C++ runner
    has: the tables' expected date-times are written in it."""
    env = ei.environnement(dossier)
    env.pop("TZ")
    if "TZ" in os.environ:
        env["TZ"] = os.environ["TZ"]
    return env


# -- values --------------------------------------------------------------

class Types:
    def __init__(self, catalogue):
        self.types = {t["nom"]: t for t in catalogue["types"]}
        self.operations = {(p["nom"], o["nom"]): o for p in catalogue["ports"] for o in p["operations"]}

    def tableau(self, nom):
        t = self.types.get(nom)
        return t["base"] if t and t["sorte"] == "array" else None

    def sorte(self, nom):
        """int, bool, float, date, dateTime, str or structure."""
        while nom in self.types and self.types[nom]["sorte"] in ("restriction", "base"):
            nom = self.types[nom]["base"]
        if nom in self.types:
            return "structure" if self.types[nom]["sorte"] == "structure" else "str"
        return {"unsignedInt": "int", "unsignedShort": "int", "int": "int", "boolean": "bool", "double": "float",
                "date": "date", "dateTime": "dateTime"}.get(nom, "str")

    def champs(self, nom):
        return [[x.strip() for x in c.split(":")] for c in self.types[nom]["facettes"].split(",")]


def resoudre(texte, articles):
    return str(articles.get(texte[1:], 0)) if texte.startswith("@") else texte


def en_python(texte, sorte):
    if sorte == "int":
        return int(texte)
    if sorte == "bool":
        return texte in ("true", "1")
    if sorte == "float":
        return float(texte)
    return texte


def arguments(cas, operation, types, articles):
    """[(part, python value)] in part order: arrays as lists."""
    parties = {p["nom"]: p["type"] for p in operation["parties"] if not p["sortie"]}
    r = []
    for nom, type_cas, valeur in cas["arguments"]:
        type_ = parties.get(nom, "string")
        base = types.tableau(type_)
        if base is not None or type_cas.endswith("[]"):
            items = valeur.split("|") if valeur else []
            r.append((nom, [en_python(resoudre(i, articles), types.sorte(base or "string")) for i in items]))
        else:
            r.append((nom, en_python(resoudre(valeur, articles), types.sorte(type_))))
    return r


def deballer(v):
    """A client's answer without its wrappers: the return part among the
    out parts, an encoded value's attributes, an array's "item"."""
    if isinstance(v, dict):
        if "$value" in v:
            return deballer(v["$value"])
        v = {k: x for k, x in v.items() if k != "attributes"}
        if not v:
            return None  # an empty text with its attributes
        if "return" in v or "_return" in v:
            return deballer(v.get("return", v.get("_return")))
        if set(v) == {"item"}:
            return deballer(v["item"])
    return v


def elements(v):
    v = deballer(v)
    if v in (None, "", {}):
        return []
    return v if isinstance(v, list) else [v]


def instant(texte):
    t = str(texte).replace("Z", "+00:00")
    if "." in t:
        debut, fin = t.split(".", 1)
        t = debut + fin[next((i for i, c in enumerate(fin) if not c.isdigit()), len(fin)):]
    d = datetime.datetime.fromisoformat(t)
    return d if d.tzinfo else d.replace(tzinfo=datetime.timezone.utc)


def texte_de(v, sorte):
    """A leaf as the server writes it, for the texts of a structure."""
    v = deballer(v)
    if isinstance(v, list):
        return "".join(texte_de(x, sorte) for x in v)
    if v is None:
        return ""
    if sorte == "bool" or isinstance(v, bool):
        return "true" if str(v).lower() in ("true", "1") else "false"
    return str(v)


def egal(v, attendu, type_, types, rogner=False):
    """Whether a client's answer v says the expected text of type_; rogner:
    the client gives texts without their surrounding spaces."""
    base = types.tableau(type_)
    if base is not None:
        items = elements(v)
        textes = attendu.split("|") if attendu else []
        if not textes and len(items) == 1:
            textes = [""]  # one empty item reads as no item
        return len(items) == len(textes) and all(egal(i, t, base, types, rogner) for i, t in zip(items, textes))
    v = deballer(v)
    if isinstance(v, list) and len(v) == 1:
        v = v[0]  # a field read as a list of one
    sorte = types.sorte(type_) if type_ else "str"
    try:
        if sorte == "structure":
            return "".join(texte_de(v.get(c) if isinstance(v, dict) else None, types.sorte(t))
                           for c, t in types.champs(type_)) == attendu
        if rogner and sorte == "str":
            return ("" if v is None else str(v)) == attendu.strip()
        if v is None:
            return attendu == ""
        if sorte == "int":
            return int(str(v)) == int(attendu)
        if sorte == "bool":
            return str(v).lower() in ("true", "1") and attendu in ("true", "1") or \
                str(v).lower() in ("false", "0") and attendu in ("false", "0")
        if sorte == "float":
            return float(v) == float(attendu)
        if sorte == "date":
            return str(v)[:10] == attendu[:10]
        if sorte == "dateTime":
            return instant(v) == instant(attendu)
    except (TypeError, ValueError):
        return False
    return str(v) == attendu


# -- clients -------------------------------------------------------------

def service_port(cas):
    """urn:TqVrexDonnees-PortMatieres -> (TqVrexDonnees, PortMatieres)."""
    return tuple(cas["espace"][4:].split("-", 1))


def resultat_python(r):
    """A driver's neutral result -> (sort, value): ok, faute or autre."""
    if isinstance(r, dict) and set(r) == {"faute"}:
        return "faute", r["faute"][1]
    if isinstance(r, dict) and set(r) <= {"http", "client", "erreur"} and r:
        return "autre", r
    return "ok", r


def reponse_ligne(processus, nom):
    """The answer of a client driven line by line: {ok}, {faute} or else."""
    processus.stdin.flush()
    ligne = processus.stdout.readline()
    if not ligne:
        raise RuntimeError(nom + " stopped")
    r = json.loads(ligne)
    if "ok" in r:
        return "ok", r["ok"]
    if "faute" in r:
        return "faute", r["faute"][1]
    return "autre", r


class Client:
    rogne = False  # whether it trims the texts it reads
    processus = None  # the client's program, driven line by line

    def fermer(self):
        if self.processus:
            self.processus.stdin.close()
            self.processus.wait(timeout=60)

    def limite(self, operation, types, sorte, v):
        """Why an answer that differs is the client's own limit, or None."""
        return None


class Zeep(Client):

    def __init__(self, base, dossier, options):
        import client_zeep as cz
        self.cz = cz
        self.client = cz.client(base, (UTILISATEUR, MOT_DE_PASSE))
        self.services = {}

    def appeler(self, cas, args):
        sp = service_port(cas)
        if sp not in self.services:
            self.services[sp] = self.client.bind(*sp)
        return resultat_python(self.cz.appeler(self.client, self.services[sp], cas["operation"], args))

class Suds(Client):
    def __init__(self, base, dossier, options):
        import logging
        import client_suds as cs
        logging.getLogger("suds.client").setLevel(logging.ERROR)
        self.cs = cs
        self.litteral = options.mode == "litteral"
        self.client = cs.client(base, (UTILISATEUR, MOT_DE_PASSE))

    def appeler(self, cas, args):
        service, port = service_port(cas)
        valeurs = self.cs.valeurs(self.client, self.litteral, port[4:], cas["operation"], args)
        return resultat_python(self.cs.appeler(self.client.service[service][port], cas["operation"], valeurs))

class Node(Client):
    # node soap's XML reader trims every text.
    rogne = True

    def __init__(self, base, dossier, options):
        node = shutil.which("node")
        modules = os.path.join(options.modules or "", "node_modules")
        if node is None or not os.path.isdir(os.path.join(modules, "soap")):
            raise Absent("node or the soap package is not installed")
        self.processus = subprocess.Popen(
            [node, os.path.join(ICI, "node", "rejouer_vrex.js"), base, UTILISATEUR, MOT_DE_PASSE], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8",
            env=ei.environnement(dossier, NODE_PATH=modules))

    def appeler(self, cas, args):
        service, port = service_port(cas)
        self.processus.stdin.write(json.dumps({"service": service, "port": port, "op": cas["operation"],
                                               "args": [list(a) for a in args]}) + "\n")
        return reponse_ligne(self.processus, "node")

def echapper(texte):
    return texte.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


class Gsoap(Client):
    def __init__(self, base, dossier, options, operations):
        import client_gsoap as cg
        if any(shutil.which(p) is None for p in ("wsdl2h", "soapcpp2", "g++")) or \
                not os.path.exists("/usr/include/stdsoap2.h"):
            raise Absent("gSOAP is not installed")
        self.processus = subprocess.Popen([compiler_gsoap(cg, base, dossier, options, operations), base,
                                           UTILISATEUR, MOT_DE_PASSE], stdin=subprocess.PIPE,
                                          stdout=subprocess.PIPE, text=True, encoding="utf-8",
                                          env=ei.environnement(dossier))
        self.types_simples = options.mode == "types-simples"

    def limite(self, operation, types, sorte, v):
        retour = types.tableau(operation["retour"]) or operation["retour"]
        if self.types_simples and v == {"client": SOAP_TYPE} and \
                types.types.get(retour, {}).get("sorte") == "enumeration":
            return "an enumeration answered as its base type (xsd:NMTOKEN), which gSOAP refuses (SOAP_TYPE)"
        return None

    def appeler(self, cas, args):
        champs = ["%s.%s" % (cas["port"], cas["operation"])]
        for _, v in args:
            if isinstance(v, list):
                champs.append("[" + "\x1f".join(echapper(ei_texte(x)) for x in v))
            else:
                champs.append(echapper(ei_texte(v)))
        self.processus.stdin.write("\t".join(champs) + "\n")
        return reponse_ligne(self.processus, "the gSOAP client")

SOAP_TYPE = 4  # gSOAP's error for a value of another type than its element's


def ei_texte(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    return str(v)


def compiler_gsoap(cg, base, dossier, options, operations):
    """The client generated for the served description and the operations,
    compiled once into the cache (the description and the sources its key)."""
    import urllib.request
    ouvreur = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    with ouvreur.open(base + "/wsdl", timeout=60) as r:
        description = r.read()
    gsoap = os.path.join(ICI, "gsoap")
    sources = [os.path.join(gsoap, f) for f in ("generer_appels.py", "rejouer_vrex.h", "rejouer_vrex.cpp")]
    # One client kept per description: a change of the sources replaces it.
    empreinte = hashlib.sha256()
    for f in sources + [options.catalogue]:
        with open(f, "rb") as t:
            empreinte.update(t.read())
    empreinte.update("\n".join(operations).encode())
    cache = os.path.abspath(options.gsoap or dossier)
    # (the served addresses name the host's port of the day)
    adresses = re.sub(rb"127\.0\.0\.1:\d+", b"127.0.0.1", description)
    prefixe = "rejouer-%s-" % hashlib.sha256(adresses).hexdigest()[:12]
    client = os.path.join(cache, prefixe + empreinte.hexdigest()[:12])
    if os.path.exists(client):
        return client
    with open(os.path.join(dossier, "operations.txt"), "w") as f:
        f.write("\n".join(operations) + "\n")
    # -w: every answer in its response structure, so that one source serves both forms.
    cg.executer(["wsdl2h", "-w", "-o", "vrex.h", base + "/wsdl"], dossier)
    cg.executer(["soapcpp2", "-C", "-L", "-x", "-I/usr/share/gsoap/import", "vrex.h"], dossier)
    cg.executer([sys.executable, sources[0], os.path.abspath(options.catalogue), "vrex.h", "operations.txt",
                 "appels.cpp"], dossier)
    # The generated code in one process beside the rest: two compilers at most.
    unites = ["soapC.cpp", "soapClient.cpp", "appels.cpp", sources[2]]
    compiler = ["g++", "-std=c++20", "-O0", "-w", "-I.", "-I" + gsoap, "-c"]
    grande = subprocess.Popen(compiler + [unites[0], "-o", "u0.o"], cwd=dossier, env=ei.environnement(dossier),
                              stderr=subprocess.PIPE, text=True)
    try:
        for i, u in enumerate(unites[1:], 1):
            cg.executer(compiler + [u, "-o", "u%d.o" % i], dossier)
    finally:
        _, erreur = grande.communicate(timeout=900)
    if grande.returncode != 0:
        raise RuntimeError("g++ failed:\n" + erreur)
    cg.executer(["g++", "-o", "rejouer"] + ["u%d.o" % i for i in range(len(unites))] + ["-lgsoap++"], dossier)
    os.makedirs(cache, exist_ok=True)
    provisoire = "%s.%d" % (client, os.getpid())
    shutil.copy(os.path.join(dossier, "rejouer"), provisoire)
    os.replace(provisoire, client)
    for ancien in os.listdir(cache):
        if ancien.startswith(prefixe) and os.path.join(cache, ancien) != client and "." not in ancien:
            os.remove(os.path.join(cache, ancien))
    return client


class Absent(Exception):
    pass


# -- the replay ----------------------------------------------------------

def rejouer(hote, client, types, nom_client, mode):
    articles = {}
    forme = NOMS_MODES[mode]
    ecarts = []
    limites = collections.Counter()
    nombre = 0
    for table in hote.tete["tables"]:
        lue = hote.commande("table " + table)
        articles.update(lue["articles"])
        nombre += len(lue["cas"])
        for i, cas in enumerate(lue["cas"]):
            rejouer_cas(hote, client, types, "%s, through %s" % (forme, nom_client), i, cas, articles, ecarts,
                        limites)
    for raison, n in limites.items():
        print("%s/%s: %d cases: %s" % (nom_client, forme, n, raison))
    for e in ecarts:
        print(e, file=sys.stderr)
    print("%s/%s: %d cases of %d tables, %d differences" % (nom_client, forme, nombre, len(hote.tete["tables"]),
                                                            len(ecarts)))
    return 1 if ecarts else 0


def rejouer_cas(hote, client, types, route, i, cas, articles, ecarts, limites):
    """One case through the client; what differs goes into ecarts."""
    ou = "%s.%s, %s" % (cas["port"], cas["operation"], route)
    operation = types.operations.get((cas["port"], cas["operation"]))
    if operation is None:
        ecarts.append("%s: not in the catalogue" % ou)
        return
    args = arguments(cas, operation, types, articles)
    hote.commande("avant %d" % i)
    try:
        sorte, v = client.appeler(cas, args)
    except Exception as e:  # noqa: BLE001 (what the client raised is the difference, named with the case)
        sorte, v = "autre", {"client": repr(e)}
    faute = resoudre_texte(cas["faute"], articles)
    lien = ""
    raison = client.limite(operation, types, sorte, v) if sorte == "autre" else None
    if raison:
        limites[raison] += 1
    elif faute:
        if sorte != "faute" or v != faute:
            ecarts.append("%s: got %s, expected the fault %r" % (ou, montrer(sorte, v), faute))
    elif sorte != "ok":
        ecarts.append("%s: got %s, expected %r" % (ou, montrer(sorte, v), cas["attendu"]))
    elif cas["attendu"].startswith("=@"):
        try:
            cle = int(str(deballer(v)))
        except (TypeError, ValueError):
            cle = 0
        if cle == 0:
            ecarts.append("%s: got %s, expected a new key" % (ou, montrer(sorte, v)))
        articles[cas["attendu"][2:]] = cle
        lien = " %s=%d" % (cas["attendu"][2:], cle)
    else:
        attendu = resoudre_texte(cas["attendu"], articles)
        if not egal(v, attendu, operation["retour"], types):
            if client.rogne and egal(v, attendu, operation["retour"], types, rogner=True):
                limites[ROGNE] += 1
            else:
                ecarts.append("%s: got %s, expected %r" % (ou, montrer(sorte, v), attendu))
    r = hote.commande("apres %d%s" % (i, lien))
    if r["ecarts"]:
        ecarts.append("%s: %s" % (ou, r["ecarts"]))


def resoudre_texte(texte, articles):
    """"@name" in an expected text replaced by its key, as the C++ runner does."""
    r, i = "", 0
    while i < len(texte):
        if texte[i] != "@" or texte.startswith("@?", i):
            r += texte[i]
            i += 1
            continue
        fin = i + 1
        while fin < len(texte) and (texte[fin].isalnum() or texte[fin] == "_"):
            fin += 1
        r += str(articles.get(texte[i + 1:fin], 0))
        i = fin
    return r


def montrer(sorte, v):
    texte = json.dumps(v, ensure_ascii=False, default=str)
    return ("the fault %s" % texte) if sorte == "faute" else texte


def main():
    ei.isoler_reseau()
    p = argparse.ArgumentParser()
    p.add_argument("client", choices=["zeep", "suds", "node", "gsoap"])
    p.add_argument("programme")
    p.add_argument("catalogue")
    p.add_argument("--litteral", dest="mode", action="store_const", const="litteral", default="encode")
    p.add_argument("--types-simples", dest="mode", action="store_const", const="types-simples")
    p.add_argument("--modules")
    p.add_argument("--gsoap")
    options = p.parse_args()
    with open(options.catalogue, encoding="utf-8") as f:
        types = Types(json.load(f))
    with ei.dossier_temporaire() as dossier:
        os.environ.update({"HOME": dossier})
        hote = Hote(options.programme, options.mode, dossier)
        statut = SAUT
        try:
            client = ouvrir_client(options, hote, dossier)
            if client is not None:
                try:
                    statut = rejouer(hote, client, types, options.client, options.mode)
                finally:
                    client.fermer()
        finally:
            fin = hote.fermer()
    return statut if statut == SAUT else statut or (1 if fin else 0)


def ouvrir_client(options, hote, dossier):
    """The client, or None when its package is not installed (said so)."""
    try:
        if options.client == "zeep":
            try:
                return Zeep(hote.base, dossier, options)
            except (ImportError, SystemExit):
                raise Absent("zeep is not installed")
        if options.client == "suds":
            try:
                return Suds(hote.base, dossier, options)
            except (ImportError, SystemExit):
                raise Absent("suds is not installed")
        if options.client == "node":
            return Node(hote.base, dossier, options)
        return Gsoap(hote.base, dossier, options, hote.tete["operations"])
    except Absent as e:
        print("%s: %s driver skipped" % (e, options.client))
        return None

if __name__ == "__main__":
    sys.exit(main())
