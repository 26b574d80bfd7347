// TContexteModele: what the model keeps beside the tables for one open base
// (owned by its TSupNetBase), so that several bases can be open at once. The
// units that need a per-base object of their own add it here.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "base/temps/date_heure.h"
#include "base/version/version.h"
#include "model/base/unites_modele.h"

namespace tq {

struct IFormatter;
class TDefinitionImpressionClientSW;
class TDiagnostics;
struct TReglagesGlobauxUtilisateur;
struct TypeOccupationHebdomadaire;
class TTotauxOccupation;

// Frees the placement diagnostics of a base (model/walks/diagnostics.h).
struct TLiberationDiagnostics {
  void operator()(TDiagnostics* diagnostics) const;
};

// Frees a weekly occupation (model/walks/occupations.h).
struct TLiberationOccupationHebdomadaire {
  void operator()(TypeOccupationHebdomadaire* occupation) const;
};

// Frees the occupation totals' state (model/walks/totaux_occupation.h).
struct TLiberationTotauxOccupation {
  void operator()(TTotauxOccupation* totaux) const;
};

// Free the settings that the user parameters stream keeps beside the user's
// (model/settings/reglages_globaux.h, definition_impression_client.h).
struct TLiberationParametresFlux {
  void operator()(TReglagesGlobauxUtilisateur* reglages) const;
  void operator()(TDefinitionImpressionClientSW* definition) const;
};

// The working state of one editable-domain computation of a course
// (model/walks/edition_cours.h); a computation never starts another.
struct TEtatDomaineModifiable {
  // The course relations the computation ignores, sorted.
  std::vector<uint32_t> RelationsEcartees;
  TypeDomaine SemainesDemandees{};
  TypeDomaine SemainesResultat{};
  // Outside a computation 0.
  uint32_t NombreSallesDemandees = 0;
  // The weeks on which the resource is unavailable are also taken off.
  bool AvecDisponibilites = false;
};

// The record of the last runs of the base tests, kept with the base
// parameters (20 bytes in the parameter stream).
struct TInfosDerniereVerification {
  TDateTime DateDerniereVerification = 0;
  // The last run that found nothing, with the anomalies on courses and on
  // resources counted by that run.
  TDateTime DateDerniereVerificationSansAnomalie = 0;
  uint16_t NombreAnomaliesCours = 0;
  uint16_t NombreAnomaliesRessources = 0;
};

// The state of a run of the base tests (model/walks/tests_base.h).
struct TEtatTestsBase {
  // The codes found (0 to 39, bit n for code n).
  uint64_t Trouvees = 0;
  uint16_t AnomaliesCours = 0;
  uint16_t AnomaliesRessources = 0;
  uint16_t AnomaliesAutres = 0;
  // The caller's list of courses to extract, none when not given; the
  // courses it already holds.
  std::vector<uint32_t>* Extraction = nullptr;
  std::vector<uint32_t> DejaExtraits;
  bool Reparation = false;
  bool Continuer = true;
  bool Complet = false;
};

// The four visibility tables of a base (model/entities/visibilite*.h):
// record-table buffers, none until made there, freed with the context; and
// the user states that the host reported, awaiting their refresh.
struct TTablesVisibilite {
  TTablesVisibilite() = default;
  TTablesVisibilite(const TTablesVisibilite&) = delete;
  TTablesVisibilite& operator=(const TTablesVisibilite&) = delete;
  ~TTablesVisibilite();

  void* Preferences = nullptr;
  void* Eleves = nullptr;
  void* Matieres = nullptr;
  void* Ressources = nullptr;
  struct TEtatUtilisateur {
    uint8_t Table;  // 1 users, 0 user profiles
    uint32_t Numero;
    int32_t Valeur;
  };
  std::vector<TEtatUtilisateur> EtatsUtilisateurs;
};

class TContexteModele {
 public:
  // The per-base state of the model's modules in their start-up order.
  TContexteModele();
  ~TContexteModele();
  TContexteModele(const TContexteModele&) = delete;
  TContexteModele& operator=(const TContexteModele&) = delete;

  TInfosDerniereVerification& InfosDerniereVerification() { return infosDerniereVerification_; }
  // The two dates (Double), then the two counters (Word). False on a short
  // read, the record then unchanged.
  bool LireInfosDerniereVerification(IFormatter* reader);
  void EcrireInfosDerniereVerification(IFormatter* writer) const;
  void ViderInfosDerniereVerification() { infosDerniereVerification_ = {}; }

  // The base's sites (model/entities/sites.h), made on first use there.
  std::unique_ptr<TSites, TLiberationSites>& Sites() { return sites_; }
  // The copies of the parameter sets that a read of the base-parameter
  // stream fills first (model/settings/), made on first use there.
  std::unique_ptr<TObject>& CopiesParametres() { return copiesParametres_; }

  // The evaluator's state for the base (the evaluated courses), made there.
  std::unique_ptr<TObject>& EtatEvaluateur() { return etatEvaluateur_; }

  // The nesting counter of course treatments (placement properties).
  uint32_t& SectionTraitementCours() { return sectionTraitementCours_; }

  // The nesting depth of the business operations running on the base.
  uint32_t& ProfondeurOperations() { return profondeurOperations_; }

  // The received courses awaiting their flags (sorted, no duplicates).
  std::vector<uint32_t>& CoursRecus() { return coursRecus_; }

  // The course of the last course relation deleted (0: the last change of
  // a relation was no deletion).
  uint32_t& CoursDerniereRelationSupprimee() { return coursDerniereRelationSupprimee_; }

  // Set while the base tests run: the default articles are then told apart
  // strictly.
  bool TestsDeBaseEnCours() const { return testsDeBaseEnCours_; }
  void SetTestsDeBaseEnCours(bool valeur) { testsDeBaseEnCours_ = valeur; }

  // The user's settings and the treatment's weeks
  // (model/settings/parametres_utilisateur.h), made on first use there.
  std::unique_ptr<TParametresUtilisateur, TLiberationParametresUtilisateur>& ParametresUtilisateur() {
    return parametresUtilisateur_;
  }
  std::unique_ptr<TParametresTraitement, TLiberationParametresUtilisateur>& ParametresTraitement() {
    return parametresTraitement_;
  }

  // The placement diagnostics (model/walks/diagnostics.h), made for the
  // grid's places there.
  std::unique_ptr<TDiagnostics, TLiberationDiagnostics>& Diagnostics() { return diagnostics_; }

  // The course sheet (model/walks/fiche_cours.h), made on first use there.
  std::unique_ptr<TypeFicheCours, TLiberationFicheCours>& FicheCours() { return ficheCours_; }

  // The family hour counters (model/walks/compteurs_familles.h), made and
  // freed there with the evaluation objects.
  std::unique_ptr<TCompteursFamille, TLiberationCompteursFamille>& CompteursFamille() { return compteursFamille_; }

  // The weekly occupation of the current resource (model/walks/occupations.h),
  // made on first use there, emptied by each computation.
  std::unique_ptr<TypeOccupationHebdomadaire, TLiberationOccupationHebdomadaire>& OccupationCourante() {
    return occupationCourante_;
  }
  TEtatDomaineModifiable& DomaineModifiable() { return domaineModifiable_; }
  // The evaluation objects (model/walks/objets_evaluation.h): the occupation
  // array of the evaluation, one word per place, and whether they exist.
  std::vector<uint32_t>& OccupationsEvaluation() { return occupationsEvaluation_; }
  bool& ObjetsEvaluationCrees() { return objetsEvaluationCrees_; }
  // The occupation totals' list of resources to recount, settings, excluded
  // places and working values (model/walks/totaux_occupation.h), made on
  // first use there.
  std::unique_ptr<TTotauxOccupation, TLiberationTotauxOccupation>& TotauxOccupation() { return totauxOccupation_; }
  TEtatTestsBase& TestsBase() { return testsBase_; }
  // The catalogue of list columns (model/settings/catalogue_colonnes.h).
  std::unique_ptr<TCatalogueColonnes, TLiberationCatalogueColonnes>& CatalogueColonnes() { return catalogueColonnes_; }
  // The CFA period counters (model/walks/compteurs_cfa.h).
  std::unique_ptr<TCompteursCFA, TLiberationCompteursCFA>& CompteursCFA() { return compteursCFA_; }
  TTablesVisibilite& TablesVisibilite() { return tablesVisibilite_; }

  // What the user parameters stream keeps beside the user's settings
  // (model/settings/): the stored version of the last stream read (it also
  // governs the print settings read with it), the default display format
  // of weighting durations (never 0 once read), the planning display
  // choices' record-table buffer (none until made, freed with the context),
  // the settings beside the user's and the print definitions (made on
  // first use there).
  TypeVersion& VersionParametresUtilisateur() { return versionParametresUtilisateur_; }
  uint8_t& FormatDureeParDefaut() { return formatDureeParDefaut_; }
  void*& ChoixAffichagePlanning() { return choixAffichagePlanning_; }
  std::unique_ptr<TReglagesGlobauxUtilisateur, TLiberationParametresFlux>& ReglagesGlobaux() {
    return reglagesGlobaux_;
  }
  std::unique_ptr<TDefinitionImpressionClientSW, TLiberationParametresFlux>& DefinitionImpression() {
    return definitionImpression_;
  }

 private:
  std::unique_ptr<TCatalogueColonnes, TLiberationCatalogueColonnes> catalogueColonnes_;
  std::unique_ptr<TCompteursCFA, TLiberationCompteursCFA> compteursCFA_;
  TInfosDerniereVerification infosDerniereVerification_;
  uint32_t sectionTraitementCours_ = 0;
  uint32_t profondeurOperations_ = 0;
  std::unique_ptr<TSites, TLiberationSites> sites_;
  std::unique_ptr<TObject> copiesParametres_;
  std::vector<uint32_t> coursRecus_;
  uint32_t coursDerniereRelationSupprimee_ = 0;
  bool testsDeBaseEnCours_ = false;
  std::unique_ptr<TParametresUtilisateur, TLiberationParametresUtilisateur> parametresUtilisateur_;
  std::unique_ptr<TParametresTraitement, TLiberationParametresUtilisateur> parametresTraitement_;
  std::unique_ptr<TObject> etatEvaluateur_;
  std::unique_ptr<TDiagnostics, TLiberationDiagnostics> diagnostics_;
  std::unique_ptr<TypeFicheCours, TLiberationFicheCours> ficheCours_;
  std::unique_ptr<TCompteursFamille, TLiberationCompteursFamille> compteursFamille_;
  std::unique_ptr<TypeOccupationHebdomadaire, TLiberationOccupationHebdomadaire> occupationCourante_;
  TEtatDomaineModifiable domaineModifiable_;
  std::vector<uint32_t> occupationsEvaluation_;
  bool objetsEvaluationCrees_ = false;
  std::unique_ptr<TTotauxOccupation, TLiberationTotauxOccupation> totauxOccupation_;
  TEtatTestsBase testsBase_;
  TTablesVisibilite tablesVisibilite_;
  TypeVersion versionParametresUtilisateur_;
  uint8_t formatDureeParDefaut_ = 6;
  void* choixAffichagePlanning_ = nullptr;
  std::unique_ptr<TReglagesGlobauxUtilisateur, TLiberationParametresFlux> reglagesGlobaux_;
  std::unique_ptr<TDefinitionImpressionClientSW, TLiberationParametresFlux> definitionImpression_;
};

}  // namespace tq
