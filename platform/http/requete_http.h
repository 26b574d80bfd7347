// Reception of one HTTP/1.x request from the bytes of a connection: the
// request line, the header lines and their fields, and the chunked transfer
// coding of a body. No sockets here, so that the rules can be tested and
// measured alone; the connection (serveur_http.h) feeds the bytes.
//
// The reader works in place: the fields are views into the caller's buffer
// (method and version are upper-cased there), valid until the buffer changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// What the server accepts before it refuses a request (answer, then close).
struct TLimitesHttp {
  size_t LigneRequeteMax = 8 * 1024;  // 414 beyond
  size_t LigneEnteteMax = 8 * 1024;   // 431 beyond
  size_t LignesEnteteMax = 100;       // 431 beyond
  size_t EnteteMax = 64 * 1024;       // header lines in all; 431 beyond
  int64_t CorpsMax = 16 * 1024 * 1024;  // 413 beyond
};

struct TRequeteHttp {
  std::string_view Methode;     // upper case
  std::string_view Chemin;      // before the first '?'
  std::string_view Parametres;  // after the first '?'
  // The version of the answers: "HTTP/1.1" for "HTTP/1.y" (y > 0), otherwise
  // "HTTP/1.0"; any other "HTTP/x.y" is refused (505).
  std::string_view Version;
  // The header lines in order, line ends removed; a name ends at its ':'.
  std::vector<std::string_view> LignesEntete;
  // Values start after the colon and its blanks; trailing blanks removed.
  // Host is given once at most, a name or address with an optional port
  // 1-65535 (400 otherwise).
  std::string_view ContentType, Accept, Referer, AcceptLanguage, AcceptEncoding, UserAgent, Authorization,
      Cookie, Host, HoteNom, HotePort, Connection, Range;
  // 0 when absent (a value that is not a plain decimal number is refused);
  // for a chunked body, its decoded size once it is complete.
  int64_t ContentLength = 0;
  bool GarderOuverte = false;  // the keep-alive flag
  bool Morceaux = false;       // Transfer-Encoding: chunked
  bool Continuer = false;      // Expect: 100-continue
  // Bytes of the request line and the header lines with their line ends,
  // the closing empty line included.
  size_t TailleEntete = 0;

  // The text after the ':' of the first header line whose name is `nom`
  // (case ignored), untrimmed; empty when there is none.
  std::string_view Valeur(std::string_view nom) const;
  bool Contient(std::string_view nom) const;
};

class TLecteurRequeteHttp {
 public:
  enum TEtat { Incomplet, Complet, Refuse };

  // `portServeur` is the Host port of a Host header without one.
  TLecteurRequeteHttp(const TLimitesHttp& limites, std::string portServeur);

  // Ready for a new request (keeps the memory of the previous ones).
  void Reinitialiser();

  // `octets` holds every byte received since Reinitialiser, the new ones at
  // its end; its address may change from one call to the next, not the bytes
  // already given. Complet: Requete() is filled with views into `octets` and
  // Consomme() bytes (empty lines skipped before the request included) belong
  // to the header. Refuse: Statut() and Raison() say why.
  TEtat Lire(char* octets, size_t taille);

  const TRequeteHttp& Requete() const { return requete_; }
  TRequeteHttp& Requete() { return requete_; }
  // The request line is whole (and was not empty).
  bool LigneRequeteLue() const { return !lignes_.empty(); }
  size_t Consomme() const { return consomme_; }
  int Statut() const { return statut_; }
  std::string_view Raison() const { return raison_; }
  // The request line and the header lines read, once complete.
  size_t NombreLignes() const { return lignes_.size(); }
  std::string_view Ligne(const char* octets, size_t i) const;

 private:
  struct TLigne {
    size_t debut, taille;  // line end excluded
  };
  TEtat Refuser(int statut, std::string_view raison);
  TEtat Analyser(char* octets);

  const TLimitesHttp& limites_;
  std::string portServeur_;
  TRequeteHttp requete_;
  std::vector<TLigne> lignes_;
  size_t scan_ = 0;        // where the search for the next LF resumes
  size_t debutLigne_ = 0;  // start of the line being read
  size_t tailleEntetes_ = 0;
  size_t consomme_ = 0;
  int statut_ = 0;
  std::string_view raison_;
};

// The chunked transfer coding of a request body: chunk sizes in hexadecimal
// with optional extensions, then trailer lines, all under the limits.
class TDecodeurMorceaux {
 public:
  enum TEtat { Incomplet, Complet, Refuse };

  explicit TDecodeurMorceaux(const TLimitesHttp& limites) : limites_(limites) {}
  void Reinitialiser();

  // Decodes from [octets, octets + taille): the data goes to the end of
  // `corps` (dropped when it is null); `lu` says how many bytes were used.
  // Refuse: 400 for a malformed coding, 413 for a body over the limit,
  // 431 for trailers over the header limits.
  TEtat Lire(const char* octets, size_t taille, std::string* corps, size_t& lu);
  int Statut() const { return statut_; }
  std::string_view Raison() const { return raison_; }
  int64_t Taille() const { return total_; }

 private:
  enum TPhase { Taille_, Donnees, FinDonnees, Remorque };
  TEtat Refuser(int statut, std::string_view raison);
  // Appends to ligne_ up to LF; true when the line is complete.
  bool LireLigne(const char* octets, size_t taille, size_t& i, size_t max);

  const TLimitesHttp& limites_;
  TPhase phase_ = Taille_;
  std::string ligne_;
  bool ligneTropLongue_ = false;
  int64_t reste_ = 0;  // data bytes left in the chunk
  int64_t total_ = 0;
  size_t lignesRemorque_ = 0, tailleRemorque_ = 0;
  int statut_ = 0;
  std::string_view raison_;
};

// The reason phrase of the statuses the server gives itself.
std::string_view RaisonHttp(int statut);

bool EgauxSansCasseAscii(std::string_view a, std::string_view b);

}  // namespace tq
