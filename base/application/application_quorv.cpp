/*
 * Builds the process's single application object, runs it and tears it down. Executer passes
 * control through Initialiser, TraiterMessages and Finaliser; during the loop, an empty queue runs
 * the group 0 services and the idle step runs group 1. A counter pairs Initialiser with Finaliser,
 * so nested calls set up and release the assertion handler, the stop signals and the service once.
 * The instance, its class and the saved assertion handler are globals of this file with no
 * locking.
 */
#include "base/application/application_quorv.h"

#include <csignal>
#include <cstdio>

#include "base/application/services_application.h"
#include "base/core/format.h"
#include "base/dialogue/message.h"
#include "base/options/options_librairies.h"
#include "base/text/nom_systeme.h"
#include "platform/boucle/boucle.h"
#include "platform/boucle/signaux.h"
#include "platform/dossiers/dossiers.h"
#include "platform/dossiers/programme.h"
#include "platform/fichiers/chemins.h"
#include "platform/service/service_control_manager.h"

namespace tq {

namespace {

TApplicationQuorv* gApplication = nullptr;
TClasse gClasseApplication = nullptr;

TLecteurOptionAssertion gLecteurOptionAssertion = nullptr;
// This flag, not the pointer below, says whether a handler has been saved; with a null pointer
// ChoisirGestionnaireAssertion falls back on the default one.
bool gGestionnaireSauve = false;
TGestionnaireAssertion gGestionnaireAssertionSauve = nullptr;

// The program file's name without folder and extension.
std::string NomProgramme() {
  const std::vector<std::string>& ligne = LigneDeCommande();
  std::string n = ligne.empty() ? std::string() : ligne[0];
  n = NomDe(n);
  size_t point = n.find_last_of('.');
  // Only the last extension goes: "outil.v2.bin" gives "outil.v2". A name whose only dot comes
  // first, such as ".outil", is kept whole rather than emptied.
  if (point != std::string::npos && point > 0) n.resize(point);
  return NomInterne(n);
}

}  // namespace

TApplicationQuorv::TApplicationQuorv() : TObjetAbonne(nullptr, false), nom_(NomProgramme()) {}

TApplicationQuorv::~TApplicationQuorv() = default;

void TApplicationQuorv::ApresConstruction() {
  TObjetAbonne::ApresConstruction();
  // A virtual call, so it is made here and not in the constructor, where an override would not be
  // reached. It comes before the mode decision, which depends on the service name.
  InitialiserNomsService();
  const std::vector<std::string>& ligne = LigneDeCommande();
  // The first element is the program itself and is dropped; the empty case is split off because
  // begin() + 1 would then pass the end.
  service_.DeterminerModeService(
      ligne.empty() ? std::vector<std::string>() : std::vector<std::string>(ligne.begin() + 1, ligne.end()));
  // A box must never wait for a user that a service does not have.
  DefinirModeService(EstModeService());
}

void TApplicationQuorv::AfficherMessage(const std::string& titre, const std::string& texte) {
  tq::AfficherMessage(true, texte, titre, TGenreMessage::Information, kBoutonsFermer);
}

void TApplicationQuorv::AfficherMessageAttente(const std::string& titre, const std::string& texte) {
  tq::AfficherMessage(true, texte, titre, TGenreMessage::Information, kBoutonsFermer);
}

void TApplicationQuorv::Executer() {
  try {
    // A failed Initialiser skips nothing: the loop is told to end, TraiterMessages is still
    // called, and Finaliser still balances the counter.
    try {
      Initialiser();
    } catch (...) {
      TBoucle::Principale().Terminer();
    }
    try {
      TraiterMessages();
    } catch (...) {
    }
    Finaliser();
  } catch (...) {
  }
}

void TApplicationQuorv::Initialiser() {
  if (++initialisations_ != 1) return;
  InstallerGestionnaireAssertion();
  idleInstalle_ = true;
  // Before the service reports itself running, so that a stop is never lost.
  signaux_ = std::make_unique<TSignauxArret>(TBoucle::Principale(), [this](int) {
    // In service mode the stop request is recorded on the service before the loop is told to end.
    if (EstModeService()) service_.DemanderArret();
    TBoucle::Principale().Terminer();
  });
  DemarrerService();
}

void TApplicationQuorv::TraiterMessages() {
  TBoucle::TEtapes etapes;
  etapes.FileVide = [] { TServicesApplication::TraiterServices(0); };
  etapes.Idle = [this](bool& fait) {
    // Tested on each pass, so the idle step falls silent as soon as Finaliser clears the flag.
    if (idleInstalle_) TraiterIdle(this, fait);
  };
  etapes.Exception = [this](std::exception_ptr e) { TraiterException(e); };
  TBoucle::Principale().Executer(etapes);
  // One last pass for group 0, made before the services are switched off, because a switched-off
  // service is skipped.
  TServicesApplication::TraiterServices(0);
  TServicesApplication::DesactiverServices();
}

void TApplicationQuorv::TraiterIdle(TObject* sender, bool& fait) {
  // Stops the idle handler and group 1 only; group 0 runs from FileVide whatever EnMarche says.
  if (!enMarche_) return;
  if (surIdle_) surIdle_(sender, fait);
  TServicesApplication::TraiterServices(1);
}

void TApplicationQuorv::TraiterException(std::exception_ptr e) {
  std::string message;
  // Rethrowing is the way to reach the type behind an exception_ptr. Anything not derived from
  // std::exception leaves the text empty, and the box is still shown.
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    message = x.what();
  } catch (...) {
  }
  tq::AfficherMessage(true, message, nom_, TGenreMessage::Alerte, kBoutonsFermer);
}

void TApplicationQuorv::Finaliser() {
  // After two calls of Initialiser, the first Finaliser only takes the counter from 2 to 1; the
  // second finds 1 and releases everything.
  if (initialisations_ == 1) {
    idleInstalle_ = false;
    signaux_.reset();
    RestaurerGestionnaireAssertion();
    ArreterService();
  }
  --initialisations_;
}

std::string TApplicationQuorv::GetTitreVersion(const TypeVersion& version, int n, const std::string& nom) {
  return VersionVersChaine(version, true, n, nom);
}

void TApplicationQuorv::SetNomService(const std::string& s) { service_.NomService = Cp1252VersUtf8(s); }
void TApplicationQuorv::SetNomAffichageService(const std::string& s) { service_.NomAffichage = Cp1252VersUtf8(s); }
void TApplicationQuorv::SetDescriptionService(const std::string& s) { service_.Description = Cp1252VersUtf8(s); }
void TApplicationQuorv::SetParametresService(const std::string& s) { service_.Parametres = Cp1252VersUtf8(s); }

// With base "/srv/d", name "outil", major version 3 and class TApplicationQuorv, the result is
// "/srv/d/QuorvMentorade/outil-3-TApplicationQuorv/". Paths stay in the internal form and go
// through NomSysteme just for the calls that create folders.
std::string TApplicationQuorv::DossierApplication(const std::string& base, bool partage) {
  if (base.empty()) throw EDossierApplication(ChargerRessource(ApplicationQuorv_RS_DossierNonConfigure));
  std::string societe = NomInterne(base) + "/QuorvMentorade";
  std::string dossier = societe + "/" + nom_ + "-" + std::to_string(GetVersion().Majeur) + "-" + ClassName();
  std::string erreur;
  // The upper level is made shared or ordinary as asked, the application's own level is always
  // private. The second is tried only if the first succeeded, so erreur describes the level that
  // failed.
  bool ok = partage ? CreerDossierPartage(NomSysteme(societe), &erreur)
                    : CreerDossiers(NomSysteme(societe), &erreur);
  if (!ok || !CreerDossierPrive(NomSysteme(dossier), &erreur))
    throw EDossierApplication(
        Formater(ChargerRessource(ApplicationQuorv_RS_DossierImpossible), {dossier, NomInterne(erreur)}));
  return dossier + "/";
}

std::string TApplicationQuorv::GetRepertoireDonnees() {
  return DossierApplication(EstModeService() ? DossierDonneesService() : DossierDonneesUtilisateur(), false);
}

std::string TApplicationQuorv::GetRepertoireTemporaire() {
  // Shared upper level, since the system's temporary folder can serve several users.
  return DossierApplication(DossierTemporaireSysteme(), true);
}

void TApplicationQuorv::DemarrerService() {
  if (EstModeService()) service_.Demarrer();
}

void TApplicationQuorv::ArreterService() {
  if (EstModeService()) service_.Arreter();
}

bool TApplicationQuorv::EnregistrerServiceNT() { return TServiceControlManager().CreerService(service_); }
bool TApplicationQuorv::DesenregistrerServiceNT() { return TServiceControlManager().SupprimerService(service_); }
int TApplicationQuorv::GetEtatServiceNT() { return TServiceControlManager().GetEtatServiceNT(service_); }

// Single instance.

TClasse ClasseApplication() { return gClasseApplication ? gClasseApplication : TApplicationQuorv::ClasseStatique(); }

bool DefinirClasseApplication(TClasse classe) {
  // This test is what makes the static_cast in GetInstance valid. A class set once the instance
  // exists has no effect on that instance.
  if (!classe || !dynamic_cast<const TMetaClasseApplication*>(classe->Meta)) return false;
  gClasseApplication = classe;
  return true;
}

TApplicationQuorv* TInstanceApplicationQuorv::GetInstance() {
  if (!gApplication) {
    // gApplication stays null until Create returns, so the constructor and ApresConstruction of an
    // application class must not call GetApplicationQuorv: that would start a second creation.
    gApplication = static_cast<const TMetaClasseApplication*>(ClasseApplication()->Meta)->Create();
    AjouterAFinaliser();
  }
  return gApplication;
}

void TInstanceApplicationQuorv::Finaliser() {
  // The pointer is cleared after the delete, so Existe still answers true while the destructor
  // runs.
  delete gApplication;
  gApplication = nullptr;
}

bool TInstanceApplicationQuorv::Existe() { return gApplication != nullptr; }

TApplicationQuorv* GetApplicationQuorv() { return TInstanceApplicationQuorv::GetInstance(); }

// Assertions.

void InstallerLecteurOptionAssertion(TLecteurOptionAssertion lecteur) { gLecteurOptionAssertion = lecteur; }

void InstallerGestionnaireAssertion() {
  // A second installation would save AppelerGestionnaireAssertion as its own predecessor, and a
  // failed assertion would then call itself without end.
  if (gGestionnaireSauve) return;
  gGestionnaireAssertionSauve = DefinirGestionnaireAssertion(&AppelerGestionnaireAssertion);
  gGestionnaireSauve = true;
}

void RestaurerGestionnaireAssertion() {
  // If another handler has been put on top since, it stays in place and the saved one is kept.
  if (GestionnaireAssertion() != &AppelerGestionnaireAssertion) return;
  DefinirGestionnaireAssertion(gGestionnaireAssertionSauve);
  gGestionnaireAssertionSauve = nullptr;
  gGestionnaireSauve = false;
}

TGestionnaireAssertion ChoisirGestionnaireAssertion() {
  // The option is read only under a debugger; an installed reader takes precedence over the
  // library's option set.
  if (SousDebogueur() && (gLecteurOptionAssertion ? gLecteurOptionAssertion() : OptionsLibrairies().AsmInt3))
    return &TraiterAssertion;
  return gGestionnaireAssertionSauve ? gGestionnaireAssertionSauve : &GestionnaireAssertionParDefaut;
}

void AppelerGestionnaireAssertion(const std::string& message, const char* fichier, int ligne, const void* adresse) {
  // The choice is made at each failure, so a debugger attached during the run is taken into
  // account.
  ChoisirGestionnaireAssertion()(message, fichier, ligne, adresse);
}

void TraiterAssertion(const std::string& message, const char* fichier, int ligne, const void*) {
  std::string texte = "Assertion non valide : " + message + "\n" + (fichier ? fichier : "") + " ligne " +
                      std::to_string(ligne) + "\n";
  std::fputs(Cp1252VersUtf8(texte).c_str(), stderr);
  // Without a debugger the default action of SIGTRAP ends the process, hence the SousDebogueur
  // test before this handler is chosen.
  std::raise(SIGTRAP);
}

}  // namespace tq
