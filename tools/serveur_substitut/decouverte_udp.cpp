/*
 * Answers search and host-request datagrams on one bound UDP socket. Datagramme filters and
 * decodes what arrives, then hands the record to the inherited dispatch with destination_ and
 * peutRepondre_ set; the handlers answer through EnvoyerOrdre, and EnvoyerTrame sends to that
 * remembered sender. An answer can leave only while a datagram is being handled, and only once.
 */
#include "tools/serveur_substitut/decouverte_udp.h"

#include <algorithm>

#include "net/protocole/codes_messages.h"
#include "net/protocole/trace_simple.h"
#include "net/transport/adresse_ip.h"

namespace tq {

namespace {
constexpr uint32_t kAdresseDiffusion = 0xFFFFFFFFu;
// 1 + 1 + 10 = 12 bytes: the process kind, the length of the name and its 10 characters.
constexpr size_t kTailleRecherche = 12;
}  // namespace

TCommunicationUdpServeur::TCommunicationUdpServeur() {
  Protocole = 0;
  GenreProcess = GP_Serveur;
  EnregistrerMessage(
      CM_RECHERCHER_SERVEURS, "CM_RECHERCHER_SERVEURS",
      [this](const TypeAdresseSocket&, const TypeInfosEchange& a, uint32_t, const uint8_t* d, uint32_t) {
        // The application name is a short string of width 10.
        if (d[1] <= 10) EnvoyerOrdre({a.Ident, GIE_Connexion}, CM_SIGNALER_PRESENCE);
        return true;
      },
      kTailleRecherche, kTailleRecherche);
}

TCommunicationUdpServeur::~TCommunicationUdpServeur() { socket_.Fermer(); }

bool TCommunicationUdpServeur::ActiverCommunication() {
  erreur_ = 0;
  uint16_t port = 0;
  const auto adresse = TIPAddress::Lire(AdresseLocale);
  // -1 stands for an address or port that can't be read, found before the socket is touched; a
  // failed bind reports its own code through Lier.
  if (!adresse || !ResoudrePort(PortLocal, "udp", port)) {
    erreur_ = -1;
    return false;
  }
  if (!socket_.Lier(
          adresse->Valeur, port,
          [this](const uint8_t* o, size_t n, const TPointIPv4& e) { Datagramme(o, n, e); }, &erreur_))
    return false;
  // Taken once per activation: the self-check in Datagramme compares with the addresses of this
  // moment.
  adressesLocales_ = AdressesLocalesIPv4();
  adressesLocales_.push_back(adresse->Valeur);
  return TCommunicationIp::ActiverCommunication();
}

bool TCommunicationUdpServeur::DesactiverCommunication(uint8_t cause) {
  // Clients forget a silent server by themselves: no farewell datagram.
  const bool r = TCommunicationIp::DesactiverCommunication(MDA_Aucun);
  (void)cause;
  socket_.Fermer();
  return r;
}

void TCommunicationUdpServeur::Datagramme(const uint8_t* octets, size_t n, const TPointIPv4& emetteur) {
  // Both must match: another program on this machine has the address but not the port, and another
  // machine may well use the same port.
  const bool soiMeme =
      emetteur.Port == socket_.PortLocal() &&
      std::find(adressesLocales_.begin(), adressesLocales_.end(), emetteur.Adresse) != adressesLocales_.end();
  if (!Actif || soiMeme || emetteur.Port == 0 || emetteur.Adresse == kAdresseDiffusion || n < kTailleEnteteTrame ||
      n > kTailleMaxDatagramme) {
    ++ignores_;
    return;
  }
  // A new buffer for each datagram, so bytes left from one can't complete a frame with the next.
  TBufferDynamique file;
  file.Ajouter(octets, n);
  TEnregistrementRecu e;
  // Exactly one plain frame holding one record, nothing after it.
  if (LireTrame(file, parametres_, e) != TLectureTrame::Enregistrement || !file.EstVide() || e.Code == CM_AUCUN) {
    ++ignores_;
    return;
  }
  // Set before the dispatch because EnvoyerTrame reads them during it; the flag is cleared
  // afterwards, so a later send is dropped.
  destination_ = emetteur;
  peutRepondre_ = true;
  TraiterOrdreReseau({emetteur.Port, emetteur.Adresse}, e.Adresse, e.Longueur, e.Donnees(), e.Code);
  peutRepondre_ = false;
}

void TCommunicationUdpServeur::EnvoyerTrame(const TypeInfosEchange&, const std::vector<uint8_t>& trame) {
  if (!peutRepondre_) return;
  // Cleared before sending, so a failed send uses up the one answer too.
  peutRepondre_ = false;
  const std::vector<uint8_t>& t = CrypterTrame(trame, parametres_);
  int code = 0;
  if (!socket_.EnvoyerVers(destination_, t.data(), t.size(), &code))
    TraceReseau().TracerFormat("TCommunicationUdpServeur(%x) : envoi impossible (erreur %d)", {Id(), code}, 1);
}

bool TCommunicationUdpServeur::TraiterDemanderHost(const TypeAdresseSocket&, const TypeInfosEchange& adresse,
                                                   uint32_t, const uint8_t*, uint32_t) {
  if (!RemplirHostServeur) return true;
  TypeEnvoiHostServeur host{};
  RemplirHostServeur(host);
  // The client's number for this server goes back with the record.
  EnvoyerOrdre({adresse.Ident, GIE_Connexion}, CM_ENVOYER_HOST, 1, static_cast<uint32_t>(host.size()), host.data());
  return true;
}

}  // namespace tq
