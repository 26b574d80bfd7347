#!/usr/bin/env python3
"""Reads a single base file (".tvq") and checks its DATA blocks against the
registration table of the timetable base: the parameter data object first,
then the 58 entity tables in order, each under its class name.

Usage: blocs_base.py FILE [RECORD_SIZES]
Prints one line per DATA block: name, class name, IDENT counter, record count
and content size; then "ok" or the first difference found. With
RECORD_SIZES ("NAME=SIZE,..."), also checks that each named block holds
exactly its count of records of that size.
"""
import struct
import sys

# Name, class, in the order of creation.
REGISTRE = [
    ("FICHIEREXTERNE", "TNetTableFichiersExternes"), ("CIVILITE", "TNetCivilite"),
    ("PONDERATION", "TNetPonderation"), ("CALENDRIER", "TNetCalendrier"),
    ("JOURFERIE", "TNetJourFerie"), ("MODALITEADMISSION", "TNetModaliteAdmission"),
    ("PAYS", "TNetPays"), ("LIEU", "TNetLieu"), ("ELEVE", "TNetEleve"), ("FAMILLE", "TNetFamille"),
    ("SOUSFAMILLE", "TNetSousFamille"), ("TYPOLOGIECOURS", "TNetTypologieCours"),
    ("MATIERE", "TNetMatiere"), ("RELATIONMATIERE", "TNetRelationMatieres"), ("CURSUS", "TNetCursus"),
    ("MODULE", "TNetModule"), ("STATUTPROFESSEUR", "TNetStatutProfesseur"), ("SITE", "TNetSite"),
    ("TRAJETSITE", "TNetTrajetSite"), ("RESSOURCE", "TNetRessource"), ("PARTITION", "TNetPartition"),
    ("RELATIONFAMILLE", "TNetRelationFamille"), ("RELATIONRESSOURCES", "TNetRelationRessources"),
    ("LIENSPARTIE", "TNetLiensPartie"), ("LIBELLECLASSE", "TNetLibelleClasse"),
    ("REGROUPEMENTCOURS", "TNetRegroupementCours"), ("MEMOCOURS", "TNetMemoCours"), ("COURS", "TNetCours"),
    ("RELATIONCOURS", "TNetRelationCours"), ("RELATIONPARENTECOURS", "TNetRelationParenteCours"),
    ("DISPONIBILITERESSOURCE", "TNetDisponibiliteRessource"),
    ("DISPONIBILITECOURS", "TNetDisponibiliteCours"), ("APPORTMATIERE", "TNetApportMatiere"),
    ("PROTECTIONRESSOURCE", "TNetProtectionRessource"), ("PROTECTIONCOURS", "TNetProtectionCours"),
    ("QUOTITEPROF", "TNetQuotitesProfesseur"), ("RelationRessourceEleve", "TNetRelationRessourceEleve"),
    ("LIBELLESALLE", "TNetLibelleSalle"), ("PUBLICATIONSURINTERNET", "TNetPublicationSurInternet"),
    ("RELATIONRESSOURCEMATIERE", "TNetRelationRessourceMatiere"),
    ("RELATIONCURSUSMODULE", "TNetRelationCursusModule"),
    ("RELATIONAPPORTPERIODE", "TNetRelationApportPeriode"), ("PRO", "TNetProgramme"),
    ("CTN", "TNetProgrammeContenu"), ("RELATIONPROGRAMMERESSOURCE", "TNetRelationProgrammeRessource"),
    ("DOJ", "TNetDocumentJoint"), ("RDJ", "TNetRelationDocumentJoint"),
    ("DEMRESERVATION", "TNetDemandeReservation"),
    ("DEMRESERVATIONRESSOURCE", "TNetDemandeReservationRessource"),
    ("DEMRESERVATIONDESTINATAIRE", "TNetDemandeReservationDestinataire"),
    ("DEMRESERVATIONFAMILLE", "TNetDemandeReservationFamille"), ("LETTRETYPE", "TNetLettreType"),
    ("COURRIERENVOYE", "TNetCourrierEnvoye"), ("SMSTYPE", "TNetSMSType"), ("SMS", "TNetSMS"),
    ("RELPROFDIPLOME", "TNetRelationProfesseurDiplome"), ("GENREETABLISSEMENT", "TNetGenreEtablissement"),
    ("ETABLISSEMENT", "TNetEtablissement"),
]
PARAMETRES = "PARAMBASE"


class Lecteur:
    def __init__(self, octets):
        self.o = octets
        self.p = 0

    def lire(self, n):
        if self.p + n > len(self.o):
            raise ValueError("fin de fichier a %d" % self.p)
        r = self.o[self.p:self.p + n]
        self.p += n
        return r

    def int32(self):
        return struct.unpack("<i", self.lire(4))[0]

    def chaine(self):
        n = self.int32()
        if n < 0:
            raise ValueError("longueur negative a %d" % self.p)
        return bytes(self.lire(n)).decode("cp1252")


def main():
    octets = open(sys.argv[1], "rb").read()
    tailles = {}
    if len(sys.argv) > 2 and sys.argv[2]:
        for paire in sys.argv[2].split(","):
            nom, taille = paire.split("=")
            tailles[nom] = int(taille)
    l = Lecteur(octets)
    entete = l.lire(276)
    if entete[0:2] != b"\x0e\x0d":
        print("identifiant %s" % entete[0:2].hex())
        return
    nombre = l.int32()
    if l.chaine() != "PARAM":
        print("pas de section PARAM")
        return
    l.lire(l.int32())
    blocs = []
    while l.p < len(octets):
        debut = l.p
        if l.chaine() != "DATA":
            l.p = debut
            break
        nom, classe = l.chaine(), l.chaine()
        taille = l.int32()
        contenu = l.lire(taille)
        compteur, enregistrements = struct.unpack("<ii", contenu[:8]) if len(contenu) >= 8 else (-1, -1)
        print("%s %s %d %d %d" % (nom, classe, compteur, enregistrements, taille))
        if nom in tailles and taille != 8 + enregistrements * tailles[nom]:
            print("taille %s: %d octets pour %d enregistrements de %d" % (nom, taille, enregistrements, tailles[nom]))
            return
        blocs.append((nom, classe))
    if nombre != len(blocs):
        print("nombre annonce %d pour %d blocs" % (nombre, len(blocs)))
        return
    noms = [n for n, _ in blocs]
    if PARAMETRES not in noms:
        print("pas de bloc %s" % PARAMETRES)
        return
    tables = [b for b in blocs if b[0] != PARAMETRES]
    if tables != REGISTRE:
        for i, (vu, attendu) in enumerate(zip(tables + [None] * 58, REGISTRE)):
            if vu != attendu:
                print("ligne %d: %s au lieu de %s" % (i + 1, vu, attendu))
                return
        print("%d tables au lieu de %d" % (len(tables), len(REGISTRE)))
        return
    print("ok")


if __name__ == "__main__":
    main()
