#!/usr/bin/python3
"""An independent client against the service's test host.

   client_vrex.py CLIENT TQ_ESSAI_VREX LANGUE CATALOGUE [MODULES_NODE] [--litteral]

CLIENT is zeep, suds, node or gsoap; LANGUE the French language module the
host answers with; CATALOGUE the catalogue.json of the build. The client
reads the served description and calls Version with the right credentials,
without any and with wrong ones; zeep's own listing must name every
operation of the catalogue. On the host's generated planning, zeep, suds and
gSOAP then read the subjects (ToutesLesMatieres) and a curriculum's
contribution (TousLesCursus, MatieresTypesHorsModuleCursus,
DureeDeMatiereType) and count the teachers (TousLesEnseignants); zeep and suds
compare the classes of the Diplomes and Promotions ports and get the same
refused creation from both, suds sends classes and subjects as arrays
(GestionAutomatiqueDesLiensTableauDeDiplomes, an array of xsd:boolean back,
and PersonnalisationTableauDeMatieresPromotion, which gSOAP sends too); suds and
gSOAP send three subject keys and three teacher keys as arrays
(LibellesTableauDeMatieres, NomsTableauDEnseignants and the dates of birth,
an array of xsd:date, DatesDeNaissanceTableauDEnseignants), gSOAP sends a
teacher's weeks in a course back (ModifierDomaineEnseignantDansLeCours) and
reads them again, and every client gets a creation refused as its own fault
type. suds and gSOAP then read the Cours port: durations of an array of
courses as doubles, the calendar weeks of weeks it sends, both parts of
AccederOuCreerPonderation, and the sessions of a placed course (multiRef
in the encoded form, inline in the literal one); gSOAP also sends a
creation's arrays. suds and gSOAP send the rooms as arrays to be sorted by
group of rooms and for their capacities (TrierTableauDeSallesParGroupeDeSalles,
CapacitesTableauDeSalles); zeep reads a grouping's weeks in a course
(DomaineRegroupementDansLeCours, refused for an unknown grouping when the
planning has none). On hosts of their own, every client sends a student's
creation with an xsd:date (CreerEtudiant, refused by the host's server with
the date written out) and gets the fault of a base that does not manage
students as its own fault type; zeep, suds and gSOAP send the students as
arrays for their dates of birth (an array of xsd:date) and whether they
repeat (DatesDeNaissancesTableauDEtudiants, LeTableauDEtudiantsSontRedoublants).
suds and gSOAP send TD groups as arrays for their partitions and their flags
of hours left out of the counts (PartitionsTableauDeTD,
HorsDecompteHoraireTableauDeTDOptions, an array of xsd:boolean), compared
with the reads one by one, and every client gets a refused TD creation
(CreerTD) as its own fault type. The drivers of the sample server give each
client its local schema of the SOAP encoding and its loopback-only
transport.
"""
import datetime
import json
import os
import shutil
import subprocess
import sys

ICI = os.path.dirname(os.path.abspath(__file__))
INTEROP_ESSAI = os.path.join(ICI, "..", "..", "..", "essai_soap", "tests", "interop")
sys.path.insert(0, INTEROP_ESSAI)
import client_gsoap as cg  # noqa: E402
import client_node as cn  # noqa: E402
import essai_interop as ei  # noqa: E402

SAUT = 77  # CTest's skip status
VERSION = "Service web TAVERNOQUILIX 2009 - 0.7.5"
ATTENDUS = {"version": VERSION, "sans_identification": {"http": 401}, "mauvaise_identification": {"http": 403}}
APPELS = [("version", (ei.UTILISATEUR, ei.MOT_DE_PASSE))] + [(cas, ident) for cas, ident, _ in ei.REFUS]
ADMIN = ("TqVrexAdmin", "PortAdmin", "urn:TqVrexAdmin-PortAdmin")
# The host's planning: 200 subjects "Matière 001"..., each curriculum's
# contributions of 3000 hundredths.
PLANNING = ["--planning", "300"]
MATIERES = {"nombre_matieres": 200, "libelles": ["Matière 001", "Matière 002", "Matière 003"],
            "duree_apport": "30h00",
            "creation_refusee": ei.faute("Le libellé ne doit pas dépasser 30 caractères."),
            # 30 teachers "Enseignant 00001"..., born on no date (day 0).
            "nombre_enseignants": 30,
            "noms_enseignants": ["Enseignant 00001", "Enseignant 00002", "Enseignant 00003"],
            "naissances": ["1899-12-30"] * 3,
            "domaine_enseignant": "sent",
            # The classes, the same on both ports; a refused creation, the
            # same text on both; the links of three classes (ArrayOfboolean)
            # and three subjects sent back as themselves (no personalisation).
            "memes_promotions": True,
            "diplome_refuse": ei.faute("Le nom ne doit pas être vide."),
            "promotion_refusee": ei.faute("Le nom ne doit pas être vide."),
            "liens_diplomes": [True, True, True],
            "personnalisations": True}
LIBELLE_TROP_LONG = "x" * 31


def lire_matieres(appeler, avec_tableau=True):
    """The planning's reads through appeler(port, op, [(part, value)])."""
    r = {}
    cles = appeler("Matieres", "ToutesLesMatieres", [])
    r["nombre_matieres"] = len(cles) if isinstance(cles, list) else cles
    if avec_tableau and isinstance(cles, list):
        premieres = sorted(int(c) for c in cles)[:3]
        r["libelles"] = appeler("Matieres", "LibellesTableauDeMatieres", [("ATableau", premieres)])
    cursus = appeler("ModulesCursus", "TousLesCursus", [])
    apports = appeler("ModulesCursus", "MatieresTypesHorsModuleCursus", [("ACursus", int(cursus[0]))]) \
        if isinstance(cursus, list) and cursus else []
    r["duree_apport"] = appeler("ModulesCursus", "DureeDeMatiereType",
                                [("AMatiereType", int(apports[0])), ("ASeparateur", "h")]) \
        if isinstance(apports, list) and apports else apports
    r["creation_refusee"] = appeler("Matieres", "CreerMatiere", [("ALibelle", LIBELLE_TROP_LONG), ("ACode", "C")])
    enseignants = appeler("Enseignants", "TousLesEnseignants", [])
    r["nombre_enseignants"] = len(enseignants) if isinstance(enseignants, list) else enseignants
    if avec_tableau and isinstance(enseignants, list):
        premiers = sorted(int(c) for c in enseignants)[:3]
        r["noms_enseignants"] = appeler("Enseignants", "NomsTableauDEnseignants", [("ATableau", premiers)])
        r["naissances"] = appeler("Enseignants", "DatesDeNaissanceTableauDEnseignants", [("ATableau", premiers)])
    diplomes = appeler("Diplomes", "TousLesDiplomes", [])
    promotions = appeler("Promotions", "ToutesLesPromotions", [])
    r["memes_promotions"] = isinstance(diplomes, list) and len(diplomes) > 0 and \
        sorted(int(c) for c in diplomes) == sorted(int(c) for c in promotions)
    r["diplome_refuse"] = appeler("Diplomes", "CreerDiplome", [("ANom", ""), ("ACode", "C")])
    r["promotion_refusee"] = appeler("Promotions", "CreerPromotion", [("ANom", ""), ("ACode", "C")])
    if avec_tableau and isinstance(promotions, list) and isinstance(cles, list):
        trois = sorted(int(c) for c in promotions)[:3]
        liens = appeler("Diplomes", "GestionAutomatiqueDesLiensTableauDeDiplomes", [("ATableau", trois)])
        r["liens_diplomes"] = [v in (True, "true", "1") for v in liens] if isinstance(liens, list) else liens
        matieres = sorted(int(c) for c in cles)[:3]
        perso = appeler("Promotions", "PersonnalisationTableauDeMatieresPromotion",
                        [("APromotion", trois[0]), ("ATableau", matieres)])
        r["personnalisations"] = [int(c) for c in perso] == matieres if isinstance(perso, list) else perso
    return r


def _liste(v):
    return v if isinstance(v, list) else ([] if v in (None, "") else [v])


def lire_cours(appeler):
    """The Cours port through appeler: each case answers "ok" or what it read."""
    import datetime
    r = {}
    cles = sorted(int(c) for c in _liste(appeler("Cours", "TousLesCours", [])))
    premieres = cles[:3]
    durees = [float(d) for d in _liste(appeler("Cours", "DureesTableauDeCours", [("ATableau", premieres)]))]
    une_a_une = [float(appeler("Cours", "DureeCours", [("ACours", c)])) for c in premieres]
    r["cours_durees"] = "ok" if durees == une_a_une and len(durees) == 3 else [durees, une_a_une]
    debut = appeler("Cours", "SemaineEnDate", [("ASemaine", 1)])
    debut = datetime.date.fromisoformat(str(debut)[:10])
    semaines = [1, 2, 52]
    attendues = [(debut + datetime.timedelta(days=7 * (w - 1))).isocalendar()[1] for w in semaines]
    lues = [int(w) for w in _liste(appeler("Cours", "SemainesEnSemainesCalendaires", [("ASemaines", semaines)]))]
    r["cours_semaines"] = "ok" if lues == attendues else [lues, attendues]
    # The host has no weighting service: the planning's one half is found.
    p = appeler("Cours", "AccederOuCreerPonderation", [("ANumerateur", 2), ("ADenominateur", 4)])
    demi = str(appeler("Cours", "AccederPonderation", [("ANumerateur", 1), ("ADenominateur", 2)]))
    lu = (str(p.get("return", p.get("_return"))), str(p.get("APonderationCreee")).lower()) \
        if isinstance(p, dict) else p
    r["cours_ponderation"] = "ok" if lu == (demi, "false") else [p, demi]
    places = [float(x) for x in _liste(appeler("Cours", "PlacesTableauDeCours", [("ATableau", cles)]))]
    simples = [c for c, x in zip(cles, places) if x != 0.0
               and str(appeler("Cours", "CoursEstUnCoursSimple", [("ACours", c)])).lower() == "true"]
    if not simples:
        r["cours_seances"] = "no placed simple course"
        return r
    cours = simples[0]
    seances = _liste(appeler("Cours", "DetailDesSeancesPlaceesDuCours", [("ACours", cours)]))
    domaine = _liste(appeler("Cours", "DomaineCours", [("ACours", cours)]))
    matiere = str(appeler("Cours", "MatiereCours", [("ACours", cours)]))
    bonnes = [s for s in seances if isinstance(s, dict) and str(_liste(s.get("Matiere"))[0]) == matiere
              and _liste(s.get("JourEtHeureDebut"))]
    r["cours_seances"] = "ok" if len(bonnes) == len(domaine) > 0 else [seances, domaine, matiere]
    return r


def lire_salles(appeler):
    """Rooms sent as arrays: the sort by group of rooms is the same whatever
    the order sent, a group first; the capacities are those read one by one."""
    cles = sorted(int(c) for c in _liste(appeler("Salles", "ToutesLesSalles", [])))
    r = {}
    tri = [int(c) for c in _liste(appeler("Salles", "TrierTableauDeSallesParGroupeDeSalles", [("ATableau", cles)]))]
    inverse = [int(c) for c in _liste(appeler("Salles", "TrierTableauDeSallesParGroupeDeSalles",
                                               [("ATableau", cles[::-1])]))]
    groupe = bool(tri) and str(appeler("Salles", "SalleEstUnGroupeDeSalles", [("ASalle", tri[0])])).lower() == "true"
    r["salles_tri"] = "ok" if tri == inverse and sorted(tri) == cles and groupe else [tri, inverse, groupe]
    capacites = [int(c) for c in _liste(appeler("Salles", "CapacitesTableauDeSalles", [("ATableau", cles)]))]
    une_a_une = [int(appeler("Salles", "CapaciteSalle", [("ASalle", c)])) for c in cles]
    r["salles_capacites"] = "ok" if capacites == une_a_une and cles else [capacites, une_a_une]
    return r


def lire_regroupement(appeler):
    """A grouping's weeks in a course: those of a grouping of the planning in
    one of its courses (among the course's own)."""
    cours = sorted(int(c) for c in _liste(appeler("Cours", "TousLesCours", [])))
    for g in sorted(int(c) for c in _liste(appeler("Regroupements", "TousLesRegroupements", []))):
        siens = sorted(int(c) for c in _liste(appeler("Regroupements", "CoursRegroupement", [("ARegroupement", g)])))
        if siens:
            lues = [int(w) for w in _liste(appeler("Regroupements", "DomaineRegroupementDansLeCours",
                                                   [("ARegroupement", g), ("ACours", siens[0])]))]
            domaine = [int(w) for w in _liste(appeler("Cours", "DomaineCours", [("ACours", siens[0])]))]
            return {"domaine_regroupement": "ok" if lues and set(lues) <= set(domaine) else [lues, domaine]}
    # The host's planning has none, and makes none: an unknown one is refused.
    lu = appeler("Regroupements", "DomaineRegroupementDansLeCours",
                 [("ARegroupement", REGROUPEMENT_INCONNU), ("ACours", cours[0] if cours else 1)])
    return {"domaine_regroupement": "ok" if lu == REGROUPEMENT_REFUSE else lu}


def lire_tdoptions(appeler, avec_tableau=True):
    """TD groups sent as arrays: their partitions and their flags of hours
    left out of the counts (an array of xsd:boolean) are those read one by
    one; a TD of no partition refused."""
    tous = sorted(int(c) for c in _liste(appeler("TDOptions", "TousLesTDOptions", [])))
    tds = sorted(int(c) for c in _liste(appeler("TDOptions", "RestreindreTableauDeTDOptionsAuxTD",
                                                 [("ATableau", tous)])))[:3] if tous else []
    r = {}
    if avec_tableau:
        partitions = [int(c) for c in _liste(appeler("TDOptions", "PartitionsTableauDeTD", [("ATableau", tds)]))]
        une_a_une = [int(appeler("TDOptions", "PartitionTD", [("ATD", c)])) for c in tds]
        r["tdoptions_partitions"] = "ok" if tds and partitions == une_a_une and all(une_a_une) else \
            [partitions, une_a_une]
        drapeaux = [v in (True, "true", "1") for v in _liste(
            appeler("TDOptions", "HorsDecompteHoraireTableauDeTDOptions", [("ATableau", tds)]))]
        un_a_un = [appeler("TDOptions", "HorsDecompteHoraireTDOption", [("ATDOption", c)]) in (True, "true", "1")
                   for c in tds]
        r["tdoptions_hors_decompte"] = "ok" if tds and drapeaux == un_a_un else [drapeaux, un_a_un]
    r["tdoptions_creation"] = appeler("TDOptions", "CreerTD", [("APartition", 0), ("ANom", "TD"), ("ACode", "X")])
    return r


TDOPTIONS = {"tdoptions_partitions": "ok", "tdoptions_hors_decompte": "ok",
             "tdoptions_creation": ei.faute("Clé de partition invalide : 0.")}
REGROUPEMENT_INCONNU = 999999
REGROUPEMENT_REFUSE = ei.faute("Clé de regroupement invalide : %d." % REGROUPEMENT_INCONNU)
SALLES = {"salles_tri": "ok", "salles_capacites": "ok"}
COURS = {"cours_durees": "ok", "cours_semaines": "ok", "cours_ponderation": "ok", "cours_seances": "ok"}
CREATION_COURS = {"cours_creation": ei.faute("Une semaine est comprise entre 1 et 52.")}


def avec_zeep(serveur, dossier, catalogue, _modules):
    try:
        import client_zeep as cz
    except SystemExit:
        return None, []
    operations = [o["nom"] for p in catalogue["ports"] for o in p["operations"]]
    erreurs = cz.lister(serveur.base, dossier, operations)
    obtenus = {}
    for cas, ident in APPELS:
        c = cz.client(serveur.base, ident)
        obtenus[cas] = cz.appeler(c, c.bind(ADMIN[0], ADMIN[1]), "Version", [])
    c = cz.client(serveur.base, (ei.UTILISATEUR, ei.MOT_DE_PASSE))
    obtenus.update(lire_matieres(lambda port, op, args: cz.appeler(c, c.bind("TqVrexDonnees", "Port" + port), op, args),
                                 avec_tableau=False))
    obtenus.update(lire_regroupement(lambda port, op, args: cz.appeler(c, c.bind("TqVrexDonnees", "Port" + port), op,
                                                                      args)))
    obtenus.update(lire_tdoptions(lambda port, op, args: cz.appeler(c, c.bind("TqVrexDonnees", "Port" + port), op,
                                                                   args), avec_tableau=False))
    return obtenus, erreurs


def avec_suds(serveur, _dossier, _catalogue, _modules):
    import logging
    try:
        import client_suds as cs
    except SystemExit:
        return None, []
    logging.getLogger("suds.client").setLevel(logging.ERROR)
    obtenus = {cas: cs.appeler(cs.client(serveur.base, ident).service[ADMIN[0]][ADMIN[1]], "Version", [])
               for cas, ident in APPELS}
    c = cs.client(serveur.base, (ei.UTILISATEUR, ei.MOT_DE_PASSE))
    appeler = lambda port, op, args: cs.appeler(  # noqa: E731
        c.service["TqVrexDonnees"]["Port" + port], op, cs.valeurs(c, serveur.litteral, port, op, args))
    obtenus.update(lire_matieres(appeler))
    obtenus.update(lire_cours(appeler))
    obtenus.update(lire_salles(appeler))
    obtenus.update(lire_tdoptions(appeler))
    return obtenus, []


def avec_node(serveur, dossier, _catalogue, modules):
    node = shutil.which("node")
    if node is None or not modules or not os.path.isdir(os.path.join(modules, "node_modules", "soap")):
        return None, []
    appels = [{"cas": cas, "service": ADMIN[0], "port": ADMIN[1], "op": "Version", "args": [],
               "identification": list(ident) if ident else None} for cas, ident in APPELS]
    appels.append({"cas": "creation_refusee", "service": "TqVrexDonnees", "port": "PortMatieres", "op": "CreerMatiere",
                   "args": [["ALibelle", LIBELLE_TROP_LONG], ["ACode", "C"]],
                   "identification": [ei.UTILISATEUR, ei.MOT_DE_PASSE]})
    appels.append(appel_node_tdoptions())
    return executer_node(node, serveur.base, dossier, modules, appels)


def executer_node(node, base, dossier, modules, appels):
    """appels: the JSON calls of client_node.js, made against base."""
    fichier = os.path.join(dossier, "appels.json")
    with open(fichier, "w") as f:
        json.dump(appels, f)
    r = subprocess.run([node, os.path.join(INTEROP_ESSAI, "node", "client_node.js"), base, fichier],
                       capture_output=True, text=True, timeout=300,
                       env=ei.environnement(dossier, NODE_PATH=os.path.join(modules, "node_modules")))
    if r.returncode != 0:
        return {}, ["node failed: " + r.stderr]
    obtenus = {}
    for cas, v in json.loads(r.stdout).items():
        v.pop("arrayType", None)
        if "ok" in v:
            v = v["ok"]
            if isinstance(v, dict) and set(v) == {"return"}:
                v = v["return"]
            v = cn.selon(ATTENDUS.get(cas), v)
        obtenus[cas] = v
    return obtenus, []


def appel_node_tdoptions():
    """A TD of no partition, refused."""
    return {"cas": "tdoptions_creation", "service": "TqVrexDonnees", "port": "PortTDOptions", "op": "CreerTD",
            "args": [["APartition", 0], ["ANom", "TD"], ["ACode", "X"]],
            "identification": [ei.UTILISATEUR, ei.MOT_DE_PASSE]}


def compiler_gsoap(base, dossier):
    """gsoap/client_vrex.cpp built in dossier against the code generated from
    the description base serves; its path, None when gSOAP is not installed."""
    if any(shutil.which(p) is None for p in ("wsdl2h", "soapcpp2", "g++")) or \
            not os.path.exists("/usr/include/stdsoap2.h"):
        return None
    cg.executer(["wsdl2h", "-w", "-o", "vrex.h", base + "/wsdl"], dossier)
    cg.executer(["soapcpp2", "-C", "-L", "-x", "-I/usr/share/gsoap/import", "vrex.h"], dossier)
    cg.executer(["g++", "-std=c++20", "-O0", "-w", "-I.", "-I" + os.path.join(ICI, "gsoap"), "-o", "client",
                    os.path.join(ICI, "gsoap", "client_vrex.cpp"), "soapC.cpp", "soapClient.cpp", "-lgsoap++"],
                   dossier)
    return os.path.join(dossier, "client")


def appeler_gsoap(client, base, dossier, appels):
    """appels: [(case, (user, password) or None)]; case -> JSON result."""
    lignes = ["%s\t%s" % (cas, ":".join(ident) if ident else "-") for cas, ident in appels]
    sortie = cg.executer([client, base], dossier, input="\n".join(lignes) + "\n")
    return {l.split("\t")[0]: json.loads(l.split("\t")[1]) for l in sortie.splitlines()}


def avec_gsoap(serveur, dossier, _catalogue, _modules):
    client = compiler_gsoap(serveur.base, dossier)
    if client is None:
        return None, []
    return appeler_gsoap(client, serveur.base, dossier,
                         APPELS + [("matieres", (ei.UTILISATEUR, ei.MOT_DE_PASSE)),
                                   ("cours", (ei.UTILISATEUR, ei.MOT_DE_PASSE)),
                                   ("tdoptions", (ei.UTILISATEUR, ei.MOT_DE_PASSE))]), []


# The students' hosts: the planning with 60 students (two of them repeating),
# and the planning on a base that does not manage students.
PLANNING_ETUDIANTS = PLANNING + ["--eleves", "60"]
PLANNING_SANS_ETUDIANTS = PLANNING + ["--sans-gestion-eleves"]
# The host has no student service: the creation reaches it, and its refusal
# writes the date the client sent.
NE_LE = datetime.date(2004, 5, 6)
ETUDIANTS = {"etudiants_naissances": "ok", "etudiants_redoublants": "ok",
             "etudiant_cree": ei.faute("Impossible de créer l'étudiant Interop Client né le jeudi 6 mai 2004.\r\n"
                                       "Le serveur de planification a refusé la demande ou n'a pas pu la traiter."),
             "etudiants_non_geres": ei.faute("La base ne gère pas les étudiants.")}
CREATION_ETUDIANT = [("ANom", "Interop"), ("APrenom", "Client"), ("ADateDeNaissance", NE_LE)]
CLE_SANS_ETUDIANTS = [("AEtudiant", 1)]


def _vrai(v):
    return str(v).lower() in ("true", "1")


def lire_etudiants(appeler):
    """The students through appeler: every student's date of birth and
    repetition read as arrays, as those read one by one; then the creation."""
    r = {}
    cles = sorted(int(c) for c in _liste(appeler("Etudiants", "TousLesEtudiants", [])))
    dates = [str(d) for d in _liste(appeler("Etudiants", "DatesDeNaissancesTableauDEtudiants", [("ATableau", cles)]))]
    une_a_une = [str(appeler("Etudiants", "DateDeNaissanceEtudiant", [("AEtudiant", c)])) for c in cles]
    # The planning's students are born from 2000 to 2007.
    nees = all(len(d) == 10 and "2000" <= d[:4] <= "2007" for d in dates)
    r["etudiants_naissances"] = "ok" if dates == une_a_une and len(cles) == 60 and nees else [dates, une_a_une]
    redoublants = [_vrai(v) for v in _liste(appeler("Etudiants", "LeTableauDEtudiantsSontRedoublants",
                                                    [("ATableau", cles)]))]
    une_a_une = [_vrai(appeler("Etudiants", "LEtudiantEstRedoublant", [("AEtudiant", c)])) for c in cles]
    r["etudiants_redoublants"] = "ok" if redoublants == une_a_une and True in redoublants and \
        False in redoublants else [redoublants, une_a_une]
    r["etudiant_cree"] = appeler("Etudiants", "CreerEtudiant", CREATION_ETUDIANT)
    return r


def etudiants_par(relier, avec, sans):
    """relier(serveur) -> appeler(port, op, args) on that host."""
    r = lire_etudiants(relier(avec))
    r["etudiants_non_geres"] = relier(sans)("Etudiants", "CleEtudiantEstValide", CLE_SANS_ETUDIANTS)
    return r, []


def etudiants_zeep(avec, sans, _dossier, _modules):
    import client_zeep as cz

    def relier(serveur):
        c = cz.client(serveur.base, (ei.UTILISATEUR, ei.MOT_DE_PASSE))
        return lambda port, op, args: cz.appeler(c, c.bind("TqVrexDonnees", "Port" + port), op, args)
    return etudiants_par(relier, avec, sans)


def etudiants_suds(avec, sans, _dossier, _modules):
    import client_suds as cs

    def relier(serveur):
        c = cs.client(serveur.base, (ei.UTILISATEUR, ei.MOT_DE_PASSE))
        return lambda port, op, args: cs.appeler(c.service["TqVrexDonnees"]["Port" + port], op,
                                                 cs.valeurs(c, serveur.litteral, port, op, args))
    return etudiants_par(relier, avec, sans)


def etudiants_node(avec, sans, dossier, modules):
    r, tous = {}, []
    for serveur, cas, op, args in ((avec, "etudiant_cree", "CreerEtudiant",
                                    [[p, v.isoformat() if isinstance(v, datetime.date) else v]
                                     for p, v in CREATION_ETUDIANT]),
                                   (sans, "etudiants_non_geres", "CleEtudiantEstValide",
                                    [list(a) for a in CLE_SANS_ETUDIANTS])):
        obtenus, erreurs = executer_node(shutil.which("node"), serveur.base, dossier, modules,
                                         [{"cas": cas, "service": "TqVrexDonnees", "port": "PortEtudiants", "op": op,
                                           "args": args, "identification": [ei.UTILISATEUR, ei.MOT_DE_PASSE]}])
        r.update(obtenus)
        tous += erreurs
    return r, tous


def etudiants_gsoap(avec, sans, dossier, _modules):
    # Built by avec_gsoap from the same description.
    client = os.path.join(dossier, "client")
    ident = (ei.UTILISATEUR, ei.MOT_DE_PASSE)
    r = appeler_gsoap(client, avec.base, dossier, [("etudiants", ident)])
    r.update(appeler_gsoap(client, sans.base, dossier, [("etudiants_non_geres", ident)]))
    return r, []


ETUDIANTS_CLIENTS = {"zeep": etudiants_zeep, "suds": etudiants_suds, "node": etudiants_node,
                     "gsoap": etudiants_gsoap}


def avec_etudiants(nom, programme, dossier, litteral, langue, modules):
    """The students' checks of client nom on their two hosts: results and errors."""
    autres = ["--langue", os.path.abspath(langue)]
    with ei.Serveur(programme, dossier, litteral, autres + PLANNING_ETUDIANTS) as avec, \
            ei.Serveur(programme, dossier, litteral, autres + PLANNING_SANS_ETUDIANTS) as sans:
        avec.litteral = sans.litteral = litteral
        return ETUDIANTS_CLIENTS[nom](avec, sans, dossier, modules)


CLIENTS = {"zeep": avec_zeep, "suds": avec_suds, "node": avec_node, "gsoap": avec_gsoap}


def main():
    ei.isoler_reseau()
    reste, litteral = ei.arguments(sys.argv[1:])
    nom, programme, langue, fichier_catalogue = reste[:4]
    modules = reste[4] if len(reste) > 4 else None
    with open(fichier_catalogue, encoding="utf-8") as f:
        catalogue = json.load(f)
    with ei.dossier_temporaire() as dossier, \
            ei.Serveur(programme, dossier, litteral, ["--langue", os.path.abspath(langue)] + PLANNING) as serveur:
        serveur.litteral = litteral
        os.environ.update({"HOME": dossier})
        obtenus, erreurs = CLIENTS[nom](serveur, dossier, catalogue, modules)
        if obtenus is not None:
            lus, autres = avec_etudiants(nom, programme, dossier, litteral, langue, modules)
            obtenus.update(lus)
            erreurs = erreurs + autres
    if obtenus is None:
        print("%s is not installed: %s driver skipped" % (nom, nom))
        return SAUT
    for e in erreurs:
        print(e, file=sys.stderr)
    attendus = dict(ATTENDUS)
    lus = {"zeep": ("nombre_matieres", "duree_apport", "creation_refusee", "nombre_enseignants", "memes_promotions",
                    "diplome_refuse", "promotion_refusee"),
           "suds": tuple(k for k in MATIERES if k != "domaine_enseignant"), "node": ("creation_refusee",),
           "gsoap": tuple(k for k in MATIERES if k not in ("memes_promotions", "diplome_refuse", "promotion_refusee",
                                                            "liens_diplomes"))}
    attendus.update({k: v for k, v in MATIERES.items() if k in lus.get(nom, MATIERES)})
    if nom in ("suds", "gsoap"):
        attendus.update(COURS)
        attendus.update(SALLES)
    attendus.update({k: v for k, v in TDOPTIONS.items() if nom in ("suds", "gsoap") or k == "tdoptions_creation"})
    if nom == "zeep":
        attendus["domaine_regroupement"] = "ok"
    if nom == "gsoap":
        attendus.update(CREATION_COURS)
    attendus.update({k: v for k, v in ETUDIANTS.items()
                     if nom != "node" or k in ("etudiant_cree", "etudiants_non_geres")})
    return ei.comparer(nom, litteral, obtenus, attendus=attendus) or (1 if erreurs else 0)


if __name__ == "__main__":
    sys.exit(main())
