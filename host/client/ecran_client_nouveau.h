// The core of the main window, without a toolkit: the client-connection
// state with its trace and changed flag, the login record the clients send,
// the connected administrator, and the status text of the title band, which
// goes to the program's journal, an observer (the window, later) and, as a
// service, to systemd.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/publication/utilisateur_connecte.h"
#include "net/cryptage/cryptage.h"

namespace tq {

class TTraceSimple;
class TWzClient;
class TFicheNetClient;
class TFicheVrexPrincipal;

enum class TypeEtatClient : uint8_t {
  SuspendreRechercheControleur = 0,
  RechercheControleurSuspendue = 1,
  DeconnecteDuControleur = 2,
  EnRechercheDuControleur = 3,
  ControleurTrouve = 4,
  EnCoursDeConnexionAuControleur = 5,
  ConnecteAuControleur = 6,
  ConnexionControleurPrete = 7,
  PretAChargerPlanning = 8,
  DeconnecteDuServeur = 9,
  DelogueDuControleur = 10,
  ALoguerAuControleur = 11,
  EnCoursDeSaisieDuLoginControleur = 12,
  LoginControleurSaisi = 13,
  EnCoursDeLoginAuControleur = 14,
  LoginControleurAccepte = 15,
  LogueAuControleur = 16,
  ADeloguer = 17,
  EnCoursDeDelogin = 18,
  Delogue = 19,
  ServeurSelectionne = 20,
  EnCoursDeConnexionAuServeur = 21,
  ConnecteAuServeur = 22,
  ConnexionServeurPrete = 23,
  EnCoursDeSaisieDuLogin = 24,
  LoginSaisi = 25,
  EnCoursDeLogin = 26,
  Logue = 27,
  EnCoursDeChargementBase = 28,
  BaseChargee = 29,
  EnEdition = 30,
};

// The state's name; "? ? ? ? ? ? ?" for a value outside the 31.
std::string GetNomEtatClient(TypeEtatClient etat);

// The state-change trace, "EtatsClient": "<data folder>/<program>.Etats.traces",
// time-stamped, its level the machine value "EtatsClient" under
// "Software\Quorv Mentorade\Traces" (absent: 0, no trace).
TTraceSimple& TraceEtatsClient();
// Reads the level again (tests, a change of the setting).
void ActiverTraceEtatsClientDepuisRegistre();

class TEcranClientNouveau : public IUtilisateurConnecte {
 public:
  // The four fields, scrambled; the second pair stays empty here.
  struct TLogin {
    TypeIdentifiantCrypte Identifiant = CrypterIdentifiant("");
    TypeMotDePasseCrypte MotDePasse = CrypterMotDePasse("");
    TypeIdentifiantCrypte Identifiant2 = CrypterIdentifiant("");
    TypeMotDePasseCrypte MotDePasse2 = CrypterMotDePasse("");
  };
  using TObservateurStatut = std::function<void(const std::string& statut)>;
  using TTest = std::function<bool()>;

  TEcranClientNouveau();
  ~TEcranClientNouveau() override;

  // Nothing when etat is the current state; otherwise "de <old> à <new>" to
  // the trace, the state stored, the changed flag set, the menus refreshed.
  void SetEtatClient(TypeEtatClient etat);
  TypeEtatClient GetEtatClient() const { return etat_; }
  // The flag, cleared.
  bool GetEtatClientChange();
  // The flag set without a change of state (traced).
  void ForcerChangementEtatClient();

  TLogin& Login() { return login_; }
  const TLogin& Login() const { return login_; }

  // The status text of the title band from the state (below), sent on.
  void ActualiserMenus();
  std::string TexteStatut() const;
  const std::string& Statut() const { return statut_; }
  void SetObservateurStatut(TObservateurStatut o) { observateur_ = std::move(o); }
  // Whether the HTTP server is publishing (the front's flag), and the name
  // shown beside "Base publiée par" (the current user's).
  void SetServeurActif(TTest t) { serveurActif_ = std::move(t); }
  void SetNomUtilisateur(std::function<std::string()> n) { nomUtilisateur_ = std::move(n); }
  // As a service, each state and status goes to systemd as
  // "STATUS=<status> (<state's name>)".
  void SetModeService(bool b) { modeService_ = b; }

  // ---- the planning commands, once the network module and the front are given
  void SetModules(TFicheNetClient* net, TFicheVrexPrincipal* front) {
    net_ = net;
    front_ = front;
  }
  // The login sent in this connection.
  bool LoginEnvoye = false;
  // Sent: the login record to the client. Already sent: the connected user
  // read again from the users table instead, and false.
  bool EnvoyerLogin(TWzClient& client);
  // The credentials standing for the identification dialog, validated as
  // its button does (upper case, access mode 3), then state 25; false
  // without a server number or a login.
  bool ValiderIdentifiants(TWzClient& donnees);
  // The profile current in the server-profiles table: active, the data
  // server's road and state 20; otherwise the message and state 8.
  void ConnecterPlanningSelectionne();
  void ChoisirPlanning(uint32_t numero);
  void OuvrirPlanningParIdentifiant(const std::string& nom);
  // True when no planning stays open or connected.
  bool FermerPlanning();

  const TypeUtilisateur* GetUtilisateurConnecte() const override {
    return utilisateur_ ? &*utilisateur_ : nullptr;
  }
  void SetUtilisateurConnecte(const TypeUtilisateur* utilisateur) override;
  TypeIdentifiantCrypte GetIdentiteUtilisateurConnecte() const override;
  bool Verrouille() const { return verrouille_; }

 private:
  TypeEtatClient etat_ = TypeEtatClient::SuspendreRechercheControleur;
  bool change_ = false;
  TLogin login_;
  std::optional<TypeUtilisateur> utilisateur_;
  bool verrouille_ = true;
  std::string statut_;
  TObservateurStatut observateur_;
  TTest serveurActif_;
  std::function<std::string()> nomUtilisateur_;
  bool modeService_ = false;
  std::optional<TypeEtatClient> etatNotifie_;
  TFicheNetClient* net_ = nullptr;
  TFicheVrexPrincipal* front_ = nullptr;
};

}  // namespace tq
