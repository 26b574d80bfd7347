#!/usr/bin/python3
"""A gSOAP C++ client against the sample server.

   client_gsoap.py TQ_ESSAI_SOAP [--litteral]

Generates the client code from the served description with wsdl2h (which
reads the schema it imports from the server too) and soapcpp2 in a
temporary folder, compiles gsoap/client_gsoap.cpp against it
(test only: gSOAP is GPL and never links into our programs) and makes every
call of the shared table.
"""
import json
import os
import shutil
import subprocess
import sys

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, ICI)
import essai_interop as ei  # noqa: E402

SAUT = 77  # CTest's skip status


def executer(argv, dossier, **options):
    r = subprocess.run(argv, cwd=dossier, env=ei.environnement(dossier), capture_output=True, text=True,
                       timeout=600, **options)
    if r.returncode != 0:
        raise RuntimeError("%s failed:\n%s%s" % (argv[0], r.stdout, r.stderr))
    return r.stdout


def argument(v):
    if isinstance(v, list):
        return "[" + "\x1f".join(str(x) for x in v)
    if isinstance(v, bool):
        return "true" if v else "false"
    return str(v)


# The code that wsdl2h generates holds a key in an unsigned int: 4294967296
# cannot be written by this client.
LIMITES = {"filtrer_hors_limites": ({"client": "out of range for unsigned int"},
                                    "the generated unsigned int cannot hold 4294967296 (refused by the client)")}


def main():
    ei.isoler_reseau()
    (programme,), litteral = ei.arguments(sys.argv[1:])
    manque = [p for p in ("wsdl2h", "soapcpp2", "g++") if shutil.which(p) is None]
    if manque or not os.path.exists("/usr/include/stdsoap2.h"):
        print("gSOAP is not installed (%s): gSOAP driver skipped" % (", ".join(manque) or "stdsoap2.h"))
        return SAUT
    obtenus = {}
    with ei.dossier_temporaire() as dossier, ei.Serveur(programme, dossier, litteral) as serveur:
        # -w: every answer in its response structure, so that one source
        # serves both forms.
        executer(["wsdl2h", "-w", "-o", "essai.h", serveur.base + "/wsdl"], dossier)
        executer(["soapcpp2", "-C", "-L", "-x", "-I/usr/share/gsoap/import", "essai.h"], dossier)
        executer(["g++", "-std=c++17", "-O0", "-w", "-I.", "-o", "client",
                  os.path.join(ICI, "gsoap", "client_gsoap.cpp"), "soapC.cpp", "soapClient.cpp", "-lgsoap++"], dossier)
        lignes = ["\t".join([cas, op] + [argument(v) for _, v in args]) for cas, _, op, args, _ in ei.CAS]
        lignes += ["\t".join([cas, "Rien", ":".join(identification) if identification else "-"])
                   for cas, identification, _ in ei.REFUS]
        sortie = executer([os.path.join(dossier, "client"), serveur.base, ei.UTILISATEUR, ei.MOT_DE_PASSE], dossier,
                          input="\n".join(lignes) + "\n")
        erreurs = []
        for ligne in sortie.splitlines():
            cas, texte, tableau = ligne.split("\t")
            obtenus[cas] = json.loads(texte)
            op, args = ei.CAS_PAR_NOM.get(cas, ("Rien", []))
            refuse = isinstance(obtenus[cas], dict) and "client" in obtenus[cas]
            if not litteral and not refuse and any(isinstance(v, list) and v for _, v in args) \
                    and tableau != "1":
                erreurs.append("gsoap/%s sent an array without arrayType" % cas)
    for e in erreurs:
        print(e, file=sys.stderr)
    return ei.comparer("gsoap", litteral, obtenus, LIMITES) or (1 if erreurs else 0)


if __name__ == "__main__":
    sys.exit(main())
