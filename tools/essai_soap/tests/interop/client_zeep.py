#!/usr/bin/python3
"""zeep against the sample server.

   client_zeep.py TQ_ESSAI_SOAP [--litteral]

Lists the served description with "python3 -m zeep" (every operation must
appear), then makes every call of the shared table, arrays as plain lists.
"""
import os
import subprocess
import sys

try:
    import requests
    import zeep
    import zeep.exceptions
    import zeep.helpers
    import zeep.transports
except ImportError as e:
    print("zeep is not installed (%s): zeep driver skipped" % e)
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import essai_interop as ei  # noqa: E402

class TransportEssai(zeep.transports.Transport):
    """zeep's own transport; the status of the last answer kept."""

    def post(self, address, message, headers):
        # zeep reads a non-SOAP answer of valid XML as a fault without code:
        # the status is kept here for that case.
        reponse = super().post(address, message, headers)
        self.dernier_statut = reponse.status_code
        return reponse


def client(base, identification):
    session = requests.Session()
    session.trust_env = False  # no proxy of the environment for the loopback
    if identification:
        session.auth = identification
    return zeep.Client(base + "/wsdl", transport=TransportEssai(session=session))


def lister(base, dossier, operations=None):
    """The description listed by "python3 -m zeep URL" as written: the names
    of operations (the shared table's by default) that it lacks."""
    r = subprocess.run([sys.executable, "-m", "zeep", base + "/wsdl"], capture_output=True, text=True,
                       env=ei.environnement(dossier), timeout=120)
    if r.returncode != 0:
        print(r.stderr, file=sys.stderr)
        return ["python3 -m zeep failed"]
    if operations is None:
        operations = [op for _, _, op, _, _ in ei.CAS]
    manque = ["python3 -m zeep does not list " + op for op in operations if " " + op + "(" not in r.stdout]
    return manque


def appeler(c, service, op, args):
    try:
        resultat = getattr(service, op)(**dict(args))
    except zeep.exceptions.Fault as f:
        if f.code is None:
            return {"http": c.transport.dernier_statut}
        return ei.faute(f.message, f.code.split(":")[-1])
    except zeep.exceptions.TransportError as e:
        return {"http": e.status_code}
    except zeep.exceptions.ValidationError as e:
        return {"client": str(e)}
    return ei.neutre(zeep.helpers.serialize_object(resultat, dict))


# An empty literal array is an empty element, which zeep gives as None.
LIMITES_LITTERAL = {cas: (None, "zeep reads an empty literal array as None")
                    for cas in ("cles_vide", "seances_vide", "filtrer_vide")}


def main():
    ei.isoler_reseau()
    (programme,), litteral = ei.arguments(sys.argv[1:])
    obtenus = {}
    with ei.dossier_temporaire() as dossier, ei.Serveur(programme, dossier, litteral) as serveur:
        os.environ.update({"HOME": dossier})
        erreurs = lister(serveur.base, dossier)
        c = client(serveur.base, (ei.UTILISATEUR, ei.MOT_DE_PASSE))
        services = {"Essai": c.bind("TqEssai", "PortEssai"), "AdminEssai": c.bind("TqEssaiAdmin", "PortAdminEssai")}
        for cas, port, op, args, _ in ei.CAS:
            obtenus[cas] = appeler(c, services[port], op, args)
        for cas, identification, _ in ei.REFUS:
            autre = client(serveur.base, identification)
            obtenus[cas] = appeler(autre, autre.bind("TqEssai", "PortEssai"), "Rien", [])
    for e in erreurs:
        print(e, file=sys.stderr)
    limites = LIMITES_LITTERAL if litteral else {}
    return ei.comparer("zeep", litteral, obtenus, limites) or (1 if erreurs else 0)


if __name__ == "__main__":
    sys.exit(main())
