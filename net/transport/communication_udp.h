// UDP discovery of the timetable servers. TCommunicationUdp is a UDP socket
// bound to a local port, broadcasting allowed, whose datagrams carry the
// frames of the protocol, one frame per datagram (never enciphered).
// TCommunicationUdpClient broadcasts the search every 5 s, keeps a table of
// the servers that answer, asks each new one for its host record, hands the
// host records to its owner and forgets a server silent for 20 s.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/application/krw_timer.h"
#include "base/core/ressources.h"
#include "net/protocole/communication_ip.h"
#include "platform/sockets/sockets.h"

namespace tq {

TQ_RESSOURCE(CommunicationUdp, RS_PortUtilise,
             "Impossible d'activer le port udp '%s' car il est utilisé par une autre application.");
TQ_RESSOURCE(CommunicationUdp, RS_ResolutionPort,
             "Résolution du port udp '%s' impossible. Vérifier la configuration réseau.");
TQ_RESSOURCE(CommunicationUdp, RS_ErreurReseau, "Une erreur réseau est survenue sur la communication UDP");

class TCommunicationUdp : public TCommunicationIp {
 public:
  TQ_CLASSE(TCommunicationUdp, TCommunicationIp)

  // The error code of a port name that does not resolve.
  static constexpr int kErreurResolution = -1;

  TCommunicationUdp();
  ~TCommunicationUdp() override;

  int DerniereErreur() const { return derniereErreur_; }
  uint16_t PortLocalLie() const { return socket_.PortLocal(); }

  // CM_RECHERCHER_SERVEURS to the broadcast address: process kind and
  // application name.
  void EnvoyerRecherche();
  // Shows the message of a socket error (a would-block is ignored); the
  // component stays as it is.
  void ErreurReseau(int code);

  bool ActiverCommunication() override;
  bool DesactiverCommunication(uint8_t cause) override;

 protected:
  // The queue of a sender's datagrams, or null to drop the datagram.
  virtual std::shared_ptr<TBufferDynamique> FileEmetteur(const TypeAdresseSocket& emetteur) = 0;
  void EnvoyerDatagramme(const TPointIPv4& destination, const std::vector<uint8_t>& trame);

  TSocketUdp socket_;
  TypeParametresCryptage parametres_;  // mode 1 both ways

 private:
  void LectureDonnees(const uint8_t* octets, size_t n, const TPointIPv4& emetteur);

  int derniereErreur_ = 0;
  std::vector<uint32_t> adressesLocales_;
};

// One known server.
struct TServeurUdp {
  TypeAdresseSocket Adresse;
  uint32_t Numero = 0;
  uint16_t PortTcp = 0;
  TChaineCourte<30> Texte2;
  Type_ChaineCourte50 Nom;
  std::shared_ptr<TBufferDynamique> Reception;
  std::array<uint8_t, 272> Version{};
  std::unique_ptr<TKrwTimer> Silence;
  bool HostRecu = false;
};

class TCommunicationUdpClient : public TCommunicationUdp {
 public:
  TQ_CLASSE(TCommunicationUdpClient, TCommunicationUdp)

  TCommunicationUdpClient();
  ~TCommunicationUdpClient() override;

  // Settings: the search interval, the silence after which a server is
  // forgotten, the most servers kept (no new one once full), and where the
  // search goes (255.255.255.255 at PortServeur unless changed).
  uint32_t IntervalleRecherche = 5000;
  uint32_t DelaiSilence = 20000;
  size_t MaxServeurs = 1024;
  std::string DestinationRecherche = "255.255.255.255";

  std::function<void(TCommunicationUdpClient& sender)> SurChangementServeursPresents;

  // Lookups by socket address and by number (null when unknown).
  const TServeurUdp* ServeurConnu(const TypeAdresseSocket& adresse) const;
  const TServeurUdp* ServeurParNumero(uint32_t numero) const;
  size_t NombreServeurs() const { return serveurs_.size(); }
  // Those with a host record first, then by name (the name collation).
  std::vector<const TServeurUdp*> ServeursParNom() const;

  std::string LirePortServeur() override { return PortServeur; }
  // Kind 0: every server; 2: the server numbered ident; 5: the search's
  // destination; others: nothing.
  void EnvoyerTrame(const TypeInfosEchange& adresse, const std::vector<uint8_t>& trame) override;
  bool ActiverCommunication() override;
  bool DesactiverCommunication(uint8_t cause) override;

 protected:
  std::shared_ptr<TBufferDynamique> FileEmetteur(const TypeAdresseSocket& emetteur) override;
  bool TraiterDemanderHost(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse, uint32_t longueur,
                           const uint8_t* donnees, uint32_t code) override;
  bool TraiterEnvoyerHost(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse, uint32_t longueur,
                          const uint8_t* donnees, uint32_t code) override;
  bool TraiterDeconnexion(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse, uint32_t longueur,
                          const uint8_t* donnees, uint32_t code) override;

 private:
  TServeurUdp* Chercher(const TypeAdresseSocket& adresse);
  TServeurUdp* Ajouter(const TypeAdresseSocket& adresse, bool avecFile);
  void Retirer(uint32_t numero, bool notifier);
  void Vider();
  void Notifier() {
    if (SurChangementServeursPresents) SurChangementServeursPresents(*this);
  }

  static uint64_t Cle(const TypeAdresseSocket& a) { return static_cast<uint64_t>(a.Adresse) << 16 | a.Port; }

  TKrwTimer recherche_;
  std::map<uint32_t, std::unique_ptr<TServeurUdp>> serveurs_;  // by number
  std::map<uint64_t, uint32_t> parAdresse_;
  uint32_t prochainNumero_ = 1;
};

}  // namespace tq
