// The TCP transports of the protocol. TCommunicationTcp adds to the IP base
// what a TCP connection needs: the request and network-order messages, the
// writing of frames through a send queue (capped at kTailleMaxDonnees: a peer
// that stops reading is dropped), the keep-alive of an idle connection and
// the reporting of socket errors. TCommunicationTcpClient is the client side,
// one connection to the timetable server.
//
// Frames go straight over the connection; there is no HTTP tunnel.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/application/krw_timer.h"
#include "base/flux/flux.h"
#include "net/protocole/codes_messages.h"
#include "net/protocole/communication_ip.h"
#include "net/utilisateurs/types_utilisateurs.h"
#include "platform/sockets/sockets.h"

namespace tq {

// The kinds of stream transferred (1 byte on the wire).
enum TypeGenreStream : uint8_t { StreamBase = 0, StreamInfosUtilisateur = 1 };

// One direction's stream transfer on a connection: the compressed stream,
// its kind, its total and the bytes sent or received so far.
struct TTransfertStream {
  std::unique_ptr<TStream> Flux;
  uint8_t Genre = 0;
  uint32_t Total = 0;
  uint32_t Position = 0;
  int BlocsVides = 0;  // empty blocks in a row
  void Liberer() { *this = {}; }
};

// One TCP connection: its socket, its two queues, the cipher parameters
// of each direction and its stream slots.
struct TConnexionTcp {
  std::unique_ptr<TSocketTcp> Socket;
  // Shared with a reader that is running, so that closing never frees a queue
  // under it.
  std::shared_ptr<TBufferDynamique> Envoi = std::make_shared<TBufferDynamique>();
  std::shared_ptr<TBufferDynamique> Reception = std::make_shared<TBufferDynamique>();
  TypeParametresCryptage ParametresEnvoi;
  TypeParametresCryptage ParametresReception;
  int32_t Ident = 0;
  TTransfertStream TransfertEnvoi;
  TTransfertStream TransfertReception;
  // Since when the received bytes wait for the rest of their frame (none
  // while the queue is empty), and the bytes read from the queue then.
  std::chrono::steady_clock::time_point TrameDepuis{};
  uint64_t LusTrame = 0;
  // Accepting side: when the connection was accepted, and whether its peer
  // has logged in since.
  std::chrono::steady_clock::time_point Acceptee{};
  bool Logue = false;
};

using TypeMessageStr = std::array<uint8_t, 360>;
using TypeBlocStream = std::array<uint8_t, 4108>;
inline constexpr uint32_t kTailleBlocStream = 4096;
// A close gives queued bytes this long to leave (no pause when nothing waits).
inline constexpr int kDelaiVidangeMs = 200;

// What a change of exclusive mode was for.
enum TypeActionExclusive : uint8_t {
  AE_ChangementManuelMode = 0,
  AE_ChangementConnexion = 1,
  AE_CopieDeBase = 2,
  AE_FusionFichier = 3,
};

// One synchronous request waiting for the server: each request has its own,
// so a request made from inside the wait of another never reads the other's
// answer.
struct TAttenteRequete {
  uint32_t CodeReponse = 0;  // the message that ends it
  bool Terminee = false;
  bool Resultat = false;
  // Of CM_REPONDRE_ORDRE_UTIL: the server's success byte and value.
  bool Ok = false;
  uint32_t Valeur = 0;
  // Of CM_REPONDRE_TRAITEMENT_LONG.
  uint8_t Octet = 0;
};

enum class TFinAttente { Terminee, DelaiDepasse, Interrompue };

class TCommunicationTcp : public TCommunicationIp {
 public:
  TQ_CLASSE(TCommunicationTcp, TCommunicationIp)

  using TOnExecutionRequete = std::function<void(TCommunicationTcp& sender, int32_t identConnexion, uint32_t requete,
                                                 uint32_t valeur, const uint8_t* parametre, uint32_t taille)>;
  using TOnExecutionOrdreReseau =
      std::function<void(TCommunicationTcp& sender, const TypeInfosEchange& infos, const TypeNomOrdreReseau& nom,
                         int32_t autorisationsSpeciales, const uint8_t* parametre, uint32_t taille)>;
  using TOnReceptionReponseRequete =
      std::function<void(int32_t identConnexion, const uint8_t* parametre, uint32_t taille)>;
  using TOnReceptionReponseOrdre = std::function<void(const TypeInfosEchange& infos, const TypeNomOrdreReseau& nom,
                                                      const uint8_t* parametre, uint32_t taille)>;
  using TSurErreurSocket =
      std::function<void(TCommunicationTcp& sender, TEvenementErreurSocket evenement, int& code)>;
  using TSurDeconnexionApplicatif = std::function<void(TCommunicationTcp& sender, int32_t identConnexion,
                                                       TypeModeDeconnexionApplicatif cause, TDateTime date)>;
  using TSurIdentConnexion = std::function<void(TCommunicationTcp& sender, int32_t a, int32_t b)>;

  TCommunicationTcp();
  ~TCommunicationTcp() override;

  std::string IpServeur;  // kept for the owners
  // ---- session state of other clients, pushed by the server
  bool ModeExclusif = false;
  bool VerrouModeExclusif = false;
  bool TraitementLongEnCours = false;
  // The last exclusive-mode change.
  bool ValiderExclusif = false;
  TypeActionExclusive ActionExclusive = AE_ChangementManuelMode;
  int32_t IdentDemandeurExclusif = 0;

  using TOnChangementModeExclusif =
      std::function<void(TCommunicationTcp& sender, bool mode, TypeGenreProcess genre, int32_t identConnexion,
                         bool valider, TypeActionExclusive action, int32_t identDemandeur)>;
  using TOnChangementVerrouModeExclusif =
      std::function<void(TCommunicationTcp& sender, bool verrou, TypeGenreProcess genre, int32_t identConnexion)>;
  using TOnChangementTraitementLongEnCours =
      std::function<void(TCommunicationTcp& sender, bool enCours, TypeGenreProcess genre, int32_t identConnexion)>;
  TOnChangementModeExclusif SurChangementModeExclusif;
  TOnChangementVerrouModeExclusif SurChangementVerrouModeExclusif;
  TOnChangementTraitementLongEnCours SurChangementTraitementLongEnCours;

  // GP_Serveur changes the server's own state, GP_Client another client's;
  // any other kind nothing. Whether it changed (the event fires then); the
  // long processing always counts as a change.
  bool ChangerModeExclusif(bool valeur, TypeGenreProcess genre, int32_t ident);
  bool ChangerVerrouModeExclusif(bool valeur, TypeGenreProcess genre, int32_t ident);
  bool ChangerTraitementLong(bool valeur, TypeGenreProcess genre, int32_t ident);
  virtual bool AffecterModeExclusifServeur(bool) { return false; }
  virtual bool AffecterVerrouModeExclusifServeur(bool) { return false; }
  virtual void AffecterTraitementLongServeur(bool) {}
  virtual bool EstModeExclusifServeur() const { return false; }
  int32_t CodeErreur() const { return codeErreur_; }
  TEvenementErreurSocket ErreurEvenement() const { return erreurEvenement_; }
  bool KeepSocketTcpAlive = false;
  // 60,000 ms unless changed.
  void SetIntervalleKeepAlive(uint32_t ms) { keepAlive_.SetInterval(ms); }

  TOnExecutionRequete ExecuterRequete;
  TOnExecutionOrdreReseau ExecuterOrdreReseau;
  TOnReceptionReponseRequete OnReceptionReponseRequete;
  TOnReceptionReponseOrdre OnReceptionReponseOrdre;
  TSurErreurSocket SurErreurSocket;
  TSurDeconnexionApplicatif OnDeconnexionApplicatif;
  TSurConnexionDeconnexion SurConnexionServeur;
  TSurConnexionDeconnexion SurDeconnexionServeur;
  TSurIdentConnexion SurIdentConnexion;

  // ---- senders
  void RepondreRequete(const TypeInfosEchange& adresse, const void* donnees, uint32_t nombre);
  void RepondreOrdreReseau(const TypeInfosEchange& adresse, std::string_view nomOrdre, uint32_t nombre,
                           const void* donnees);
  void EnvoyerMessage(const TypeInfosEchange& adresse, const TypeMessageStr& message);
  void RepondreOrdreUtil(int32_t ident, bool succes, uint32_t valeur);
  // For StreamBase, DebutStreamBase first.
  void DemanderStream(const TypeInfosEchange& adresse, uint8_t genre);
  void StreamPret(const TypeInfosEchange& adresse, uint8_t genre, uint32_t taille);
  void StreamRefuse(const TypeInfosEchange& adresse, uint8_t genre);
  void DemanderStreamSuivant(const TypeInfosEchange& adresse, uint8_t genre, uint32_t position);
  // Reads at most min(nombre, 4096) bytes at position and sends what was read.
  void EnvoyerBlocStream(const TypeInfosEchange& adresse, uint8_t genre, uint32_t nombre, uint32_t position,
                         TStream& flux);
  void EnvoyerBlocStreamBrut(const TypeInfosEchange& adresse, const TypeBlocStream& bloc);
  void StreamBienRecu(const TypeInfosEchange& adresse, uint8_t genre);
  // A record with code 0 and no data: the keep-alive.
  void EnvoyerOrdreVide(int32_t ident);

  // While held, what is sent waits in the connections' queues, and a
  // connection closed meanwhile drops it: an answer must not leave before
  // what it acknowledges is on disk. Relacher sends what waits or, with
  // envoyer false, drops it and closes the connections it was for.
  void RetenirEnvois() { envoisRetenus_ = true; }
  void RelacherEnvois(bool envoyer = true);
  bool EnvoisRetenus() const { return envoisRetenus_; }

  // The stream slots of connection ident (the client has one connection);
  // none for an unknown ident.
  TTransfertStream* TransfertEnvoi(int32_t ident) {
    TConnexionTcp* c = Connexion(ident);
    return c ? &c->TransfertEnvoi : nullptr;
  }
  TTransfertStream* TransfertReception(int32_t ident) {
    TConnexionTcp* c = Connexion(ident);
    return c ? &c->TransfertReception : nullptr;
  }

  // The base stream: from the request of the base to the end of the user
  // information that follows it (nothing here; the client keeps the state).
  virtual void DebutStreamBase() {}
  virtual void FinStreamBase() {}

  // ---- virtual operations
  virtual bool RequeteAutorisee(const TypeInfosEchange& adresse) { return true; }
  virtual bool OrdreReseauAutorise(const TypeInfosEchange& adresse) { return true; }
  virtual TypeInfosEchange AdresseReponse(int32_t ident) { return {static_cast<uint32_t>(ident), GIE_Connexion}; }
  virtual TypeInfosEchange AdresseReponseBis(int32_t ident) { return AdresseReponse(ident); }
  virtual TypeInfosEchange AdresseConnexion(int32_t ident) { return AdresseReponse(ident); }
  // Closes the connection (the send queue passed its cap, the stream is out of step).
  virtual void FermerConnexion(TConnexionTcp& c) = 0;
  virtual void TimerKeepAlive() {}

 protected:
  // The connection of ident, or null (a posted turn may come after it went).
  virtual TConnexionTcp* Connexion(int32_t ident) = 0;
  // The ident put in the address of every record read from c (0: keep the
  // record's own).
  virtual uint32_t IdentImpose(const TConnexionTcp& c) const { return 0; }

  void EnvoyerDonnees(TConnexionTcp& c, const uint8_t* octets, size_t n);
  void LectureSocket(TConnexionTcp& c);
  void EcritureSocket(TConnexionTcp& c);
  // The frames left after a handler stopped the reading.
  void LireFile(TConnexionTcp& c);
  // The write of what is queued, given at most ms milliseconds before a close.
  void VidangerAvantFermeture(TConnexionTcp& c, int ms);
  void NoterErreur(TEvenementErreurSocket evenement, int code) {
    codeErreur_ = code;
    erreurEvenement_ = evenement;
  }
  void ActiverKeepAlive();
  void DesactiverKeepAlive() { keepAlive_.SetEnabled(false); }

  bool TraiterDeconnexion(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse, uint32_t longueur,
                          const uint8_t* donnees, uint32_t code) override;
  bool DesactiverCommunication(uint8_t cause) override;

  // Expires with the component: posted turns check it first.
  std::shared_ptr<int> vivant_ = std::make_shared<int>(0);

  // Reports the connection's socket error (the box unless eeDisconnect).
  void AfficherErreurSocket(TEvenementErreurSocket evenement, const std::string& adresse);

 private:
  bool TraiterRequete(const TypeInfosEchange& a, uint32_t l, const uint8_t* d);
  bool TraiterOrdreReseauTcp(const TypeInfosEchange& a, uint32_t l, const uint8_t* d);
  bool TraiterReponseOrdre(const TypeInfosEchange& a, uint32_t l, const uint8_t* d);

  int32_t codeErreur_ = 0;
  TEvenementErreurSocket erreurEvenement_ = eeGeneral;
  TKrwTimer keepAlive_;
  bool envoisRetenus_ = false;
  std::vector<int32_t> retenues_;  // the connections with bytes held
};

class TCommunicationTcpClient : public TCommunicationTcp {
 public:
  TQ_CLASSE(TCommunicationTcpClient, TCommunicationTcp)

  using TSurIdentRecu = std::function<void(int32_t a, int32_t b)>;
  using TSurAdresse = std::function<void(TCommunicationTcpClient& sender, const TypeInfosEchange& adresse)>;
  using TSurDonnees = std::function<void(TCommunicationTcpClient& sender, const TypeInfosEchange& adresse,
                                         const uint8_t* donnees, uint32_t taille)>;

  TCommunicationTcpClient();
  ~TCommunicationTcpClient() override;

  uint8_t ModeConnexion = 0;  // 0: connect to the server (the only mode used)
  int32_t IdentConnexion = 0;
  std::array<uint8_t, 272> InfosVersion{};
  TSurIdentRecu SurIdentRecu;
  // The owners' hooks for the session messages.
  TSurAdresse SurDebutRequete;
  TSurAdresse SurFinRequete;
  TSurDonnees SurInfosVersion;
  TSurDonnees SurReponseOrdreUtil;
  TSurDonnees SurReponseTraitementLong;
  TSurDonnees SurTraitementLongModifie;

  // What a wait for the server's answer measures its silence by: the last
  // record read (any code, keep-alives included), and whether the server
  // said it is working (between CM_DEBUT_REQUETE and CM_FIN_REQUETE, or
  // while it reports long processing).
  std::chrono::steady_clock::time_point DernierRecordRecu() const { return dernierRecu_; }
  bool TravailServeurEnCours() const { return requeteServeurEnCours_ || TraitementLongServeur; }

  // ---- the server's own session state
  bool ModeExclusifServeur = false;
  bool VerrouModeExclusifServeur = false;
  bool TraitementLongServeur = false;
  bool AffecterModeExclusifServeur(bool v) override { return std::exchange(ModeExclusifServeur, v) != v; }
  bool AffecterVerrouModeExclusifServeur(bool v) override {
    return std::exchange(VerrouModeExclusifServeur, v) != v;
  }
  void AffecterTraitementLongServeur(bool v) override { TraitementLongServeur = v; }
  bool EstModeExclusifServeur() const override { return ModeExclusifServeur; }

  // ---- waits
  // The longest silence of the server a wait accepts when none is given
  // (two minutes; 0: none).
  uint32_t DelaiAttenteMs = 120000;
  // The nested loop until fini, a silence of limiteMs (0: none; any record
  // resets it, and it does not run while the server reports work), or the end
  // of the program.
  TFinAttente Attendre(const std::function<bool()>& fini, uint32_t limiteMs);
  // Sends code and waits for a's answer (limiteMs 0: DelaiAttenteMs). A
  // request made while another waits goes out once that one is answered. A
  // wait that fails to end closes the connection. Answers a.Resultat.
  bool EnvoyerRequeteEtAttendre(TAttenteRequete& a, const TypeInfosEchange& adresse, uint32_t code, uint8_t format,
                                uint32_t limiteMs, uint32_t longueur, const void* donnees);
  bool EnvoyerOrdreEtAttendre(TAttenteRequete& a, const TypeInfosEchange& adresse, uint32_t code, uint8_t format,
                              uint32_t limiteMs);
  // Ends the oldest wait for code (the owners' end-of-list messages).
  void FinAttente(uint32_t code, bool succes);
  bool AttenteEnCours() const;
  // The last answers, as they came.
  bool ReponseOrdreUtilOk = false;
  uint32_t ReponseOrdreUtilValeur = 0;
  uint8_t ReponseTraitementLong = 0;

  // ---- user-base requests; ident 0 is the own connection. Synchronous ones
  // answer whether the server said yes (numero is then set); asynchronous
  // ones answer true at once (numero 0).
  bool DemanderProfilsServeur(int32_t ident = 0);
  bool DemanderInfosUtilisateurs(int32_t ident = 0);
  bool CreerUtilisateur(const TypeIdentifiantCrypte& identifiant, bool synchrone, int32_t ident, uint32_t& numero);
  bool EnvoyerUtilisateur(const TypeUtilisateur& u, bool synchrone, int32_t ident);
  bool SupprimerUtilisateur(uint32_t numero, bool synchrone, int32_t ident);
  bool CreerProfilUtilisateur(const std::string& nom, bool synchrone, int32_t ident, uint32_t& numero);
  bool EnvoyerProfilUtilisateur(const TypeGroupeUtilisateurs& g, bool synchrone, int32_t ident);
  bool SupprimerProfilUtilisateur(uint32_t numero, bool synchrone, int32_t ident);
  bool CreerProfilServeur(const TypeProfilServeur& p, bool synchrone, int32_t ident, uint32_t& numero);
  bool EnvoyerProfilServeur(const TypeProfilServeur& p, bool synchrone, int32_t ident);
  bool SupprimerProfilServeur(uint32_t numero, bool synchrone, int32_t ident);
  bool CreerAffectation(const TypeAffectationUtilisateur& a, bool synchrone, int32_t ident, uint32_t& numero);
  bool EnvoyerAffectation(const TypeAffectationUtilisateur& a, bool synchrone, int32_t ident);
  bool SupprimerAffectation(uint32_t numero, bool synchrone, int32_t ident);
  // CM_SIGNALER_ETAT_BASE, awaited.
  bool EnvoyerEtatBase(const TypeInfosEchange& adresse, uint8_t etat);

  // ---- the base stream
  using TSurStreamBase = std::function<void(TCommunicationTcpClient& sender)>;
  // From the request of the base until the end of the user information
  // stream that follows it; the owner holds the server's changes meanwhile.
  bool StreamBaseEnCours = false;
  // While SurFinStreamBase runs.
  bool FinStreamBaseEnCours = false;
  TSurStreamBase SurDebutStreamBase;
  TSurStreamBase SurFinStreamBase;
  bool EstStreamBaseEnCours() const { return StreamBaseEnCours; }
  void DebutStreamBase() override;
  // Both flags are clear afterwards, even when SurFinStreamBase raises; a
  // call from inside SurFinStreamBase does nothing.
  void FinStreamBase() override;
  // An incoming transfer ended (its slot is already free, so whatever was
  // announced meanwhile is kept): ends the wait of a stream request (a
  // TAttenteRequete with CodeReponse CM_DEMANDER_STREAM), succes or not.
  void FinFluxReception(bool succes) { FinAttente(CM_DEMANDER_STREAM, succes); }
  // The outgoing transfer was acknowledged: ends a wait for it (CodeReponse
  // CM_STREAM_BIEN_RECU).
  void FinFluxEnvoi() { FinAttente(CM_STREAM_BIEN_RECU, true); }

  // ---- login handshake. The key texts are built from the login fields at
  // run time and never kept.
  std::array<uint8_t, 16> PositionsDefi{};
  std::array<uint8_t, 16> AleaAuthentification{};
  // Draws 16 distinct positions below 32 (high three bits random) and sends
  // them enciphered under the identifiers' key text.
  void DemanderIdentification(int32_t ident, const TypeIdentifiantCrypte& identifiant1,
                              const TypeIdentifiantCrypte& identifiant2);
  // 32 random bytes with the challenge's byte i at PositionsDefi[i] & 0x1F.
  void MasquerDefi(const std::array<uint8_t, 16>& defi, std::array<uint8_t, 32>& bloc) const;
  void DemanderAuthentification(int32_t ident, const std::array<uint8_t, 32>& bloc,
                                const TypeMotDePasseCrypte& motDePasse2, const TypeIdentifiantCrypte& identifiant2,
                                const TypeMotDePasseCrypte& motDePasse1, const TypeIdentifiantCrypte& identifiant1);
  void DemanderLogin(uint32_t valeur, int32_t ident, uint32_t valeur2);
  void FermerLogin(int32_t ident);
  // Send first, then receive.
  std::pair<TypeParametresCryptage, TypeParametresCryptage> LireParametresCryptage() const;
  void EcrireParametresCryptage(const TypeParametresCryptage& envoi, const TypeParametresCryptage& reception);

  TypeParametresCryptage& ParametresEnvoi() { return connexion_.ParametresEnvoi; }
  TypeParametresCryptage& ParametresReception() { return connexion_.ParametresReception; }
  // The queue and parameters of a direction (0 send, 1 receive).
  std::pair<TBufferDynamique*, TypeParametresCryptage*> InfosConnexion(int sens);
  bool Connecte() const { return connexion_.Socket->Connecte(); }

  std::string LirePortServeur() override { return PortServeur; }
  TypeInfosEchange AdresseParDefaut() override { return AdresseReponse(0); }
  TypeInfosEchange AdresseReponse(int32_t ident) override {
    return {static_cast<uint32_t>(ident ? ident : IdentConnexion), GIE_Connexion};
  }
  void EnvoyerTrame(const TypeInfosEchange& adresse, const std::vector<uint8_t>& trame) override;
  void FermerConnexion(TConnexionTcp& c) override { Desactiver(MDA_Aucun, true); }
  void TimerKeepAlive() override;

  bool ActiverCommunication() override;
  bool DesactiverCommunication(uint8_t cause) override;

  void ConnexionSocket();
  void DeconnexionSocket();
  void ErreurSocket(TEvenementErreurSocket evenement, int code);

 protected:
  TConnexionTcp* Connexion(int32_t ident) override { return &connexion_; }
  bool TraiterEnvoyerHost(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse, uint32_t longueur,
                          const uint8_t* donnees, uint32_t code) override;
  bool TraiterDemanderHost(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse, uint32_t longueur,
                           const uint8_t* donnees, uint32_t code) override;

 private:
  bool TraiterIdentConnexion(const TypeInfosEchange& adresse, const uint8_t* donnees);
  void BrancherEvenements();
  void PreTraiterOrdre(const TypeAdresseSocket&, const TypeInfosEchange&, uint32_t) override {
    dernierRecu_ = std::chrono::steady_clock::now();
  }

  bool RequeteUtilisateurs(uint32_t code, uint32_t codeReponse, bool synchrone, int32_t ident, uint32_t longueur,
                           const void* donnees, uint32_t* numero);
  TAttenteRequete* AttenteDe(uint32_t code);
  void FinToutesAttentes();
  void TirerPositionsDefi();

  TConnexionTcp connexion_;
  std::vector<TAttenteRequete*> attentes_;  // oldest first
  std::chrono::steady_clock::time_point dernierRecu_{};
  bool requeteServeurEnCours_ = false;
};

// The address of a connection's peer as the protocol carries it.
TypeAdresseSocket AdresseSocket(const TPointIPv4& p);

}  // namespace tq
