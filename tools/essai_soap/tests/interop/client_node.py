#!/usr/bin/python3
"""node soap against the sample server.

   client_node.py TQ_ESSAI_SOAP MODULES_FOLDER [--litteral]

MODULES_FOLDER is where installer_node.py ran "npm ci". Runs client_node.js
with the calls of the shared table and compares what it got.
"""
import json
import os
import re
import shutil
import subprocess
import sys

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, ICI)
import essai_interop as ei  # noqa: E402

SAUT = 77  # CTest's skip status


def neutre_node(v):
    """Dates come back as JavaScript Date texts."""
    if isinstance(v, str):
        m = re.fullmatch(r"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)(\.0+)?Z", v)
        if m:
            return m.group(1) + "Z"
    if isinstance(v, list):
        return [neutre_node(x) for x in v]
    if isinstance(v, dict):
        return {k: neutre_node(x) for k, x in v.items()}
    return v


def selon(attendu, v):
    """node soap types only some XML Schema values and gives the others, and
    every value of the description's own simple types, as their text, an
    encoded value with its attributes: read with the shape of the expected
    result. Texts and faults are compared as they come: XML texts of numbers, a field in a list of one, an array as
    its "item" list (or nothing, or "" when empty), a value wrapped with its
    attributes ({"attributes": ..., "$value": v}), a date as the UTC midnight
    of its day, a date-time with its offset."""
    import datetime
    if isinstance(v, dict) and "$value" in v:
        v = v["$value"]
    elif isinstance(v, dict):
        v = {k: x for k, x in v.items() if k != "attributes"}
        if isinstance(attendu, list) and set(v) <= {"item"}:
            v = v.get("item", [])
            if not isinstance(v, list):
                v = [v]
    if isinstance(attendu, list) and v in ("", None):
        return []
    if isinstance(v, list) and len(v) == 1 and (not isinstance(attendu, list) or
                                                 (isinstance(v[0], list) and len(attendu) != 1)):
        v = v[0]
    if isinstance(v, str) and isinstance(attendu, (int, float)) and not isinstance(attendu, bool):
        return type(attendu)(v)
    if isinstance(v, str) and isinstance(attendu, str):
        if len(attendu) == 10 and attendu[4] == "-" and v.endswith("T00:00:00Z"):
            return v[:10]
        if attendu.endswith("Z") and "T" in v:
            return ei.neutre(datetime.datetime.fromisoformat(v.replace("Z", "+00:00")))
    if isinstance(v, list) and isinstance(attendu, list) and len(v) == len(attendu):
        return [selon(a, x) for a, x in zip(attendu, v)]
    if isinstance(v, dict) and isinstance(attendu, dict):
        return {k: selon(attendu.get(k), x) for k, x in v.items()}
    return v


def main():
    ei.isoler_reseau()
    (programme, modules), litteral = ei.arguments(sys.argv[1:])
    node = shutil.which("node")
    if node is None or not os.path.isdir(os.path.join(modules, "node_modules", "soap")):
        print("node or the soap package is not installed: node driver skipped")
        return SAUT
    obtenus = {}
    with ei.dossier_temporaire() as dossier, ei.Serveur(programme, dossier, litteral) as serveur:
        services = {"Essai": ("TqEssai", "PortEssai"), "AdminEssai": ("TqEssaiAdmin", "PortAdminEssai")}
        appels = [{"cas": cas, "service": services[port][0], "port": services[port][1], "op": op, "args": args,
                   "identification": [ei.UTILISATEUR, ei.MOT_DE_PASSE]} for cas, port, op, args, _ in ei.CAS]
        appels += [{"cas": cas, "service": "TqEssai", "port": "PortEssai", "op": "Rien", "args": [],
                    "identification": list(identification) if identification else None}
                   for cas, identification, _ in ei.REFUS]
        fichier = os.path.join(dossier, "appels.json")
        with open(fichier, "w") as f:
            json.dump(appels, f, ensure_ascii=False)
        r = subprocess.run([node, os.path.join(ICI, "node", "client_node.js"), serveur.base, fichier],
                           capture_output=True, text=True, timeout=300,
                           env=ei.environnement(dossier, NODE_PATH=os.path.join(modules, "node_modules")))
        if r.returncode != 0:
            print(r.stderr, file=sys.stderr)
            return 1
        attendus = {c[0]: c[4] for c in ei.CAS}
        erreurs = []
        for cas, v in json.loads(r.stdout).items():
            if v.pop("arrayType") and any(isinstance(a, list) for _, a in ei.CAS_PAR_NOM.get(cas, ("", []))[1]):
                erreurs.append("node/%s sent an arrayType" % cas)
            if "ok" in v:
                v = v["ok"]
                if isinstance(v, dict) and set(v) == {"return"}:
                    v = v["return"]
                v = selon(attendus.get(cas), neutre_node(v))
            obtenus[cas] = v
    for e in erreurs:
        print(e, file=sys.stderr)
    return ei.comparer("node", litteral, obtenus) or (1 if erreurs else 0)


if __name__ == "__main__":
    sys.exit(main())
