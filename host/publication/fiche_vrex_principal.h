// TFicheVrexPrincipal, the SOAP front: the publication settings, the start
// and stop of the HTTP server, and the SOAP handler installed while the
// server runs (the default POST handler; none while stopped, so a POST then
// gets 404).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/core/ressources.h"
#include "base/systeme/registre.h"
#include "platform/soap/registre_invocables.h"
#include "platform/soap/registre_types.h"

namespace tq {

TQ_RESSOURCE(FicheVrexPrincipal, RS_PortIncorrect, "Le port IP %d du service web est incorrect.");

class TWzServeurHttp;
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
  // The idle step while the planning is in service: the service menus
  // refreshed, then the network client's pending exclusive-mode step.
  // fait becomes false when the step must come again at once.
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
  std::unique_ptr<TCompatibiliteVrexTq> convertisseur_;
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
};

}  // namespace tq
