#!/usr/bin/python3
"""suds against the sample server.

   client_suds.py TQ_ESSAI_SOAP [--litteral]

Makes every call of the shared table.
"""
import logging
import os
import sys

try:
    import suds
    import suds.client
    import suds.sudsobject
    import suds.transport
    import suds.transport.http
except ImportError as e:
    print("suds is not installed (%s): suds driver skipped" % e)
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import essai_interop as ei  # noqa: E402

class TransportEssai(suds.transport.http.HttpAuthenticated):
    """suds' Basic transport, without the environment's proxies."""

    def u2handlers(self):
        import urllib.request
        return [urllib.request.ProxyHandler({})] + super().u2handlers()


def client(base, identification):
    options = {}
    if identification:
        options = {"username": identification[0], "password": identification[1]}
    return suds.client.Client(base + "/wsdl", transport=TransportEssai(**options), cache=None)


def en_python(v):
    if isinstance(v, suds.sudsobject.Object):
        d = suds.sudsobject.asdict(v)
        if set(d) == {"item"} or all(k == "item" for k in d):
            return en_python(d.get("item", []))
        return {k: en_python(x) for k, x in d.items()}
    if isinstance(v, list):
        return [en_python(x) for x in v]
    if isinstance(v, suds.sax.text.Text):
        return str(v)
    if v is None:
        return None
    return v


def valeurs(c, litteral, port, op, args):
    """Encoded: lists as they are (suds writes the array with arrayType).
    Literal: suds' literal writer needs an object of the array type made by
    its factory, its items in "item"."""
    if not litteral:
        return [v for _, v in args]
    methode = {m.name: m for s in c.wsdl.services for p in s.ports for m in p.methods.values()
               if p.name == "Port" + port}[op]
    types = dict((nom, d) for nom, d in methode.binding.input.param_defs(methode))
    r = []
    for nom, v in args:
        if isinstance(v, list):
            type_ = types[nom].resolve()
            tableau = c.factory.create("{%s}%s" % (type_.namespace()[1], type_.name))
            tableau.item = v
            v = tableau
        r.append(v)
    return r


def appeler(service, op, args):
    try:
        resultat = getattr(service, op)(*args)
    except suds.WebFault as f:
        return ei.faute(str(f.fault.faultstring), str(f.fault.faultcode).split(":")[-1])
    except suds.transport.TransportError as e:
        return {"http": e.httpcode}
    except Exception as e:  # suds raises a bare Exception((status, reason)) for other statuses
        if e.args and isinstance(e.args[0], tuple) and isinstance(e.args[0][0], int):
            return {"http": e.args[0][0]}
        raise
    return ei.neutre(en_python(resultat))


# suds translates XML Schema's own types only: a value of one of the
# description's simple types (keys, weeks, durations) comes back as its text,
# whatever xsi:type names it. In the literal form suds reads the items of an
# array untyped: every field of a structure as its text, an empty array as "".
PROPRES = "suds gives values of the description's own simple types as their text"
NON_TYPES = "suds reads the content of a literal array untyped"


def seance_non_typee(i):
    s = ei.textes(ei.seance(i))
    s["JourEtHeureDebut"] = "2009-09-%02dT08:00:00+02:00" % (7 + i)  # the server's local time, as written
    return s


def limites(litteral):
    attendus = {c[0]: c[4] for c in ei.CAS}
    r = {cas: (ei.textes(attendus[cas]), PROPRES) for cas in ("cles", "filtrer_maximum", "semaine", "doubler", "seances")}
    if litteral:
        r.update({cas: ("", NON_TYPES) for cas in ("cles_vide", "filtrer_vide", "seances_vide")})
        r["seances"] = ([seance_non_typee(0), seance_non_typee(1)], NON_TYPES)
    return r


def main():
    # The server answers faults with status 200, as its callers expect: suds
    # says so on every fault.
    ei.isoler_reseau()
    logging.getLogger("suds.client").setLevel(logging.ERROR)
    (programme,), litteral = ei.arguments(sys.argv[1:])
    obtenus = {}
    erreurs = []
    with ei.dossier_temporaire() as dossier, ei.Serveur(programme, dossier, litteral) as serveur:
        os.environ.update({"HOME": dossier})
        c = client(serveur.base, (ei.UTILISATEUR, ei.MOT_DE_PASSE))
        services = {"Essai": c.service["TqEssai"]["PortEssai"], "AdminEssai": c.service["TqEssaiAdmin"]["PortAdminEssai"]}
        for cas, port, op, args, attendu in ei.CAS:
            obtenus[cas] = appeler(services[port], op, valeurs(c, litteral, port, op, args))
            if not litteral and any(isinstance(v, list) and v for _, v in args) and \
                    b"arrayType=" not in bytes(c.last_sent().str(), "utf-8"):
                erreurs.append("suds/%s sent an array without arrayType" % cas)
        for cas, identification, _ in ei.REFUS:
            obtenus[cas] = appeler(client(serveur.base, identification).service["TqEssai"]["PortEssai"], "Rien", [])
    for e in erreurs:
        print(e, file=sys.stderr)
    return ei.comparer("suds", litteral, obtenus, limites(litteral)) or (1 if erreurs else 0)


if __name__ == "__main__":
    sys.exit(main())
