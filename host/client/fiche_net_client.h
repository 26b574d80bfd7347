// TFicheNetClient, the network-client module: the controller's and the data
// server's clients, their interlocutors and the connection parameter sets
// ("Registre" and "LigneDeCommande"), with the one in use; the handlers of
// both clients' events and the client-connection state machine
// (TraiterEtatClient), which the application's idle step runs.
//
// Nobody sits at the program: where the state machine would wait for an
// operator (no planning to choose, a login refused, a port that cannot be
// listened on) it reports why through SurFin, which ends the program.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/application/krw_timer.h"
#include "base/systeme/registre.h"
#include "base/temps/date_heure.h"
#include "net/client/client.h"
#include "net/parametres/parametres_reseau.h"

namespace tq {

class TFicheVrexPrincipal;
class TEcranClientNouveau;
class TInterlocuteurServeur;
class TParametresReseauClientTq;

// The exit codes of a program that ends for want of an operator.
inline constexpr int kFinSansPlanning = 64;       // no planning or no credentials
inline constexpr int kFinServiceIndisponible = 69;  // the HTTP port cannot be listened on
inline constexpr int kFinLoginRefuse = 77;         // the login refused, or no right to publish

class TFicheNetClient {
 public:
  static constexpr const char* kRegistre = "Registre";
  static constexpr const char* kLigneDeCommande = "LigneDeCommande";
  static constexpr uint32_t kIntervalleRecherche = 1800000;
  // A lost connection is tried again after this long, doubled at each
  // failure up to the ceiling.
  static constexpr uint32_t kRepriseInitialeMs = 5000;
  static constexpr uint32_t kRepriseMaxMs = 300000;

  // Registers both clients and their interlocutors for the process, then
  // builds the parameter sets from the registry and the command line. front
  // (may be null) receives the planning's name.
  explicit TFicheNetClient(TFicheVrexPrincipal* front = nullptr);
  ~TFicheNetClient();
  TFicheNetClient(const TFicheNetClient&) = delete;
  TFicheNetClient& operator=(const TFicheNetClient&) = delete;

  TWzClientDonnees& ClientDonnees() { return clientDonnees_; }
  TWzClientLicences& ClientLicences() { return clientLicences_; }
  TRegistre& Registres() { return registres_; }
  TMultiParametresReseau& ParametresReseau() { return parametres_; }
  TParametresReseauClientTq* ParametresCourants() const;
  TParametresReseauClientTq* ParametresRegistre() const;

  // The current set's validity; when invalid the message of the next
  // disconnection says so.
  bool VerifierParametresConnexion();
  const std::string& MessageDeconnexion() const { return messageDeconnexion_; }
  const std::string& TitreMessageDeconnexion() const { return titreMessageDeconnexion_; }

  // Shows the pending message, then clears it.
  void AfficherMessageDeconnexion();

  // Set, a server stops the automatic reconnection until the date.
  bool ServeurBloque = false;
  TDateTime FinListeNoireServeur = 0;
  bool ControleurBloque = false;
  TDateTime FinListeNoireControleur = 0;
  // The Authorization value the SOAP calls must carry.
  std::string AutorisationAttendue;

  // ---- what the module drives, given once the main window exists
  void SetEcran(TEcranClientNouveau* ecran) { ecran_ = ecran; }
  TEcranClientNouveau* Ecran() const { return ecran_; }
  TFicheVrexPrincipal* Front() const { return front_; }
  // The program ends with the code; the reason goes to the journal first.
  std::function<void(int code, const std::string& raison)> SurFin;
  // The service's names composed again (at the data server's login).
  std::function<void()> RecomposerTextesService;
  // The publication started (state 29); by default the front's.
  std::function<void()> DemarrerPublication;
  // The application's bracket of a data-server request.
  std::function<void()> DebutRequete, FinRequete;
  // The program runs from a network file system.
  std::function<bool()> SurLecteurReseau;
  // The update of the exact version a newer server asks for; true when the
  // updater was started (the program then ends).
  std::function<bool(const TypeVersion& version)> MiseAJourAutomatique;
  // The program ends once the updater is started.
  std::function<void()> TerminerPourMiseAJour;

  // ---- the state machine: one step per idle pass; fait becomes false when
  // the state changed, so that the next pass comes at once.
  void TraiterEtatClient(bool& fait);
  // The block of both servers lifted (the planning closed by hand).
  void LeverBlocages();
  TKrwTimer& TimerRecherche() { return timerRecherche_; }
  // The delay before the next attempt after a lost connection (0: none armed).
  uint32_t DelaiReprise() const { return reprise_.Enabled() ? delaiReprise_ : 0; }

  // ---- the version check of either client: whether the connection may go on.
  static TypeVersion VersionPropre();
  bool VerifierVersionServeur(const TypeVersion& version, bool controleur);
  bool VerificationVersionEnCours() const { return verificationVersion_; }

  // ---- handlers of both clients' events (public for the tests that drive
  // them without a server)
  void SurReponseLoginControleur(TypeStatutConnection statut, TypeResultatReponseLogin resultat);
  void SurReponseLoginDonnees(TypeStatutConnection statut, TypeResultatReponseLogin resultat);
  void SurDeconnexionApplicatif(bool controleur, TypeModeDeconnexionApplicatif cause, TDateTime jours);
  void SurErreurSocket(bool controleur, TEvenementErreurSocket evenement, int& code);
  bool SurReceptionMessage(const TypeMessageStr& message);
  void SurDeconnexionServeurDonnees();
  bool SurReceptionHostServeur(bool accepte);
  // The base stream (kind 0) read into base 0, whose services are then
  // connected, and the user information asked; the user information (kind
  // 1) read, the after-load work run, state 29. A stream that does not read
  // closes the base: state 0.
  bool SurLireStream(TStream* flux, uint8_t genre);
  // Base 0 loaded, with its file's name (no folder).
  std::function<void(const std::string& nomFichier)> SurBaseChargee;

  // ---- the user base changed by the server (table, change), before and
  // after it is applied: a user group's visibility preference follows it
  // while base 0 is loaded.
  void SurOrdreModifUtilisateur(int32_t table, TypeGenreModif genre, bool avant);
  // The value under which a new group is kept for the base's refresh.
  static constexpr int32_t kEtatGroupeCree = 2;

  // ---- exclusive mode: a change by another client applied at once, or
  // deferred while it cannot be (ChangementExclusifEnAttente runs it later).
  void SurChangementModeExclusif(bool mode, bool valider, TypeActionExclusive action, bool propre);
  bool ChangementExclusifDiffere() const { return exclusifEnAttente_; }
  void ChangementExclusifEnAttente();
  // Whether an in-place entry or a secondary window stands in the way (none
  // in this program unless a test says so).
  std::function<bool()> SaisieOuFenetresEnCours;
  // The base stream asked again when an exclusive mode ends.
  std::function<void()> RedemanderBase;

 private:
  void BrancherEvenements();
  void BrancherClient(TWzClient& client, bool controleur);
  void SetEtat(int etat);
  int Etat() const;
  void Finir(int code, const std::string& raison);
  void ArmerReprise(bool erreurSocket);
  void Reprendre();
  void FermerBase();
  void EchecStream(const std::string& raison);
  void AppliquerModeExclusif();
  void EnvoyerLoginDonnees();

  TRegistre registres_;
  TKrwTimer timerRecherche_;
  TWzClientDonnees clientDonnees_;
  TWzClientLicences clientLicences_;
  std::unique_ptr<TInterlocuteurServeur> interlocuteurDonnees_, interlocuteurLicences_;
  TMultiParametresReseau parametres_;
  TFicheVrexPrincipal* front_;
  TEcranClientNouveau* ecran_ = nullptr;
  // The exclusive-mode request kept, and its deferral.
  bool exclusifMode_ = false, exclusifValider_ = false;
  TypeActionExclusive exclusifAction_ = AE_ChangementManuelMode;
  uint8_t modeEditionSauve_ = 0;
  bool exclusifEnAttente_ = false;
  bool verificationVersion_ = false;
  std::string messageDeconnexion_, titreMessageDeconnexion_;
  // The retry after a lost connection; whether a socket error set the block.
  TKrwTimer reprise_;
  uint32_t delaiReprise_ = kRepriseInitialeMs;
  bool blocageErreurSocket_ = false;
  bool fini_ = false;
};

}  // namespace tq
