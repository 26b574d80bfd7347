/*
 * Publishes the SOAP service over one of two HTTP servers, picked at each start by the
 * "TestNewHttp" switch: the one passed in, or an older one owned here. Starting registers the
 * service's ports and builds a converter from the WSDL description; calls on either server then go
 * through the same invoker and converter. On the older server a POST is checked on its headers,
 * its body is collected, and the call runs at once or waits for TraiterRequetesDifferees. A state
 * on each connection and one shared busy flag keep its calls from overlapping. Stopping removes
 * the handler and the converter, after which an authenticated POST gets an internal error.
 */
#include "host/publication/fiche_vrex_principal.h"

#include <algorithm>

#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/dialogue/message.h"
#include "host/http/outils_http.h"
#include "host/http/serveur_wz_http.h"
#include "host/journaux/consultation_journal_http.h"
#include "host/publication/serveur_vrex_http.h"
#include "host/publication/traitement_requete_service_web.h"
#include "host/publication/traitement_requete_soap.h"
#include "host/publication/utilisateur_connecte.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "platform/boucle/boucle.h"
#include "platform/soap/ecrivain_wsdl.h"
#include "platform/soap/invocateur_soap.h"
#include "soap/compatibilite/compatibilite_vrex.h"
#include "soap/enregistrement_ports.h"

namespace tq {

namespace {

// The first hive's value overridden by the user's, as the settings frame writes it.
constexpr int kPrioriteMachineUtilisateur = 0;

// The older server's component settings: backlog 5, no client limit of its
// own (the layer's holds).
TParametresServeurHttp ParametresServeurVrex() {
  // Starts from the structure's defaults, so only the two fields below differ from them.
  TParametresServeurHttp p;
  p.Backlog = 5;
  p.DureeFermeture = std::chrono::seconds(TFicheVrexPrincipal::kDureeAttente);
  return p;
}

}  // namespace

// Opens no port: it wires the events and reads the settings, and listening begins in
// DemarrerServeurHttp.
TFicheVrexPrincipal::TFicheVrexPrincipal(TWzServeurHttp& serveur, TTraitementRequeteWsdlServiceWeb& wsdl,
                                         TSourceAutorisation autorisation)
    : serveur_(serveur),
      wsdl_(wsdl),
      autorisation_(std::move(autorisation)),
      invocateur_(std::make_unique<TInvocateurSoap>(invocables_, types_,
                                                    TOptionsInvocateur{.EspaceDescription = kEspaceServiceVrex})),
      droit_([] { return AvecDroitServeurCourant35(); }),
      tamponsSoap_(std::make_unique<TTamponsSoap>()),
      serveurVrex_(std::make_unique<TWzHttpServer>(ParametresServeurVrex())) {
  // The root must be set before LireParametres reads through this registry object.
  registre_.SetRacine(kRacine);
  serveurVrex_->SurGetDocument = [this](TWzHttpConnection& c, THttpGetFlag& f) { TraiterGetDocument(c, f); };
  serveurVrex_->SurPostDocument = [this](TWzHttpConnection& c, THttpGetFlag& f) { TraiterPostDocument(c, f); };
  serveurVrex_->SurPostedData = [this](TWzHttpConnection& c) { TraiterPostedData(c); };
  // SOAP calls wait while the program waits synchronously or reloads its base.
  serveur_.SetOccupe([this] {
    return TBoucle::Principale().AttenteEnCours() || (rechargement_ && rechargement_());
  });
  LireParametres();
  ChargerRessources();
}

TFicheVrexPrincipal::~TFicheVrexPrincipal() {
  // The handler refers to the invoker and the converter, which go with the front.
  serveur_.Aiguilleur().SetTraitementParDefaut(TAiguilleurHttp::kMethodePost, nullptr);
  // The busy test captures this object, while the server is only referenced and may outlive it.
  serveur_.SetOccupe(nullptr);
}

// Each default comes from a freshly built TParametres, so a missing value gives the structure's
// own default and not the value now in memory.
void TFicheVrexPrincipal::LireParametres() {
  const TParametres d;
  auto entier = [&](const char* nom, int32_t defaut) {
    return registre_.LireEntier(nom, defaut, kPrioriteMachineUtilisateur);
  };
  // Switches are stored as integers: a default of true is asked as 1, and any value other than 0
  // reads as true.
  auto interrupteur = [&](const char* nom, bool defaut) { return entier(nom, defaut ? 1 : 0) != 0; };
  parametres_.PortIp = entier("PortIp", d.PortIp);
  parametres_.RpcLiteral = interrupteur("RPCLiteral", d.RpcLiteral);
  parametres_.TailleLimite = entier("TailleLimite", d.TailleLimite);
  parametres_.AppliquerTailleLimite = interrupteur("AppliquerTailleLimite", d.AppliquerTailleLimite);
  parametres_.DiffererTraitementSoap = interrupteur("DiffererTraitementSoap", d.DiffererTraitementSoap);
  parametres_.DiffererErreur401 = interrupteur("DiffererErreur401", d.DiffererErreur401);
  parametres_.UniquementTypesSimples = interrupteur("UniquementTypesSimples", d.UniquementTypesSimples);
}

void TFicheVrexPrincipal::EcrireParametres() {
  registre_.EcrireEntier("PortIp", parametres_.PortIp);
  registre_.EcrireEntier("RPCLiteral", parametres_.RpcLiteral);
  registre_.EcrireEntier("TailleLimite", parametres_.TailleLimite);
  registre_.EcrireEntier("AppliquerTailleLimite", parametres_.AppliquerTailleLimite);
  registre_.EcrireEntier("DiffererTraitementSoap", parametres_.DiffererTraitementSoap);
  registre_.EcrireEntier("DiffererErreur401", parametres_.DiffererErreur401);
  registre_.EcrireEntier("UniquementTypesSimples", parametres_.UniquementTypesSimples);
}

// Read again at each start, unlike the parameters, which are loaded at construction and written
// back at start. A switch changed in the registry therefore takes effect at the next start.
void TFicheVrexPrincipal::LireInterrupteurs() {
  auto interrupteur = [&](const char* nom, bool defaut) {
    return registre_.LireEntier(nom, defaut ? 1 : 0, kPrioriteMachineUtilisateur) != 0;
  };
  interrupteurs_.Log = interrupteur("Log", false);
  interrupteurs_.Trace = interrupteur("Trace", false);
  interrupteurs_.Compresseur = interrupteur("Compresseur", false);
  interrupteurs_.TestNewHttp = interrupteur("TestNewHttp", true);
  registre_.LireChaine("IpAutorisee", "127.0.0.1", interrupteurs_.IpAutorisee, kPrioriteMachineUtilisateur);
  registre_.LireChaine("AdresseIp", "0.0.0.0", interrupteurs_.AdresseIp, kPrioriteMachineUtilisateur);
  // Either log page may be missing; those present get the new list of allowed addresses.
  for (TTraitementRequeteConsultationJournalHttp* c : {consultationLog_, consultationTrace_})
    if (c) c->PlagesAutorisees().Analyser(interrupteurs_.IpAutorisee);
}

// Start order matters: the parameters are saved, the ports registered, the WSDL style chosen and
// the switches read before a server listens. TraiterServerStarted comes last, so an exception on
// the way leaves serveurActif_ unset.
void TFicheVrexPrincipal::DemarrerServeurHttp() {
  if (!DroitPublication()) {
    AfficherMessage(true, TraduireDefaut("SupRessourceSuppressionImpossibleDroitUtilisateur"), "",
                    TGenreMessage::Alerte, kBoutonsFermer);
    return;
  }
  EcrireParametres();
  // The invoker was built on these same two registries; they are filled here because the document
  // or RPC style depends on RpcLiteral.
  EnregistrerPortsService(invocables_, types_, std::string(TInvocateurSoap::kEncodage),
                          parametres_.RpcLiteral ? ioHasNamespace | ioDocument : ioHasNamespace);
  if (parametres_.RpcLiteral)
    wsdl_.UtiliserLitteral();
  else
    wsdl_.UtiliserEncode();
  LireInterrupteurs();
  if (log_) log_->SetActif(interrupteurs_.Log);
  if (trace_) trace_->SetActif(interrupteurs_.Trace);
  serveur_.Compresseurs().SetActif(interrupteurs_.Compresseur);
  // Checked before the narrowing to uint16_t below, which would otherwise turn 65536 into 0
  // without a word.
  if (parametres_.PortIp < 0 || parametres_.PortIp > 65535)
    throw EServeurHttp(Formater(ChargerRessource(FicheVrexPrincipal_RS_PortIncorrect), {parametres_.PortIp}));
  if (interrupteurs_.TestNewHttp) {
    serveur_.Parametres().Port = static_cast<uint16_t>(parametres_.PortIp);
    serveur_.Parametres().Adresse = interrupteurs_.AdresseIp;
    serveur_.Activer();
  } else {
    serveurVrex_->Parametres().Port = static_cast<uint16_t>(parametres_.PortIp);
    serveurVrex_->Parametres().Adresse = interrupteurs_.AdresseIp;
    // Must precede Demarrer: the event handlers cast each connection to TVrexConnexion without
    // checking.
    serveurVrex_->SetClasseConnexion<TVrexConnexion>();
    std::string erreur;
    if (!serveurVrex_->Demarrer(erreur)) throw EServeurHttp(erreur);
    const TBaseUtilisateurs& base = BaseUtilisateurs();
    SetNomPlanning(base.GetNomProfilServeur(base.GetNumeroProfilServeurCourant()));
  }
  TraiterServerStarted();
}

// Relies on the WSDL style already set by the start, since the converter is built from the
// description in that style.
void TFicheVrexPrincipal::TraiterServerStarted() {
  const std::string& description = wsdl_.Litteral() ? wsdl_.DescriptionLitteraleServie() : wsdl_.DescriptionEncodee();
  auto convertisseur = std::make_unique<TCompatibiliteVrexTq>(description, parametres_.UniquementTypesSimples);
  serveur_.Aiguilleur().SetTraitementParDefaut(
      TAiguilleurHttp::kMethodePost,
      std::make_unique<TTraitementRequeteSoapServiceWeb>(*invocateur_, *convertisseur, autorisation_));
  // Assigned only after the new handler is installed: the earlier handler refers to the earlier
  // converter, which this line releases.
  convertisseur_ = std::move(convertisseur);
  serveurActif_ = true;
}

// Gives 0 while stopped, else the port of whichever server the switch selected.
uint16_t TFicheVrexPrincipal::PortEcoute() const {
  if (!serveurActif_) return 0;
  return interrupteurs_.TestNewHttp ? serveur_.Port() : serveurVrex_->Port();
}

void TFicheVrexPrincipal::TraiterServerStopped() {
  serveurActif_ = false;
  // The handler goes before the converter it refers to.
  serveur_.Aiguilleur().SetTraitementParDefaut(TAiguilleurHttp::kMethodePost, nullptr);
  convertisseur_.reset();
}

// Both servers are stopped whichever was in use, so the switch need not be consulted. The stop
// event runs only when publication was active.
void TFicheVrexPrincipal::ArreterServeurHttp() {
  const bool actif = serveurActif_;
  serveur_.Desactiver();
  serveurVrex_->Arreter();
  occupeSoap_ = false;  // its connections are gone
  if (actif) TraiterServerStopped();
  connecteServeurDonnees_ = false;
}

// Arms the login check, then toggles. A refused check leaves the publication as it was.
void TFicheVrexPrincipal::cmdActiverDesactiverClick() {
  SetTraitementEnCours(true);
  if (!VerifierLogin(true)) return;
  if (serveurActif_) {
    ArreterServeurHttp();
    nomPlanning_.fill(0);
  } else {
    DemarrerServeurHttp();
  }
}

// The check runs once for each time it is armed: unarmed it answers true, and the flag is cleared
// before anything else. With nobody connected the login dialogue decides, and without a dialogue
// the answer is no.
bool TFicheVrexPrincipal::VerifierLogin(bool nomFige) {
  if (!traitementEnCours_) return true;
  traitementEnCours_ = false;
  const TypeUtilisateur* connecte = utilisateurConnecte_ ? utilisateurConnecte_->GetUtilisateurConnecte() : nullptr;
  if (!connecte) return dialogue_ && dialogue_(nomFige);
  TBaseUtilisateurs& base = BaseUtilisateurs();
  // The search moves the base's current user, which other code shares, so its number is kept here
  // and searched again afterwards.
  const uint32_t position = base.Utilisateur()->Numero;
  // A user removed from the table since is refused too.
  const bool meme = base.ChercherUtilisateur(connecte->Numero) &&
                    SontEgauxIdentifiantsCryptes(base.Utilisateur()->Identifiant,
                                                 utilisateurConnecte_->GetIdentiteUtilisateurConnecte());
  base.ChercherUtilisateur(position);
  if (!meme)
    AfficherMessage(true, TraduireDefaut("EslPrincipalVosDroitsInsuff"), TraduireDefaut("EslPrincipalAccesImpossible"),
                    TGenreMessage::Alerte, kBoutonsFermer);
  return meme;
}

// Runs at most one waiting call per pass; fait is then set to false, as more may be waiting.
// Connections without a complete body, or met while another call runs, are passed over and tried
// at a later pass.
void TFicheVrexPrincipal::TraiterRequetesDifferees(bool& fait) {
  // The new server runs its POSTs as they come: none of its calls waits here.
  for (const std::shared_ptr<TConnexionHttp>& c : serveurVrex_->Connexions()) {
    auto* v = dynamic_cast<TVrexConnexion*>(c.get());
    if (v && TraiterRequeteSoap(*v)) {
      fait = false;
      break;
    }
  }
  if (actualisationMenus_) actualisationMenus_();
  if (changementExclusif_) changementExclusif_();
}

// ---------------------------------------------------------------------------
// The older server's events

void TFicheVrexPrincipal::ChargerRessources() {
  // Loaded once, so that GET requests are answered from memory.
  accueil_ = TTraitementRequeteServiceWebRessource::ChargerRessource("VrexPageDAccueil");
  manuel_ = TTraitementRequeteServiceWebRessource::ChargerRessource("VrexAideEnLigne");
  appels_ = TTraitementRequeteServiceWebRessource::ChargerRessource("VrexPrimitive");
  schema_ = TTraitementRequeteServiceWebRessource::ChargerRessource(kRessourceSchemaEncodageSoap);
}

// An unknown path gets the home page, not an error. The size is compared first in the schema test,
// so an empty path never reaches chemin[0].
void TFicheVrexPrincipal::TraiterGetDocument(TWzHttpConnection& connexion, THttpGetFlag& flags) {
  auto& c = static_cast<TVrexConnexion&>(connexion);
  flags = hgWillSendMySelf;
  const std::string_view chemin = c.Requete().Chemin;
  if (EgauxSansCasseAnsi(chemin, "/wsdl"))
    c.RepondreWsdl(wsdl_);
  else if (EgauxSansCasseAnsi(chemin, "/manuel"))
    c.RepondreHtml(manuel_);
  else if (EgauxSansCasseAnsi(chemin, "/appels"))
    c.RepondreHtml(appels_);
  else if (chemin.size() == kCheminSchemaEncodageSoap.size() + 1 && chemin[0] == '/' &&
           EgauxSansCasseAnsi(chemin.substr(1), kCheminSchemaEncodageSoap))
    c.RepondreXml(schema_);
  else
    c.RepondreHtml(accueil_);
}

// Decides on the headers alone, before the body is read. Each refusal leaves the flag at
// hgWillSendMySelf, having answered itself; hgAcceptData lets the body come in, and
// TraiterPostedData takes over.
void TFicheVrexPrincipal::TraiterPostDocument(TWzHttpConnection& connexion, THttpGetFlag& flags) {
  auto& c = static_cast<TVrexConnexion&>(connexion);
  const TRequeteHttp& r = c.Requete();
  flags = hgWillSendMySelf;
  // A connection can carry several requests, so nothing of the previous one may remain.
  c.Action.clear();
  c.Version.clear();
  c.CorpsRequete.clear();
  // The limit is in units of 1024 bytes: 64 allows 65536, and exactly 65536 still passes. The
  // 64-bit product matters, as a limit of 2097152 would overflow 32 bits.
  const bool tropGrand =
      parametres_.AppliquerTailleLimite && r.ContentLength > int64_t{parametres_.TailleLimite} * 1024;
  if (!r.Contient("Authorization")) {
    c.Attente401 = true;
    if (!parametres_.DiffererErreur401) {
      c.RepondreNonAutorise(0);
    } else if (tropGrand) {
      // An unauthenticated body is read only within the limit.
      c.RepondreTropGrand(parametres_.TailleLimite);
    } else {
      flags = hgAcceptData;  // the 401 comes once the body is in
    }
    return;
  }
  c.Attente401 = false;
  // An empty expected value means no login is set up; it is refused before the comparison, so an
  // empty header cannot match it.
  const std::string attendue = autorisation_ ? autorisation_() : std::string();
  if (attendue.empty() || !convertisseur_) {
    c.RepondreErreurInterne();
  } else if (!TTraitementRequeteSoapServiceWeb::EgauxTempsConstant(ElaguerHttp(r.Valeur("Authorization")), attendue)) {
    c.RepondreInterdit();
  } else if (tropGrand) {
    c.RepondreTropGrand(parametres_.TailleLimite);
  } else if (!r.Contient("SOAPAction")) {
    c.RepondreNonImplemente();
  } else {
    convertisseur_->AnalyserSOAPAction(r.Valeur("SOAPAction"), c.Action, c.Version);
    flags = hgAcceptData;
  }
}

void TFicheVrexPrincipal::TraiterPostedData(TWzHttpConnection& connexion) {
  auto& c = static_cast<TVrexConnexion&>(connexion);
  c.CorpsRequete = std::move(c.Corps());
  // A chunked body has no length to check at header time.
  if (parametres_.AppliquerTailleLimite &&
      static_cast<int64_t>(c.CorpsRequete.size()) > int64_t{parametres_.TailleLimite} * 1024) {
    c.RepondreTropGrand(parametres_.TailleLimite);
    return;
  }
  // With deferred processing the call only stays marked as complete, for TraiterRequetesDifferees
  // to pick up. The same happens when the immediate attempt finds another call running.
  if (ReserverTraitementSoap(c, TVrexConnexion::CorpsComplet) && !parametres_.DiffererTraitementSoap)
    TraiterRequeteSoap(c);
}

// Moves a connection one state forward, or from Traite back to Inactif; any other move is refused
// and changes nothing. The order is Inactif, CorpsComplet, EnTraitement, Traite. Entering
// EnTraitement also takes the shared busy flag and entering Traite frees it, except for a pending
// 401, which runs no operation and so neither takes nor waits for it.
bool TFicheVrexPrincipal::ReserverTraitementSoap(TVrexConnexion& c, uint8_t cible) {
  bool permis = cible == c.EtatSoap + 1 || (c.EtatSoap == TVrexConnexion::Traite && cible == TVrexConnexion::Inactif);
  if (permis && !c.Attente401) {
    if (cible == TVrexConnexion::EnTraitement) {
      if (occupeSoap_)
        permis = false;
      else
        occupeSoap_ = true;
    } else if (cible == TVrexConnexion::Traite) {
      occupeSoap_ = false;
    }
  }
  if (permis) c.EtatSoap = cible;
  return permis;
}

// Answers false when the call could not be taken, because its body is not complete or another call
// is running; true means a reply was attempted, even an error.
bool TFicheVrexPrincipal::TraiterRequeteSoap(TVrexConnexion& c) {
  if (!ReserverTraitementSoap(c, TVrexConnexion::EnTraitement)) return false;
  // Other events run while an operation waits: the connection may close meanwhile.
  const std::shared_ptr<TConnexionHttp> garde = c.shared_from_this();
  if (c.Attente401) {
    ReserverTraitementSoap(c, TVrexConnexion::Traite);
    c.RepondreNonAutorise(kDureeAttente);
    if (!c.Fermee()) ReserverTraitementSoap(c, TVrexConnexion::Inactif);
    return true;
  }
  // The busy flag is freed however the call ends, or no later call would run.
  struct TLiberation {
    TFicheVrexPrincipal& f;
    TVrexConnexion& c;
    void operator()() {
      if (c.EtatSoap == TVrexConnexion::EnTraitement) f.ReserverTraitementSoap(c, TVrexConnexion::Traite);
    }
    ~TLiberation() { (*this)(); }
  } liberation{*this, c};
  // This copy keeps the converter alive to the end of the call, even if the server is stopped
  // while the operation waits.
  const std::shared_ptr<TCompatibiliteVrexTq> convertisseur = convertisseur_;
  if (!convertisseur) {
    liberation();
    c.RepondreErreurInterne();  // stopped meanwhile
    return true;
  }
  // The callback lets the call release the busy flag before this function returns. The
  // destructor's later release then does nothing, because the state is no longer EnTraitement.
  TraiterAppelSoap(*invocateur_, *convertisseur, c.CorpsRequete, c.Action, c.Version, *tamponsSoap_,
                   [&] { liberation(); });
  c.RepondreXml(tamponsSoap_->reponse);
  return true;
}

// A name longer than the array is cut. One that fills it leaves no closing zero, so
// NomPlanningTexte stops at the first zero or at the array's end.
void TFicheVrexPrincipal::SetNomPlanning(std::string_view nom) {
  nomPlanning_.fill(0);
  std::copy_n(nom.begin(), std::min(nom.size(), nomPlanning_.size()), nomPlanning_.begin());
}

std::string TFicheVrexPrincipal::NomPlanningTexte() const {
  const auto fin = std::find(nomPlanning_.begin(), nomPlanning_.end(), '\0');
  return std::string(nomPlanning_.begin(), fin);
}

}  // namespace tq
