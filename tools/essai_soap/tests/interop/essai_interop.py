"""Shared part of the interop drivers: the table of calls every independent
client makes to the sample server, what each must give back, and the
running of the server itself.

Results are compared in one neutral form: numbers, texts, lists, dicts of
parts or fields, dates "YYYY-MM-DD", date-times as the UTC instant
"YYYY-MM-DDTHH:MM:SSZ", a fault as {"faute": [local code, exact text]}, an
HTTP refusal as {"http": status}. Types count: a number given as its text
differs, unless the driver lists it as what the client itself gives, with
the reason.
"""
import json
import os
import stat
import subprocess
import sys
import tempfile

UTILISATEUR = "essai"
MOT_DE_PASSE = "s3cret:ok"  # a colon in the password: only the first one splits


def faute(texte, code="Server"):
    return {"faute": [code, texte]}


def seance(i):
    return {"Matiere": i + 1, "Duree": (i + 1) / 48.0, "TableauSalle": [100 + i, 200 + i],
            "TypeCours": "TD" if i % 2 else "Cours magistral",
            "JourEtHeureDebut": "2009-09-%02dT06:00:00Z" % (7 + i)}


def valeur_incorrecte(partie, texte, type_):
    return faute("Paramètre %s : « %s » n'est pas une valeur du type %s" % (partie, texte, type_))


# (case, port, operation, arguments in part order, expected result)
CAS = [
    ("renverser_accents", "Essai", "Renverser", [("ATexte", "Dédé")], "édéD"),
    ("renverser_euro", "Essai", "Renverser", [("ATexte", "€ et ½")], "½ te €"),
    ("additionner", "Essai", "Additionner", [("A", -3), ("B", 5)], 2),
    ("additionner_depassement", "Essai", "Additionner", [("A", 2147483647), ("B", 1)],
     faute("Le résultat dépasse les entiers de 32 bits")),
    ("cles", "Essai", "TousLesCles", [("n", 3)], [1, 2, 3]),
    ("cles_vide", "Essai", "TousLesCles", [("n", 0)], []),
    ("cles_negatif", "Essai", "TousLesCles", [("n", -1)],
     faute("Le nombre -1 n'est pas compris entre 0 et 1000000")),
    ("filtrer_maximum", "Essai", "FiltrerCles", [("ATableau", [5, 1, 4294967295, 3]), ("AMinimum", 3)],
     [5, 4294967295, 3]),
    ("filtrer_vide", "Essai", "FiltrerCles", [("ATableau", []), ("AMinimum", 0)], []),
    ("filtrer_hors_limites", "Essai", "FiltrerCles", [("ATableau", [1]), ("AMinimum", 4294967296)],
     valeur_incorrecte("AMinimum", "4294967296", "TTqEssaiCle")),
    ("semaine", "Essai", "SemaineSuivante", [("ASemaine", 52)], 1),
    ("semaine_zero", "Essai", "SemaineSuivante", [("ASemaine", 0)],
     faute("La semaine doit être comprise entre 1 et 52")),
    ("doubler", "Essai", "Doubler", [("ADuree", 1.25)], 2.5),
    ("lendemain", "Essai", "Lendemain", [("ADate", "2009-02-28")], "2009-03-01"),
    ("lendemain_zone", "Essai", "Lendemain", [("ADate", "2008-12-31Z")], "2009-01-01"),
    ("heure_utc", "Essai", "PlusUneHeure", [("ADateHeure", "2009-01-15T12:00:00Z")], "2009-01-15T13:00:00Z"),
    ("heure_est", "Essai", "PlusUneHeure", [("ADateHeure", "2009-09-07T23:30:00+02:00")],
     "2009-09-07T22:30:00Z"),
    ("heure_ouest", "Essai", "PlusUneHeure", [("ADateHeure", "2009-06-01T20:00:00-05:00")],
     "2009-06-02T02:00:00Z"),
    ("inverser", "Essai", "Inverser", [("AValeur", False)], True),
    ("placement", "Essai", "PlacementSuivant", [("APlacement", "mcPlaceVariableCumulable")], "mcPlaceFixe"),
    ("seances", "Essai", "Seances", [("n", 2)], [seance(0), seance(1)]),
    ("seances_vide", "Essai", "Seances", [("n", 0)], []),
    ("diviser", "Essai", "Diviser", [("ADividende", 17), ("ADiviseur", 5)], {"return": 3, "AReste": 2}),
    ("diviser_zero", "Essai", "Diviser", [("ADividende", 1), ("ADiviseur", 0)], faute("Division par zéro")),
    ("echouer", "Essai", "Echouer", [("AMessage", "Échec voulu : <&> €")], faute("Échec voulu : <&> €")),
    ("rien", "Essai", "Rien", [], None),
    ("textes", "Essai", "CompterTextes", [("ATextes", ["a", "bé", "€"])], 4),
    ("textes_vide", "Essai", "CompterTextes", [("ATextes", [])], 0),
    ("version", "AdminEssai", "Version", [], "Essai SOAP 1.0"),
]

# case -> (operation, arguments)
CAS_PAR_NOM = {c[0]: (c[2], c[3]) for c in CAS}

# Calls made without credentials, then with wrong ones.
REFUS = [("sans_identification", None, {"http": 401}),
         ("mauvaise_identification", (UTILISATEUR, "faux"), {"http": 403})]


def isoler_reseau():
    """The driver run again where no client can leave the loopback
    (reseau_isole.py); first thing in a driver's main."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import reseau_isole
    reseau_isole.isoler()


def environnement(dossier, **autres):
    """A controlled environment for a child: PATH only, a home of its own,
    Paris time for the server's local dates."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": dossier, "LANG": "C.UTF-8",
           "TZ": "Europe/Paris", "TMPDIR": dossier, "PYTHONDONTWRITEBYTECODE": "1"}
    env.update(autres)
    return env


def dossier_temporaire():
    return tempfile.TemporaryDirectory(dir=os.environ.get("TEST_TMPDIR"))


class Serveur:
    """A SOAP server program (tq_essai_soap, tq_essai_vrex) on 127.0.0.1,
    port picked by the kernel, with a Basic credentials file of mode 0600;
    autres: further options of the program."""

    def __init__(self, programme, dossier, litteral, autres=()):
        fichier = os.path.join(dossier, "identification")
        with open(os.open(fichier, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, stat.S_IRUSR | stat.S_IWUSR), "w") as f:
            f.write("%s:%s\n" % (UTILISATEUR, MOT_DE_PASSE))
        argv = [os.path.abspath(programme), "--identification", fichier] + (["--litteral"] if litteral else []) + \
            list(autres)
        self.processus = subprocess.Popen(argv, stdout=subprocess.PIPE, env=environnement(dossier), cwd=dossier,
                                          text=True)
        ligne = self.processus.stdout.readline()
        if not ligne.startswith("listening on 127.0.0.1:"):
            self.processus.kill()
            raise RuntimeError("%s did not start: %r" % (os.path.basename(programme), ligne))
        self.port = int(ligne.rsplit(":", 1)[1])
        self.base = "http://127.0.0.1:%d" % self.port

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.processus.terminate()
        self.processus.wait(timeout=30)


def arguments(ligne_de_commande):
    """SERVEUR [--litteral] [others...]"""
    litteral = "--litteral" in ligne_de_commande
    reste = [a for a in ligne_de_commande if a != "--litteral"]
    return reste, litteral


def comparer(client, litteral, obtenus, limites=None, attendus=None):
    """obtenus: case -> neutral result. limites: case -> (result, reason) for
    what the client itself cannot do, printed with the reason. attendus:
    case -> result, the sample's table and refusals by default. Prints every
    difference; returns the exit status."""
    if attendus is None:
        attendus = {c[0]: c[4] for c in CAS}
        attendus.update({r[0]: r[2] for r in REFUS})
    attendus = dict(attendus)
    for cas, (attendu, raison) in (limites or {}).items():
        print("%s %s: %s" % (client, cas, raison))
        attendus[cas] = attendu
    erreurs = 0
    forme = "literal" if litteral else "encoded"
    for cas, attendu in attendus.items():
        if cas not in obtenus:
            print("%s/%s %s: no result" % (client, forme, cas), file=sys.stderr)
            erreurs += 1
        elif not egaux(obtenus[cas], attendu):
            print("%s/%s %s: got %s, expected %s" % (client, forme, cas, json.dumps(obtenus[cas], ensure_ascii=False, default=repr),
                                                     json.dumps(attendu, ensure_ascii=False)), file=sys.stderr)
            erreurs += 1
    print("%s/%s: %d calls, %d differences" % (client, forme, len(attendus), erreurs))
    return 1 if erreurs else 0


def egaux(a, b):
    if isinstance(a, float) or isinstance(b, float):
        return isinstance(a, (int, float)) and isinstance(b, (int, float)) and not isinstance(a, bool) and a == b
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(egaux(x, y) for x, y in zip(a, b))
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(egaux(a[k], b[k]) for k in a)
    return type(a) == type(b) and a == b


def neutre(v):
    """Python values of a client -> the neutral form."""
    import datetime
    if isinstance(v, datetime.datetime):
        if v.tzinfo is None:
            raise ValueError("date-time without zone: %s" % v)
        return v.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    if isinstance(v, datetime.date):
        return v.strftime("%Y-%m-%d")
    if isinstance(v, (list, tuple)):
        return [neutre(x) for x in v]
    if isinstance(v, dict):
        return {str(k): neutre(x) for k, x in v.items()}
    return v


def textes(v):
    """v with its numbers as their XML texts: what a client gives for values
    it does not type."""
    if isinstance(v, bool):
        return v
    if isinstance(v, (int, float)):
        return repr(v)
    if isinstance(v, list):
        return [textes(x) for x in v]
    if isinstance(v, dict):
        return {k: textes(x) for k, x in v.items()}
    return v
