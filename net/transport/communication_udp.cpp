/*
 * Finds servers over UDP and keeps a live table of them, with the base class doing the socket work
 * and the client class the bookkeeping. An arriving datagram goes through LectureDonnees, which
 * asks FileEmetteur for the sender's buffer; in the client that call also registers a new sender
 * or restarts the timer of a known one. The decoded frame then reaches the Traiter handlers, which
 * update or remove the entry. Outgoing frames pass through EnvoyerTrame, which turns a destination
 * kind into socket addresses. Two maps hold the table, so Ajouter and Retirer must change both
 * together.
 */
#include "net/transport/communication_udp.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/core/format.h"
#include "base/dialogue/message.h"
#include "base/text/collation.h"
#include "net/commun/octets.h"
#include "net/protocole/codes_messages.h"
#include "net/protocole/trace_simple.h"
#include "net/transport/adresse_ip.h"
#include "platform/boucle/boucle.h"

namespace tq {

TCommunicationUdp::TCommunicationUdp() { Protocole = 0; }

// The receive callback given to Lier captures this, so the socket is closed before the fields go.
TCommunicationUdp::~TCommunicationUdp() { socket_.Fermer(); }

bool TCommunicationUdp::ActiverCommunication() {
  TTraceSimple& trace = TraceReseau();
  trace.TracerFormat("TCommunicationUdp(%x).ActiverCommunication (port local = \"%s\", adresse locale = \"%s\") --->",
                     {Id(), PortLocal, AdresseLocale}, 1);
  // Cleared on each attempt, because the result below also requires that no error was recorded
  // during this one.
  derniereErreur_ = 0;
  uint16_t port = 0;
  const auto adresse = TIPAddress::Lire(AdresseLocale);
  bool resultat = false;
  if (!ResoudrePort(PortLocal, "udp", port) || !adresse) {
    derniereErreur_ = kErreurResolution;
  } else if (socket_.Lier(
                 adresse->Valeur, port,
                 [this](const uint8_t* o, size_t n, const TPointIPv4& e) { LectureDonnees(o, n, e); },
                 &derniereErreur_)) {
    // Taken once per activation; LectureDonnees compares senders with this list to drop our own
    // broadcasts.
    adressesLocales_ = AdressesLocalesIPv4();
    resultat = TCommunicationIp::ActiverCommunication();
  }
  if (derniereErreur_ != 0) ErreurReseau(derniereErreur_);
  trace.TracerFormat("TCommunicationUdp(%x).ActiverCommunication () <---", {Id()}, 1);
  return resultat && derniereErreur_ == 0;
}

bool TCommunicationUdp::DesactiverCommunication(uint8_t cause) {
  TTraceSimple& trace = TraceReseau();
  trace.TracerFormat("TCommunicationUdp(%x).DesactiverCommunication () --->", {Id()}, 1);
  const bool r = TCommunicationIp::DesactiverCommunication(cause);
  // Closed after the base class has deactivated, so the socket is still open while that runs.
  socket_.Fermer();
  trace.TracerFormat("TCommunicationUdp(%x).DesactiverCommunication () <---", {Id()}, 1);
  return r;
}

void TCommunicationUdp::EnvoyerRecherche() {
  // Byte 0 is the process kind and the name follows from byte 1, so NomApplication.Octets must fit
  // in the remaining 11 bytes. Bytes not written stay zero.
  uint8_t d[12] = {static_cast<uint8_t>(GenreProcess)};
  std::memcpy(d + 1, NomApplication.Octets, sizeof NomApplication.Octets);
  EnvoyerOrdre({0, GIE_Diffusion}, CM_RECHERCHER_SERVEURS, 1, sizeof d, d);
}

void TCommunicationUdp::ErreurReseau(int code) {
  derniereErreur_ = code;
  // A would-block shows no message, but its code is already stored and DerniereErreur returns it.
  if (code == EAGAIN || code == EWOULDBLOCK) return;
  std::string texte;
  if (code == EADDRINUSE) texte = Formater(ChargerRessource(CommunicationUdp_RS_PortUtilise), {PortLocal});
  else if (code == kErreurResolution) texte = Formater(ChargerRessource(CommunicationUdp_RS_ResolutionPort), {PortLocal});
  else texte = ChargerRessource(CommunicationUdp_RS_ErreurReseau);
  AfficherMessage(true, texte, "", TGenreMessage::Alerte, kBoutonsFermer);
}

void TCommunicationUdp::EnvoyerDatagramme(const TPointIPv4& destination, const std::vector<uint8_t>& trame) {
  const std::vector<uint8_t>& t = CrypterTrame(trame, parametres_);
  int code = 0;
  if (!socket_.EnvoyerVers(destination, t.data(), t.size(), &code)) ErreurReseau(code);
}

void TCommunicationUdp::LectureDonnees(const uint8_t* octets, size_t n, const TPointIPv4& emetteur) {
  // Our own broadcast, heard back.
  if (emetteur.Port == socket_.PortLocal() &&
      std::find(adressesLocales_.begin(), adressesLocales_.end(), emetteur.Adresse) != adressesLocales_.end())
    return;
  const TypeAdresseSocket adresse{emetteur.Port, emetteur.Adresse};
  // The local shared_ptr keeps the buffer alive if handling the frame removes the server, as
  // TraiterDeconnexion does. The call comes before the test on n, so even an empty datagram
  // registers its sender or restarts its silence count.
  std::shared_ptr<TBufferDynamique> file = FileEmetteur(adresse);
  if (!file || n == 0 || !Actif) return;
  // One frame per datagram: what is left is never joined to the next one.
  file->Vider();
  file->Ajouter(octets, n);
  TraiterDonneesRecues(*file, adresse, parametres_);
  file->Vider();
}

// ---------------------------------------------------------------- client

TCommunicationUdpClient::TCommunicationUdpClient() {
  // The search timer stays off until ActiverCommunication has bound the socket.
  recherche_.SetEnabled(false);
  recherche_.SetInterval(IntervalleRecherche);
  recherche_.SetOnTimer([this](TObject*) { EnvoyerRecherche(); });
  EnregistrerMessage(
      CM_SIGNALER_PRESENCE, "CM_SIGNALER_PRESENCE",
      [this](const TypeAdresseSocket& e, auto&, uint32_t, const uint8_t*, uint32_t) {
        // FileEmetteur normally registers a datagram's sender before its frame is handled, so
        // Chercher then finds it and nothing more is done. A server added here has no silence
        // timer and so does not expire; its buffer is made by FileEmetteur at its next datagram.
        if (!Chercher(e) && AccepterConnexion(e)) {
          if (TServeurUdp* s = Ajouter(e, false)) {
            Notifier();
            DemanderHost({s->Numero, GIE_Connexion});
          }
        }
        return true;
      },
      0, 0);
}

// Clears the table directly, without the disconnection signals and notifications that Retirer and
// Vider would give.
TCommunicationUdpClient::~TCommunicationUdpClient() {
  recherche_.SetEnabled(false);
  serveurs_.clear();
}

TServeurUdp* TCommunicationUdpClient::Chercher(const TypeAdresseSocket& adresse) {
  // Cle puts the address above the 16 port bits: address 0x0A000001 with port 0x1388 gives
  // 0x0A0000011388. A number found here must exist in serveurs_, otherwise at() throws.
  auto it = parAdresse_.find(Cle(adresse));
  return it == parAdresse_.end() ? nullptr : serveurs_.at(it->second).get();
}

const TServeurUdp* TCommunicationUdpClient::ServeurConnu(const TypeAdresseSocket& adresse) const {
  auto it = parAdresse_.find(Cle(adresse));
  return it == parAdresse_.end() ? nullptr : serveurs_.at(it->second).get();
}

const TServeurUdp* TCommunicationUdpClient::ServeurParNumero(uint32_t numero) const {
  auto it = serveurs_.find(numero);
  return it == serveurs_.end() ? nullptr : it->second.get();
}

std::vector<const TServeurUdp*> TCommunicationUdpClient::ServeursParNom() const {
  std::vector<const TServeurUdp*> r;
  // Collected in number order, which the stable sort keeps between equal entries. The pointers
  // belong to the table and last only until the server is removed.
  for (auto& [n, s] : serveurs_) r.push_back(s.get());
  std::stable_sort(r.begin(), r.end(), [](const TServeurUdp* a, const TServeurUdp* b) {
    if (a->HostRecu != b->HostRecu) return a->HostRecu < b->HostRecu;
    return ComparerTextes(a->Nom.Vue(), b->Nom.Vue()) < 0;
  });
  return r;
}

// The address must not be in the table yet, as both callers check; a second entry would take over
// the address key of the first. Returns null when the table is full.
TServeurUdp* TCommunicationUdpClient::Ajouter(const TypeAdresseSocket& adresse, bool avecFile) {
  if (serveurs_.size() >= MaxServeurs) return nullptr;
  auto s = std::make_unique<TServeurUdp>();
  s->Adresse = adresse;
  s->Numero = prochainNumero_++;
  if (avecFile) {
    s->Reception = std::make_shared<TBufferDynamique>();
    s->Silence = std::make_unique<TKrwTimer>();
    s->Silence->SetInterval(DelaiSilence);
    const uint32_t numero = s->Numero;
    // The timer captures the number, not the pointer: if the server is already gone, Retirer finds
    // nothing and returns.
    s->Silence->SetOnTimer([this, numero](TObject*) { Retirer(numero, true); });
    s->Silence->SetEnabled(true);
  }
  TServeurUdp* p = s.get();
  // Must come before the emplace, which moves s and leaves it null; p is saved above for the same
  // reason.
  parAdresse_[Cle(adresse)] = s->Numero;
  serveurs_.emplace(s->Numero, std::move(s));
  return p;
}

void TCommunicationUdpClient::Retirer(uint32_t numero, bool notifier) {
  auto it = serveurs_.find(numero);
  if (it == serveurs_.end()) return;
  // The entry leaves both maps before the disconnection is signalled, so code called from there no
  // longer finds this server.
  std::unique_ptr<TServeurUdp> s = std::move(it->second);
  serveurs_.erase(it);
  parAdresse_.erase(Cle(s->Adresse));
  SignalerDeconnexion(static_cast<int32_t>(numero), 0);
  // The silence timer may be the caller: it goes on a later turn.
  if (s->Silence) {
    s->Silence->SetEnabled(false);
    // The empty lambda only holds the timer until the loop has run it. The shared_ptr makes the
    // lambda copyable, which a captured unique_ptr would not.
    TBoucle::Principale().Poster([t = std::shared_ptr<TKrwTimer>(std::move(s->Silence))] {});
  }
  if (notifier) Notifier();
}

// Starts from begin() on each pass because Retirer erases the entry. Callers notify once
// afterwards instead of once per server.
void TCommunicationUdpClient::Vider() {
  while (!serveurs_.empty()) Retirer(serveurs_.begin()->first, false);
}

std::shared_ptr<TBufferDynamique> TCommunicationUdpClient::FileEmetteur(const TypeAdresseSocket& emetteur) {
  if (TServeurUdp* s = Chercher(emetteur)) {
    if (s->Silence) {  // the count starts again
      s->Silence->SetEnabled(false);
      s->Silence->SetEnabled(true);
    }
    if (!s->Reception) s->Reception = std::make_shared<TBufferDynamique>();
    return s->Reception;
  }
  if (!AccepterConnexion(emetteur)) return nullptr;
  TServeurUdp* s = Ajouter(emetteur, true);
  if (!s) return nullptr;
  // Number and buffer are copied out first: the listener run by Notifier could lead to the
  // server's removal, after which s would dangle.
  const uint32_t numero = s->Numero;
  std::shared_ptr<TBufferDynamique> file = s->Reception;
  Notifier();
  DemanderHost({numero, GIE_Connexion});
  return file;
}

bool TCommunicationUdpClient::ActiverCommunication() {
  TTraceSimple& trace = TraceReseau();
  trace.TracerFormat(
      "TCommunicationUdpClient(%x).ActiverCommunication (port serveur = \"%s\", adresse serveur = \"%s\") --->",
      {Id(), PortServeur, AdresseServeur}, 1);
  Vider();
  Notifier();
  const bool r = TCommunicationUdp::ActiverCommunication();
  if (r) {
    // Read again here, so a changed interval takes effect at the next activation.
    recherche_.SetInterval(IntervalleRecherche);
    recherche_.SetEnabled(true);
    // The first search goes out at once instead of after a full interval.
    EnvoyerRecherche();
  }
  trace.TracerFormat("TCommunicationUdpClient(%x).ActiverCommunication () <---", {Id()}, 1);
  return r;
}

bool TCommunicationUdpClient::DesactiverCommunication(uint8_t cause) {
  TTraceSimple& trace = TraceReseau();
  trace.TracerFormat("TCommunicationUdpClient(%x).DesactiverCommunication () --->", {Id()}, 1);
  // Stopped first so that no search starts during the shutdown. The table is emptied only after
  // the base class has deactivated, so servers can still be addressed until then.
  recherche_.SetEnabled(false);
  const bool r = TCommunicationUdp::DesactiverCommunication(cause);
  Vider();
  Notifier();
  trace.TracerFormat("TCommunicationUdpClient(%x).DesactiverCommunication () <---", {Id()}, 1);
  return r;
}

void TCommunicationUdpClient::EnvoyerTrame(const TypeInfosEchange& adresse, const std::vector<uint8_t>& trame) {
  switch (adresse.Genre) {
    case GIE_TousLesPairs: {
      // The addresses are copied before sending because a failed send calls ErreurReseau, which
      // shows a message; no map iterator is held meanwhile.
      std::vector<TPointIPv4> points;
      for (auto& [cle, numero] : parAdresse_) {
        const TServeurUdp& s = *serveurs_.at(numero);
        points.push_back({s.Adresse.Adresse, s.Adresse.Port});
      }
      for (const auto& p : points) EnvoyerDatagramme(p, trame);
      break;
    }
    case GIE_Connexion:
      // An unknown number sends nothing and reports no error.
      if (const TServeurUdp* s = ServeurParNumero(adresse.Ident))
        EnvoyerDatagramme({s->Adresse.Adresse, s->Adresse.Port}, trame);
      break;
    case GIE_Diffusion: {
      uint16_t port = 0;
      // Resolved at each send, so changes to DestinationRecherche or PortServeur apply to the next
      // search.
      const auto destination = TIPAddress::Lire(DestinationRecherche);
      if (!destination || !ResoudrePort(PortServeur, "udp", port)) {
        ErreurReseau(kErreurResolution);
        break;
      }
      EnvoyerDatagramme({destination->Valeur, port}, trame);
      break;
    }
    default:
      break;
  }
}

bool TCommunicationUdpClient::TraiterDemanderHost(const TypeAdresseSocket& emetteur, const TypeInfosEchange&,
                                                  uint32_t, const uint8_t*, uint32_t) {
  if (const TServeurUdp* s = Chercher(emetteur)) EnvoyerHost({s->Numero, GIE_Connexion});
  return true;
}

bool TCommunicationUdpClient::TraiterDeconnexion(const TypeAdresseSocket& emetteur, const TypeInfosEchange&,
                                                 uint32_t, const uint8_t*, uint32_t) {
  if (const TServeurUdp* s = Chercher(emetteur)) Retirer(s->Numero, true);
  return false;
}

bool TCommunicationUdpClient::TraiterEnvoyerHost(const TypeAdresseSocket& emetteur, const TypeInfosEchange& adresse,
                                                 uint32_t longueur, const uint8_t* d, uint32_t) {
  TServeurUdp* s = Chercher(emetteur);
  if (!s) return true;
  // Four record sizes are accepted; another length leaves the server unchanged. The shortest, 108
  // bytes, still covers the name, second text and port.
  if (longueur != 361 && longueur != 360 && longueur != 109 && longueur != 108) return true;
  // The same places in every size: the name, then the second text.
  TypeEnvoiHostServeur host{};
  std::memcpy(host.data(), d, 83);
  s->Nom = Type_ChaineCourte50::Copier(*reinterpret_cast<const Type_ChaineCourte50*>(d));
  s->Texte2 = TChaineCourte<30>::Copier(*reinterpret_cast<const TChaineCourte<31>*>(d + 51));
  // The even sizes have one more byte before the port, which moves it from offset 83 to 84.
  s->PortTcp = LireMotLE(d + (longueur == 360 || longueur == 108 ? 84 : 83));
  // Cleared first so that a shorter record does not keep the version bytes of an earlier one;
  // sizes 360 and 108 leave it all zero.
  s->Version.fill(0);
  if (longueur == 361) std::memcpy(s->Version.data(), d + 85, s->Version.size());
  // Only the last 16 of the 272 version bytes are present here: bytes 89 to 104 of the record
  // become Version[256] to Version[271].
  if (longueur == 109) std::memcpy(s->Version.data() + 256, d + 89, 16);
  s->HostRecu = true;
  if (longueur == 361) {
    std::memcpy(host.data(), d, host.size());
  } else {
    // Other sizes are rebuilt in the 361-byte layout, port at 83 and version at 85, so the
    // receiver sees one format. For a 109-byte record the 16 version bytes land at 85 + 256 = 341.
    EcrireMotLE(host.data() + 83, s->PortTcp);
    std::memcpy(host.data() + 85, s->Version.data(), s->Version.size());
  }
  // The record is handed on before the list change is notified, and s is not used after this
  // point.
  const bool r = TransmettreHostServeur(static_cast<int32_t>(adresse.Ident), host);
  Notifier();
  return r;
}

}  // namespace tq
