/*
 * Specialises the single-file network base for timetables: it declares the model's tables, creates
 * and releases the parameter sets, and adds its own steps to reading, writing and version checks.
 * Most overrides wrap the method of TNetBaseMonoFichier, and whether their own work comes before
 * or after that call is part of their behaviour. Tables are created by walking the registry's row
 * numbers. The parameter sets belong to the container given by Parametres(), while ensembles_
 * keeps bare pointers to them for lookup by name. BaseModeleDe and GetBaseCourante give other code
 * the way from a generic base to this class.
 */
#include "model/base/sup_net_base.h"

#include <iterator>

#include "base/core/exception.h"
#include "base/core/progression.h"
#include "base/core/ressources.h"
#include "base/dialogue/message.h"
#include "base/fichiers/dossier.h"
#include "base/options/options_librairies.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "model/base/crochets_modele.h"
#include "model/base/documents_joints.h"
#include "model/base/ouverture_base.h"
#include "model/base/parametres_en_attente.h"
#include "model/base/unites_modele.h"
#include "net/ordres/exceptions_reseau.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/application_netlib.h"
#include "replica/base/format_multi_fichier.h"
#include "replica/files/format_base.h"
#include "replica/parameters/parametres_base.h"
#include "replica/parameters/parametres_etablissement_entete.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/parameters/parametres_taches.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {

namespace {

// The eight sets in their order; all but "SIT" are kept in the base.
constexpr const char* kEnsembles[] = {"DP", "LIBH", "PT", "STPR", "SIT", "CFG", "TPS", "ETAB"};
// This set is registered like the others but handed to the sites through DonnerParametresSite, so
// EnsembleParametres does not find it.
constexpr const char* kEnsembleSites = "SIT";
constexpr const char* kEnsembleTemps = "TPS";
// Zero-based index of SITE in kRegistreTables; the next constant is that of TRAJETSITE. Both must
// follow if rows are inserted before them.
constexpr int kLigneSites = 17;
constexpr int kLigneTrajetsSite = 18;

// The rows whose entity declares its own table.
struct TLigneEntite {
  // Zero-based index in kRegistreTables, written out in each row because the list skips 17 and 18.
  int Ligne;
  TNetXi* (*Declarer)(TNetBase* base, const TypeVersion& version);
};
// The search goes by Ligne, so the order here has no effect on the order of creation, which the
// loop in CreerTables sets. Adding a table means a registry row, a new kNombreTablesModele and an
// entry here.
constexpr TLigneEntite kLignesEntites[] = {{0, &DeclarerTableFichiersExternesModele},
                                           {1, &DeclarerTableCiviliteModele},
                                           {2, &DeclarerTablePonderationModele},
                                           {3, &DeclarerTableCalendrierModele},
                                           {4, &DeclarerTableJourFerieModele},
                                           {5, &DeclarerTableModaliteAdmissionModele},
                                           {6, &DeclarerTablePaysModele},
                                           {7, &DeclarerTableLieuModele},
                                           {8, &DeclarerTableEleveModele},
                                           {9, &DeclarerTableFamilleModele},
                                           {10, &DeclarerTableSousFamilleModele},
                                           {11, &DeclarerTableTypologieCoursModele},
                                           {12, &DeclarerTableMatiereModele},
                                           {13, &DeclarerTableRelationMatieresModele},
                                           {14, &DeclarerTableCursusModele},
                                           {15, &DeclarerTableModuleModele},
                                           {16, &DeclarerTableStatutProfesseurModele},
                                           {19, &DeclarerTableRessourceModele},
                                           {20, &DeclarerTablePartitionModele},
                                           {21, &DeclarerTableRelationFamilleModele},
                                           {22, &DeclarerTableRelationRessourcesModele},
                                           {23, &DeclarerTableLiensPartieModele},
                                           {24, &DeclarerTableLibelleClasseModele},
                                           {25, &DeclarerTableRegroupementCoursModele},
                                           {26, &DeclarerTableMemoCoursModele},
                                           {27, &DeclarerTableCoursModele},
                                           {28, &DeclarerTableRelationCoursModele},
                                           {29, &DeclarerTableRelationParenteCoursModele},
                                           {30, &DeclarerTableDisponibiliteRessourceModele},
                                           {31, &DeclarerTableDisponibiliteCoursModele},
                                           {32, &DeclarerTableApportMatiereModele},
                                           {33, &DeclarerTableProtectionRessourceModele},
                                           {34, &DeclarerTableProtectionCoursModele},
                                           {35, &DeclarerTableQuotitesProfesseurModele},
                                           {36, &DeclarerTableRelationRessourceEleveModele},
                                           {37, &DeclarerTableLibelleSalleModele},
                                           {38, &DeclarerTablePublicationSurInternetModele},
                                           {39, &DeclarerTableRelationRessourceMatiereModele},
                                           {40, &DeclarerTableRelationCursusModuleModele},
                                           {41, &DeclarerTableRelationApportPeriodeModele},
                                           {42, &DeclarerTableProgrammeModele},
                                           {43, &DeclarerTableProgrammeContenuModele},
                                           {44, &DeclarerTableRelationProgrammeRessourceModele},
                                           {45, &DeclarerTableDocumentJointModele},
                                           {46, &DeclarerTableRelationDocumentJointModele},
                                           {47, &DeclarerTableDemandeReservationModele},
                                           {48, &DeclarerTableDemandeReservationRessourceModele},
                                           {49, &DeclarerTableDemandeReservationDestinataireModele},
                                           {50, &DeclarerTableDemandeReservationFamilleModele},
                                           {51, &DeclarerTableLettreTypeModele},
                                           {52, &DeclarerTableCourrierEnvoyeModele},
                                           {53, &DeclarerTableSMSTypeModele},
                                           {54, &DeclarerTableSMSModele},
                                           {55, &DeclarerTableRelationProfesseurDiplomeModele},
                                           {56, &DeclarerTableGenreEtablissementModele},
                                           {57, &DeclarerTableEtablissementModele}};
// Compares counts only, here 56 + 2 == 58. A number used twice or given to the wrong function
// still compiles, so check the numbers against the registry by hand.
static_assert(std::size(kLignesEntites) + 2 == kNombreTablesModele, "every row but the sites' two is an entity");

// Null means that no entry has this number. CreerTables does not ask for the two site rows, so
// with complete numbering it does not meet this case.
TNetXi* DeclarerTableEntiteModele(int ligne, TNetBase* base, const TypeVersion& version) {
  for (const TLigneEntite& e : kLignesEntites)
    if (e.Ligne == ligne) return e.Declarer(base, version);
  return nullptr;
}

// The set of that name, a placeholder of its name for a set not built yet.
TParametresBase* CreerEnsembleParametres(const std::string& nom, TNetBase* base) {
  // The model's own factory is asked first, so a set it builds takes precedence over the classes
  // listed below, even for the same name.
  if (TParametresBase* ensemble = CreerEnsembleParametresModele(nom, base)) return ensemble;
  if (nom == TParametresParametresTaches::kNom) return new TParametresParametresTaches(base);
  if (nom == TParametresStatutProfesseur::kNom) return new TParametresStatutProfesseur(base);
  if (nom == TParametresTemps::kNom) return new TParametresTemps(base);
  if (nom == TParametresEtablissementEntete::kNom) return new TParametresEtablissementEntete(base);
  // The placeholder keeps the name registered; its InitialiserValeurs and AppliquerModification do
  // nothing, so callers can treat it like any other set.
  return new TParametresEnAttente(nom, base);
}

}  // namespace

void EnregistrerFormattersBase() { EnregistrerFormattersFichiersBase(); }

// The two factories are passed to the base class and also kept, because CreerSemblable needs them
// to build another base of the same kind.
TSupNetBase::TSupNetBase(int32_t index, TNetControleBase::TFabrique fabriqueControle,
                         TNetSessionDeTravail::TFabrique fabriqueSession)
    : TNetBaseMonoFichier(index, TBinaryFormatter::ClasseStatique(), fabriqueControle, fabriqueSession),
      fabriqueControle_(fabriqueControle),
      fabriqueSession_(fabriqueSession) {
  EnregistrerFormattersBase();
  CreerServices(this, ProxiesLocaux(), kServicesSansGestionProxies);
}

TSupNetBase::~TSupNetBase() = default;

namespace {
// The last base found to be a timetable base, while it lives.
TSupNetBase* derniereBaseModele = nullptr;
}  // namespace

// Clears the remembered pointer only if it is this object's Base. Without this, a later base
// allocated at the same address would be taken for the old one without being checked.
TSupNetBase::TOubliBaseModele::~TOubliBaseModele() {
  if (derniereBaseModele == Base) derniereBaseModele = nullptr;
}

// Returns null for a null base or one of another class. A repeated question about the same base is
// answered by a pointer comparison instead of a dynamic_cast. A failed cast leaves the remembered
// base as it was, so asking about a foreign base does not lose it.
TSupNetBase* BaseModeleDe(TNetBase* base) {
  if (!base) return nullptr;
  if (base == derniereBaseModele) return derniereBaseModele;
  auto* modele = dynamic_cast<TSupNetBase*>(base);
  if (modele) derniereBaseModele = modele;
  return modele;
}

// Makes a new base with the same index and factories; no table, parameter or file state is passed
// on.
TNetBase* TSupNetBase::CreerSemblable() { return new TSupNetBase(Index(), fabriqueControle_, fabriqueSession_); }

// Searches in the order of registration and returns a pointer that the caller does not own. The
// answer is null for an unknown name, for "SIT", and once LibererParametresBase has emptied the
// list.
TParametresBase* TSupNetBase::EnsembleParametres(const std::string& nom) const {
  for (const auto& [n, ensemble] : ensembles_)
    if (n == nom) return ensemble;
  return nullptr;
}

// The cast gives null both when the set is absent and when the set under that name is of another
// class, such as a placeholder, so callers must test the result. The three accessors below work
// the same way.
TParametresParametresTaches* TSupNetBase::ParametresTaches() const {
  return dynamic_cast<TParametresParametresTaches*>(EnsembleParametres(TParametresParametresTaches::kNom));
}
TParametresStatutProfesseur* TSupNetBase::ParametresStatutProfesseur() const {
  return dynamic_cast<TParametresStatutProfesseur*>(EnsembleParametres(TParametresStatutProfesseur::kNom));
}
TParametresTemps* TSupNetBase::ParametresTemps() const {
  return dynamic_cast<TParametresTemps*>(EnsembleParametres(TParametresTemps::kNom));
}
TParametresEtablissementEntete* TSupNetBase::ParametresEtablissementEntete() const {
  return dynamic_cast<TParametresEtablissementEntete*>(EnsembleParametres(TParametresEtablissementEntete::kNom));
}

// Runs the generic step first, then resolves the resource references before purging the folders of
// external files. The result handed back is that of the reference resolution.
TResultat* TSupNetBase::TraiterApresLecture() {
  TResultat* resultat = TNetBaseMonoFichier::TraiterApresLecture();
  // Holds the generic step's result until the method returns, since it is not the one passed to
  // the caller.
  Ref<IResultat> garde(resultat);
  TResultat* references = ResoudreReferencesRessources(this);
  PurgerDossiersFichiersExternes(this);
  // There may be no publisher, in which case there are no subscriptions to empty.
  if (TPublisherStd* publisher = Publisher()) publisher->ViderAbonnements();
  TraiterPassePublicationEnAttente(this);
  return references;
}

// Copies the attached documents from the folder that goes with the old file name to the one that
// goes with the current name. GetNomFichier must therefore already give the new name when this is
// called.
void TSupNetBase::CopierDocumentsJoints(const std::string& ancienNom, IProgression* progression) {
  TNetBaseMonoFichier::CopierDocumentsJoints(ancienNom, progression);
  const std::string source = DossierDocumentsJoints(ancienNom);
  const std::string cible = DossierDocumentsJoints(GetNomFichier());
  // With one and the same folder there is nothing to copy, and replacing it by a copy of itself
  // could destroy the source.
  if (source == cible) return;
  // Stays empty when no progress display was given.
  std::function<void()> avancer;
  if (progression) {
    progression->SetTexte(TraduireDefaut("SupNetBasesCopieDesDocumentsJoints"));
    progression->SetValeur(0);
    // The maximum is the number of files, subfolders included, and avancer adds 1 each time it is
    // called: with 12 files, twelve calls fill the bar.
    progression->SetValeurMax(TDirectory::NombreFichiersRecursif(source));
    progression->Afficher();
    avancer = [progression] { progression->Avancer(1); };
  }
  // The copy reports failure as text, empty meaning success; the text becomes an EExceptionNet so
  // that the failure cannot go unnoticed.
  const std::string erreur = RemplacerDossierParCopie(source, cible, avancer);
  if (!erreur.empty()) throw EExceptionNet(Ref<IResultat>(TErreur::Create(erreur)));
}

TNetXi* TSupNetBase::DeclarerTable(TNetXi::TFabrique classe, const std::string& nom, const std::string& fichier) {
  const bool parTable = VersionInferieureAuxNumeros(VersionBase(), 7, 0, 0, 0, 4);
  return TNetBaseMonoFichier::DeclarerTable(classe, nom, parTable ? fichier : GetExtension());
}

// The position in tablesModele_ equals the row number in the registry, and the loop creates the
// tables in that order.
void TSupNetBase::CreerTables() {
  TNetBaseMonoFichier::CreerTables();
  // Emptied first, so that no slot still points to a table of an earlier creation if one of the
  // declarations below throws.
  tablesModele_.fill(nullptr);
  parametresBase_ = new TNetParametresBaseTQ(this);
  for (int i = 0; i < kNombreTablesModele; ++i) {
    // Rows 18 and 19: the sites register their two tables.
    if (i == kLigneSites || i == kLigneTrajetsSite) {
      tablesModele_[static_cast<size_t>(i)] = i == kLigneSites ? CreerTableSitesDe(this) : CreerTableTrajetsSiteDe(this);
      continue;
    }
    tablesModele_[static_cast<size_t>(i)] = DeclarerTableEntiteModele(i, this, VersionBase());
  }
}

// True means that the base is refused. A refusal by the generic check ends the matter; otherwise
// only a negative answer refuses. A multi-file ".smp" base at 3.9 gives -1 and so true, while the
// answers 1 (accepted) and 0 (no opinion) both give false.
bool TSupNetBase::VerifierVersionLecture(int32_t reponseFormatter, TClasse classeFormatter, const TypeVersion& stockee,
                                         TErreur*& erreur) {
  if (TNetBaseMonoFichier::VerifierVersionLecture(reponseFormatter, classeFormatter, stockee, erreur)) return true;
  TypeVersion programme{};
  GetVersionProgramme(programme);
  return VerifierVersionLectureTQ(classeFormatter, stockee, programme, erreur) < 0;
}

// The question comes after the generic treatment. An empty list asks nothing; a refusal leaves
// this method as EExceptionAbandonLecture.
void TSupNetBase::TraiterFichiersManquants(const std::vector<TNetFichier*>& fichiers) {
  TNetBaseMonoFichier::TraiterFichiersManquants(fichiers);
  ConfirmerFichiersManquants(static_cast<int32_t>(fichiers.size()));
}

// The current file name supplies the suggestion, and the component's folder is used only when
// dossier is empty.
bool TSupNetBase::ChoisirNomFichier(const std::string& dossier, std::string& nom, bool& ecraser) {
  return ChoisirNomFichierTQ(dossier, GetNomFichier(), fichier_.Repertoire, nom, ecraser);
}

bool TSupNetBase::TraiterAvantChargement(bool drapeau) {
  TBaseUtilisateurs& utilisateurs = BaseUtilisateurs();
  utilisateurs.ChercherUtilisateur(utilisateurs.GetNumeroUtilisateurCourant());
  return TNetBaseMonoFichier::TraiterAvantChargement(drapeau);
}

// The rebuilding comes before the generic step, whose answer alone is returned.
bool TSupNetBase::TraiterApresChargement(const TypeVersion& version, bool drapeau) {
  ReconstruireFamillesCFA(this);
  return TNetBaseMonoFichier::TraiterApresChargement(version, drapeau);
}

void TSupNetBase::TraiterEchecCreation() {
  TNetBaseMonoFichier::TraiterEchecCreation();
  // Cleared after the generic treatment, so that a base whose creation failed does not stay marked
  // as loaded.
  fichier_.Charge = false;
}

// Builds the sets in the order of kEnsembles, then the objects that go with them. The sets are all
// registered before any value is initialised, and the module caches come last.
void TSupNetBase::CreerParametresBase() {
  TNetBaseMonoFichier::CreerParametresBase();
  // Creating the sets again must not leave pointers to the earlier ones, which the search by name
  // would find first.
  ensembles_.clear();
  for (const char* nom : kEnsembles) {
    TParametresBase* ensemble = CreerEnsembleParametres(nom, this);
    // Ownership passes to the container here; the pointer used on the next lines is only borrowed
    // and must not be deleted.
    Parametres()->Ajouter(nom, std::unique_ptr<TObject>(ensemble));
    if (std::string(nom) != kEnsembleSites) ensembles_.emplace_back(nom, ensemble);
    else DonnerParametresSite(this, ensemble);
  }
  CreerTableChoixAffichagePlanning(this);
  ViderCoursEvalues(this);
  // The lookup succeeds because "TPS" was added to ensembles_ in the loop.
  if (TParametresBase* temps = EnsembleParametres(kEnsembleTemps)) temps->InitialiserValeurs();
  ReinitialiserParametresBase(this, EstDansEtat(5));
  CreerCachesModules(this);
}

// Undoes CreerParametresBase. The module caches, created last, are released first, before the
// generic step touches the parameters.
void TSupNetBase::LibererParametresBase() {
  LibererCachesModules(this);
  TNetBaseMonoFichier::LibererParametresBase();
  // These pointers own nothing, so they are dropped without a delete; from here until the next
  // creation EnsembleParametres answers null.
  ensembles_.clear();
  // The sites hold their set outside ensembles_, so their pointer has to be reset separately.
  DonnerParametresSite(this, nullptr);
  LibererObjetsEvaluation(this);
  LibererDiagnostics(this);
  LibererFicheCours(this);
  DetruireTableChoixAffichagePlanning(this);
  ViderCoursEvalues(this);
}

// Shows nothing for a null result or when the trace option is off, so callers can pass on whatever
// they have without testing it.
void TSupNetBase::AfficherCompteRendu(IResultat* resultat) {
  if (!resultat || !OptionsLibrairies().NetBaseAffichageTrace) return;
  AfficherMessage(true, TexteResultatDetaille(resultat), "Erreur Base de données", TGenreMessage::Automatique,
                  kBoutonsFermer);
}

// The report is shown on both ways out: after a normal read, and when the read is abandoned, from
// the result carried by the exception. Other exceptions pass through without a report.
TResultat* TSupNetBase::Lire(IFormatter* source, IProgression* progression) {
  try {
    TResultat* resultat = TNetBaseMonoFichier::Lire(source, progression);
    AfficherCompteRendu(resultat);
    return resultat;
  } catch (EExceptionAbandonLecture& e) {
    // An abandonment may carry no result, as when the user declines to go on with missing files;
    // then no report appears.
    AfficherCompteRendu(e.GetResultat().get());
    // A bare throw passes on the original exception object, so callers still see its real type and
    // content.
    throw;
  }
}

// Follows the same pattern as Lire, but the exception that gets a report is the one for a failed
// file write.
TResultat* TSupNetBase::Ecrire(IFormatter* cible, IProgression* progression) {
  try {
    TResultat* resultat = TNetBaseMonoFichier::Ecrire(cible, progression);
    AfficherCompteRendu(resultat);
    return resultat;
  } catch (EExceptionEcritureFichier& e) {
    AfficherCompteRendu(e.GetResultat().get());
    throw;
  }
}

// Having no current base is normal and gives null; a current base of another class is a
// programming error and throws. Callers need to test only for null.
TSupNetBase* GetBaseCourante() {
  TNetBase* base = BaseCouranteExistante();
  if (!base) return nullptr;
  TSupNetBase* sup = BaseModeleDe(base);
  // Developer text, not translated.
  if (!sup) throw EInvalidCast("La base courante n'est pas une base TSupNetBase");
  return sup;
}

}  // namespace tq
