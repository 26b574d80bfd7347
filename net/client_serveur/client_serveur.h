// TWzClientServeur: the component between the system and one server process
// of the timetable product. It holds a UDP and a TCP client communication,
// wires their events and, on top of them, sends network orders and waits for
// their answers in a nested loop, sends orders without waiting, serves the
// orders the server sends (the one order routine, routine_ordres.h), hands
// requests and request answers to its owner, shows the server's messages and
// relays the changes of the local user base. The login client derives from it.
//
// Answers carry no reference to their order: they are matched to the pending
// list by order of arrival. So everything that could put the list out of step
// ends the connection instead: a lost connection fails every pending entry,
// an answer of the wrong class and a wait that times out close it.
//
// The interface does not count the component (free-at-zero clear): its owner
// frees it, and must do so after the interlocutors that hold it.
// Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/application/krw_timer.h"
#include "base/core/interface.h"
#include "base/core/progression.h"
#include "net/ordres/interlocuteurs.h"
#include "net/transport/communication_tcp.h"
#include "net/transport/communication_udp.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {

// The communications named by Activer and Desactiver.
enum class TModeCommunication : uint8_t { Udp = 1, Tcp = 2 };

class TModesCommunication {
 public:
  constexpr TModesCommunication() = default;
  constexpr TModesCommunication(std::initializer_list<TModeCommunication> modes) {
    for (TModeCommunication m : modes) bits_ = static_cast<uint8_t>(bits_ | static_cast<uint8_t>(m));
  }
  constexpr bool Contient(TModeCommunication m) const { return bits_ & static_cast<uint8_t>(m); }
  constexpr bool EstVide() const { return bits_ == 0; }

 private:
  uint8_t bits_ = 0;
};

// An order sent that waits for its answer. An asynchronous sender frees its
// order at once, so only the class name is kept; the synchronous entry uses
// its order (alive for the whole wait).
struct TInfosOrdreEnAttente {
  bool Asynchrone = false;
  std::string NomClasse;  // the meta-information name (upper case)
  TOrdreReseau* Ordre = nullptr;  // synchronous only
};

class TWzClientServeur : public TObjetInterfacable, public virtual ICommuniquantReseau {
 public:
  TQ_CLASSE(TWzClientServeur, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, ICommuniquantReseau)

  using TSurRequeteActivation = std::function<bool(TWzClientServeur& sender)>;
  using TSurActivation = std::function<void(TWzClientServeur& sender)>;
  using TSurConnexionDeconnexion =
      std::function<void(TWzClientServeur& sender, int32_t identConnexion, int32_t identConnexionServeur)>;
  using TSurCommunicationPrete = std::function<void(TWzClientServeur& sender, int32_t ident)>;
  using TSurDeconnexionApplicatif = std::function<void(TWzClientServeur& sender, int32_t identConnexion,
                                                       TypeModeDeconnexionApplicatif cause, TDateTime date)>;
  using TOnExecutionRequete = std::function<void(TWzClientServeur& sender, int32_t identConnexion, uint32_t requete,
                                                 uint32_t valeur, const uint8_t* parametre, uint32_t taille)>;
  using TOnReceptionReponseRequete =
      std::function<void(int32_t identConnexion, const uint8_t* parametre, uint32_t taille)>;
  using TOnModificationBaseUtilisateurs = std::function<void(TypeGenreModif genre, uint32_t ident)>;
  using TSurReceptionMessage = std::function<bool(const TypeMessageStr& message)>;
  // flux is none for a refusal; the login is the scrambled empty name.
  using TOnStreamEvent = std::function<bool(TWzClientServeur& sender, TStream* flux, uint8_t genre,
                                            const TypeIdentifiantCrypte& login)>;
  using TOnProgressEvent =
      std::function<void(TWzClientServeur& sender, uint8_t genre, int32_t position, int32_t taille)>;
  using TSurEchecStream = std::function<void(TWzClientServeur& sender, uint8_t genre, const std::string& raison)>;
  using TSurRequeteConnexion = std::function<bool(TWzClientServeur& sender, const TPointIPv4& adresse)>;
  using TSurTraitementRequeteAutorise = std::function<bool(int32_t identConnexion, uint32_t requeteId)>;
  using TSurTraitementOrdreReseauAutorise =
      std::function<bool(int32_t identConnexion, const TypeNomOrdreReseau& nomOrdre, int32_t autorisationsSpeciales)>;

  TWzClientServeur();
  // Deactivates and frees both communications, leaves the user base, frees
  // the pending entries.
  ~TWzClientServeur() override;

  // ---- communications (owned from here on; setting one wires it)
  TCommunicationUdpClient* CommunicationUdp() const { return udp_.get(); }
  TCommunicationTcpClient* CommunicationTcp() const { return tcp_.get(); }
  void SetCommunicationUdp(std::unique_ptr<TCommunicationUdpClient> udp);
  void SetCommunicationTcp(std::unique_ptr<TCommunicationTcpClient> tcp);

  // Bit UDP first: when it fails, nothing else; then TCP: when it fails, UDP
  // is deactivated again.
  void Activer(TModesCommunication modes);
  // An empty set means both. TCP only when UDP was not asked or is now
  // inactive (a vetoed UDP deactivation keeps TCP).
  void Desactiver(uint8_t cause, TModesCommunication modes, bool forcer);
  bool EstActif() { return EstUdpActif() || EstTcpActif(); }
  bool EstUdpActif() override { return udp_ && udp_->Actif; }
  bool EstTcpActif() override { return tcp_ && tcp_->Actif; }
  bool EstModeSessionTcp() override { return tcp_ && tcp_->ModeExclusif; }

  void ReinitialiserPorts();
  void SetPortLocalUdp(const std::string& p);
  void SetPortServeurUdp(const std::string& p);
  void SetPortLocalTcp(const std::string& p);
  void SetPortServeurTcp(const std::string& p);
  // The server's ports: those of the communications (the login client keeps
  // them across a reset of the ports).
  virtual std::string PortUdpServeur() const;
  virtual void SetPortUdpServeur(const std::string& p) { SetPortServeurUdp(p); }
  virtual std::string PortTcpServeur() const;
  virtual void SetPortTcpServeur(const std::string& p) { SetPortServeurTcp(p); }
  void SetDrapeauTcp(uint8_t v);
  void EnvoyerDeconnexion(const TypeInfosEchange& infos, uint8_t cause);
  // Opens the window of the last messages received.
  void AfficherTraceProtocole();

  TypeGenreProcess GenreApplication() const { return genreApplication_; }
  void SetGenreApplication(TypeGenreProcess g);
  const TypeNomApplication& NomApplication() const { return nomApplication_; }
  void SetNomApplication(const TypeNomApplication& n);
  bool KeepSocketTcpAlive() const { return tcp_ && tcp_->KeepSocketTcpAlive; }
  void SetKeepSocketTcpAlive(bool v);

  // 0: the requests, request answers and stream transfers received are
  // handled; any other value: ignored.
  uint8_t ModeTraitement = 0;
  uint32_t IdentServeur() const { return identServeur_; }
  void SetIdentServeur(uint32_t v) {
    identServeur_ = v;
    ApresChangementIdentServeur();
  }

  // The longest silence of the server that a wait accepts (any record resets
  // it; it does not run while the server reports work). 0: none.
  uint32_t DelaiAttenteMs = 120000;
  // The wait indicator appears after this long.
  uint32_t DelaiProgressionMs = 1500;

  // ---- orders
  // Sends ordre (whose Synchrone flag is set) and waits for its answer. One at
  // a time: an order sent during the wait of another is not sent (an error
  // result). The result is the order's, or the failure the peer raised, or an
  // error when the answer did not come.
  Ref<IResultat> EnvoyerOrdreReseauSynchrone(const TypeInfosEchange& infos, TOrdreReseau* ordre,
                                             int32_t autorisations) override;
  // Sends without waiting; 0 when sent. The answer, when one is expected,
  // runs a copy's TraiterReponse.
  int32_t EnvoyerOrdreReseauAsynchrone(const TypeInfosEchange& infos, TOrdreReseau* ordre,
                                       int32_t autorisations) override;
  // Serves an order the server sent (the one order routine).
  void RecevoirOrdreReseau(int32_t ident, uint32_t taille, const uint8_t* donnees, int32_t autorisations,
                           const TypeNomOrdreReseau& nom);
  // Runs a received order (the routine answers it).
  virtual void ExecuterOrdre(TOrdreReseau* ordre, int32_t autorisations, bool& liberable);
  void RepondreOrdreReseau(TOrdreReseau* ordre, int32_t ident);
  // The class registered under nom, none when there is none.
  static TClasse ClasseOrdre(const std::string& nom);
  const std::deque<TInfosOrdreEnAttente>& OrdresEnAttente() const { return ordresEnAttente_; }
  bool ExisteOrdreSynchroneEnAttente() const;
  bool EnvoiSynchroneEnCours() const { return envoiSynchroneEnCours_; }

  // ---- requests
  void TraiterRequete(int32_t ident, uint32_t requete, uint32_t valeur, const uint8_t* donnees, uint32_t taille);
  void TraiterReponseRequete(int32_t ident, const uint8_t* donnees, uint32_t taille);
  virtual void RecevoirReponseRequete(const uint8_t* donnees, uint32_t taille);
  virtual bool RequeteAutorisee(int32_t ident, uint32_t requete) { return true; }
  virtual bool OrdreReseauAutorise(int32_t ident, const TypeNomOrdreReseau& nom, int32_t autorisations) {
    return true;
  }
  uint8_t OctetReponseRequete() const { return octetReponseRequete_; }

  // ---- server messages
  // Shows the text (offset 96) unless SurReceptionMessage takes it.
  virtual bool TraiterMessage(const TypeMessageStr& message);
  void EnvoyerMessage(const TypeInfosEchange& adresse, const TypeMessageStr& message);

  // ---- streams (one transfer per direction at a time)
  // Limits of a stream received: its announced (compressed) size, its
  // inflated size, and a run of empty blocks; past them the transfer fails.
  uint32_t TailleMaxStream = 1u << 30;
  uint64_t TailleMaxStreamDecompresse = 4ull << 30;
  int MaxBlocsVidesStream = 16;
  // A stream received goes to an unnamed file past this many bytes (the
  // compressed one and the inflated one each), in DossierDebordement, or the
  // application's temporary folder when that is empty.
  int64_t SeuilFichierStream = 16 << 20;
  std::string DossierDebordement;
  // Compresses what SurPreparerStream writes and announces it.
  void PreparerEnvoiStream(const TypeInfosEchange& adresse, uint8_t genre);
  virtual bool AccepterDemandeStream(const TypeInfosEchange& adresse, uint8_t genre) { return false; }
  // Hands the inflated stream to SurLireStream.
  virtual bool LireStream(TStream& flux, const TypeIdentifiantCrypte& login, uint8_t genre);
  // The verifications stay off while a stream is being served.
  void CompterTransfert(int delta);
  uint32_t TransfertsEnCours() const { return transfertsEnCours_; }

  // ---- events
  TOnStreamEvent SurPreparerStream, SurLireStream, SurStreamRefuse, SurReceptionStream;
  TOnProgressEvent SurProgressionStream;
  // A stream received that was refused or damaged; its slot is free again.
  TSurEchecStream SurEchecStream;
  TCommunicationTcp::TOnChangementModeExclusif SurChangementModeExclusif;
  TCommunicationTcp::TOnChangementVerrouModeExclusif SurChangementVerrouModeExclusif;
  TSurRequeteActivation SurRequeteActivationUdp, SurRequeteDesactivationUdp;
  TSurRequeteActivation SurRequeteActivationTcp, SurRequeteDesactivationTcp;
  TSurActivation SurActivationUdp, SurDesactivationUdp, SurActivationTcp, SurDesactivationTcp;
  TSurConnexionDeconnexion SurConnexionServeur, SurDeconnexionServeur;
  TSurCommunicationPrete SurCommunicationPrete;
  TSurDeconnexionApplicatif DeconnexionApplicatif;
  TOnExecutionRequete ExecuterRequete;
  TOnReceptionReponseRequete TraiterReponseRequeteEvenement;
  TOnModificationBaseUtilisateurs SurChangementUtilisateurs, SurChangementGroupesUtilisateurs,
      SurChangementProfilsServeurs, SurChangementAffectationsUtilisateurs;
  TSurReceptionMessage SurReceptionMessage;
  // Kept for the login client.
  TSurRequeteConnexion SurRequeteConnexionServeur, SurRequeteDeconnexionServeur;
  // Kept; nothing here asks them.
  TSurTraitementRequeteAutorise SurTraitementRequeteAutorise;
  TSurTraitementOrdreReseauAutorise SurTraitementOrdreReseauAutorise;

 protected:
  virtual void TraiterDesactivationTcp();
  // Whether orders sent keep an entry until their answer (true: this
  // component wires the answers).
  virtual bool GererOrdresEnAttente() { return true; }
  virtual bool AvecProgressionAttente() { return false; }
  virtual Ref<IProgression> GetProgressionAttente() { return {}; }
  virtual void CreerCommunications();
  virtual void EnregistrerMessages();
  virtual void ApresChangementIdentServeur() {}
  virtual void AvantExecutionOrdre(TOrdreReseau*) {}
  virtual void ApresExecutionOrdre(TOrdreReseau*) {}
  virtual void AvantEnvoiSynchrone() {}
  virtual void ApresEnvoiSynchrone() {}
  // The order of a CM_ENVOYER_OrdreReseau record (the login client filters
  // the address first).
  virtual void TraiterRequeteRecue(const TypeInfosEchange& infos, const TypeNomOrdreReseau& nom,
                                   int32_t autorisations, const uint8_t* donnees, uint32_t taille);
  // The answer of a CM_REPONDRE_OrdreReseau record: matched to the oldest entry.
  virtual void TraiterReponseRecue(const TypeInfosEchange& infos, const TypeNomOrdreReseau& nom,
                                   const uint8_t* donnees, uint32_t taille);
  virtual void SignalerChangementUtilisateurs(TypeGenreModif genre, uint32_t ident, TypePointeurUtilisateur);
  virtual void SignalerChangementGroupesUtilisateurs(TypeGenreModif genre, uint32_t ident,
                                                     TypePointeurGroupeUtilisateurs);
  virtual void SignalerChangementProfilsServeurs(TypeGenreModif genre, uint32_t ident, TypePointeurProfilServeur);
  virtual void SignalerChangementAffectationsUtilisateurs(TypeGenreModif genre, uint32_t ident,
                                                          TypePointeurAffectationUtilisateur);
  // The ends of the profile and user lists: the login client registers them
  // (and ends the waits of its list requests there); nothing here.
  virtual bool TraiterFinEnvoiProfilsServeurs(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse,
                                              uint32_t longueur, const uint8_t* donnees, uint32_t code) {
    return true;
  }
  virtual bool TraiterFinEnvoiInfosUtilisateurs(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse,
                                                uint32_t longueur, const uint8_t* donnees, uint32_t code) {
    return true;
  }
  // Inflates the stream received (rewound) into clair; false when it does
  // not inflate whole or passes TailleMaxStreamDecompresse. Raises what
  // writing clair raises.
  virtual bool DecompresserStream(TStream& compresse, TStream& clair);

  // Runs the nested loop until the answer, the end of the connection, the
  // silence limit or the end of the program; true when the answer came.
  bool AttendreReponse();

 private:
  // Ends the connection: the pending list cannot be matched any more.
  void Rompre();
  void EnregistrerMessagesStream();
  bool TraiterDemandeStream(const TypeInfosEchange& a, const uint8_t* d);
  bool TraiterDemandeStreamSuivant(const TypeInfosEchange& a, const uint8_t* d);
  bool TraiterStreamBienRecu(const TypeInfosEchange& a, const uint8_t* d);
  bool TraiterStreamPret(const TypeInfosEchange& a, const uint8_t* d);
  bool TraiterEnvoiStream(const TypeInfosEchange& a, const uint8_t* d);
  bool TraiterStreamRefuse(const TypeInfosEchange& a, const uint8_t* d);
  void EchecStream(uint8_t genre, const std::string& raison);
  std::unique_ptr<TStream> NouveauFluxRecu();
  Ref<IResultat> LireReponseSynchrone(TOrdreReseau* ordre);

  std::unique_ptr<TCommunicationUdpClient> udp_;
  std::unique_ptr<TCommunicationTcpClient> tcp_;
  TKrwTimer timerAttente_;  // the wait indicator's delay
  TypeGenreProcess genreApplication_ = GP_Client;
  TypeNomApplication nomApplication_;
  uint32_t identServeur_ = 0;
  bool envoiSynchroneEnCours_ = false;
  bool reponseRecue_ = false;
  bool delaiDepasse_ = false;
  uint8_t octetReponseRequete_ = 0;
  std::vector<uint8_t> tamponReponse_;
  // Set when the answer was refused (wrong class): the synchronous result.
  Ref<IResultat> resultatRefus_;
  Ref<IProgression> progression_;
  std::deque<TInfosOrdreEnAttente> ordresEnAttente_;
  uint32_t transfertsEnCours_ = 0;
  bool verificationMemorisee_ = false;
};

}  // namespace tq
