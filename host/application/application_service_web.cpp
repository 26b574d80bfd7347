/*
 * Runs the web-service program: it owns the HTTP server, the data modules around it and the idle
 * step that moves them forward. The constructor builds the server with its journals and GET
 * routes, then Initialiser claims the single instance, creates the modules and installs
 * TraiterEtatClient as the idle step. Each idle pass either carries a pending service command
 * towards its login or serves the pages and runs the client state machine, whose callbacks lead
 * back here to publish or to end the loop. The modules point at one another and at the server, so
 * creation and release orders matter. codeSortie_ carries the result out.
 */
#include "host/application/application_service_web.h"

#include <utility>

#include "base/core/format.h"
#include "base/dialogue/message.h"
#include "base/systeme/registre_application.h"
#include "base/text/conversion.h"
#include "host/client/fiche_globales.h"
#include "host/client/fiche_net_client.h"
#include "host/client/parametres_connexion.h"
#include "host/client/ecran_client_nouveau.h"
#include "host/client/sup_net_base_service_web.h"
#include "host/http/compression_http.h"
#include "host/miseajour/mise_a_jour_ftp.h"
#include "platform/boucle/boucle.h"
#include "host/http/serveur_wz_http.h"
#include "host/journaux/consultation_journal_http.h"
#include "host/journaux/journal_http_commun.h"
#include "host/publication/fiche_vrex_principal.h"
#include "host/publication/traitement_requete_service_web.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "platform/fichiers/fichier_partage.h"
#include "platform/service/service_control_manager.h"
#include "platform/service/service_nt.h"
#include "platform/soap/ecrivain_wsdl.h"
#include "replica/files/version_produit.h"
#include "soap/titre_version.h"

namespace tq {

namespace {

// The two digits of the service names, constants of this edition.
constexpr int kChiffreVersion1 = 7;
constexpr int kChiffreVersion2 = 0;
// Bulk removal takes the product's services by this part of their names.
const char* const kFiltreProduit = "TQ";
// The display names built by ComposerNomAffichageServiceNT begin with this text, before the
// version digits and the profile name. CmdEnregistrerServiceNTClick searches with it, so the
// search depends neither on the version nor on the data server.
const char* const kFiltreServiceWeb = "Service Web TQ";

}  // namespace

// The order counts: the server must exist before anything is added to it, and CreerAiguillages
// dereferences the journals that CreerJournaux makes.
TApplicationServiceWeb::TApplicationServiceWeb() {
  TParametresServeurHttp p;
  p.Adresse = "0.0.0.0";
  p.Port = 8080;  // the front sets the port of the settings at each start
  serveur_ = std::make_unique<TWzServeurHttp>(std::move(p));
  serveur_->SetClasseConnexion<TConnexionServiceWeb>();
  CreerJournaux();
  CreerAiguillages();
  CreerCompresseurs();
}

// LibererFiches may already have run through Finaliser; its null checks make the second call
// harmless. It must come before the server goes, because ficheVrex_ was built on a reference to
// the server and to its WSDL route.
TApplicationServiceWeb::~TApplicationServiceWeb() {
  LibererFiches();
  // The server, with its routes and compressor, before the journals its
  // viewers read.
  serveur_->Desactiver();
  serveur_.reset();
  log_ = nullptr;
  trace_ = nullptr;
}

// The journals are held by this object as well as added to the server, so the destructor can drop
// the server first and let them go afterwards.
void TApplicationServiceWeb::CreerJournaux() {
  log_ = Nouveau<TLogHttpCommun>();
  trace_ = Nouveau<TTraceHttpCommun>();
  serveur_->Journaux().Ajouter(Ref<IJournalHttp>(log_.get()));
  serveur_->Journaux().Ajouter(Ref<IJournalHttp>(trace_.get()));
}

// The raw pointers are taken before the moves, since each unique_ptr is empty once the router has
// its handler. They stay valid only as long as the server's router keeps those handlers.
void TApplicationServiceWeb::CreerAiguillages() {
  auto wsdl = std::make_unique<TTraitementRequeteWsdlServiceWeb>();
  auto log = std::make_unique<TTraitementRequeteConsultationJournalHttp>(*log_, "text/html");
  auto trace = std::make_unique<TTraitementRequeteConsultationJournalHttp>(*trace_, "text/plain");
  wsdl_ = wsdl.get();
  consultationLog_ = log.get();
  consultationTrace_ = trace.get();
  TAiguilleurHttp& a = serveur_->Aiguilleur();
  constexpr uint8_t get = TAiguilleurHttp::kMethodeGet;
  a.AjouterLienUrl(get, "", std::make_unique<TTraitementRequeteAccueilServiceWeb>());
  a.AjouterLienUrl(get, "manuel", std::make_unique<TTraitementRequeteAideServiceWeb>());
  a.AjouterLienUrl(get, "appels", std::make_unique<TTraitementRequetePrimitiveServiceWeb>());
  a.AjouterLienUrl(get, "wsdl", std::move(wsdl));
  a.AjouterLienUrl(get, kCheminSchemaEncodageSoap, std::make_unique<TTraitementRequeteSchemaServiceWeb>());
  a.AjouterLienUrl(get, "log.html", std::move(log));
  a.AjouterLienUrl(get, "trace.html", std::move(trace));
  // A GET that matches none of the links above is answered by the same kind of home page handler
  // as the empty path.
  a.SetTraitementParDefaut(get, std::make_unique<TTraitementRequeteAccueilServiceWeb>());
}

void TApplicationServiceWeb::CreerCompresseurs() {
  serveur_->Compresseurs().Ajouter(Ref<ICompresseurHttp>(Nouveau<TZCompresseurHttp>()));
}

// ficheGlobales_ exists only between CreerFiches and LibererFiches; a base made outside that span
// is returned without being followed.
TNetBase* TApplicationServiceWeb::CreerNetBase(int32_t index) {
  auto* base = new TSupNetBaseServiceWeb(index);
  if (ficheGlobales_) ficheGlobales_->SuivreBase(base);
  return base;
}

// The router takes ownership of the handler. If the caller passes the pointer the router already
// holds, two owners would free the same object, so release() gives up the caller's claim and
// nothing else changes. A null argument goes through to the router and clears the default POST
// handler.
void TApplicationServiceWeb::SetTraitementSoap(std::unique_ptr<TTraitementRequeteHttp> traitement) {
  TAiguilleurHttp& a = serveur_->Aiguilleur();
  if (traitement && a.GetTraitementParDefaut(TAiguilleurHttp::kMethodePost) == traitement.get()) {
    traitement.release();  // already the router's
    return;
  }
  a.SetTraitementParDefaut(TAiguilleurHttp::kMethodePost, std::move(traitement));
}

// A second call does nothing while ficheVrex_ exists. The creation order follows the dependencies:
// the network client takes the front's pointer, and BrancherNetClient dereferences the front, the
// client and the screen, so it runs once all three are made.
void TApplicationServiceWeb::CreerFiches() {
  if (ficheVrex_) return;
  // The value the state machine built at the login, else the one given.
  ficheVrex_ = std::make_unique<TFicheVrexPrincipal>(*serveur_, *wsdl_, [this] {
    // This is evaluated when the front asks for it, not here: ficheNetClient_ is still null at
    // this point and its AutorisationAttendue is filled later. Until then the value given through
    // SetAutorisationSoap applies.
    return ficheNetClient_ && !ficheNetClient_->AutorisationAttendue.empty() ? ficheNetClient_->AutorisationAttendue
                                                                             : autorisationSoap_;
  });
  ficheVrex_->SetJournaux(log_.get(), trace_.get());
  ficheVrex_->SetConsultations(consultationLog_, consultationTrace_);
  ficheGlobales_ = std::make_unique<TFicheGlobales>();
  InstallerMarquageBaseModifiee(true);
  // The planning named on the command line reaches the front here.
  ficheNetClient_ = std::make_unique<TFicheNetClient>(ficheVrex_.get());
  ecran_ = std::make_unique<TEcranClientNouveau>();
  ecran_->SetServeurActif([this] { return ficheVrex_ && ficheVrex_->ServeurActif(); });
  ecran_->SetNomUtilisateur([] { return BaseUtilisateurs().GetNomUtilisateurCourant(); });
  ecran_->SetModeService(EstModeService());
  ficheVrex_->SetUtilisateurConnecte(ecran_.get());
  ficheVrex_->SetActualisationMenusService([this] { ActualiserMenusService(); });
  BrancherNetClient();
  // The main window's creation starts the road.
  ecran_->SetEtatClient(TypeEtatClient::DeconnecteDuControleur);
}

// Connects the network client's callbacks to this object, the screen and the front. The lambdas
// keep references and pointers rather than owning anything, so they are meaningful only while the
// modules made by CreerFiches are alive.
void TApplicationServiceWeb::BrancherNetClient() {
  TFicheNetClient& n = *ficheNetClient_;
  n.SetEcran(ecran_.get());
  ecran_->SetModules(&n, ficheVrex_.get());
  ficheVrex_->SetChangementExclusifEnAttente([&n] { n.ChangementExclusifEnAttente(); });
  // The exit code is stored before the loop is told to end, so that CodeSortie() already gives it
  // when the loop returns. The text argument is not used.
  n.SurFin = [this](int code, const std::string&) {
    codeSortie_ = code;
    TBoucle::Principale().Terminer();
  };
  // The command line is UTF-8, the service's texts code page 1252 until the
  // platform converts them: once converted, never twice.
  n.RecomposerTextesService = [this] {
    // The command line is composed from the current connection parameters and the planning's name;
    // without parameters the options are empty. SetServeurDonnees then recomposes all the
    // service's names, so they follow the server number.
    SetServeurDonnees(ficheNetClient_->ClientDonnees().NumeroProfilServeur(),
                      ficheNetClient_->ParametresCourants()
                          ? Utf8VersCp1252(ficheNetClient_->ParametresCourants()->ComposerLigneCommande(
                                ficheVrex_->NomPlanningTexte()))
                          : std::string());
  };
  n.DemarrerPublication = [this] { DemarrerPublication(); };
  n.DebutRequete = [this] { DebutRequete(); };
  n.FinRequete = [this] { FinRequete(); };
  n.SurLecteurReseau = [this] { return !PasSurLecteurReseau(); };
  n.MiseAJourAutomatique = [this](const TypeVersion& v) {
    return VerifierMiseAJourAutomatique(true, GetCodeApplication(), 2, v.Build, v.Release, v.Mineur, v.Majeur,
                                        GetCodeLangue());
  };
  n.TerminerPourMiseAJour = [] { TBoucle::Principale().Terminer(); };
  // The name and the loaded flag are set before SuivreBase, so that the base is followed with its
  // file already described.
  n.SurBaseChargee = [this](const std::string& nom) {
    ficheGlobales_->Fichier().NomFichier = nom;
    ficheGlobales_->Fichier().Charge = true;
    ficheGlobales_->SuivreBase();
  };
  n.RedemanderBase = [&n] { n.ClientDonnees().DemanderFlux(StreamBase); };
  // From the base asked for to the publication the SOAP calls wait.
  ficheVrex_->SetRechargementEnCours([this] {
    // Exactly two states count as reloading: the base being loaded and the base loaded but not yet
    // published. Any later or earlier state answers false.
    const TypeEtatClient e = ecran_->GetEtatClient();
    return e == TypeEtatClient::EnCoursDeChargementBase || e == TypeEtatClient::BaseChargee;
  });
}

// Ends in one of three ways: the publication runs and SurPublication is told its address, the
// right is missing and the program ends with kFinLoginRefuse, or the start raises and the program
// ends with kFinServiceIndisponible. SurPublication is called only if the server is really active,
// since the start may return without raising and without listening.
void TApplicationServiceWeb::DemarrerPublication() {
  if (!ficheVrex_->DroitPublication()) {
    ficheVrex_->DemarrerServeurHttp();  // its message
    if (ficheNetClient_ && ficheNetClient_->SurFin) ficheNetClient_->SurFin(kFinLoginRefuse, "");
    return;
  }
  // The pages' server gives way to the publication's.
  if (serveur_->Actif()) serveur_->Desactiver();
  // The exception stops here: it is shown and turned into an exit code through SurFin, so it does
  // not pass up into the state machine that called this.
  try {
    ficheVrex_->DemarrerServeurHttp();
    if (SurPublication && ficheVrex_->ServeurActif())
      SurPublication(
          Formater("http://%s:%d/", {ficheVrex_->Interrupteurs().AdresseIp, int32_t{ficheVrex_->PortEcoute()}}));
  } catch (const std::exception& e) {
    tq::AfficherMessage(true, e.what(), "", TGenreMessage::Alerte, kBoutonsFermer);
    if (ficheNetClient_ && ficheNetClient_->SurFin) ficheNetClient_->SurFin(kFinServiceIndisponible, e.what());
  }
}

// Can be called repeatedly, and also after a CreerFiches that stopped halfway, because each module
// is tested before use. The front is told to forget the screen first, since it holds a plain
// pointer to it. The connection parameters must be written before ficheNetClient_ is reset, as
// they are reached through it.
void TApplicationServiceWeb::LibererFiches() {
  if (ficheVrex_) ficheVrex_->SetUtilisateurConnecte(nullptr);
  ecran_.reset();
  // The main window's end keeps the registry's connection parameters.
  if (ficheNetClient_ && ficheNetClient_->ParametresRegistre()) ficheNetClient_->ParametresRegistre()->Ecrire();
  ficheNetClient_.reset();
  InstallerMarquageBaseModifiee(false);
  ficheGlobales_.reset();
  if (!ficheVrex_) return;
  // Stopping removes the SOAP handler, which refers to the front's invoker.
  ficheVrex_->ArreterServeurHttp();
  ficheVrex_.reset();
}

// A lock already held by this object returns false, so a second call does not compete with the
// first. The lock is kept in instance_ for the object's life; a local one would be released on
// return. When it cannot be taken, Refuse() decides: only a refusal counts as another instance,
// and any other failure lets the start go on without a lock.
bool TApplicationServiceWeb::ApplicationDejaLancee() {
  if (instance_ && instance_->Tenu()) return false;
  auto verrou = std::make_unique<TVerrouPartage>();
  const bool tenu =
      verrou->Prendre(GetRepertoireDonnees() + "instance", VerrousDuMode(fmOpenReadWrite | fmShareExclusive), false);
  if (!tenu) return verrou->Refuse();
  instance_ = std::move(verrou);
  return false;
}

void TApplicationServiceWeb::Initialiser() {
  erreurDemarrage_.clear();
  try {
    InitialiserEtapes();
  } catch (const std::exception& e) {
    // The reason is kept for ErreurDemarrage before the exception goes on to the caller. An
    // exception without text becomes "?", because an empty string there means that nothing failed.
    erreurDemarrage_ = e.what();
    if (erreurDemarrage_.empty()) erreurDemarrage_ = "?";
    throw;
  }
}

// The instance check comes before CreerFiches, so a second program stops before it makes a network
// client. The login is installed after CreerFiches because InstallerLogin writes into the screen
// made there, and the idle step comes last, when everything it uses exists.
void TApplicationServiceWeb::InitialiserEtapes() {
  TApplicationTQ::Initialiser();
  InitialiserRegistre(
      [] {
        TypeVersion v;
        RemplirVersionProduit(v);
        return v;
      },
      10);
  GetTitreVersionApplication(0, true, true, titreApplication_);
  if (ApplicationDejaLancee()) throw Exception(ChargerRessource(ApplicationServiceWeb_RS_DejaLancee));
  FairePatienter(TraduireDefaut("SupFichierChargementEnCours"), [this] { CreerFiches(); });
  if (EstModeService()) {
    // The credential the registration wrote, never a command-line option.
    const std::string credit = LireIdentificationService();
    // An empty credential leaves identifiantsLigne_ as it was given; a non-empty one replaces it.
    if (!credit.empty()) identifiantsLigne_ = LireLigneIdentifiants(credit);
  }
  // The credentials stand for the identification dialog (access mode 3).
  if (identifiantsLigne_) {
    InstallerLogin(*identifiantsLigne_);
    ficheNetClient_->ClientDonnees().StatutDemande = DemandeModif;
  }
  SetSurIdle([this](TObject* sender, bool& fait) { TraiterEtatClient(sender, fait); });
}

void TApplicationServiceWeb::Finaliser() {
  LibererFiches();
  TApplicationNetlib::Finaliser();
}

// Without a screen the call has no effect. Both fields are stored in scrambled form, and
// InitialiserNomsService reverses them when it needs the plain values.
void TApplicationServiceWeb::InstallerLogin(const TIdentifiantsService& identifiants) {
  if (!ecran_) return;
  ecran_->Login().Identifiant = CrypterIdentifiant(identifiants.Code);
  ecran_->Login().MotDePasse = CrypterMotDePasse(identifiants.MotDePasse);
}

// Called at each idle pass, and does nothing once the front is released. A pending service command
// takes the first branch and always returns there, so the pages' server is not started while the
// command waits.
void TApplicationServiceWeb::TraiterEtatClient(TObject*, bool& fait) {
  if (!ficheVrex_) return;
  if (commande_ != TCommandeService::Aucune) {
    // Logged in: the names carry the server's number and the right to
    // publish is known. No page is served meanwhile.
    if (ecran_ && ecran_->GetEtatClient() == TypeEtatClient::Logue) {
      ExecuterCommandeService();
      return;
    }
    if (ficheNetClient_) ficheNetClient_->TraiterEtatClient(fait);
    // A command waits for no reconnection: back out of the data server's
    // road before the login, it ends undone (its reason was shown).
    const TypeEtatClient e = ecran_ ? ecran_->GetEtatClient() : TypeEtatClient::SuspendreRechercheControleur;
    // These comparisons rely on the order of the TypeEtatClient values. The road begins at
    // DeconnecteDuControleur, so the low state alone would end the command at its first pass;
    // commandeEnRoute_ records that ServeurSelectionne was reached, and only a fall back after
    // that counts as failure. A codeSortie_ other than 0 means an end was already asked for, and
    // it is not overwritten.
    if (e >= TypeEtatClient::ServeurSelectionne) commandeEnRoute_ = true;
    if (commandeEnRoute_ && e <= TypeEtatClient::DeconnecteDuControleur && codeSortie_ == 0) {
      commande_ = TCommandeService::Aucune;
      codeSortie_ = 1;
      TBoucle::Principale().Terminer();
    }
    return;
  }
  // In state 29 the publication comes at once, without the pages' server first.
  if (!pagesEssayees_ && !(ecran_ && ecran_->GetEtatClient() == TypeEtatClient::BaseChargee)) {
    // Set before anything that can raise: a bad port or a failed activation is reported once, and
    // later passes go on to the state machine instead of trying again.
    pagesEssayees_ = true;
    // The settings' port and address, without the SOAP handler: a POST gets 404.
    ficheVrex_->LireInterrupteurs();
    const TFicheVrexPrincipal::TParametres& p = ficheVrex_->Parametres();
    // The test must precede the cast to 16 bits, which would wrap silently: 70000 would become
    // port 4464.
    if (p.PortIp < 0 || p.PortIp > 65535)
      throw EServeurHttp(Formater(ChargerRessource(FicheVrexPrincipal_RS_PortIncorrect), {p.PortIp}));
    serveur_->Parametres().Port = static_cast<uint16_t>(p.PortIp);
    serveur_->Parametres().Adresse = ficheVrex_->Interrupteurs().AdresseIp;
    serveur_->Activer();
  }
  if (ficheNetClient_) ficheNetClient_->TraiterEtatClient(fait);
}

// Number and options are stored before the names are recomposed, because InitialiserNomsService
// reads both. The number 0 means no data server and takes the number and profile out of the names.
void TApplicationServiceWeb::SetServeurDonnees(uint32_t numero, std::string optionsConnexion) {
  numeroServeurDonnees_ = numero;
  optionsConnexion_ = std::move(optionsConnexion);
  InitialiserNomsService();
}

bool TApplicationServiceWeb::EstConnecteAuServeurDonnees() const { return numeroServeurDonnees_ != 0; }

// The number keeps the services of different data servers apart: server 3 gives
// "VREXEBTQ70Service3", and no server gives "VREXEBTQ70Service".
std::string TApplicationServiceWeb::ComposerNomServiceNT() const {
  if (EstConnecteAuServeurDonnees())
    return Formater("VREXEBTQ%d%dService%d", {kChiffreVersion1, kChiffreVersion2, numeroServeurDonnees_});
  return Formater("VREXEBTQ%d%dService", {kChiffreVersion1, kChiffreVersion2});
}

std::string TApplicationServiceWeb::ComposerNomAffichageServiceNT() const {
  std::string n = "Service Web TQ" + std::to_string(kChiffreVersion1) + std::to_string(kChiffreVersion2);
  if (EstConnecteAuServeurDonnees()) n += " " + BaseUtilisateurs().GetNomProfilServeur(numeroServeurDonnees_);
  return n;
}

std::string TApplicationServiceWeb::ComposerDescriptionServiceNT() const {
  return TraduireDefaut("ApplicationServiceWebServiceDescription");
}

// Non-empty options get a leading space, so they can directly follow other text on a command line.
// Without a data server or a front there are no parameters.
std::string TApplicationServiceWeb::ComposerParametresServiceNT() const {
  if (!EstConnecteAuServeurDonnees() || !ficheVrex_) return {};
  return optionsConnexion_.empty() ? std::string() : " " + optionsConnexion_;
}

void TApplicationServiceWeb::InitialiserNomsService() {
  SetNomService(ComposerNomServiceNT());
  SetNomAffichageService(ComposerNomAffichageServiceNT());
  SetDescriptionService(ComposerDescriptionServiceNT());
  SetParametresService(ComposerParametresServiceNT());
  // The login reaches the service as its credential, in the file's form.
  std::string code;
  // code stays empty when there is no screen, and the test below then skips the password, so
  // ecran_ is never dereferenced while null. Without a server or a code, Identification is cleared
  // rather than left with an earlier login.
  if (ecran_) code = DecrypterIdentifiant(ecran_->Login().Identifiant);
  ServiceNT().Identification =
      EstConnecteAuServeurDonnees() && !code.empty()
          ? LigneIdentifiants({code, DecrypterMotDePasse(ecran_->Login().MotDePasse)})
          : std::string();
}

// The three refusals are tested in order, and each shows its own reason: no data server, a web
// service already registered, no right to publish. Nothing is changed on the system before all
// three have passed.
bool TApplicationServiceWeb::CmdEnregistrerServiceNTClick() {
  const std::string impossible = ChargerRessource(ApplicationServiceWeb_RS_CreationImpossible);
  if (!EstConnecteAuServeurDonnees()) {
    tq::AfficherMessage(true, TraduireDefaut("EcrVrexPrincipalServiceInstallationImpossible"), impossible,
                        TGenreMessage::Alerte, kBoutonsFermer);
    return false;
  }
  if (TServiceControlManager().ListerServices(kFiltreServiceWeb, {})) {
    tq::AfficherMessage(true, TraduireDefaut("EcrVrexPrincipalServiceInstallationEnDoubleImpossible"), impossible,
                        TGenreMessage::Alerte, kBoutonsFermer);
    return false;
  }
  if (!ficheVrex_ || !ficheVrex_->DroitPublication()) {
    tq::AfficherMessage(true, TraduireDefaut("SupRessourceSuppressionImpossibleDroitUtilisateur"), "",
                        TGenreMessage::Alerte, kBoutonsFermer);
    return false;
  }
  // Recomposed just before registering, so that the service gets the names, parameters and
  // credential of the present login.
  InitialiserNomsService();
  const bool ok = EnregistrerServiceNTAvecAttente();
  if (ok)
    tq::AfficherMessage(true, Formater(ChargerRessource(ApplicationServiceWeb_RS_CreationReussie), {titreApplication_}),
                        ChargerRessource(ApplicationServiceWeb_RS_CreationTerminee), TGenreMessage::Information,
                        kBoutonsFermer);
  else
    tq::AfficherMessage(true, ChargerRessource(ApplicationServiceWeb_RS_Renouveler), impossible, TGenreMessage::Alerte,
                        kBoutonsFermer);
  ActualiserMenusService();
  return ok;
}

bool TApplicationServiceWeb::CmdDesenregistrerServiceNTClick() {
  const std::string impossible = ChargerRessource(ApplicationServiceWeb_RS_SuppressionImpossible);
  // A program running as the service may not remove services; the same refusal guards the bulk
  // removal below.
  if (EstModeService()) {
    tq::AfficherMessage(true, Formater(ChargerRessource(ApplicationServiceWeb_RS_PasEnService), {titreApplication_}),
                        impossible, TGenreMessage::Alerte, kBoutonsFermer);
    return false;
  }
  const bool ok = DesenregistrerServiceNTAvecAttente();
  if (ok)
    tq::AfficherMessage(true,
                        Formater(ChargerRessource(ApplicationServiceWeb_RS_SuppressionReussie), {titreApplication_}),
                        ChargerRessource(ApplicationServiceWeb_RS_SuppressionTerminee), TGenreMessage::Information,
                        kBoutonsFermer);
  else
    tq::AfficherMessage(true, ChargerRessource(ApplicationServiceWeb_RS_Renouveler), impossible, TGenreMessage::Alerte,
                        kBoutonsFermer);
  ActualiserMenusService();
  return ok;
}

bool TApplicationServiceWeb::CmdDesenregistrerServicesNTTQClick() {
  if (EstModeService()) {
    tq::AfficherMessage(true, Formater(ChargerRessource(ApplicationServiceWeb_RS_PasEnService), {titreApplication_}),
                        ChargerRessource(ApplicationServiceWeb_RS_SuppressionImpossible), TGenreMessage::Alerte,
                        kBoutonsFermer);
    return false;
  }
  // Unlike the single removal, this shows no message here about the outcome; the result is only
  // returned.
  const bool ok = SupprimerServicesNTProduitAvecAttente(kFiltreProduit);
  ActualiserMenusService();
  return ok;
}

void TApplicationServiceWeb::ExecuterCommandeService() {
  bool ok = false;
  // The exchange clears the pending command before it runs, so it is carried out once even if it
  // fails. With no command pending, the function returns without touching the exit code or the
  // loop.
  switch (std::exchange(commande_, TCommandeService::Aucune)) {
    case TCommandeService::Enregistrer: ok = CmdEnregistrerServiceNTClick(); break;
    case TCommandeService::Supprimer: ok = CmdDesenregistrerServiceNTClick(); break;
    case TCommandeService::SupprimerProduit: ok = CmdDesenregistrerServicesNTTQClick(); break;
    case TCommandeService::Aucune: return;
  }
  codeSortie_ = ok ? 0 : 1;
  TBoucle::Principale().Terminer();
}

// The pointer cast gives null both when there is no application object and when it is of another
// class, so both cases raise and the caller never receives null.
TApplicationServiceWeb* GetApplicationServiceWeb() {
  auto* a = dynamic_cast<TApplicationServiceWeb*>(GetApplicationQuorv());
  if (!a) throw EInvalidCast("L'application n'est pas de la classe TApplicationServiceWeb");
  return a;
}

}  // namespace tq
