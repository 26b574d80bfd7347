// TFicheVrexPrincipal, the SOAP front: the publication settings, the start
// and stop of the HTTP server, and the SOAP handler installed while the
// server runs (the default POST handler; none while stopped, so a POST then
// gets 404). With the switch "TestNewHttp" off it starts its own older
// server instead (serveur_vrex_http.h), whose events it answers here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/core/ressources.h"
#include "base/systeme/registre.h"
#include "platform/http/serveur_http.h"
#include "platform/soap/registre_invocables.h"
#include "platform/soap/registre_types.h"

namespace tq {

TQ_RESSOURCE(FicheVrexPrincipal, RS_PortIncorrect, "Le port IP %d du service web est incorrect.");

class TWzServeurHttp;
class TWzHttpServer;
class TWzHttpConnection;
class TVrexConnexion;
struct TTamponsSoap;
class TInvocateurSoap;
class TCompatibiliteVrexTq;
class TTraitementRequeteWsdlServiceWeb;
class TTraitementRequeteConsultationJournalHttp;
struct IJournalHttp;
struct IUtilisateurConnecte;

class TFicheVrexPrincipal {
 public:
  static constexpr const char* kRacine = "Software\\Quorv Mentorade\\TavernoQuilix\\Service web";

  // The seven settings, written back at each start.
  struct TParametres {
    int32_t PortIp = 8080;
    bool RpcLiteral = false;
    int32_t TailleLimite = 100;  // kilobytes
    bool AppliquerTailleLimite = false;
    bool DiffererTraitementSoap = true;
    bool DiffererErreur401 = true;
    bool UniquementTypesSimples = false;
  };
  // The test panel's switches and the address settings, read at each start
  // and never written.
  struct TInterrupteurs {
    bool Log = false, Trace = false, Compresseur = false, TestNewHttp = true;
    std::string IpAutorisee = "127.0.0.1";  // the journal viewers' ranges
    std::string AdresseIp = "0.0.0.0";      // the address listened on
  };

  using TSourceAutorisation = std::function<std::string()>;
  using TTest = std::function<bool()>;
  // The password dialog: true when the user was identified.
  using TDialogueLogin = std::function<bool(bool nomFige)>;

  // serveur and wsdl (a route of serveur) must outlive the front;
  // autorisation gives the expected Authorization value of the SOAP calls.
  TFicheVrexPrincipal(TWzServeurHttp& serveur, TTraitementRequeteWsdlServiceWeb& wsdl,
                      TSourceAutorisation autorisation);
  ~TFicheVrexPrincipal();
  TFicheVrexPrincipal(const TFicheVrexPrincipal&) = delete;
  TFicheVrexPrincipal& operator=(const TFicheVrexPrincipal&) = delete;

  void LireParametres();
  // The switches and addresses; the viewers' ranges follow.
  void LireInterrupteurs();
  void EcrireParametres();
  TParametres& Parametres() { return parametres_; }
  const TInterrupteurs& Interrupteurs() const { return interrupteurs_; }

  // The event log and the trace whose active flags follow the switches.
  void SetJournaux(IJournalHttp* log, IJournalHttp* trace) {
    log_ = log;
    trace_ = trace;
  }
  // The journal viewers, whose allowed ranges follow "IpAutorisee".
  void SetConsultations(TTraitementRequeteConsultationJournalHttp* log, TTraitementRequeteConsultationJournalHttp* trace) {
    consultationLog_ = log;
    consultationTrace_ = trace;
  }
  // The current user's right to publish (right 35 on the current server by
  // default).
  void SetVerificationDroit(TTest droit) { droit_ = std::move(droit); }
  // A reload of the base holds the SOAP calls back, as the main loop's
  // synchronous waits do.
  void SetRechargementEnCours(TTest rechargement) { rechargement_ = std::move(rechargement); }
  void SetDialogueLogin(TDialogueLogin dialogue) { dialogue_ = std::move(dialogue); }
  // The idle step while the planning is in service: the first connection of
  // the older server, in list order, whose SOAP call could be processed
  // (fait becomes false: the step comes again at once); then the service
  // menus refreshed and the network client's pending exclusive-mode step.
  void TraiterRequetesDifferees(bool& fait);
  void SetActualisationMenusService(std::function<void()> f) { actualisationMenus_ = std::move(f); }
  void SetChangementExclusifEnAttente(std::function<void()> f) { changementExclusif_ = std::move(f); }
  // The main window's connected administrator (none: the dialog asks).
  void SetUtilisateurConnecte(IUtilisateurConnecte* u) { utilisateurConnecte_ = u; }

  // Without the right: the message, and nothing else. A failure to listen
  // reaches the caller.
  void DemarrerServeurHttp();
  void ArreterServeurHttp();
  void TraiterServerStarted();
  void TraiterServerStopped();
  void cmdActiverDesactiverClick();

  void SetTraitementEnCours(bool v) { traitementEnCours_ = v; }
  bool GetTraitementEnCours() const { return traitementEnCours_; }
  // True at once unless the login check was asked. Then, with a connected
  // user, whether the users table still holds that user with the same
  // identifier (otherwise the message); without one, the dialog's answer
  // (none: refused). The request is cleared.
  bool VerifierLogin(bool nomFige);

  bool ServeurActif() const { return serveurActif_; }
  // The port the running server listens on ("PortIp" 0: the one the kernel
  // picked); 0 when none runs.
  uint16_t PortEcoute() const;
  // The right DemarrerServeurHttp asks for.
  bool DroitPublication() const { return droit_ && droit_(); }
  // Set by the client state machine at the data server's login.
  bool ConnecteServeurDonnees() const { return connecteServeurDonnees_; }
  void SetConnecteServeurDonnees(bool v) { connecteServeurDonnees_ = v; }

  // The published planning's name, 32 bytes zero-filled (longer: cut).
  using TNomPlanning = std::array<char, 32>;
  const TNomPlanning& NomPlanning() const { return nomPlanning_; }
  void SetNomPlanning(std::string_view nom);
  std::string NomPlanningTexte() const;

  TInvocateurSoap& Invocateur() { return *invocateur_; }

  // The older server and its events.
  TWzHttpServer& ServeurVrex() { return *serveurVrex_; }
  // The home page, the manual and the page of calls, their first
  // "{DateCopyright}" removed; the descriptions are the WSDL handler's.
  void ChargerRessources();
  // GET: "/wsdl", "/manuel", "/appels" (case ignored, the raw path), else
  // the home page.
  void TraiterGetDocument(TWzHttpConnection& c, THttpGetFlag& flags);
  // A POST checked at header time, before its body is read: credentials,
  // the data server's login, the size limit, the SOAPAction.
  void TraiterPostDocument(TWzHttpConnection& c, THttpGetFlag& flags);
  // The whole body: the call is processed now, or at the idle step with
  // "DiffererTraitementSoap".
  void TraiterPostedData(TWzHttpConnection& c);
  // Moves a call's SOAP state to cible (0 idle, 1 body complete, 2 in
  // processing, 3 processed): forward one step, or from 3 back to 0. Taking
  // 2 needs the server's single busy flag, except for a 401 pending; 3
  // frees it. False when the move is refused.
  bool ReserverTraitementSoap(TVrexConnexion& c, uint8_t cible);
  // False when the call cannot be processed now (it waits); otherwise it is
  // answered: the deferred 401, the SOAP answer or the SOAP fault.
  bool TraiterRequeteSoap(TVrexConnexion& c);
  bool OccupeSoap() const { return occupeSoap_; }
  // The Keep-Alive of a deferred 401: the server's linger time.
  static constexpr int32_t kDureeAttente = 10;

 private:
  TWzServeurHttp& serveur_;
  TTraitementRequeteWsdlServiceWeb& wsdl_;
  TSourceAutorisation autorisation_;
  TRegistre registre_;
  TParametres parametres_;
  TInterrupteurs interrupteurs_;
  TRegistreInvocables invocables_;
  TRegistreTypes types_;
  std::unique_ptr<TInvocateurSoap> invocateur_;
  // Shared with a call in processing, which a stop meanwhile must not free.
  std::shared_ptr<TCompatibiliteVrexTq> convertisseur_;
  IJournalHttp* log_ = nullptr;
  IJournalHttp* trace_ = nullptr;
  TTraitementRequeteConsultationJournalHttp* consultationLog_ = nullptr;
  TTraitementRequeteConsultationJournalHttp* consultationTrace_ = nullptr;
  TTest droit_, rechargement_;
  TDialogueLogin dialogue_;
  std::function<void()> actualisationMenus_, changementExclusif_;
  IUtilisateurConnecte* utilisateurConnecte_ = nullptr;
  bool serveurActif_ = false;
  bool traitementEnCours_ = false;
  bool connecteServeurDonnees_ = false;
  TNomPlanning nomPlanning_{};
  std::string accueil_, manuel_, appels_, schema_;
  bool occupeSoap_ = false;  // one SOAP call at a time on the older server
  std::unique_ptr<TTamponsSoap> tamponsSoap_;
  std::unique_ptr<TWzHttpServer> serveurVrex_;  // last: its events refer to the rest
};

}  // namespace tq
