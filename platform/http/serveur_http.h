// The HTTP connection layer under the system's own HTTP server: a listening
// socket on the main run loop, one connection object per client, the
// reception of requests (requete_http.h) and the sending of the answers that
// the server above composes. It decides nothing about what an answer says,
// except for the refusals of malformed or oversized requests.
//
// A request goes up as one notification of the server (TraiterGet,
// TraiterHead, TraiterEntetePost, then TraiterDonneesPost with the whole
// body); the answer comes back through TConnexionHttp::Envoyer, at once or
// much later. Until it does, the connection reads nothing more.
//
// Everything runs on the thread of TBoucle::Principale(). Notifications may
// nest (a handler that waits in TBoucle::Attendre lets other connections go
// on), never two for one connection; Arreter and Fermer may be called from a
// notification.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/requete_http.h"

namespace tq {

class TServeurHttp;

// What a notification leaves for the layer to do. hg404: nothing was decided,
// the layer answers 404; hgWillSendMySelf: the server answers with Envoyer;
// hgAcceptData: the body is read and given to TraiterDonneesPost.
enum THttpGetFlag { hg404, hgWillSendMySelf, hgAcceptData };

struct TParametresServeurHttp {
  std::string Adresse = "0.0.0.0";  // "::" listens on IPv6 and IPv4
  uint16_t Port = 8080;             // 0: the kernel picks one (see Port())
  int Backlog = 511;
  // Connections at once; 0 = no limit. At the limit a new connection takes
  // the place of the one idle the longest (between requests, or before its
  // request line is whole, or draining after its answer); 503 when none is.
  size_t ClientsMax = 1024;
  std::chrono::milliseconds DureeFermeture{10000};  // drain after an early answer
  TLimitesHttp Limites;
  size_t CorpsEnReceptionMax = 256u * 1024 * 1024;  // bodies held by connections; 503 beyond
  std::chrono::milliseconds DelaiEntete{20000};     // whole header; 408 after
  std::chrono::milliseconds DelaiRequete{60000};    // whole request, header and body; 408 after
  std::chrono::milliseconds DelaiSansOctet{10000};  // silence inside a request; 408 after
  // Below this many bytes a second over the whole request so far, once
  // DelaiGrace has passed since its first byte: 408. 0: no minimum.
  size_t DebitMinimal = 512;
  std::chrono::milliseconds DelaiGrace{5000};
  std::chrono::milliseconds DelaiInactif{15000};    // kept-alive connection between requests
  std::chrono::milliseconds DelaiEnvoi{60000};      // an answer that the client does not read
  std::chrono::milliseconds PauseAcceptation{100};  // out of file descriptors
};

// An answer body made of pieces: texts moved in, and views of texts that
// outlive the sending (a resource, a page the server keeps). Sent without a
// copy.
class TCorpsHttp {
 public:
  void AjouterVue(std::string_view morceau);
  void AjouterTexte(std::string morceau);
  size_t Taille() const { return taille_; }
  size_t NombreMorceaux() const { return morceaux_.size(); }
  std::string_view Morceau(size_t i) const;

 private:
  struct TMorceau {
    std::string texte;
    std::string_view vue;
    bool possede;
  };
  std::vector<TMorceau> morceaux_;
  size_t taille_ = 0;
};

class TConnexionHttp : public std::enable_shared_from_this<TConnexionHttp> {
 public:
  TConnexionHttp();
  virtual ~TConnexionHttp();
  TConnexionHttp(const TConnexionHttp&) = delete;
  TConnexionHttp& operator=(const TConnexionHttp&) = delete;

  // The current request; its views hold until its answer has been sent.
  const TRequeteHttp& Requete() const;
  // The accepted body (Requete().ContentLength bytes, zero-terminated); the
  // server may change it in place or move it out.
  std::string& Corps();

  const std::string& AdressePair() const;  // dotted IPv4 for IPv4 clients
  // Read from the socket when first asked; empty (0) when first asked once
  // the connection is closed.
  const std::string& AdresseLocale() const;
  uint16_t PortLocal() const;

  // Sends the answer to the current request: `entete` complete with its
  // empty line, then the body, in one gathered write. After the last byte
  // the connection closes unless garderOuverte. False when no answer is
  // expected (none asked, already sent, connection closed).
  bool Envoyer(std::string entete, std::string corps, bool garderOuverte);
  bool Envoyer(std::string entete, TCorpsHttp corps, bool garderOuverte);
  // The answer to a method that is not served: "<version> 501 Unimplemented".
  bool RepondreNonImplemente();

  // Closes at once, without an answer.
  void Fermer();
  bool Fermee() const;
  // The server, or none once it is stopped or gone.
  TServeurHttp* Serveur() const;

  // Each request line and header line in order, once the header is
  // complete and before its notification (a refused header gives none).
  virtual void TraiterLigneLue(std::string_view ligne) {}

 private:
  friend class TServeurHttp;
  struct TInterne;
  std::unique_ptr<TInterne> interne_;
};

class TServeurHttp {
 public:
  explicit TServeurHttp(TParametresServeurHttp parametres = {});
  virtual ~TServeurHttp();
  TServeurHttp(const TServeurHttp&) = delete;
  TServeurHttp& operator=(const TServeurHttp&) = delete;

  // Read at the next Demarrer.
  TParametresServeurHttp& Parametres() { return parametres_; }

  // Listens; false with the reason (port in use, bad address...) otherwise.
  // The process's open-file soft limit is raised to its hard limit first, so
  // that ClientsMax, not the soft limit, bounds the connections.
  bool Demarrer(std::string& erreur);
  // Closes the listener and every connection (no answer is sent).
  void Arreter();
  bool Actif() const;
  uint16_t Port() const;  // the port listened on

  uint64_t OctetsRecus() const;
  uint64_t OctetsEnvoyes() const;
  // The open connections, oldest first.
  std::vector<std::shared_ptr<TConnexionHttp>> Connexions() const;

  // Made for each accepted socket; a server above returns its own class.
  virtual std::shared_ptr<TConnexionHttp> CreerConnexion();

  // Notifications of a complete header. The defaults: GET and POST get the
  // layer's 404, HEAD and any other method its 501 (RepondreNonImplemente).
  virtual void TraiterGet(TConnexionHttp& c, THttpGetFlag& flags) {}
  virtual void TraiterHead(TConnexionHttp& c, THttpGetFlag& flags);
  virtual void TraiterAutreMethode(TConnexionHttp& c, THttpGetFlag& flags);
  virtual void TraiterEntetePost(TConnexionHttp& c, THttpGetFlag& flags) {}
  // The accepted body is complete in c.Corps().
  virtual void TraiterDonneesPost(TConnexionHttp& c) {}
  // A request refused by the layer itself, before its answer goes out.
  virtual void TraiterRefus(TConnexionHttp& c, int statut, std::string_view raison) {}

  virtual void SurServeurDemarre() {}
  virtual void SurServeurArrete() {}
  // Once per connection, whatever ends it; the connection is still whole.
  virtual void SurFermeture(TConnexionHttp& c) {}

 private:
  friend class TConnexionHttp;
  struct TInterne;
  TParametresServeurHttp parametres_;
  std::shared_ptr<TInterne> interne_;
};

}  // namespace tq
