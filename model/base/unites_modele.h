// What the timetable base asks of the model's units above it (the settings
// and the entities): declared here, defined by those units, so that the base
// stays below them.
#pragma once

#include <string>

namespace tq {

struct IFormatter;
struct IProgression;
class TNetBase;
class TStream;
class TNetXi;
class TResultat;
class TParametresBase;
class TSupNetBase;
class TSites;
struct TypeVersion;
class TParametresUtilisateur;
class TParametresTraitement;

// The set of that name that a unit of the settings builds, made on base;
// none for another name.
TParametresBase* CreerEnsembleParametresModele(const std::string& nom, TNetBase* base);

// The base-parameter stream of the "PARAM" section (model/settings/):
// the layout of version 7 written; any version read. A read that fails
// raises (EExceptionAbandonLecture code 6 for a short header or block,
// EExceptionLectureFichier for a bad check value, set name or grid, the
// formatter's error for a short value) and leaves the sets, the grid and
// the last-run record as they were.
void EcrireParametresBase(TNetBase* base, IFormatter* writer);
void LireParametresBase(TNetBase* base, IFormatter* reader);
// The grid and every parameter set of the base take their defaults, the
// last-run record is zeroed. etat5: the base is in state 5 (no base of this
// system enters it).
void ReinitialiserParametresBase(TNetBase* base, bool etat5);

// The sites of base (created on first use) register the site table and the
// journeys table, and take the site parameters (none when they are freed).
TNetXi* CreerTableSitesDe(TSupNetBase* base);
TNetXi* CreerTableTrajetsSiteDe(TSupNetBase* base);
void DonnerParametresSite(TSupNetBase* base, TParametresBase* parametres);

// The entity tables registered in base for a base of that stored version.
TNetXi* DeclarerTableRelationRessourcesModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableLiensPartieModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableCoursModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableRelationCoursModele(TNetBase* base, const TypeVersion& version);
// The resources table, the same way.
TNetXi* DeclarerTableRessourceModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTablePartitionModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableRelationFamilleModele(TNetBase* base, const TypeVersion& version);
// Once every table of a base is read, the references of the resources to
// tables read after them; the errors of those that are absent.
TResultat* ResoudreReferencesRessources(TNetBase* base);
TNetXi* DeclarerTableMatiereModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableRelationMatieresModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableFamilleModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableSousFamilleModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableCalendrierModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableCiviliteModele(TNetBase* base, const TypeVersion& version);
// The admission modalities, countries, places, students and student
// memberships, the same way.
TNetXi* DeclarerTableModaliteAdmissionModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTablePaysModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableLieuModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableEleveModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableRelationRessourceEleveModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableStatutProfesseurModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableLibelleClasseModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableLibelleSalleModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableQuotitesProfesseurModele(TNetBase* base, const TypeVersion& version);
// The subject contributions and their period links, the same way.
TNetXi* DeclarerTableApportMatiereModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableRelationApportPeriodeModele(TNetBase* base, const TypeVersion& version);
// The curricula, the modules and their links; the personal subjects of
// resources; the same way.
TNetXi* DeclarerTableCursusModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableModuleModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableRelationCursusModuleModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableRelationRessourceMatiereModele(TNetBase* base, const TypeVersion& version);
// The course parent relations and the protections of courses and of
// resources, the same way.
TNetXi* DeclarerTableRelationParenteCoursModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableProtectionCoursModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableProtectionRessourceModele(TNetBase* base, const TypeVersion& version);
// The attached-file store, the same way; after each read of the base, the
// files no article names go from the folders of the kinds that ask it.
TNetXi* DeclarerTableFichiersExternesModele(TNetBase* base, const TypeVersion& version);
void PurgerDossiersFichiersExternes(TNetBase* base);
// The holidays and the availabilities of resources and of courses, the same
// way.
TNetXi* DeclarerTableJourFerieModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableDisponibiliteRessourceModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableDisponibiliteCoursModele(TNetBase* base, const TypeVersion& version);
// The weightings, course typologies, memos, groupings and teacher-diploma
// links, the same way.
TNetXi* DeclarerTablePonderationModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableTypologieCoursModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableMemoCoursModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableRegroupementCoursModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableRelationProfesseurDiplomeModele(TNetBase* base, const TypeVersion& version);
// The reservation requests, their resources, recipients and sub-families,
// the same way.
TNetXi* DeclarerTableDemandeReservationModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableDemandeReservationRessourceModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableDemandeReservationDestinataireModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableDemandeReservationFamilleModele(TNetBase* base, const TypeVersion& version);

// The visibility tables of a base (model/entities/visibilite.h), made again
// empty with its base parameters and freed before them.
void CreerCachesModules(TNetBase* base);
void LibererCachesModules(TNetBase* base);
// The letter templates and the letters sent, the same way.
TNetXi* DeclarerTableLettreTypeModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableCourrierEnvoyeModele(TNetBase* base, const TypeVersion& version);
// The SMS templates and the SMS sent, the same way.
TNetXi* DeclarerTableSMSTypeModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableSMSModele(TNetBase* base, const TypeVersion& version);
// The web-publication settings, the same way; the default tree's pass that
// a read of the base's files put off until every table was read.
TNetXi* DeclarerTablePublicationSurInternetModele(TNetBase* base, const TypeVersion& version);
void TraiterPassePublicationEnAttente(TNetBase* base);
// The establishment kinds and the establishments, the same way.
TNetXi* DeclarerTableGenreEtablissementModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableEtablissementModele(TNetBase* base, const TypeVersion& version);
// The programmes, their contents and resource links, the attached documents
// and their links to contents, the same way.
TNetXi* DeclarerTableProgrammeModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableProgrammeContenuModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableRelationProgrammeRessourceModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableDocumentJointModele(TNetBase* base, const TypeVersion& version);
TNetXi* DeclarerTableRelationDocumentJointModele(TNetBase* base, const TypeVersion& version);

// The evaluation objects of a base (model/walks/objets_evaluation.h): made
// after its base parameters are read, freed with them.
void CreerObjetsEvaluation(TSupNetBase* base);
void LibererObjetsEvaluation(TSupNetBase* base);
// After a read of base: its family hour counters' list of apprenticeship
// families made again (model/walks/compteurs_familles.h).
void ReconstruireFamillesCFA(TNetBase* base);
// Frees the placement diagnostics of a base (model/walks/), with its base
// parameters.
void LibererDiagnostics(TSupNetBase* base);
// Releases the course sheet's content (model/walks/), with the base
// parameters; the sheet stays, made again on its next preparation.
void LibererFicheCours(TSupNetBase* base);
class TypeFicheCours;
struct TLiberationFicheCours {
  void operator()(TypeFicheCours* fiche) const;
};
// Frees the family hour counters of a base (model/walks/).
class TCompteursFamille;
struct TLiberationCompteursFamille {
  void operator()(TCompteursFamille* compteurs) const;
};

// The catalogue of list columns of a base (model/settings/catalogue_colonnes.h):
// made empty with its context, freed with it.
class TCatalogueColonnes;
TCatalogueColonnes* CreerCatalogueColonnesModele();
struct TLiberationCatalogueColonnes {
  void operator()(TCatalogueColonnes* catalogue) const;
};
// The CFA period counters of a base (model/walks/compteurs_cfa.h): made
// zeroed with its context, freed with it.
struct TCompteursCFA;
TCompteursCFA* CreerCompteursCFAModele();
struct TLiberationCompteursCFA {
  void operator()(TCompteursCFA* compteurs) const;
};

// Frees the sites of a base (their context owns them).
struct TLiberationSites {
  void operator()(TSites* sites) const;
};
// The user parameters stream of a base (model/settings/
// flux_parametres_utilisateur.h). Initialiser: every setting to its default
// (an empty or unreadable stream). Lire: from the stream's current position;
// a short or pre-3.1.99 header gives the defaults; an exception of a
// sub-reader reaches the caller. Ecrire: the current layout; false when the
// stream took fewer bytes.
void InitialiserParametresUtilisateur(TSupNetBase* base);
void LireParametresUtilisateur(TSupNetBase* base, TStream& flux, IProgression* progression);
bool EcrireParametresUtilisateur(TSupNetBase* base, TStream& flux);

// The planning display choices of a base (model/settings/): made again
// empty with the base parameters, freed with them.
void CreerTableChoixAffichagePlanning(TSupNetBase* base);
void DetruireTableChoixAffichagePlanning(TSupNetBase* base);

// Frees the user and treatment parameters of a base (model/settings).
struct TLiberationParametresUtilisateur {
  void operator()(TParametresUtilisateur* parametres) const;
  void operator()(TParametresTraitement* parametres) const;
};

}  // namespace tq
