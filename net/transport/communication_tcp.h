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

#include "base/application/krw_timer.h"
#include "base/flux/flux.h"
#include "net/protocole/communication_ip.h"
#include "platform/sockets/sockets.h"

namespace tq {

// One TCP connection: its socket, its two queues and the cipher parameters
// of each direction.
struct TConnexionTcp {
  std::unique_ptr<TSocketTcp> Socket;
  // Shared with a reader that is running, so that closing never frees a queue
  // under it.
  std::shared_ptr<TBufferDynamique> Envoi = std::make_shared<TBufferDynamique>();
  std::shared_ptr<TBufferDynamique> Reception = std::make_shared<TBufferDynamique>();
  TypeParametresCryptage ParametresEnvoi;
  TypeParametresCryptage ParametresReception;
  int32_t Ident = 0;
};

using TypeMessageStr = std::array<uint8_t, 360>;
using TypeBlocStream = std::array<uint8_t, 4108>;
inline constexpr uint32_t kTailleBlocStream = 4096;
// A close gives queued bytes this long to leave (no pause when nothing waits).
inline constexpr int kDelaiVidangeMs = 200;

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
  // The connection is in exclusive mode (pushed by the server).
  bool ModeExclusif = false;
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
  bool TraitementLongServeur = false;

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

  TConnexionTcp connexion_;
  std::chrono::steady_clock::time_point dernierRecu_{};
  bool requeteServeurEnCours_ = false;
};

// The address of a connection's peer as the protocol carries it.
TypeAdresseSocket AdresseSocket(const TPointIPv4& p);

}  // namespace tq
