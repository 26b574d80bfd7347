/*
 * Accepts TCP connections, gives each an ident and looks after it until it is closed. Accepter
 * makes room when the cap is reached, files the connection in connexions_ and sends it its ident.
 * The socket's events carry only that ident and look the connection up each time, since a handler
 * may have closed it meanwhile. Reads update the timestamps that Balayer compares with the
 * deadlines on a timer. Fermer, the sweep, the shedding and the shutdown all end in Retirer, which
 * empties the map entry before anyone is told.
 */
#include "net/transport/serveur_tcp.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/commun/octets.h"
#include "net/protocole/codes_messages.h"
#include "net/protocole/trace_simple.h"
#include "net/transport/adresse_ip.h"
#include "platform/boucle/boucle.h"

namespace tq {

TCommunicationTcpServeur::TCommunicationTcpServeur() {
  GenreProcess = GP_Serveur;
  // Stays off until ActiverCommunication has worked out an interval from the deadlines.
  balayage_.SetEnabled(false);
  balayage_.SetOnTimer([this](TObject*) { Balayer(); });
}

TCommunicationTcpServeur::~TCommunicationTcpServeur() {
  // The listener closes first so that no newcomer is accepted. Sockets are closed here without
  // draining and without any disconnection event.
  ecouteur_.Fermer();
  for (auto& [ident, c] : connexions_) c->Socket->Fermer();
}

// The pointer must not be kept across a call that may run a handler or send, since either may
// close the connection; look it up again instead.
TConnexionTcp* TCommunicationTcpServeur::Connexion(int32_t ident) {
  auto it = connexions_.find(ident);
  return it == connexions_.end() ? nullptr : it->second.get();
}

TypeParametresCryptage* TCommunicationTcpServeur::ParametresEnvoi(int32_t ident) {
  TConnexionTcp* c = Connexion(ident);
  return c ? &c->ParametresEnvoi : nullptr;
}

TypeParametresCryptage* TCommunicationTcpServeur::ParametresReception(int32_t ident) {
  TConnexionTcp* c = Connexion(ident);
  return c ? &c->ParametresReception : nullptr;
}

bool TCommunicationTcpServeur::ActiverCommunication() {
  uint16_t port = 0;
  const auto adresse = TIPAddress::Lire(AdresseLocale);
  // An unreadable address or port fails before anything is opened and records no error code,
  // unlike a failure to listen.
  if (!adresse || !ResoudrePort(PortLocal, "tcp", port)) return false;
  int code = 0;
  if (!ecouteur_.Ecouter(adresse->Valeur, port, [this](std::unique_ptr<TSocketTcp> s) { Accepter(std::move(s)); },
                         &code)) {
    NoterErreur(eeGeneral, code);
    return false;
  }
  // Takes the shortest deadline that is not 0. The default 2 minutes and 30 seconds give 30000,
  // whose quarter, 7500, is capped to a sweep each second; a deadline of 100 ms gives one every 25
  // ms. With both at 0 the timer stays off.
  int64_t delai = 0;
  for (const auto d : {DelaiTrame, DelaiLogin})
    if (d.count() > 0 && (delai == 0 || d.count() < delai)) delai = d.count();
  if (delai > 0) {
    // A few sweeps per deadline: a frame or a login is late by a quarter at most.
    balayage_.SetInterval(static_cast<uint32_t>(std::clamp<int64_t>(delai / 4, 5, 1000)));
    balayage_.SetEnabled(true);
  }
  return TCommunicationIp::ActiverCommunication();
}

bool TCommunicationTcpServeur::DesactiverCommunication(uint8_t cause) {
  const bool r = TCommunicationTcp::DesactiverCommunication(cause);
  // Closed before the map is emptied, so that no newcomer joins it. The loop below starts again
  // from the first entry each time, because Retirer erases it and runs handlers that may remove
  // others.
  ecouteur_.Fermer();
  balayage_.SetEnabled(false);
  while (!connexions_.empty()) Retirer(connexions_.begin()->first, true);
  return r;
}

void TCommunicationTcpServeur::Accepter(std::unique_ptr<TSocketTcp> socket) {
  if (!Actif || !AccepterConnexion(AdresseSocket(socket->PointDistant()))) return;  // closed with it
  // Idle strangers never shut out a client that comes to log in.
  if (MaxConnexions > 0 && connexions_.size() >= MaxConnexions && !DelesterPlusAncienne()) {
    TraceReseau().TracerFormat("TCommunicationTcpServeur(%x).Accepter : %u connexions, refusée",
                               {Id(), static_cast<uint64_t>(connexions_.size())}, 1);
    return;
  }
  const int32_t ident = prochainIdent_++;
  if (prochainIdent_ <= 0) prochainIdent_ = 1;
  auto c = std::make_unique<TConnexionTcp>();
  c->Ident = ident;
  c->Socket = std::move(socket);
  c->Acceptee = std::chrono::steady_clock::now();
  TSocketTcp::TEvenements e;
  e.Deconnexion = [this, ident] { Fermer(ident); };
  // Looked up twice because reading may run a handler that closes this very connection.
  e.Lecture = [this, ident] {
    if (TConnexionTcp* x = Connexion(ident)) LectureSocket(*x);
    if (TConnexionTcp* x = Connexion(ident)) SuivreTrame(*x);
  };
  e.Ecriture = [this, ident] {
    if (TConnexionTcp* x = Connexion(ident)) EcritureSocket(*x);
  };
  e.Erreur = [this, ident](TEvenementErreurSocket ev, int code) {
    NoterErreur(ev, code);
    Fermer(ident);
  };
  c->Socket->SetEvenements(std::move(e));
  // Filed before the first send, since EnvoyerTrame finds its target through the map. c is empty
  // from here on.
  connexions_.emplace(ident, std::move(c));
  TraceReseau().TracerFormat("TCommunicationTcpServeur(%x).Accepter (#%d)", {Id(), ident}, 2);
  uint8_t d[8] = {};
  EcrireCardinalLE(d + 4, static_cast<uint32_t>(ident));
  EnvoyerOrdre({static_cast<uint32_t>(ident), GIE_Connexion}, CM_ENVOYER_IDENT_CONNEXION, 1, sizeof d, d);
  // Sending the ident may already have closed the connection, so it is looked up before the
  // handler is told.
  if (SurConnexionClient && Connexion(ident)) SurConnexionClient(*this, ident, 0);
}

void TCommunicationTcpServeur::Fermer(int32_t ident) { Retirer(ident, true); }

void TCommunicationTcpServeur::MarquerLogue(int32_t ident) {
  if (TConnexionTcp* c = Connexion(ident)) c->Logue = true;
}

uint32_t TCommunicationTcpServeur::TailleMaxTrame(uint32_t ident) const {
  auto it = connexions_.find(static_cast<int32_t>(ident));
  if (it == connexions_.end() || it->second->Logue) return kTailleMaxDonnees;
  return TailleMaxAvantLogin;
}

bool TCommunicationTcpServeur::DelesterPlusAncienne() {
  // Idents grow with time: the first one not logged in is the oldest.
  for (auto& [ident, c] : connexions_) {
    if (c->Logue) continue;
    TraceReseau().TracerFormat("TCommunicationTcpServeur(%x) : %u connexions, la plus ancienne sans login fermée (#%d)",
                               {Id(), static_cast<uint64_t>(connexions_.size()), ident}, 1);
    // Fermer erases the entry the loop stands on, so the loop must be left at once.
    Fermer(ident);
    return true;
  }
  return false;
}

void TCommunicationTcpServeur::SuivreTrame(TConnexionTcp& c) {
  const TBufferDynamique& file = *c.Reception;
  // Bytes already taken out of the queue. With 500 received and 120 waiting it is 380; 40 more
  // bytes of the same frame leave it at 380, so a slow trickle does not restart the clock, while
  // reading a frame does.
  const uint64_t lus = file.OctetsRecus() - file.TailleDisponible();
  if (file.EstVide()) c.TrameDepuis = {};
  // A frame read since: what waits now is the start of the next one.
  else if (c.TrameDepuis == std::chrono::steady_clock::time_point{} || lus != c.LusTrame)
    c.TrameDepuis = std::chrono::steady_clock::now();
  c.LusTrame = lus;
}

void TCommunicationTcpServeur::Balayer() {
  const auto maintenant = std::chrono::steady_clock::now();
  // Collected first and closed afterwards, because closing erases from the map being walked.
  std::vector<std::pair<int32_t, const char*>> enRetard;
  for (auto& [ident, c] : connexions_) {
    // Frames read on a later turn (a suspended read) count as read.
    SuivreTrame(*c);
    if (DelaiTrame.count() > 0 && c->TrameDepuis != std::chrono::steady_clock::time_point{} &&
        maintenant - c->TrameDepuis >= DelaiTrame)
      enRetard.emplace_back(ident, "trame incomplète depuis trop longtemps");
    else if (DelaiLogin.count() > 0 && !c->Logue && maintenant - c->Acceptee >= DelaiLogin)
      enRetard.emplace_back(ident, "pas de login dans le délai");
  }
  for (const auto& [ident, raison] : enRetard) {
    TraceReseau().TracerFormat("TCommunicationTcpServeur(%x) : %s (#%d)", {Id(), raison, ident}, 1);
    // A handler run by an earlier closing may have removed this one already; Retirer then does
    // nothing.
    Fermer(ident);
  }
}

void TCommunicationTcpServeur::Retirer(int32_t ident, bool signaler) {
  auto it = connexions_.find(ident);
  if (it == connexions_.end()) return;
  // Taken out of the map before the draining and the handlers, so that a nested Fermer for the
  // same ident finds nothing and the disconnection is reported once.
  std::unique_ptr<TConnexionTcp> c = std::move(it->second);
  connexions_.erase(it);
  VidangerAvantFermeture(*c, kDelaiVidangeMs);
  c->Socket->Fermer();
  // Freed on a later turn: the caller may be a handler reading from it.
  TBoucle::Principale().Poster([c = std::shared_ptr<TConnexionTcp>(std::move(c))] {});
  if (signaler) {
    SignalerDeconnexion(ident, 0);
    if (SurDeconnexionServeur) SurDeconnexionServeur(*this, ident, 0);
  }
}

void TCommunicationTcpServeur::EnvoyerTrame(const TypeInfosEchange& adresse, const std::vector<uint8_t>& trame) {
  auto envoyer = [&](TConnexionTcp& c) {
    // Ciphered separately for each connection, since each has its own sending parameters.
    const std::vector<uint8_t>& t = CrypterTrame(trame, c.ParametresEnvoi);
    EnvoyerDonnees(c, t.data(), t.size());
  };
  if (adresse.Genre == GIE_Connexion) {
    if (TConnexionTcp* c = Connexion(static_cast<int32_t>(adresse.Ident))) envoyer(*c);
  } else if (adresse.Genre == GIE_TousLesPairs) {
    // The idents are copied because a send may erase entries from the map.
    std::vector<int32_t> idents;
    for (auto& [ident, c] : connexions_) idents.push_back(ident);
    for (int32_t ident : idents)
      if (TConnexionTcp* c = Connexion(ident)) envoyer(*c);  // a full queue may close one
  }
}

bool TCommunicationTcpServeur::TraiterEnvoyerHost(const TypeAdresseSocket&, const TypeInfosEchange& adresse,
                                                  uint32_t longueur, const uint8_t* donnees, uint32_t) {
  TypeEnvoiHostClient host{};
  // The size must match exactly before the copy; a record of another length is dropped without
  // calling the handler.
  if (longueur != host.size()) return true;
  std::memcpy(host.data(), donnees, host.size());
  if (SurReceptionHostClient) SurReceptionHostClient(*this, static_cast<int32_t>(adresse.Ident), host);
  return true;
}

bool TCommunicationTcpServeur::TraiterDemanderHost(const TypeAdresseSocket&, const TypeInfosEchange& adresse,
                                                   uint32_t, const uint8_t*, uint32_t) {
  if (!RemplirHostServeur) return true;
  // Zeroed first, so that whatever the handler leaves unset goes out as zero.
  TypeEnvoiHostServeur host{};
  RemplirHostServeur(*this, static_cast<int32_t>(adresse.Ident), host);
  EnvoyerOrdre(adresse, CM_ENVOYER_HOST, 1, static_cast<uint32_t>(host.size()), host.data());
  return true;
}

}  // namespace tq
