// The UDP side of the stand-in's controller: one socket bound to the
// listening address. A well-formed search (CM_RECHERCHER_SERVEURS: the
// process kind and an application name) is answered with
// CM_SIGNALER_PRESENCE to its sender, CM_DEMANDER_HOST with the 361-byte
// host record. One frame per datagram, never enciphered; a datagram that is
// not exactly one readable frame, an oversized one, or one from this socket
// itself gets nothing, and no datagram gets more than one answer.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "net/protocole/communication_ip.h"
#include "platform/sockets/sockets.h"

namespace tq {

class TCommunicationUdpServeur : public TCommunicationIp {
 public:
  TQ_CLASSE(TCommunicationUdpServeur, TCommunicationIp)

  // A search datagram is some 40 bytes; anything this long is no request.
  static constexpr size_t kTailleMaxDatagramme = 1024;

  TCommunicationUdpServeur();
  ~TCommunicationUdpServeur() override;

  // Fills the host record of CM_DEMANDER_HOST (none sent when unassigned).
  std::function<void(TypeEnvoiHostServeur& host)> RemplirHostServeur;

  uint16_t Port() const { return socket_.PortLocal(); }
  int CodeErreur() const { return erreur_; }
  // Datagrams dropped so far (tests and traces).
  uint64_t DatagrammesIgnores() const { return ignores_; }

  // One datagram as the socket received it from emetteur (its handler, and
  // the fuzz target's entry).
  void Datagramme(const uint8_t* octets, size_t n, const TPointIPv4& emetteur);

  std::string LirePortServeur() override { return PortLocal; }
  // Only an answer to the datagram being handled, and only one.
  void EnvoyerTrame(const TypeInfosEchange& adresse, const std::vector<uint8_t>& trame) override;
  bool ActiverCommunication() override;
  bool DesactiverCommunication(uint8_t cause) override;

 protected:
  bool TraiterDemanderHost(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse, uint32_t longueur,
                           const uint8_t* donnees, uint32_t code) override;

 private:
  TSocketUdp socket_;
  TypeParametresCryptage parametres_;  // mode 1 both ways
  std::vector<uint32_t> adressesLocales_;
  // The sender of the datagram being handled, while it has no answer yet.
  TPointIPv4 destination_;
  bool peutRepondre_ = false;
  int erreur_ = 0;
  uint64_t ignores_ = 0;
};

}  // namespace tq
