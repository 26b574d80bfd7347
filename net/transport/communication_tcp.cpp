/*
 * Moves protocol records over TCP and runs the client's end of a connection. Outgoing frames go
 * straight to the socket when nothing waits, otherwise behind the send queue. Incoming bytes all
 * go to the reception queue first, then are cut into records and handed to the handlers registered
 * in the constructors. A handler may close the connection it was called for, so code that runs
 * after one looks the connection up again by its ident. Sends can be held and later released or
 * dropped, and closing the client leaves its queues, cipher parameters and session flags ready for
 * another activation.
 */
#include "net/transport/communication_tcp.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/dialogue/message.h"
#include "net/commun/octets.h"
#include "net/protocole/codes_messages.h"
#include "net/protocole/trace_simple.h"
#include "net/transport/adresse_ip.h"
#include "platform/boucle/boucle.h"

namespace tq {

namespace {

// The socket as the queues see it.
class TFluxSocketTcp : public ISocketFlux {
 public:
  explicit TFluxSocketTcp(TSocketTcp& s) : s_(s) {}
  size_t OctetsEnAttente() override { return s_.OctetsEnAttente(); }
  size_t Recevoir(uint8_t* d, size_t n) override { return s_.Recevoir(d, n); }
  size_t Envoyer(const uint8_t* o, size_t n) override { return s_.Envoyer(o, n); }

 private:
  // Borrowed: an adapter is built on the stack for one transfer and must not outlive its socket.
  TSocketTcp& s_;
};


}  // namespace

// The port comes first in the protocol's address, then the IPv4 value.
TypeAdresseSocket AdresseSocket(const TPointIPv4& p) { return {p.Port, p.Adresse}; }

TCommunicationTcp::TCommunicationTcp() {
  Protocole = 1;
  keepAlive_.SetEnabled(false);
  keepAlive_.SetInterval(60000);
  // Goes through the virtual TimerKeepAlive: the base does nothing, the client sends an empty
  // record.
  keepAlive_.SetOnTimer([this](TObject*) { TimerKeepAlive(); });
  // 19 is the fixed part TraiterRequete reads before the parameter; 144 and 133 below play the
  // same role for the network orders and their answers.
  EnregistrerMessage(
      CM_ENVOYER_REQUETE, "CM_ENVOYER_REQUETE",
      [this](auto&, auto& a, uint32_t l, const uint8_t* d, uint32_t) { return TraiterRequete(a, l, d); }, -1, 19);
  EnregistrerMessage(
      CM_ENVOYER_OrdreReseau, "CM_ENVOYER_OrdreReseau",
      [this](auto&, auto& a, uint32_t l, const uint8_t* d, uint32_t) { return TraiterOrdreReseauTcp(a, l, d); }, -1,
      144);
  EnregistrerMessage(
      CM_REPONDRE_REQUETE, "CM_REPONDRE_REQUETE",
      [this](auto&, auto& a, uint32_t l, const uint8_t* d, uint32_t) {
        // This answer carries no size field of its own, so the whole record length l is the size
        // of the data.
        if (OnReceptionReponseRequete) OnReceptionReponseRequete(static_cast<int32_t>(a.Ident), d, l);
        return true;
      },
      -1, 0);
  EnregistrerMessage(
      CM_REPONDRE_OrdreReseau, "CM_REPONDRE_OrdreReseau",
      [this](auto&, auto& a, uint32_t l, const uint8_t* d, uint32_t) { return TraiterReponseOrdre(a, l, d); }, -1,
      133);
}

TCommunicationTcp::~TCommunicationTcp() = default;

void TCommunicationTcp::ActiverKeepAlive() {
  // Also called at the end of sends and reads, so a connection that has gone inactive in between
  // must not start the timer again.
  if (KeepSocketTcpAlive && Actif) keepAlive_.SetEnabled(true);
}

bool TCommunicationTcp::DesactiverCommunication(uint8_t cause) {
  TTraceSimple& trace = TraceReseau();
  trace.TracerFormat("TCommunicationTcp(%x).DesactiverCommunication () --->", {Id()}, 1);
  // The base goes first and the timer is stopped after it, so a send made during the deactivation
  // cannot leave the keep-alive running.
  const bool r = TCommunicationIp::DesactiverCommunication(cause);
  DesactiverKeepAlive();
  trace.TracerFormat("TCommunicationTcp(%x).DesactiverCommunication () <---", {Id()}, 1);
  return r;
}

// ---------------------------------------------------------------- writing and reading

void TCommunicationTcp::EnvoyerDonnees(TConnexionTcp& c, const uint8_t* octets, size_t n) {
  // Off while the bytes are dealt with, armed again at the end; the path that closes the
  // connection returns without arming it.
  DesactiverKeepAlive();
  const bool connecte = c.Socket && c.Socket->Connecte();
  if (envoisRetenus_) {
    if (connecte) {
      // Noted at each send, so the same ident can appear several times; RelacherEnvois removes the
      // repeats. Without a connection the bytes are dropped.
      retenues_.push_back(c.Ident);
      c.Envoi->Ajouter(octets, n);
    }
  } else if (c.Envoi->EstVide()) {
    // Direct writing is allowed only with an empty queue, otherwise these bytes would overtake
    // older ones. If the socket takes 6,000 of 10,000 bytes and then 0, the last 4,000 are queued
    // for the next write event.
    size_t pris = 0;
    while (connecte && pris < n) {
      const size_t k = c.Socket->Envoyer(octets + pris, n - pris);
      if (k == 0) break;
      pris += k;
    }
    // connecte was read before the sends, and one of them may have ended the connection, so the
    // socket is asked again.
    if (pris < n && c.Socket && c.Socket->Connecte()) c.Envoi->Ajouter(octets + pris, n - pris);
  } else if (connecte) {
    // Behind what waits already; the flush may then empty it all.
    c.Envoi->Ajouter(octets, n);
    EcritureSocket(c);
  }
  // Measured after the write attempt, so only what the socket did not take counts against the cap.
  // Held bytes count too. Nothing may use c after FermerConnexion.
  if (c.Envoi->TailleDisponible() > kTailleMaxDonnees) {
    TraceReseau().TracerFormat("TCommunicationTcp(%x, #%d).EnvoyerDonnees () : file d'envoi pleine",
                               {Id(), c.Ident}, 1);
    FermerConnexion(c);
    return;
  }
  ActiverKeepAlive();
}

void TCommunicationTcp::RelacherEnvois(bool envoyer) {
  // Cleared before the loop: with the flag still set, EcritureSocket would only note the ident
  // again and write nothing.
  envoisRetenus_ = false;
  // The list is taken out first, so that idents noted by calls made from the loop do not disturb
  // the one being walked.
  std::vector<int32_t> idents = std::move(retenues_);
  retenues_.clear();
  std::sort(idents.begin(), idents.end());
  // unique removes only neighbours, hence the sort: 3, 1, 3 becomes 1, 3 and each connection is
  // handled once.
  idents.erase(std::unique(idents.begin(), idents.end()), idents.end());
  for (int32_t ident : idents) {
    // Closing one connection may have removed another, so each is looked up when its turn comes.
    TConnexionTcp* c = Connexion(ident);
    if (!c) continue;
    if (envoyer) {
      EcritureSocket(*c);
    } else {
      // Emptied before the close, because closing may flush what is still queued
      // (VidangerAvantFermeture), and these bytes must not leave.
      c->Envoi->Vider();
      FermerConnexion(*c);
    }
  }
}

// Serves the socket's write event, the sends that found a queue already waiting, and the release
// of held sends. What the socket does not take stays queued for the next write event.
void TCommunicationTcp::EcritureSocket(TConnexionTcp& c) {
  if (envoisRetenus_) {
    // Written at the release.
    retenues_.push_back(c.Ident);
    return;
  }
  DesactiverKeepAlive();
  if (c.Socket && c.Socket->Connecte()) {
    TFluxSocketTcp flux(*c.Socket);
    c.Envoi->EnvoyerVersSocket(flux);
  }
  ActiverKeepAlive();
}

void TCommunicationTcp::LectureSocket(TConnexionTcp& c) {
  DesactiverKeepAlive();
  TFluxSocketTcp flux(*c.Socket);
  c.Reception->RecevoirDepuisSocket(flux);
  ActiverKeepAlive();
  // Last on purpose: a handler run from here may close c, so nothing after this call may touch it.
  LireFile(c);
}

void TCommunicationTcp::LireFile(TConnexionTcp& c) {
  // The queue is shared and the ident copied before any handler runs. If a handler closes the
  // connection, the queue being read stays alive and the ident still allows a lookup.
  const std::shared_ptr<TBufferDynamique> file = c.Reception;
  const int32_t ident = c.Ident;
  const TypeAdresseSocket emetteur = AdresseSocket(c.Socket->PointDistant());
  // Waiting leaves an unfinished frame in the queue until more bytes arrive; a fault closes the
  // connection; a suspension leaves complete frames for a later turn of the loop.
  switch (TraiterDonneesRecues(*file, emetteur, c.ParametresReception, IdentImpose(c))) {
    case TFinLecture::Attente:
      break;
    case TFinLecture::Faute:
      // The handlers may already have closed it, so c is not used here.
      if (TConnexionTcp* encore = Connexion(ident)) FermerConnexion(*encore);
      break;
    case TFinLecture::Suspendue:
      // The frames left run on a later turn, unless the connection went.
      TBoucle::Principale().Poster([this, ident, vivant = std::weak_ptr<int>(vivant_)] {
        // The weak pointer is tested first, because Actif belongs to this object and may be read
        // only while it still exists.
        if (vivant.expired() || !Actif) return;
        TConnexionTcp* c = Connexion(ident);
        // Everything is checked afresh, since the connection may have closed or been emptied in
        // between. The new call can be suspended in its turn and then posts itself again.
        if (c && c->Socket && c->Socket->Connecte() && !c->Reception->EstVide()) LireFile(*c);
      });
      break;
  }
}

void TCommunicationTcp::VidangerAvantFermeture(TConnexionTcp& c, int ms) {
  // Held bytes may not leave even at a close, so nothing is flushed while sends are retained.
  if (!c.Socket || envoisRetenus_) return;
  // One deadline covers all the rounds. With 200 ms allowed and 150 spent, the next wait gets at
  // most 50, so a peer that reads slowly cannot stretch the close.
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  TFluxSocketTcp flux(*c.Socket);
  while (!c.Envoi->EstVide() && c.Socket->Connecte()) {
    const auto reste =
        std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now()).count();
    // Ends on the deadline or when the socket does not become writable; the bytes left are then up
    // to the caller, and the client discards them.
    if (reste <= 0 || !c.Socket->AttendreEcriture(static_cast<int>(reste))) break;
    c.Envoi->EnvoyerVersSocket(flux);
  }
}

void TCommunicationTcp::AfficherErreurSocket(TEvenementErreurSocket evenement, const std::string& adresse) {
  if (evenement == eeDisconnect) return;
  // Kept for the kinds the switch does not name, such as eeLookup.
  const char* cle = "VclCommTcpErreurInconnue";
  switch (evenement) {
    case eeGeneral:
      cle = "VclCommTcpErreurGenerale";
      break;
    case eeSend:
      cle = "VclCommTcpErreurEnvoi";
      break;
    case eeReceive:
      cle = "VclCommTcpErreurLecture";
      break;
    case eeConnect:
      cle = "VclCommTcpErreurConnexion";
      break;
    case eeAccept:
      cle = "VclCommTcpErreurAcceptationConnexion";
      break;
    default:
      break;
  }
  std::string texte;
  try {
    texte = Formater(TraduireDefaut("VclCommTcpErreurReseauFormat"), {TraduireDefaut(cle), adresse});
  } catch (...) {
    // If formatting the translated text raises, the message and address are simply joined, so the
    // user still sees the error.
    texte = TraduireDefaut(cle) + " (" + adresse + ")";
  }
  texte += "\r\n" + TraduireDefaut("VclTcpIpV");
  AfficherMessageAvecDelai(texte, "", 5000, TGenreMessage::Alerte, kBoutonsFermer);
}

// ---------------------------------------------------------------- messages

bool TCommunicationTcp::TraiterRequete(const TypeInfosEchange& a, uint32_t l, const uint8_t* d) {
  // Layout: request code at 2, value at 11, parameter size at 15, parameter from 19, numbers in
  // little-endian order.
  const uint32_t taille = LireCardinalLE(d + 15);
  // The subtraction is unsigned and needs l to be at least 19, the length registered for this
  // message. With l = 25, a size of 6 passes and 7 is ignored.
  if (taille > l - 19) return true;  // a size past the record: damaged, ignored
  if (RequeteAutorisee(a)) {
    if (ExecuterRequete)
      ExecuterRequete(*this, static_cast<int32_t>(a.Ident), LireCardinalLE(d + 2), LireCardinalLE(d + 11), d + 19,
                      taille);
  } else {
    // A refused request is answered with a single zero byte, so the asker is not left without a
    // reply.
    const uint8_t zero = 0;
    RepondreRequete(a, &zero, 1);
  }
  return true;
}

bool TCommunicationTcp::TraiterOrdreReseauTcp(const TypeInfosEchange& a, uint32_t l, const uint8_t* d) {
  // Layout: name from 7, special authorisations at 136, parameter size at 140, parameter from 144.
  // An order that is refused gets no answer from here, unlike a refused request.
  const uint32_t taille = LireCardinalLE(d + 140);
  if (taille > l - 144) return true;
  if (OrdreReseauAutorise(a) && ExecuterOrdreReseau) {
    TypeNomOrdreReseau nom;
    std::memcpy(nom.Octets, d + 7, sizeof nom.Octets);
    ExecuterOrdreReseau(*this, a, nom, static_cast<int32_t>(LireCardinalLE(d + 136)), d + 144, taille);
  }
  return true;
}

bool TCommunicationTcp::TraiterReponseOrdre(const TypeInfosEchange& a, uint32_t l, const uint8_t* d) {
  // The layout RepondreOrdreReseau writes: name from 0, size at 129, data from 133.
  const uint32_t taille = LireCardinalLE(d + 129);
  if (taille > l - 133) return true;
  if (OnReceptionReponseOrdre) {
    TypeNomOrdreReseau nom;
    std::memcpy(nom.Octets, d, sizeof nom.Octets);
    OnReceptionReponseOrdre(a, nom, d + 133, taille);
  }
  return true;
}

bool TCommunicationTcp::TraiterDeconnexion(const TypeAdresseSocket&, const TypeInfosEchange& adresse,
                                           uint32_t longueur, const uint8_t* donnees, uint32_t) {
  // Byte 0 is the cause and bytes 8 to 15 the date. Any other length skips the event but still
  // stops the reading.
  if (longueur == 16 && OnDeconnexionApplicatif) {
    uint64_t bits = 0;
    // The date's bits are assembled lowest byte first and then copied, not converted, so the value
    // does not depend on the machine's byte order. This needs a TDateTime of 8 bytes.
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(donnees[8 + i]) << (8 * i);
    TDateTime date;
    std::memcpy(&date, &bits, sizeof date);
    OnDeconnexionApplicatif(*this, static_cast<int32_t>(adresse.Ident),
                            static_cast<TypeModeDeconnexionApplicatif>(donnees[0]), date);
  }
  return false;  // the frames after it wait for another turn
}

void TCommunicationTcp::RepondreRequete(const TypeInfosEchange& adresse, const void* donnees, uint32_t nombre) {
  EnvoyerOrdre(adresse, CM_REPONDRE_REQUETE, 1, nombre, donnees);
}

void TCommunicationTcp::RepondreOrdreReseau(const TypeInfosEchange& adresse, std::string_view nomOrdre,
                                            uint32_t nombre, const void* donnees) {
  if (nombre > kTailleMaxDonnees - 133) nombre = kTailleMaxDonnees;  // refused by EnvoyerOrdre
  std::vector<uint8_t> d(133 + static_cast<size_t>(nombre));
  const auto nom = TypeNomOrdreReseau::DepuisTexte(nomOrdre);
  std::memcpy(d.data(), nom.Octets, sizeof nom.Octets);
  EcrireCardinalLE(d.data() + 129, nombre);
  // With nombre 0 nothing is copied, so donnees may then be null.
  if (nombre) std::memcpy(d.data() + 133, donnees, nombre);
  EnvoyerOrdre(adresse, CM_REPONDRE_OrdreReseau, 1, static_cast<uint32_t>(d.size()), d.data());
}

void TCommunicationTcp::EnvoyerMessage(const TypeInfosEchange& adresse, const TypeMessageStr& message) {
  EnvoyerOrdre(adresse, CM_ENVOYER_MESSAGE, 1, static_cast<uint32_t>(message.size()), message.data());
}

void TCommunicationTcp::RepondreOrdreUtil(int32_t ident, bool succes, uint32_t valeur) {
  // Success byte, then the value in little-endian order: true with 258 gives 1, 2, 1, 0, 0. The
  // client's handler of CM_REPONDRE_ORDRE_UTIL reads the same five bytes.
  uint8_t d[5] = {static_cast<uint8_t>(succes ? 1 : 0)};
  EcrireCardinalLE(d + 1, valeur);
  EnvoyerOrdre(AdresseConnexion(ident), CM_REPONDRE_ORDRE_UTIL, 1, sizeof d, d);
}

void TCommunicationTcp::DemanderStream(const TypeInfosEchange& adresse, uint8_t genre) {
  if (genre == StreamBase) DebutStreamBase();
  EnvoyerOrdre(adresse, CM_DEMANDER_STREAM, 1, 1, &genre);
}

void TCommunicationTcp::StreamPret(const TypeInfosEchange& adresse, uint8_t genre, uint32_t taille) {
  // The kind is in byte 0, bytes 1 to 3 stay zero and the size starts at 4. StreamRefuse sends the
  // same shape with the size left at zero.
  uint8_t d[8] = {genre};
  EcrireCardinalLE(d + 4, taille);
  EnvoyerOrdre(adresse, CM_STREAM_PRET, 1, sizeof d, d);
}

void TCommunicationTcp::StreamRefuse(const TypeInfosEchange& adresse, uint8_t genre) {
  uint8_t d[8] = {genre};
  EnvoyerOrdre(adresse, CM_STREAM_REFUSE, 1, sizeof d, d);
}

void TCommunicationTcp::DemanderStreamSuivant(const TypeInfosEchange& adresse, uint8_t genre, uint32_t position) {
  uint8_t d[12] = {genre};
  EcrireCardinalLE(d + 4, position);
  // A full block is asked for each time, even near the end of the stream; the count in the block
  // that comes back tells how much is real.
  EcrireCardinalLE(d + 8, kTailleBlocStream);
  EnvoyerOrdre(adresse, CM_DEMANDER_STREAM_SUIVANT, 1, sizeof d, d);
}

void TCommunicationTcp::EnvoyerBlocStream(const TypeInfosEchange& adresse, uint8_t genre, uint32_t nombre,
                                          uint32_t position, TStream& flux) {
  // Layout: kind at 0, count at 4, data from 8. The array starts zeroed, so whatever the read does
  // not fill goes out as zeros.
  TypeBlocStream bloc{};
  bloc[0] = genre;
  flux.SetPosition(position);
  const int32_t lu = flux.Read(bloc.data() + 8, static_cast<int32_t>(std::min(nombre, kTailleBlocStream)));
  // The count is what was really read: at position 8,192 of a 10,000-byte stream, 1,808. A read
  // that returns zero or less gives an empty block.
  EcrireCardinalLE(bloc.data() + 4, lu > 0 ? static_cast<uint32_t>(lu) : 0);
  EnvoyerBlocStreamBrut(adresse, bloc);
}

void TCommunicationTcp::EnvoyerBlocStreamBrut(const TypeInfosEchange& adresse, const TypeBlocStream& bloc) {
  // The whole 4,108 bytes leave whatever the count, so the receiver must go by the count and not
  // by the record length.
  EnvoyerOrdre(adresse, CM_ENVOYER_STREAM, 1, static_cast<uint32_t>(bloc.size()), bloc.data());
}

void TCommunicationTcp::StreamBienRecu(const TypeInfosEchange& adresse, uint8_t genre) {
  EnvoyerOrdre(adresse, CM_STREAM_BIEN_RECU, 1, 1, &genre);
}

void TCommunicationTcp::EnvoyerOrdreVide(int32_t ident) { EnvoyerOrdre(AdresseConnexion(ident), CM_AUCUN); }

// ---------------------------------------------------------------- client

TCommunicationTcpClient::TCommunicationTcpClient() {
  // Must exist before BrancherEvenements, which attaches the events to it.
  connexion_.Socket = std::make_unique<TSocketTcp>();
  BrancherEvenements();
  EnregistrerMessage(
      CM_ENVOYER_INFOS_VERSION, "CM_ENVOYER_INFOS_VERSION",
      [this](auto&, auto& a, uint32_t l, const uint8_t* d, uint32_t) {
        // Stored before the wait ends and the hook runs, so both find the new version information
        // in place.
        std::memcpy(InfosVersion.data(), d, InfosVersion.size());
        FinAttente(CM_ENVOYER_INFOS_VERSION, true);
        if (SurInfosVersion) SurInfosVersion(*this, a, d, l);
        return true;
      },
      272, 272);
  EnregistrerMessage(
      CM_ENVOYER_IDENT_CONNEXION, "CM_ENVOYER_IDENT_CONNEXION",
      [this](auto&, auto& a, uint32_t, const uint8_t* d, uint32_t) { return TraiterIdentConnexion(a, d); }, 8, 8);
  EnregistrerMessage(
      CM_DEBUT_REQUETE, "CM_DEBUT_REQUETE",
      [this](auto&, auto& a, uint32_t, const uint8_t*, uint32_t) {
        // Set before the hook, so that TravailServeurEnCours already answers true inside it; the
        // end message clears it in the same order.
        requeteServeurEnCours_ = true;
        if (SurDebutRequete) SurDebutRequete(*this, a);
        return true;
      },
      0, 0);
  EnregistrerMessage(
      CM_FIN_REQUETE, "CM_FIN_REQUETE",
      [this](auto&, auto& a, uint32_t, const uint8_t*, uint32_t) {
        requeteServeurEnCours_ = false;
        if (SurFinRequete) SurFinRequete(*this, a);
        return true;
      },
      0, 0);
  EnregistrerMessage(
      CM_REPONDRE_ORDRE_UTIL, "CM_REPONDRE_ORDRE_UTIL",
      [this](auto&, auto& a, uint32_t l, const uint8_t* d, uint32_t) {
        ReponseOrdreUtilOk = d[0] != 0;
        ReponseOrdreUtilValeur = LireCardinalLE(d + 1);
        // The wait gets its own copy, so a later answer that overwrites the members does not
        // change what the waiting request reads.
        if (TAttenteRequete* w = AttenteDe(CM_REPONDRE_ORDRE_UTIL)) {
          w->Ok = ReponseOrdreUtilOk;
          w->Valeur = ReponseOrdreUtilValeur;
          // Resultat says that an answer came, not that it was yes: a refusal ends the wait with
          // Resultat true and Ok false.
          w->Resultat = w->Terminee = true;
        }
        if (SurReponseOrdreUtil) SurReponseOrdreUtil(*this, a, d, l);
        return true;
      },
      5, 5);
  EnregistrerMessage(
      CM_REPONDRE_TRAITEMENT_LONG, "CM_REPONDRE_TRAITEMENT_LONG",
      [this](auto&, auto& a, uint32_t l, const uint8_t* d, uint32_t) {
        ReponseTraitementLong = d[0];
        if (TAttenteRequete* w = AttenteDe(CM_REPONDRE_TRAITEMENT_LONG)) {
          w->Octet = d[0];
          w->Resultat = w->Terminee = true;
        }
        if (SurReponseTraitementLong) SurReponseTraitementLong(*this, a, d, l);
        return true;
      },
      1, 1);
  EnregistrerMessage(
      CM_TRAITEMENT_LONG_MODIFIE, "CM_TRAITEMENT_LONG_MODIFIE",
      [this](auto&, auto& a, uint32_t l, const uint8_t* d, uint32_t) {
        // Only the first byte matters here; the rest of the record is left to the hook.
        ChangerTraitementLong(d[0] != 0, GP_Serveur, 0);
        if (SurTraitementLongModifie) SurTraitementLongModifie(*this, a, d, l);
        return true;
      },
      202, 202);
  // No HTTP tunnel: its empty answer is accepted and ignored.
  EnregistrerMessage(
      CM_REPONSE_HTTP_VIDE, "CM_REPONSE_HTTP_VIDE", [](auto&, auto&, uint32_t, const uint8_t*, uint32_t) { return true; },
      0, 0);
}

TCommunicationTcpClient::~TCommunicationTcpClient() {
  // Closed while the members its events reach still exist.
  connexion_.Socket->Fermer();
}

void TCommunicationTcpClient::BrancherEvenements() {
  TSocketTcp::TEvenements e;
  // The handlers capture this without a guard: the socket belongs to connexion_ and so goes with
  // the object.
  e.Connexion = [this] { ConnexionSocket(); };
  e.Deconnexion = [this] { DeconnexionSocket(); };
  e.Lecture = [this] { LectureSocket(connexion_); };
  e.Ecriture = [this] { EcritureSocket(connexion_); };
  e.Erreur = [this](TEvenementErreurSocket ev, int code) { ErreurSocket(ev, code); };
  connexion_.Socket->SetEvenements(std::move(e));
}

std::pair<TBufferDynamique*, TypeParametresCryptage*> TCommunicationTcpClient::InfosConnexion(int sens) {
  // Any direction other than 0 means reception. The pointers stay owned by the connection.
  if (sens == 0) return {connexion_.Envoi.get(), &connexion_.ParametresEnvoi};
  return {connexion_.Reception.get(), &connexion_.ParametresReception};
}

// True does not mean connected: the outcome comes later, through ConnexionSocket or ErreurSocket.
// A port that cannot be resolved or an exception gives false.
bool TCommunicationTcpClient::ActiverCommunication() {
  TTraceSimple& trace = TraceReseau();
  trace.TracerFormat(
      "TCommunicationTcpClient(%x).ActiverCommunication (port serveur = \"%s\", adresse serveur = \"%s\") --->",
      {Id(), PortServeur, AdresseServeur}, 1);
  trace.AugmenterIndentation();
  bool resultat = false;
  try {
    // Stays 0 until the server's ident message arrives.
    IdentConnexion = 0;
    // Bytes left from an earlier connection would put the new stream out of step.
    connexion_.Envoi->Vider();
    connexion_.Reception->Vider();
    uint16_t port = 0;
    std::vector<uint32_t> adresses;
    std::string sansBlancs;
    for (char c : AdresseServeur)
      if (c != ' ') sansBlancs += c;
    // A numeric address is used as it stands; only other texts go through host resolution.
    if (auto a = TIPAddress::Lire(sansBlancs)) adresses.push_back(a->Valeur);
    else adresses = ResoudreHoteIPv4(AdresseServeur);
    if (ResoudrePort(PortServeur, "tcp", port)) {
      if (adresses.empty()) {
        // Reported like the socket's own lookup failure, from the loop.
        TBoucle::Principale().Poster([this, vivant = std::weak_ptr<int>(vivant_)] {
          if (!vivant.expired()) ErreurSocket(eeLookup, 0);
        });
      } else {
        connexion_.Socket->Connecter(adresses, port);
      }
      resultat = TCommunicationIp::ActiverCommunication();
    }
  } catch (...) {
    resultat = false;
  }
  trace.DiminuerIndentation();
  trace.TracerFormat("TCommunicationTcpClient(%x).ActiverCommunication () <---", {Id()}, 1);
  return resultat;
}

bool TCommunicationTcpClient::DesactiverCommunication(uint8_t cause) {
  TTraceSimple& trace = TraceReseau();
  trace.TracerFormat("TCommunicationTcpClient(%x).DesactiverCommunication () --->", {Id()}, 1);
  trace.AugmenterIndentation();
  const bool r = TCommunicationTcp::DesactiverCommunication(cause);
  if (connexion_.Socket->Ouvert()) {
    // Done after the base deactivation, so bytes queued up to that point still get their chance to
    // leave, and before the close that ends it.
    VidangerAvantFermeture(connexion_, kDelaiVidangeMs);
    connexion_.Socket->Fermer();
  }
  connexion_.Envoi->Vider();
  connexion_.Reception->Vider();
  // The next connection must start from fresh parameters and not go on with those of this one.
  connexion_.ParametresEnvoi.Reinitialiser();
  connexion_.ParametresReception.Reinitialiser();
  // Left set, this or TraitementLongServeur would make later waits believe the server is working
  // and stop counting its silence.
  requeteServeurEnCours_ = false;
  TraitementLongServeur = false;
  ModeExclusif = VerrouModeExclusif = TraitementLongEnCours = false;
  ModeExclusifServeur = VerrouModeExclusifServeur = false;
  connexion_.TransfertEnvoi.Liberer();
  connexion_.TransfertReception.Liberer();
  // Nothing can answer them now.
  FinToutesAttentes();
  trace.DiminuerIndentation();
  trace.TracerFormat("TCommunicationTcpClient(%x).DesactiverCommunication () <---", {Id()}, 1);
  return r;
}

void TCommunicationTcpClient::ConnexionSocket() {
  TTraceSimple& trace = TraceReseau();
  trace.TracerSelonNiveau("TCommunicationTcpClient.ConnexionSocket() --->", 2);
  // Clears the error code but keeps the kind of the last error.
  NoterErreur(ErreurEvenement(), 0);
  if (SurConnexionServeur) SurConnexionServeur(*this, IdentConnexion, 0);
  ActiverKeepAlive();
  trace.TracerSelonNiveau("TCommunicationTcpClient.ConnexionSocket() <---", 2);
}

void TCommunicationTcpClient::DeconnexionSocket() {
  TTraceSimple& trace = TraceReseau();
  trace.TracerSelonNiveau("TCommunicationTcpClient.DeconnexionSocket() --->", 2);
  // A connection already inactive is not deactivated again, but the hook below is called either
  // way.
  if (Actif) Desactiver(MDA_Aucun, true);
  if (SurDeconnexionServeur) SurDeconnexionServeur(*this, IdentConnexion, 0);
  trace.TracerSelonNiveau("TCommunicationTcpClient.DeconnexionSocket() <---", 2);
}

void TCommunicationTcpClient::ErreurSocket(TEvenementErreurSocket evenement, int code) {
  NoterErreur(evenement, code);
  TraceReseau().TracerFormat("TCommunicationTcpClient(%x).ErreurSocket (%d, %d)", {Id(), static_cast<int>(evenement), code},
                             2);
  // An owner's hook takes over completely: neither the close nor the message box follows, so the
  // hook must decide what becomes of the connection.
  if (SurErreurSocket) {
    SurErreurSocket(*this, evenement, code);
    return;
  }
  // Copied first, because the disconnection hook may change AdresseServeur before the message is
  // shown.
  const std::string adresse = AdresseServeur;
  // A send error is only reported and leaves the connection open.
  if (evenement != eeSend) {
    // The connection is gone: the close of the connection follows, as the
    // socket component reports it.
    connexion_.Socket->Fermer();
    DeconnexionSocket();
  }
  AfficherErreurSocket(evenement, adresse);
}

void TCommunicationTcpClient::EnvoyerTrame(const TypeInfosEchange& adresse, const std::vector<uint8_t>& trame) {
  // There is a single connection here, so frames addressed to any other kind of target are dropped
  // silently.
  if (adresse.Genre != GIE_Connexion) return;
  const std::vector<uint8_t>& t = CrypterTrame(trame, connexion_.ParametresEnvoi);
  EnvoyerDonnees(connexion_, t.data(), t.size());
}

void TCommunicationTcpClient::TimerKeepAlive() { EnvoyerOrdre(AdresseConnexion(0), CM_AUCUN); }

bool TCommunicationTcpClient::TraiterIdentConnexion(const TypeInfosEchange& adresse, const uint8_t* donnees) {
  const int32_t a = static_cast<int32_t>(LireCardinalLE(donnees));
  const int32_t b = static_cast<int32_t>(LireCardinalLE(donnees + 4));
  // With IdentConnexion at 0, a record from ident 7 holding 0 and 7 sets the ident, calls the
  // hooks and sends the host. The same record again stops here.
  if (a == 0 && b == IdentConnexion) return true;  // already known
  // Taken from the record's address; it must be set before EnvoyerHost, because
  // AdresseConnexion(0) reads it. A nonzero a only reaches the hooks.
  if (a == 0) IdentConnexion = static_cast<int32_t>(adresse.Ident);
  if (SurIdentRecu) SurIdentRecu(a, b);
  if (SurIdentConnexion) SurIdentConnexion(*this, a, b);
  if (a == 0) EnvoyerHost(AdresseConnexion(0));
  return true;
}

bool TCommunicationTcpClient::TraiterEnvoyerHost(const TypeAdresseSocket&, const TypeInfosEchange& adresse,
                                                 uint32_t longueur, const uint8_t* donnees, uint32_t) {
  TypeEnvoiHostServeur host{};
  // The length must match exactly before the copy; any other record is ignored and the reading
  // goes on.
  if (longueur != host.size()) return true;
  std::memcpy(host.data(), donnees, host.size());
  return TransmettreHostServeur(static_cast<int32_t>(adresse.Ident), host);
}

bool TCommunicationTcpClient::TraiterDemanderHost(const TypeAdresseSocket&, const TypeInfosEchange&, uint32_t,
                                                  const uint8_t*, uint32_t) {
  EnvoyerHost(AdresseConnexion(0));
  return true;
}

}  // namespace tq
