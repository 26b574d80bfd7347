/*
 * Runs an HTTP/1.x server on the io_context of the main TBoucle. Each accepted socket gets a
 * connection whose inner state machine reads a header (Entete), waits for the answer (Attente),
 * receives a body if the server accepts it (Corps), writes the answer (Envoi), drops an unread
 * body (Saut) and starts again, or drains (Vidange) and ends (Ferme). The server's Traiter methods
 * may answer during the call, ask for the body, or leave the answer for later. They may also close
 * the connection, so the phase is checked again after them. No lock guards this state: it belongs
 * to the loop's thread.
 */
#include "platform/http/serveur_http.h"

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <asio.hpp>
#include <cerrno>
#include <cstring>
#include <list>

#include "platform/boucle/boucle.h"

namespace tq {

namespace {

using Horloge = std::chrono::steady_clock;
using asio::ip::tcp;

// Where a connection's buffer starts; Lire doubles it when it is full.
constexpr size_t kTamponInitial = 4096;
constexpr size_t kTamponGarde = 64 * 1024;  // kept between requests up to this

std::string TexteAdresse(const asio::ip::address& a) {
  if (a.is_v6() && a.to_v6().is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6()).to_string();
  return a.to_string();
}

// An answer of the layer itself: text/plain, the status as its body.
std::string ReponseSimple(std::string_view version, int statut, std::string_view raison, bool garder,
                         std::string& corps) {
  // The same text ends the status line and forms the body, which goes out through corps: "404 Not
  // Found" gives a Content-Length of 13.
  corps = std::to_string(statut);
  corps += ' ';
  corps += raison;
  std::string e(version);
  e += ' ';
  e += corps;
  e += "\r\nContent-Type: text/plain\r\nContent-Length: ";
  e += std::to_string(corps.size());
  e += garder ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n";
  return e;
}

// A soft limit below the hard one would refuse sockets long before the
// connection limit.
void ReleverLimiteFichiers() {
  rlimit l{};
  // A failure is ignored: the server then runs with the limit it has.
  if (::getrlimit(RLIMIT_NOFILE, &l) == 0 && l.rlim_cur < l.rlim_max) {
    l.rlim_cur = l.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &l);
  }
}

}  // namespace

// ---------------------------------------------------------------------------

void TCorpsHttp::AjouterVue(std::string_view morceau) {
  // Only the view is stored, so its bytes must stay in place until the answer is written. Empty
  // pieces are left out.
  if (morceau.empty()) return;
  morceaux_.push_back({std::string(), morceau, false});
  taille_ += morceau.size();
}

void TCorpsHttp::AjouterTexte(std::string morceau) {
  if (morceau.empty()) return;
  // Counted before the move below, which may leave the string empty.
  taille_ += morceau.size();
  morceaux_.push_back({std::move(morceau), std::string_view(), true});
}

std::string_view TCorpsHttp::Morceau(size_t i) const {
  const TMorceau& m = morceaux_[i];
  // The view of an owned text is made on demand: one stored beside it could dangle when the vector
  // grows and moves a short string.
  return m.possede ? std::string_view(m.texte) : m.vue;
}

// ---------------------------------------------------------------------------

struct TServeurHttp::TInterne {
  explicit TInterne(TServeurHttp* s)
      : serveur(s), contexte(TBoucle::Principale().Contexte()), accepteur(contexte), balayage(contexte),
        pause(contexte) {}

  void Accepter();
  void Balayer();
  std::chrono::milliseconds Periode() const;

  TServeurHttp* serveur;  // none once the server is destroyed
  // Declared before the acceptor and the timers, which are built on it; members are initialised in
  // this order.
  asio::io_context& contexte;
  tcp::acceptor accepteur;
  asio::steady_timer balayage, pause;
  // Read at Demarrer; the connections use this copy.
  TParametresServeurHttp p;
  // Owns the open connections. A list, because each connection keeps its iterator, which stays
  // valid when others are erased.
  std::list<std::shared_ptr<TConnexionHttp>> connexions;
  bool actif = false;
  uint64_t generation = 0;  // a start's handlers ignore those of earlier starts
  uint16_t port = 0;
  uint64_t recus = 0, envoyes = 0;
  // Body bytes reserved by the connections together; changed only by Reserver and bounded by
  // CorpsEnReceptionMax.
  size_t corpsTenus = 0;
  tcp::endpoint pairAccepte;  // filled by the accept in flight
};

struct TConnexionHttp::TInterne {
  // Envoyer takes an answer only in Attente and Corps. Ferme is final: handlers that still arrive
  // see it and return.
  enum TPhase { Entete, Attente, Corps, Envoi, Saut, Vidange, Ferme };

  // The reader and the decoder keep references into serveur->p, so serveur must stay declared
  // before them and be held as long as they are.
  TInterne(TConnexionHttp* c, std::shared_ptr<TServeurHttp::TInterne> s, tcp::socket sock)
      : soi(c), serveur(std::move(s)), socket(std::move(sock)), lecteur(serveur->p.Limites, std::to_string(serveur->port)),
        decodeur(serveur->p.Limites) {}

  // Null once the connection is closed or the server destroyed, so callers must test it.
  TServeurHttp* Serveur() const { return phase == Ferme ? nullptr : serveur->serveur; }
  const TParametresServeurHttp& P() const { return serveur->p; }

  void Demarrer();
  void Lire();
  void SurLu(const asio::error_code& ec, size_t n, bool dansCorps);
  void Avancer();
  void Analyser();
  void Notifier();
  void AccepterCorps();
  void ContinuerCorps();
  void LivrerCorps();
  void ContinuerSaut();
  void Surveiller();
  bool Envoyer(std::string entete, std::string* corps, TCorpsHttp* morceaux, bool garder);
  void Ecrire();
  void SurEcrit(const asio::error_code& ec, size_t n);
  void ProchaineRequete();
  void Refuser(int statut, std::string_view raison);
  void FermerProprement();
  void Terminer();
  bool Reserver(size_t total);
  void Echeances(Horloge::time_point maintenant);
  // Idle, or before its request line is whole, or draining: its place may
  // go to a new connection.
  bool Cedable() const;
  Horloge::time_point DerniereActivite() const { return phase == Vidange ? debutVidange : dernierOctet; }
  // Closes the connection idle the longest to make room for this one.
  bool LibererPlace();
  // Runs a notification of the server; an exception closes the connection
  // before it goes on to the loop.
  template <class F>
  void Appeler(F&& f);

  // A plain pointer, since the connection owns this object; handlers hold a shared_ptr to the
  // connection instead.
  TConnexionHttp* soi;
  std::shared_ptr<TServeurHttp::TInterne> serveur;
  std::list<std::shared_ptr<TConnexionHttp>>::iterator place;
  tcp::socket socket;
  // The addresses are formatted when first asked for: most connections
  // never are.
  tcp::endpoint pairBrut;
  std::string pair, locale;
  uint16_t portLocal = 0;
  bool pairFormate = false, localeLue = false;
  const std::string& Pair();
  void LireLocale();

  // Received bytes: [debut, fin) of tampon; the current request's body
  // starts at position once its header is read.
  std::vector<char> tampon;
  size_t fin = 0, position = 0;
  size_t finEntete = 0;  // where the current request's header ends
  TLecteurRequeteHttp lecteur;
  TDecodeurMorceaux decodeur;
  std::string corps;
  int64_t recuCorps = 0;  // bytes of a Content-Length body read
  int64_t recusRequete = 0;  // bytes of the current request received, for its rate
  int64_t resteSaut = 0;  // bytes of an unaccepted body left to drop
  size_t compteCorps = 0;  // bytes counted in the server's body budget

  TPhase phase = Entete;
  THttpGetFlag flags = hg404;
  // lectureEnCours allows one read at a time; surveillance does the same for the wait in
  // Surveiller.
  bool lectureEnCours = false, lectureCorps = false, surveillance = false;
  // reponsePrete marks an answer that must wait until the 100 Continue has been written.
  bool ecritureEnCours = false, reponsePrete = false;
  bool corpsLu = true;        // nothing of the request's body is left in the stream
  bool continueEnvoye = false;
  bool garder = false;
  bool requeteCommencee = false;
  uint64_t requetes = 0;  // requests answered on this connection

  // asio does not copy what it writes: these strings and pieces must stay untouched until
  // SurEcrit.
  std::string continuer;
  std::string enteteEnvoi, corpsEnvoi;
  TCorpsHttp morceauxEnvoi;
  std::vector<asio::const_buffer> tampons;

  Horloge::time_point debutRequete, dernierOctet, derniereEcriture, debutVidange;
};

// ---------------------------------------------------------------------------

template <class F>
void TConnexionHttp::TInterne::Appeler(F&& f) {
  // The caller must hold a shared_ptr to the connection: f or Terminer may take it out of the
  // server's list, and with it the last other reference.
  try {
    f();
  } catch (...) {
    Terminer();
    throw;
  }
}

bool TConnexionHttp::TInterne::Reserver(size_t total) {
  size_t& tenus = serveur->corpsTenus;
  // total replaces this connection's share rather than adding to it: with 500 held, 100 of them
  // here, asking for 300 tests 700 against the limit. Giving bytes back never fails, so
  // Reserver(0) releases the share.
  if (total > compteCorps && tenus - compteCorps + total > P().CorpsEnReceptionMax) return false;
  tenus = tenus - compteCorps + total;
  compteCorps = total;
  return true;
}

const std::string& TConnexionHttp::TInterne::Pair() {
  if (!pairFormate) {
    pair = TexteAdresse(pairBrut.address());
    pairFormate = true;
  }
  return pair;
}

// Asked of the socket: after the connection has closed it is empty.
void TConnexionHttp::TInterne::LireLocale() {
  if (localeLue || phase == Ferme) return;
  // Set before the question, so that a failure is not asked again.
  localeLue = true;
  asio::error_code ec;
  const tcp::endpoint e = socket.local_endpoint(ec);
  if (ec) return;
  locale = TexteAdresse(e.address());
  portLocal = e.port();
}

void TConnexionHttp::TInterne::Demarrer() {
  asio::error_code ec;
  socket.set_option(tcp::no_delay(true), ec);
  tampon.resize(kTamponInitial);
  debutRequete = dernierOctet = Horloge::now();
  size_t max = P().ClientsMax;
  // This connection is already in the list, hence > and not >=. A maximum of 0 means no limit.
  if (max && serveur->connexions.size() > max && !LibererPlace()) {
    Refuser(503, "too many connections");
    return;
  }
  Lire();
}

void TConnexionHttp::TInterne::Lire() {
  if (lectureEnCours || phase == Ferme) return;
  std::shared_ptr<TConnexionHttp> garde = soi->shared_from_this();
  // What is left of a Content-Length body goes straight into corps, without passing through
  // tampon. ContinuerCorps has taken the bytes that came with the header and calls here only when
  // some are missing, so the length is above 0.
  if (phase == Corps && !lecteur.Requete().Morceaux) {
    lectureEnCours = lectureCorps = true;
    socket.async_read_some(
        asio::buffer(corps.data() + recuCorps, static_cast<size_t>(lecteur.Requete().ContentLength - recuCorps)),
        [garde](const asio::error_code& ec, size_t n) { garde->interne_->SurLu(ec, n, true); });
    return;
  }
  if (phase == Vidange) {
    fin = position;  // nothing received is kept
  } else if ((phase == Saut || phase == Corps) && position == fin) {
    // Every byte after the header is used: that room serves again, and the
    // header stays where the request's views point (growing the buffer
    // would move it).
    position = fin = finEntete;
  }
  if (fin == tampon.size()) {
    const TLimitesHttp& l = P().Limites;
    size_t cap = l.LigneRequeteMax + l.EnteteMax + l.LigneEnteteMax + 16;
    // Doubles up to cap, yet always leaves at least 1024 bytes free: a read into no room would
    // return 0 bytes, which SurLu takes for the end. The move does not hurt a header being read,
    // as the reader keeps offsets.
    size_t voulu = std::max(tampon.size() * 2, fin + 1024);
    tampon.resize(std::min(voulu, std::max(cap, fin + 1024)));
  }
  lectureEnCours = true;
  lectureCorps = false;
  socket.async_read_some(asio::buffer(tampon.data() + fin, tampon.size() - fin),
                         [garde](const asio::error_code& ec, size_t n) { garde->interne_->SurLu(ec, n, false); });
}

void TConnexionHttp::TInterne::SurLu(const asio::error_code& ec, size_t n, bool dansCorps) {
  lectureEnCours = false;
  // The handler can run after Terminer, because garde keeps the object alive.
  if (phase == Ferme) return;
  if (ec || n == 0) {
    Terminer();
    return;
  }
  serveur->recus += n;
  dernierOctet = Horloge::now();
  // Bytes drained after the answer are not part of a request's rate.
  if (phase == Entete || phase == Corps || phase == Saut) recusRequete += static_cast<int64_t>(n);
  if (dansCorps)
    recuCorps += static_cast<int64_t>(n);
  else
    fin += n;
  if (phase == Entete && !requeteCommencee) {
    requeteCommencee = true;
    // The clock of a request starts at its first byte, so idle time before it is not held against
    // the client.
    debutRequete = dernierOctet;
  }
  Avancer();
}

void TConnexionHttp::TInterne::Avancer() {
  switch (phase) {
    case Entete: Analyser(); break;
    case Corps: ContinuerCorps(); break;
    case Saut: ContinuerSaut(); break;
    case Vidange: Lire(); break;
    default: break;  // Attente, Envoi: the bytes wait in the buffer
  }
}

void TConnexionHttp::TInterne::Analyser() {
  // The whole buffer is given each time; the reader remembers how far it has searched. The request
  // must therefore start at index 0, which ProchaineRequete arranges.
  switch (lecteur.Lire(tampon.data(), fin)) {
    case TLecteurRequeteHttp::Incomplet:
      Lire();
      return;
    case TLecteurRequeteHttp::Refuse:
      Refuser(lecteur.Statut(), lecteur.Raison());
      return;
    case TLecteurRequeteHttp::Complet:
      break;
  }
  position = finEntete = lecteur.Consomme();
  const TRequeteHttp& r = lecteur.Requete();
  corpsLu = !r.Morceaux && r.ContentLength == 0;
  // Prepared in case the server answers without accepting the body; ContinuerSaut counts it down.
  resteSaut = r.Morceaux ? 0 : r.ContentLength;
  recuCorps = 0;
  continueEnvoye = false;
  phase = Attente;
  std::shared_ptr<TConnexionHttp> garde = soi->shared_from_this();
  // The phase is tested on each turn, as TraiterLigneLue may answer or close.
  for (size_t i = 0; i < lecteur.NombreLignes() && phase == Attente; ++i)
    Appeler([&] { soi->TraiterLigneLue(lecteur.Ligne(tampon.data(), i)); });
  if (phase == Attente) Notifier();
}

void TConnexionHttp::TInterne::Notifier() {
  TServeurHttp* s = Serveur();
  if (!s) return;
  std::shared_ptr<TConnexionHttp> garde = soi->shared_from_this();
  const TRequeteHttp& r = lecteur.Requete();
  // The default: a server method that neither answers nor changes the flag gets a 404 sent for it.
  flags = hg404;
  Appeler([&] {
    if (r.Methode == "GET")
      s->TraiterGet(*soi, flags);
    else if (r.Methode == "POST")
      s->TraiterEntetePost(*soi, flags);
    else if (r.Methode == "HEAD")
      s->TraiterHead(*soi, flags);
    else
      s->TraiterAutreMethode(*soi, flags);
  });
  if (phase != Attente) return;  // answered, or closed
  if (flags == hgAcceptData) {
    AccepterCorps();
  } else if (flags == hg404) {
    std::string c;
    std::string e = ReponseSimple(r.Version, 404, RaisonHttp(404), r.GarderOuverte, c);
    Envoyer(std::move(e), &c, nullptr, r.GarderOuverte);
  } else {
    // With another flag the answer comes later, through Envoyer.
    Surveiller();
  }
}

void TConnexionHttp::TInterne::AccepterCorps() {
  TRequeteHttp& r = lecteur.Requete();
  corps.clear();
  // There is no body to wait for, so TraiterDonneesPost is called at once with an empty one.
  if (corpsLu) {
    LivrerCorps();
    return;
  }
  size_t taille = r.Morceaux ? 0 : static_cast<size_t>(r.ContentLength);
  // Reserved before the memory is taken. The size of a chunked body is not known yet;
  // ContinuerCorps raises the share as it grows.
  bool place = Reserver(taille + 1);
  if (place) {
    try {
      corps.resize(taille);
    } catch (const std::bad_alloc&) {
      // Lack of memory is answered like a full budget, with a 503, rather than thrown into the
      // loop.
      place = false;
    }
  }
  if (!place) {
    Refuser(503, "no room for the body");
    return;
  }
  phase = Corps;
  // Skipped when bytes of the body are already here: the client is not waiting. An HTTP/1.0 client
  // does not know this answer.
  if (r.Continuer && r.Version == "HTTP/1.1" && position == fin) {
    continuer = "HTTP/1.1 100 Continue\r\n\r\n";
    continueEnvoye = true;
    // Makes Envoyer hold back an answer given meanwhile; two async_write calls on one socket must
    // not overlap.
    ecritureEnCours = true;
    std::shared_ptr<TConnexionHttp> garde = soi->shared_from_this();
    asio::async_write(socket, asio::buffer(continuer),
                      [garde](const asio::error_code& ec, size_t n) { garde->interne_->SurEcrit(ec, n); });
  }
  ContinuerCorps();
}

void TConnexionHttp::TInterne::ContinuerCorps() {
  TRequeteHttp& r = lecteur.Requete();
  if (!r.Morceaux) {
    // Takes what the buffer holds, but not beyond the body. With a length of 10 and 4 bytes here,
    // 4 are copied and Lire asks for the other 6; bytes of a following request stay in tampon.
    size_t n = static_cast<size_t>(std::min<int64_t>(r.ContentLength - recuCorps, static_cast<int64_t>(fin - position)));
    std::memcpy(corps.data() + recuCorps, tampon.data() + position, n);
    position += n;
    recuCorps += static_cast<int64_t>(n);
    if (recuCorps == r.ContentLength) {
      LivrerCorps();
      return;
    }
    Lire();
    return;
  }
  size_t lu = 0;
  TDecodeurMorceaux::TEtat etat = decodeur.Lire(tampon.data() + position, fin - position, &corps, lu);
  position += lu;
  // The decoded size is known only afterwards, so the share follows the string's capacity, with
  // one byte for its terminator.
  if (etat != TDecodeurMorceaux::Refuse && !Reserver(corps.capacity() + 1)) {
    Refuser(503, "no room for the body");
    return;
  }
  if (etat == TDecodeurMorceaux::Refuse) {
    Refuser(decodeur.Statut(), decodeur.Raison());
  } else if (etat == TDecodeurMorceaux::Complet) {
    // The server then sees the same field as for a body sent with its length.
    r.ContentLength = static_cast<int64_t>(corps.size());
    LivrerCorps();
  } else {
    Lire();  // every byte is decoded: Lire reuses their room
  }
}

void TConnexionHttp::TInterne::LivrerCorps() {
  // Set before the notification: Envoyer, called from it, would otherwise take the body for unread
  // and might close.
  corpsLu = true;
  phase = Attente;
  TServeurHttp* s = Serveur();
  if (!s) return;
  std::shared_ptr<TConnexionHttp> garde = soi->shared_from_this();
  Appeler([&] { s->TraiterDonneesPost(*soi); });
  if (phase == Attente) Surveiller();
}

// While the answer is awaited nothing is read; the socket is only watched
// so that a client that has gone is noticed.
void TConnexionHttp::TInterne::Surveiller() {
  if (surveillance || phase != Attente) return;
  surveillance = true;
  std::shared_ptr<TConnexionHttp> garde = soi->shared_from_this();
  socket.async_wait(tcp::socket::wait_read, [garde](const asio::error_code& ec) {
    TInterne& i = *garde->interne_;
    i.surveillance = false;
    if (ec || i.phase != Attente) return;
    char c;
    // MSG_PEEK leaves the byte in the socket for the next request, and MSG_DONTWAIT keeps the loop
    // from blocking. A result of 0 means the client has closed its side.
    ssize_t n = ::recv(i.socket.native_handle(), &c, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
      i.Terminer();
    else if (n < 0)
      i.Surveiller();
    // n > 0: the next request is there; it waits in the kernel.
  });
}

bool TConnexionHttp::TInterne::Envoyer(std::string entete, std::string* c, TCorpsHttp* m, bool garderOuverte) {
  // False means that nothing is sent: the request is already answered, or the connection is closed
  // or not waiting for an answer.
  if (phase != Attente && phase != Corps) return false;
  const TRequeteHttp& r = lecteur.Requete();
  // A body left unread after the answer is dropped on a kept-alive
  // connection, unless the client may not send it at all (it waits for a
  // 100 Continue) or it was accepted and half read.
  if (!corpsLu && (phase == Corps || (r.Continuer && !continueEnvoye))) garderOuverte = false;
  // Changed before the write starts, so that a second answer to the same request is turned away.
  phase = Envoi;
  garder = garderOuverte;
  enteteEnvoi = std::move(entete);
  corpsEnvoi.clear();
  morceauxEnvoi = TCorpsHttp();
  if (c) corpsEnvoi = std::move(*c);
  if (m) morceauxEnvoi = std::move(*m);
  // Filled after the moves above: a short string keeps its characters inside the object, so
  // buffers taken earlier would point to the old place.
  tampons.clear();
  tampons.push_back(asio::buffer(enteteEnvoi));
  if (!corpsEnvoi.empty()) tampons.push_back(asio::buffer(corpsEnvoi));
  for (size_t i = 0; i < morceauxEnvoi.NombreMorceaux(); ++i) tampons.push_back(asio::buffer(morceauxEnvoi.Morceau(i)));
  derniereEcriture = Horloge::now();
  if (ecritureEnCours)
    reponsePrete = true;  // after the 100 Continue
  else
    Ecrire();
  return true;
}

void TConnexionHttp::TInterne::Ecrire() {
  ecritureEnCours = true;
  reponsePrete = false;
  std::shared_ptr<TConnexionHttp> garde = soi->shared_from_this();
  asio::async_write(
      socket, tampons,
      [garde](const asio::error_code& ec, size_t n) -> size_t {
        // asio calls this before each partial write, so Echeances measures the time without
        // progress, not the length of the whole answer.
        garde->interne_->derniereEcriture = Horloge::now();
        // The most the next write may send; 0 ends the operation.
        return ec ? 0 : (size_t{1} << 30);
      },
      [garde](const asio::error_code& ec, size_t n) { garde->interne_->SurEcrit(ec, n); });
}

void TConnexionHttp::TInterne::SurEcrit(const asio::error_code& ec, size_t n) {
  ecritureEnCours = false;
  if (phase == Ferme) return;
  // Counted before the error test, as a failed write may have sent part of its bytes.
  serveur->envoyes += n;
  if (ec) {
    Terminer();
    return;
  }
  // The 100 Continue has gone and the answer was waiting behind it.
  if (reponsePrete) {
    Ecrire();
    return;
  }
  if (phase != Envoi) return;  // the 100 Continue went out
  ++requetes;
  // The request is over: its share of the body budget goes back to the other connections.
  Reserver(0);
  tampons.clear();
  enteteEnvoi.clear();
  corpsEnvoi = std::string();
  morceauxEnvoi = TCorpsHttp();
  if (!garder) {
    FermerProprement();
  } else if (!corpsLu) {
    phase = Saut;
    ContinuerSaut();
  } else {
    ProchaineRequete();
  }
}

void TConnexionHttp::TInterne::ContinuerSaut() {
  if (lecteur.Requete().Morceaux) {
    size_t lu = 0;
    // With a null corps the data is decoded only to find where the body ends, and then dropped.
    TDecodeurMorceaux::TEtat etat = decodeur.Lire(tampon.data() + position, fin - position, nullptr, lu);
    position += lu;
    if (etat == TDecodeurMorceaux::Refuse) {
      // The answer has already gone, and without a valid coding the start of the next request
      // cannot be found.
      FermerProprement();
      return;
    }
    corpsLu = etat == TDecodeurMorceaux::Complet;
  } else {
    // With 100 bytes to drop and 30 in the buffer, 70 are left and Lire goes on; bytes after the
    // body are kept for the next request.
    size_t n = static_cast<size_t>(std::min<int64_t>(resteSaut, static_cast<int64_t>(fin - position)));
    position += n;
    resteSaut -= static_cast<int64_t>(n);
    corpsLu = resteSaut == 0;
  }
  if (corpsLu)
    ProchaineRequete();
  else
    Lire();
}

void TConnexionHttp::TInterne::ProchaineRequete() {
  size_t reste = fin - position;
  // Bytes of a request sent ahead move to the front, where the reader starts; the ranges may
  // overlap, hence memmove. Views of the last request are no longer valid from here.
  if (reste) std::memmove(tampon.data(), tampon.data() + position, reste);
  fin = reste;
  position = 0;
  // An idle connection does not keep a large buffer, but one that still holds bytes cannot be
  // exchanged.
  if (!reste && tampon.size() > kTamponGarde) std::vector<char>(kTamponInitial).swap(tampon);
  if (corps.capacity() > kTamponGarde)
    std::string().swap(corps);
  else
    corps.clear();
  lecteur.Reinitialiser();
  decodeur.Reinitialiser();
  phase = Entete;
  // Bytes already here count as a request begun, so the header deadlines apply instead of the idle
  // one.
  requeteCommencee = reste > 0;
  recusRequete = static_cast<int64_t>(reste);
  debutRequete = dernierOctet = Horloge::now();
  // The next request may be whole in the buffer already, in which case waiting for a read could
  // stall it; if not, Analyser reads.
  Analyser();
}

void TConnexionHttp::TInterne::Refuser(int statut, std::string_view raison) {
  if (phase == Ferme) return;
  if (phase == Saut || phase == Vidange || phase == Envoi) {
    FermerProprement();  // the answer has gone already
    return;
  }
  if (phase == Corps) corpsLu = false;
  if (TServeurHttp* s = Serveur()) {
    std::shared_ptr<TConnexionHttp> garde = soi->shared_from_this();
    Appeler([&] { s->TraiterRefus(*soi, statut, raison); });
    // The server may have closed the connection in TraiterRefus.
    if (phase == Ferme) return;
  }
  // Envoyer takes nothing in Entete, where most refusals arise, so the phase is moved first.
  phase = Attente;
  std::string c;
  // HTTP/1.1 is fixed because the request may have been refused before its version was read. The
  // connection closes after it, as the rest of the stream can no longer be cut into requests.
  std::string e = ReponseSimple("HTTP/1.1", statut, RaisonHttp(statut), false, c);
  Envoyer(std::move(e), &c, nullptr, false);
}

// Closes at once when the client has nothing more in flight; otherwise stops
// sending and reads what comes for DureeFermeture, so that the client reads
// the answer instead of a reset.
void TConnexionHttp::TInterne::FermerProprement() {
  if (phase == Ferme) return;
  asio::error_code ec;
  if (corpsLu && position == fin && !lectureEnCours && socket.available(ec) == 0 && !ec) {
    Terminer();
    return;
  }
  phase = Vidange;
  debutVidange = Horloge::now();
  socket.shutdown(tcp::socket::shutdown_send, ec);
  position = 0;
  fin = 0;
  // If a read is already in flight this does nothing; its handler comes back here through Avancer.
  Lire();
}

void TConnexionHttp::TInterne::Terminer() {
  if (phase == Ferme) return;
  // Taken before the phase changes, since Serveur() is null once it is Ferme.
  TServeurHttp* s = Serveur();
  phase = Ferme;
  asio::error_code ec;
  // Ends the pending operations too; their handlers run later and find the phase Ferme.
  socket.close(ec);
  Reserver(0);
  std::shared_ptr<TConnexionHttp> garde = soi->shared_from_this();
  // Takes the connection out of the list even if SurFermeture throws; during that call it is still
  // listed. Declared after garde, so it is destroyed first, while the connection is still held.
  struct Retrait {
    TInterne& i;
    ~Retrait() { i.serveur->connexions.erase(i.place); }
  } retrait{*this};
  if (s) s->SurFermeture(*soi);
}

void TConnexionHttp::TInterne::Echeances(Horloge::time_point t) {
  const TParametresServeurHttp& p = P();
  // A request that comes too slowly as a whole, whatever the pace of its
  // bytes: a byte now and then must not hold a place for ever.
  auto tropLente = [&] {
    const auto duree = t - debutRequete;
    if (duree > p.DelaiRequete) return true;
    // A DebitMinimal of 0 turns the rate test off, and the first DelaiGrace is free, as a rate
    // over a very short time says little.
    if (!p.DebitMinimal || duree <= p.DelaiGrace) return false;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(duree).count();
    // Bytes per second without a division: at 100 required, 400 bytes in 5000 ms give 400000
    // against 500000, too slow.
    return recusRequete * 1000 < static_cast<int64_t>(p.DebitMinimal) * ms;
  };
  switch (phase) {
    case Entete:
      if (!requeteCommencee) {
        // A connection that has already been answered may idle for DelaiInactif; a new one must
        // send its first byte within DelaiSansOctet. Neither has a request to answer, so it is
        // closed without a 408.
        if (t - dernierOctet > (requetes ? p.DelaiInactif : p.DelaiSansOctet)) Terminer();
      } else if (t - debutRequete > p.DelaiEntete || t - dernierOctet > p.DelaiSansOctet || tropLente()) {
        Refuser(408, "request too slow");
      }
      break;
    case Corps:
      if (t - dernierOctet > p.DelaiSansOctet || tropLente()) Refuser(408, "body too slow");
      break;
    case Saut:
      // The answer to this request has already gone, so there is no status left to send.
      if (t - dernierOctet > p.DelaiSansOctet || tropLente()) Terminer();
      break;
    case Envoi:
      if (t - derniereEcriture > p.DelaiEnvoi) Terminer();
      break;
    case Vidange:
      if (t - debutVidange > p.DureeFermeture) Terminer();
      break;
    // Attente has no deadline here: the time is spent by the server, not by the client.
    default:
      break;
  }
}

bool TConnexionHttp::TInterne::Cedable() const {
  return (phase == Entete && !lecteur.LigneRequeteLue()) || phase == Vidange;
}

bool TConnexionHttp::TInterne::LibererPlace() {
  TInterne* choisie = nullptr;
  for (const std::shared_ptr<TConnexionHttp>& c : serveur->connexions) {
    TInterne* i = c->interne_.get();
    // The connection asking for room is itself in the list and in a phase that could be given up,
    // so it is left out.
    if (i == this || !i->Cedable()) continue;
    if (!choisie || i->DerniereActivite() < choisie->DerniereActivite()) choisie = i;
  }
  if (!choisie) return false;
  // Done after the loop, because Terminer erases from the list being walked.
  choisie->Terminer();
  return true;
}

// ---------------------------------------------------------------------------

TConnexionHttp::TConnexionHttp() = default;
TConnexionHttp::~TConnexionHttp() = default;

// interne_ is attached by Accepter once CreerConnexion has returned, so these accessors cannot be
// used in the constructor of a derived connection.
const TRequeteHttp& TConnexionHttp::Requete() const { return interne_->lecteur.Requete(); }
std::string& TConnexionHttp::Corps() { return interne_->corps; }
const std::string& TConnexionHttp::AdressePair() const { return interne_->Pair(); }
const std::string& TConnexionHttp::AdresseLocale() const {
  interne_->LireLocale();
  return interne_->locale;
}
uint16_t TConnexionHttp::PortLocal() const {
  interne_->LireLocale();
  return interne_->portLocal;
}
bool TConnexionHttp::Fermee() const { return interne_->phase == TInterne::Ferme; }
TServeurHttp* TConnexionHttp::Serveur() const { return interne_->Serveur(); }
// Closes at once, without draining: an answer still being written is cut short.
void TConnexionHttp::Fermer() { interne_->Terminer(); }

bool TConnexionHttp::Envoyer(std::string entete, std::string corps, bool garderOuverte) {
  return interne_->Envoyer(std::move(entete), &corps, nullptr, garderOuverte);
}

bool TConnexionHttp::Envoyer(std::string entete, TCorpsHttp corps, bool garderOuverte) {
  return interne_->Envoyer(std::move(entete), nullptr, &corps, garderOuverte);
}

bool TConnexionHttp::RepondreNonImplemente() {
  const TRequeteHttp& r = Requete();
  std::string c;
  std::string e = ReponseSimple(r.Version, 501, "Unimplemented", r.GarderOuverte, c);
  return interne_->Envoyer(std::move(e), &c, nullptr, r.GarderOuverte);
}

// ---------------------------------------------------------------------------

TServeurHttp::TServeurHttp(TParametresServeurHttp parametres)
    : parametres_(std::move(parametres)), interne_(std::make_shared<TInterne>(this)) {}

TServeurHttp::~TServeurHttp() {
  Arreter();
  // Pending handlers may keep the inner state alive after this object; they test this pointer
  // before they use it.
  interne_->serveur = nullptr;
}

bool TServeurHttp::Actif() const { return interne_->actif; }
uint16_t TServeurHttp::Port() const { return interne_->port; }
uint64_t TServeurHttp::OctetsRecus() const { return interne_->recus; }
uint64_t TServeurHttp::OctetsEnvoyes() const { return interne_->envoyes; }

std::vector<std::shared_ptr<TConnexionHttp>> TServeurHttp::Connexions() const {
  // A copy, so the caller can walk it while connections close; it also keeps them alive.
  return {interne_->connexions.begin(), interne_->connexions.end()};
}

std::shared_ptr<TConnexionHttp> TServeurHttp::CreerConnexion() { return std::make_shared<TConnexionHttp>(); }

void TServeurHttp::TraiterHead(TConnexionHttp& c, THttpGetFlag& flags) { c.RepondreNonImplemente(); }
void TServeurHttp::TraiterAutreMethode(TConnexionHttp& c, THttpGetFlag& flags) { c.RepondreNonImplemente(); }

bool TServeurHttp::Demarrer(std::string& erreur) {
  TInterne& i = *interne_;
  if (i.actif) return true;
  ReleverLimiteFichiers();
  // Later changes to parametres_ take effect at the next start only.
  i.p = parametres_;
  asio::error_code ec;
  asio::ip::address a = asio::ip::make_address(i.p.Adresse, ec);
  if (ec) {
    erreur = "Invalid listening address \"" + i.p.Adresse + "\"";
    return false;
  }
  tcp::endpoint e(a, i.p.Port);
  // Reads ec when called, so it reports the step that has just failed. Closing the acceptor lets a
  // later Demarrer open it again.
  auto echec = [&](const char* etape) {
    erreur = std::string(etape) + " " + i.p.Adresse + " port " + std::to_string(i.p.Port) + ": " + ec.message();
    asio::error_code ignore;
    i.accepteur.close(ignore);
    return false;
  };
  if (i.accepteur.open(e.protocol(), ec)) return echec("Cannot open");
  // Allows a restart on the same port while old connections are still in TIME_WAIT. An error here
  // is ignored; bind reports the one that matters.
  i.accepteur.set_option(tcp::acceptor::reuse_address(true), ec);
  // An IPv6 socket bound to "::" then takes IPv4 clients as well, whose addresses TexteAdresse
  // turns back.
  if (a.is_v6()) i.accepteur.set_option(asio::ip::v6_only(false), ec);
  if (i.accepteur.bind(e, ec)) return echec("Cannot listen on");
  if (i.accepteur.listen(i.p.Backlog, ec)) return echec("Cannot listen on");
  // Asked of the socket because with port 0 the system chooses one.
  i.port = i.accepteur.local_endpoint(ec).port();
  i.actif = true;
  // Raised before Accepter and Balayer, which capture it for their handlers.
  ++i.generation;
  i.Accepter();
  i.Balayer();
  SurServeurDemarre();
  return true;
}

void TServeurHttp::Arreter() {
  TInterne& i = *interne_;
  if (!i.actif) return;
  // First, so that handlers and calls made during the stop see the server as inactive.
  i.actif = false;
  asio::error_code ec;
  i.accepteur.close(ec);
  i.balayage.cancel();
  i.pause.cancel();
  // A copy, since each Terminer erases from the list.
  std::vector<std::shared_ptr<TConnexionHttp>> toutes(i.connexions.begin(), i.connexions.end());
  for (auto& c : toutes) c->interne_->Terminer();
  SurServeurArrete();
}

void TServeurHttp::TInterne::Accepter() {
  if (!actif) return;
  std::shared_ptr<TInterne> soi(serveur->interne_);
  uint64_t g = generation;
  accepteur.async_accept(pairAccepte, [soi, g](const asio::error_code& ec, tcp::socket s) {
    TInterne& i = *soi;
    // A handler of an earlier start may still arrive after a stop and a new start; the generation
    // tells it apart.
    if (!i.actif || g != i.generation || !i.serveur) return;
    if (ec) {
      int e = ec.value();
      // A lack of descriptors or memory would fail again at once and keep the loop busy, so
      // accepting pauses. After another error, such as a client already gone, it goes on directly.
      if (e == EMFILE || e == ENFILE || e == ENOBUFS || e == ENOMEM) {
        i.pause.expires_after(i.p.PauseAcceptation);
        i.pause.async_wait([soi, g](const asio::error_code& ec) {
          if (!ec && soi->actif && g == soi->generation) soi->Accepter();
        });
      } else {
        i.Accepter();
      }
      return;
    }
    std::shared_ptr<TConnexionHttp> c = i.serveur->CreerConnexion();
    c->interne_ = std::make_unique<TConnexionHttp::TInterne>(c.get(), soi, std::move(s));
    // Copied before the next Accepter, which fills pairAccepte again.
    c->interne_->pairBrut = i.pairAccepte;
    // Listed before Demarrer, which counts the list and may end in Terminer, where place is
    // erased.
    c->interne_->place = i.connexions.insert(i.connexions.end(), c);
    // Armed before Demarrer, whose notifications may throw; the server would otherwise stop
    // accepting.
    i.Accepter();
    c->interne_->Demarrer();
  });
}

std::chrono::milliseconds TServeurHttp::TInterne::Periode() const {
  auto m = std::min({p.DelaiEntete, p.DelaiRequete, p.DelaiSansOctet, p.DelaiGrace, p.DelaiInactif, p.DelaiEnvoi,
                     p.DureeFermeture});
  // A deadline is noticed up to one period late, so the period is a quarter of the shortest: 2 s
  // gives 500 ms, while 10 s gives 2500 ms, cut to 1000.
  return std::clamp(m / 4, std::chrono::milliseconds(5), std::chrono::milliseconds(1000));
}

// One sweep for every connection's deadlines rather than a timer each.
void TServeurHttp::TInterne::Balayer() {
  std::shared_ptr<TInterne> soi(serveur->interne_);
  uint64_t g = generation;
  balayage.expires_after(Periode());
  balayage.async_wait([soi, g](const asio::error_code& ec) {
    TInterne& i = *soi;
    if (ec || !i.actif || g != i.generation) return;
    // Armed first: a notification below may wait in a nested loop, or throw.
    i.Balayer();
    Horloge::time_point t = Horloge::now();
    // Echeances may close connections, this one or others, so a copy is walked. One that was
    // closed during the sweep is in phase Ferme and is passed over.
    std::vector<std::shared_ptr<TConnexionHttp>> toutes(i.connexions.begin(), i.connexions.end());
    for (auto& c : toutes) c->interne_->Echeances(t);
  });
}

}  // namespace tq
