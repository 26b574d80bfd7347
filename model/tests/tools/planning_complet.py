#!/usr/bin/env python3
"""Checks a whole planning's base file (".tvq"): every DATA block of the 58
tables cut into records of its table's stored size and each record decoded
by the codec of its table (the other scripts of this folder), the IDENTs
unique in each table, the counts, and every reference that a record holds
to a record of another table (or of its own).

Usage: planning_complet.py FILE...
Prints for each file (after a line "fichier=FILE" when there are several)
"NAME=count" for each table, sorted; then, for each reference field,
"verifiees.TABLE.FIELD=N" (the values looked up: those that are not the
field's "no reference" value, in the records that hold the field), sorted,
and "fautes.TABLE.FIELD=N" for the fields with faults; then "tailles=N"
(blocks whose content is not a whole number of records of the table's
size), "doublons=N" (IDENTs found twice in one table), "compteurs=N" (a
record of IDENT 0, an IDENT above its table's IDENT counter, a block count
that is not the number of DATA blocks), "decodages=N" (records that their
codec refuses), "references=N" (references to no record of their table, or
to one of another genre than the field asks for; a membership of a genre
that its family does not hold; a memo that no course names), each followed by the
first fault of its kind ("premier_references=TABLE IDENT FIELD=VALUE" and
the like) when there is one; then "ok" when there is none. The exit code
is 0 whatever was found; a file that is not a base file stops the run with
a message.

A DATA block holds the table's IDENT counter and record count (int32 each),
then its records. The IDENT is the record's first 4 bytes, after 4 reserved
bytes for the tables marked below.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import apports  # noqa: E402
import blocs_base  # noqa: E402
import calendriers  # noqa: E402
import courriers_sms  # noqa: E402
import cours  # noqa: E402
import cursus_modules  # noqa: E402
import demandes_reservation  # noqa: E402
import disponibilites  # noqa: E402
import documents_programmes  # noqa: E402
import eleves  # noqa: E402
import familles  # noqa: E402
import familles_protections  # noqa: E402
import fichiers_externes  # noqa: E402
import jours_feries  # noqa: E402
import matieres  # noqa: E402
import paires_ressources  # noqa: E402
import parametres_modele  # noqa: E402
import partitions_familles  # noqa: E402
import publication_internet  # noqa: E402
import relations_cours  # noqa: E402
import ressources  # noqa: E402
import tables_cours  # noqa: E402
import tables_ressources  # noqa: E402

# Stored record size of each table of a base of version 7.
TAILLES = {
    "FICHIEREXTERNE": 338, "CIVILITE": 10, "PONDERATION": 8, "CALENDRIER": 140, "JOURFERIE": 20,
    "MODALITEADMISSION": 65, "PAYS": 70, "LIEU": 39, "ELEVE": 577, "FAMILLE": 36, "SOUSFAMILLE": 39,
    "TYPOLOGIECOURS": 27, "MATIERE": 253, "RELATIONMATIERE": 12, "CURSUS": 76, "MODULE": 77,
    "STATUTPROFESSEUR": 72, "SITE": 39, "TRAJETSITE": 16, "RESSOURCE": 678, "PARTITION": 43,
    "RELATIONFAMILLE": 17, "RELATIONRESSOURCES": 13, "LIENSPARTIE": 13, "LIBELLECLASSE": 82,
    "REGROUPEMENTCOURS": 13, "MEMOCOURS": 260, "COURS": 166, "RELATIONCOURS": 20, "RELATIONPARENTECOURS": 12,
    "DISPONIBILITERESSOURCE": 25, "DISPONIBILITECOURS": 25, "APPORTMATIERE": 21, "PROTECTIONRESSOURCE": 46,
    "PROTECTIONCOURS": 45, "QUOTITEPROF": 216, "RelationRessourceEleve": 13, "LIBELLESALLE": 82,
    "PUBLICATIONSURINTERNET": 560, "RELATIONRESSOURCEMATIERE": 17, "RELATIONCURSUSMODULE": 12,
    "RELATIONAPPORTPERIODE": 21, "PRO": 60, "CTN": 120, "RELATIONPROGRAMMERESSOURCE": 12, "DOJ": 268,
    "RDJ": 12, "DEMRESERVATION": 102, "DEMRESERVATIONRESSOURCE": 17, "DEMRESERVATIONDESTINATAIRE": 49,
    "DEMRESERVATIONFAMILLE": 16, "LETTRETYPE": 67, "COURRIERENVOYE": 79, "SMSTYPE": 195, "SMS": 335,
    "RELPROFDIPLOME": 16, "GENREETABLISSEMENT": 30, "ETABLISSEMENT": 870,
}
# Tables whose records begin with 4 reserved bytes.
IDENT_APRES_RESERVE = {"DEMRESERVATION", "DEMRESERVATIONRESSOURCE", "DEMRESERVATIONDESTINATAIRE",
                       "DEMRESERVATIONFAMILLE", "RELPROFDIPLOME"}


# The names of the values of the codecs that answer a tuple (the values are
# kept as tuples: the biggest tables are of them).
_PAIRES = ("ident", "resource1", "resource2", "mandatory")
_DISPOS = ("ident", "owner", "genre", "first", "last", "weeks")
CHAMPS_TUPLES = {"RELATIONRESSOURCES": _PAIRES, "LIENSPARTIE": _PAIRES, "DISPONIBILITERESSOURCE": _DISPOS,
                 "DISPONIBILITECOURS": _DISPOS, "RELATIONCOURS": ("ident", "resource", "course", "weeks")}

# The codec's decoding of one record of each table: a dict, or a tuple
# named above.
DECODEURS = {
    "FICHIEREXTERNE": fichiers_externes.decode,
    "CIVILITE": lambda b: tables_ressources.decode("civilite", b),
    "PONDERATION": lambda b: tables_cours.decode("pon", b),
    "CALENDRIER": calendriers.decode,
    "JOURFERIE": jours_feries.decode,
    "MODALITEADMISSION": lambda b: eleves.decode("modalite", b),
    "PAYS": lambda b: eleves.decode("pays", b),
    "LIEU": lambda b: eleves.decode("lieu", b),
    "ELEVE": lambda b: eleves.decode("eleve", b),
    "FAMILLE": familles.decode,
    "SOUSFAMILLE": partitions_familles.decode,
    "TYPOLOGIECOURS": lambda b: tables_cours.decode("typ", b),
    "MATIERE": matieres.decode,
    "RELATIONMATIERE": matieres.decode_relation,
    "CURSUS": lambda b: cursus_modules.decode("element", b),
    "MODULE": lambda b: cursus_modules.decode("element", b),
    "STATUTPROFESSEUR": lambda b: tables_ressources.decode("statut", b),
    "SITE": parametres_modele.decode_site,
    "TRAJETSITE": parametres_modele.decode_trajet,
    "RESSOURCE": ressources.decode,
    "PARTITION": partitions_familles.decode,
    "RELATIONFAMILLE": partitions_familles.decode,
    "RELATIONRESSOURCES": paires_ressources.decoder,
    "LIENSPARTIE": paires_ressources.decoder,
    "LIBELLECLASSE": lambda b: tables_ressources.decode("libelle", b),
    "REGROUPEMENTCOURS": lambda b: tables_cours.decode("rgc", b),
    "MEMOCOURS": lambda b: tables_cours.decode("mcr", b),
    "COURS": cours.decode,
    "RELATIONCOURS": relations_cours.decoder,
    "RELATIONPARENTECOURS": familles_protections.decode,
    "DISPONIBILITERESSOURCE": disponibilites.decoder,
    "DISPONIBILITECOURS": disponibilites.decoder,
    "APPORTMATIERE": apports.decode_apport,
    "PROTECTIONRESSOURCE": familles_protections.decode,
    "PROTECTIONCOURS": familles_protections.decode,
    "QUOTITEPROF": lambda b: tables_ressources.decode("quotite", b),
    "RelationRessourceEleve": lambda b: eleves.decode("rre", b),
    "LIBELLESALLE": lambda b: tables_ressources.decode("libelle", b),
    "PUBLICATIONSURINTERNET": publication_internet.decode,
    "RELATIONRESSOURCEMATIERE": lambda b: cursus_modules.decode("perso", b),
    "RELATIONCURSUSMODULE": lambda b: cursus_modules.decode("lien", b),
    "RELATIONAPPORTPERIODE": apports.decode_lien,
    "PRO": lambda b: documents_programmes.decode("pro", b),
    "CTN": lambda b: documents_programmes.decode("ctn", b),
    "RELATIONPROGRAMMERESSOURCE": lambda b: documents_programmes.decode("rpr", b),
    "DOJ": lambda b: documents_programmes.decode("doj", b),
    "RDJ": lambda b: documents_programmes.decode("rdj", b),
    "DEMRESERVATION": lambda b: demandes_reservation.decode("rsa", b),
    "DEMRESERVATIONRESSOURCE": lambda b: demandes_reservation.decode("rsr", b),
    "DEMRESERVATIONDESTINATAIRE": lambda b: demandes_reservation.decode("rsd", b),
    "DEMRESERVATIONFAMILLE": lambda b: demandes_reservation.decode("rsf", b),
    "LETTRETYPE": lambda b: courriers_sms.decode("lty", b),
    "COURRIERENVOYE": lambda b: courriers_sms.decode("cen", b),
    "SMSTYPE": lambda b: courriers_sms.decode("smt", b),
    "SMS": lambda b: courriers_sms.decode("sms", b),
    "RELPROFDIPLOME": lambda b: tables_cours.decode("rpd", b),
    "GENREETABLISSEMENT": lambda b: courriers_sms.decode("get", b),
    "ETABLISSEMENT": lambda b: courriers_sms.decode("eta", b),
}

# Resource genres.
PROFESSEUR, GROUPE, CLASSE, TD, OPTION, SALLE = range(6)


class Ref:
    """A field that names a record of a table.

    cible: the table, or a function of the record giving it (None when the
    record's kind names no table: a fault); zero: 0 means "no reference";
    si: a function of the record, false when the record does not hold the
    field (not looked up); genres: a function of the record giving the
    resource genres that the referenced resource may have. The functions
    are only given for tables decoded as dicts."""

    def __init__(self, champ, cible, zero=False, si=None, genres=None):
        self.champ, self.cible, self.zero, self.si, self.genres = champ, cible, zero, si, genres


def genre_stocke(r):
    """The record names a resource of the genre that it stores."""
    return {r["genre"]}


def selon(champ, tables, autre=None):
    """The table that the record's field names (autre for another value)."""
    return lambda r: tables.get(r[champ], autre)


# The references of each table, from the tables' layouts, reading rules and
# verifiers.
REFERENCES = {
    "LIEU": [Ref("pays", "PAYS", zero=True)],
    "ELEVE": [Ref("civilite", "CIVILITE", zero=True), Ref("lieu", "LIEU", zero=True),
              Ref("nlieu", "LIEU", zero=True), Ref("npays", "PAYS", zero=True),
              Ref("modalite", "MODALITEADMISSION", zero=True)],
    "SOUSFAMILLE": [Ref("family", "FAMILLE")],
    "RELATIONMATIERE": [Ref("first", "MATIERE"), Ref("second", "MATIERE")],
    "TRAJETSITE": [Ref("site_a", "SITE"), Ref("site_b", "SITE")],
    # The genre part of a resource: the teacher's, the group's, class's, TD's
    # and option's, the room's.
    "RESSOURCE": [Ref("partition", "PARTITION", zero=True),
                  Ref("civilite", "CIVILITE", zero=True, si=lambda r: r["genre"] == PROFESSEUR),
                  Ref("statut", "STATUTPROFESSEUR", zero=True, si=lambda r: r["genre"] == PROFESSEUR),
                  Ref("lieu", "LIEU", zero=True, si=lambda r: r["genre"] == PROFESSEUR),
                  Ref("calendrier", "CALENDRIER", zero=True, si=lambda r: GROUPE <= r["genre"] <= OPTION),
                  Ref("cursus", "CURSUS", zero=True, si=lambda r: GROUPE <= r["genre"] <= OPTION),
                  Ref("site", "SITE", zero=True, si=lambda r: r["genre"] == SALLE)],
    "PARTITION": [Ref("klass", "RESSOURCE")],
    # The element's table follows its family genre: subjects, students,
    # curricula, modules, else resources.
    "RELATIONFAMILLE": [Ref("element", selon("genre", {0: "MATIERE", 3: "ELEVE", 5: "CURSUS", 6: "MODULE"},
                                             "RESSOURCE")),
                        Ref("family", "FAMILLE"), Ref("subfamily", "SOUSFAMILLE")],
    "RELATIONRESSOURCES": [Ref("resource1", "RESSOURCE"), Ref("resource2", "RESSOURCE")],
    "LIENSPARTIE": [Ref("resource1", "RESSOURCE"), Ref("resource2", "RESSOURCE")],
    "LIBELLECLASSE": [Ref("resource", "RESSOURCE")],
    "LIBELLESALLE": [Ref("resource", "RESSOURCE")],
    "COURS": [Ref("subject", "MATIERE"), Ref("weighting", "PONDERATION"), Ref("weighting2", "PONDERATION"),
              Ref("typology", "TYPOLOGIECOURS", zero=True), Ref("grouping", "REGROUPEMENTCOURS", zero=True),
              Ref("memo", "MEMOCOURS", zero=True), Ref("site", "SITE", zero=True)],
    "RELATIONCOURS": [Ref("resource", "RESSOURCE"), Ref("course", "COURS")],
    "RELATIONPARENTECOURS": [Ref("father", "COURS"), Ref("child", "COURS")],
    "DISPONIBILITERESSOURCE": [Ref("owner", "RESSOURCE")],
    "DISPONIBILITECOURS": [Ref("owner", "COURS")],
    # A contribution of a curriculum (genre 0) or of a module (genre 2).
    "APPORTMATIERE": [Ref("subject", "MATIERE"), Ref("element", selon("genre", {0: "CURSUS", 2: "MODULE"})),
                      Ref("typology", "TYPOLOGIECOURS")],
    "PROTECTIONRESSOURCE": [Ref("resource", "RESSOURCE", genres=genre_stocke)],
    "PROTECTIONCOURS": [Ref("course", "COURS")],
    "QUOTITEPROF": [Ref("teacher", "RESSOURCE")],
    # The stored genre is the linked class's, TD's or option's.
    "RelationRessourceEleve": [Ref("ressource", "RESSOURCE", genres=lambda r: {r["genre"]} & {CLASSE, TD, OPTION}),
                               Ref("eleve", "ELEVE")],
    "PUBLICATIONSURINTERNET": [Ref("parent", "PUBLICATIONSURINTERNET", zero=True)],
    "RELATIONRESSOURCEMATIERE": [Ref("resource", "RESSOURCE", genres=genre_stocke), Ref("subject", "MATIERE"),
                                 Ref("personal", "MATIERE", zero=True)],
    "RELATIONCURSUSMODULE": [Ref("curriculum", "CURSUS"), Ref("module", "MODULE")],
    "RELATIONAPPORTPERIODE": [Ref("resource", "RESSOURCE", genres=lambda r: {CLASSE, TD, OPTION}),
                              Ref("contribution", "APPORTMATIERE"), Ref("calendar", "CALENDRIER", zero=True)],
    "PRO": [Ref("resource", "RESSOURCE"), Ref("subject", "MATIERE", zero=True)],
    "CTN": [Ref("programme", "PRO")],
    "RELATIONPROGRAMMERESSOURCE": [Ref("programme", "PRO"), Ref("resource", "RESSOURCE")],
    "DOJ": [Ref("teacher", "RESSOURCE"), Ref("file", "FICHIEREXTERNE")],
    "RDJ": [Ref("content", "CTN"), Ref("document", "DOJ")],
    "DEMRESERVATION": [Ref("requester", "RESSOURCE"), Ref("typology", "TYPOLOGIECOURS", zero=True),
                       Ref("subject", "MATIERE", zero=True), Ref("site", "SITE", zero=True),
                       Ref("course", "COURS", zero=True)],
    "DEMRESERVATIONRESSOURCE": [Ref("request", "DEMRESERVATION"), Ref("resource", "RESSOURCE")],
    "DEMRESERVATIONDESTINATAIRE": [Ref("request", "DEMRESERVATION")],
    "DEMRESERVATIONFAMILLE": [Ref("request", "DEMRESERVATION"), Ref("subfamily", "SOUSFAMILLE")],
    "LETTRETYPE": [Ref("file", "FICHIEREXTERNE")],
    # A letter sent to a recipient of another kind names no one.
    "COURRIERENVOYE": [Ref("recipient", selon("recipient_kind", {0: "RESSOURCE", 1: "ELEVE"}), zero=True,
                           si=lambda r: r["recipient_kind"] in (0, 1)),
                       Ref("file", "FICHIEREXTERNE"), Ref("template", "LETTRETYPE", zero=True)],
    # An SMS of another kind of recipient is a fault of its own.
    "SMS": [Ref("recipient", selon("recipient_kind", {0: "RESSOURCE", 1: "ELEVE"}), zero=True),
            Ref("template", "SMSTYPE", zero=True)],
    "RELPROFDIPLOME": [Ref("teacher", "RESSOURCE"), Ref("diploma", "RESSOURCE")],
    "ETABLISSEMENT": [Ref("kind", "GENREETABLISSEMENT", zero=True)],
}
assert set(REFERENCES) <= set(TAILLES) and set(DECODEURS) == set(TAILLES)


def genre_membre_accepte(r, contexte):
    """A membership's genre is one of its family's genres (bit n: genre n)."""
    famille = contexte["familles"].get(r["family"])
    return famille is None or (r["genre"] <= 7 and famille >> r["genre"] & 1)


def memo_de_cours(r, contexte):
    """A memo is some course's."""
    return r["ident"] in contexte["memos"]


# Checks of a record against what other tables hold: (table, field, test of
# the record); the field is the one named in a fault.
COHERENCES = [("RELATIONFAMILLE", "genre", genre_membre_accepte), ("MEMOCOURS", "ident", memo_de_cours)]


def blocs(octets):
    """The count of data objects that the header announces, the number of
    DATA blocks and {name: (offset, size)} of their contents."""
    lecteur = blocs_base.Lecteur(memoryview(octets))
    lecteur.lire(276)
    annonces = lecteur.int32()
    if lecteur.chaine() != "PARAM":
        raise ValueError("pas de section PARAM")
    lecteur.lire(lecteur.int32())
    resultat = {}
    nombre = 0
    while lecteur.p < len(octets):
        if lecteur.chaine() != "DATA":
            break
        nom = lecteur.chaine()
        lecteur.chaine()
        taille = lecteur.int32()
        resultat[nom] = (lecteur.p, taille)
        lecteur.lire(taille)
        nombre += 1
    return annonces, nombre, resultat


def enregistrements(octets, debut, longueur, taille):
    """The records of the block of that content, None when it is no whole
    number of them."""
    if longueur < 8:
        return None
    nombre = struct.unpack_from("<i", octets, debut + 4)[0]
    if nombre < 0 or longueur != 8 + nombre * taille:
        return None
    return [octets[k:k + taille] for k in range(debut + 8, debut + longueur, taille)]


class Verification:
    def __init__(self):
        self.fautes = {"tailles": [], "doublons": [], "compteurs": [], "decodages": [], "references": []}
        self.verifiees = {}
        self.fautives = {}

    def faute(self, genre, texte, cle=None):
        self.fautes[genre].append(texte)
        if cle:
            self.fautives[cle] = self.fautives.get(cle, 0) + 1

    def verifier(self, octets):
        annonces, nombre, contenus = blocs(octets)
        if annonces != nombre:
            self.faute("compteurs", "blocs=%d annonces=%d" % (nombre, annonces))
        tables = {}
        for nom, taille in TAILLES.items():
            e = enregistrements(octets, *contenus.get(nom, (0, 0)), taille)
            if e is None:
                self.faute("tailles", nom)
                e = []
            tables[nom] = e
        self.lignes = {nom: len(e) for nom, e in tables.items()}
        idents = {}
        for nom, e in tables.items():
            decalage = 4 if nom in IDENT_APRES_RESERVE else 0
            liste = [struct.unpack_from("<I", r, decalage)[0] for r in e]
            vus = set(liste)
            if len(vus) != len(liste):
                vus = set()
                for ident in liste:
                    if ident in vus:
                        self.faute("doublons", "%s %d" % (nom, ident))
                    vus.add(ident)
            idents[nom] = vus
            if e:
                compteur = struct.unpack_from("<i", octets, contenus[nom][0])[0]
                if 0 in vus:
                    self.faute("compteurs", "%s ident=0" % nom)
                if max(vus) > compteur:
                    self.faute("compteurs", "%s ident=%d compteur=%d" % (nom, max(vus), compteur))
        decodes = {}
        for nom, e in tables.items():
            decoder = DECODEURS[nom]
            try:
                decodes[nom] = [decoder(r) for r in e]
            except (ValueError, AssertionError, KeyError, IndexError, struct.error, UnicodeDecodeError):
                # Again, record by record, to name those refused.
                decodes[nom] = []
                for r in e:
                    try:
                        decodes[nom].append(decoder(r))
                    except (ValueError, AssertionError, KeyError, IndexError, struct.error, UnicodeDecodeError) as x:
                        ident = struct.unpack_from("<I", r, 4 if nom in IDENT_APRES_RESERVE else 0)[0]
                        self.faute("decodages", "%s %d %s" % (nom, ident, x))
        genres = {r["ident"]: r["genre"] for r in decodes["RESSOURCE"]}
        contexte = {"familles": {r["ident"]: r["genres"] for r in decodes["FAMILLE"]},
                    "memos": {r["memo"] for r in decodes["COURS"]}}
        for nom in sorted(REFERENCES):
            for ref in REFERENCES[nom]:
                self.verifier_reference(nom, ref, decodes[nom], idents, genres)
        for nom, champ, test in COHERENCES:
            cle = "%s.%s" % (nom, champ)
            self.verifiees[cle] = len(decodes[nom])
            for r in decodes[nom]:
                if not test(r, contexte):
                    self.faute("references", "%s %d %s=%d" % (nom, r["ident"], champ, r[champ]), cle)

    def verifier_reference(self, nom, ref, decodes, idents, genres):
        cle = "%s.%s" % (nom, ref.champ)
        noms = CHAMPS_TUPLES.get(nom)
        champ, ident = (noms.index(ref.champ), 0) if noms else (ref.champ, "ident")
        zero, si, choix_genres = ref.zero, ref.si, ref.genres
        fixe = None if callable(ref.cible) else idents[ref.cible]
        n = 0
        for r in decodes:
            if si and not si(r):
                continue
            valeur = r[champ]
            if valeur == 0 and zero:
                continue
            n += 1
            cibles = fixe
            if cibles is None:
                cible = ref.cible(r)
                cibles = idents[cible] if cible else None
            if cibles is None:
                faute = " (aucune table)"
            elif valeur not in cibles:
                faute = ""
            elif choix_genres and genres.get(valeur) not in choix_genres(r):
                faute = " (genre %s)" % genres.get(valeur)
            else:
                continue
            self.faute("references", "%s %d %s=%d%s" % (nom, r[ident], ref.champ, valeur, faute), cle)
        self.verifiees[cle] = n

    def afficher(self):
        for nom in sorted(self.lignes):
            print("%s=%d" % (nom, self.lignes[nom]))
        for cle in sorted(self.verifiees):
            print("verifiees.%s=%d" % (cle, self.verifiees[cle]))
        for cle in sorted(self.fautives):
            print("fautes.%s=%d" % (cle, self.fautives[cle]))
        for genre, fautes in self.fautes.items():
            print("%s=%d" % (genre, len(fautes)))
            if fautes:
                print("premier_%s=%s" % (genre, fautes[0]))
        if not any(self.fautes.values()):
            print("ok")


def verifier(chemin):
    v = Verification()
    with open(chemin, "rb") as f:
        v.verifier(f.read())
    v.afficher()


if __name__ == "__main__":
    for chemin in sys.argv[1:]:
        if len(sys.argv) > 2:
            print("fichier=%s" % chemin)
        verifier(chemin)
