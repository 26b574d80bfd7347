// The accepting side of the TCP transport, for the stand-in timetable server
// (the system itself only connects). Each accepted connection gets a
// non-zero ident, sent first in CM_ENVOYER_IDENT_CONNEXION (A = 0, B = the
// ident, addressed to it), and written into the address of every record read
// from it, so that a handler always knows which connection spoke. Each
// connection has its own cipher parameters per direction.
#pragma once

#include <chrono>
#include <map>
#include <memory>

#include "net/transport/communication_tcp.h"

namespace tq {

class TCommunicationTcpServeur : public TCommunicationTcp {
 public:
  TQ_CLASSE(TCommunicationTcpServeur, TCommunicationTcp)

  using TSurReceptionHostClient =
      std::function<void(TCommunicationTcpServeur& sender, int32_t ident, const TypeEnvoiHostClient& host)>;
  using TRemplirHostServeur =
      std::function<void(TCommunicationTcpServeur& sender, int32_t ident, TypeEnvoiHostServeur& host)>;

  TCommunicationTcpServeur();
  ~TCommunicationTcpServeur() override;

  // Fired with the ident of a connection once it was accepted and told its ident.
  TSurConnexionDeconnexion SurConnexionClient;
  TSurReceptionHostClient SurReceptionHostClient;
  // Fills the host record sent on CM_DEMANDER_HOST (none when unassigned).
  TRemplirHostServeur RemplirHostServeur;

  // Read when the communication starts. At MaxConnexions connections (0: no
  // cap) a newcomer takes the place of the oldest one not logged in, or is
  // closed at once when every one is. A connection whose frame is still
  // partial DelaiTrame after its first bytes came is closed, and so is one
  // not logged in DelaiLogin after it was accepted (0: no deadline). Until
  // its login a connection's frames are TailleMaxAvantLogin bytes at most
  // (a login needs a few hundred), then kTailleMaxDonnees.
  size_t MaxConnexions = 256;
  std::chrono::milliseconds DelaiTrame{std::chrono::minutes(2)};
  std::chrono::milliseconds DelaiLogin{std::chrono::seconds(30)};
  uint32_t TailleMaxAvantLogin = 8192;
  // The owner says that the peer of ident has logged in: from then on no
  // login deadline, no shedding and the full frame size apply to it.
  void MarquerLogue(int32_t ident);

  // The port listened on (PortLocal "0": the system's choice).
  uint16_t Port() const { return ecouteur_.Port(); }
  size_t NombreConnexions() const { return connexions_.size(); }
  // Null for an unknown ident.
  TypeParametresCryptage* ParametresEnvoi(int32_t ident);
  TypeParametresCryptage* ParametresReception(int32_t ident);
  // Closes one connection (nothing for an unknown ident).
  void Fermer(int32_t ident);

  std::string LirePortServeur() override { return PortLocal; }
  // Kind 0: every connection; kind 2: the one of the ident; others: nothing.
  void EnvoyerTrame(const TypeInfosEchange& adresse, const std::vector<uint8_t>& trame) override;
  void FermerConnexion(TConnexionTcp& c) override { Fermer(c.Ident); }
  bool ActiverCommunication() override;
  bool DesactiverCommunication(uint8_t cause) override;

 protected:
  TConnexionTcp* Connexion(int32_t ident) override;
  uint32_t IdentImpose(const TConnexionTcp& c) const override { return static_cast<uint32_t>(c.Ident); }
  uint32_t TailleMaxTrame(uint32_t ident) const override;
  bool TraiterEnvoyerHost(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse, uint32_t longueur,
                          const uint8_t* donnees, uint32_t code) override;
  bool TraiterDemanderHost(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse, uint32_t longueur,
                           const uint8_t* donnees, uint32_t code) override;

 private:
  void Accepter(std::unique_ptr<TSocketTcp> socket);
  void Retirer(int32_t ident, bool signaler);
  // Notes whether c's queue holds the start of a frame, and since when.
  void SuivreTrame(TConnexionTcp& c);
  // Closes the connections whose frame or login is overdue.
  void Balayer();
  // Closes the oldest connection not logged in; false when there is none.
  bool DelesterPlusAncienne();

  TEcouteurTcp ecouteur_;
  TKrwTimer balayage_;
  std::map<int32_t, std::unique_ptr<TConnexionTcp>> connexions_;
  int32_t prochainIdent_ = 1;
};

}  // namespace tq
