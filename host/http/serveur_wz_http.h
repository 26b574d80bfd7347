// The program's HTTP server on the connection layer (platform/http): the
// layer reads and frames requests; this server routes each one to a handler
// (aiguilleur_http.h), composes and sends its answer (reponse_http.h), may
// compress the body, and tells its journals each step (evenements_http.h).
// Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/exception.h"
#include "host/http/aiguilleur_http.h"
#include "host/http/compression_http.h"
#include "host/http/evenements_http.h"
#include "host/http/reponse_http.h"
#include "platform/http/serveur_http.h"

namespace tq {

// Listening failed (port in use, address not available).
class EServeurHttp : public Exception {
 public:
  using Exception::Exception;
};

class TWzServeurHttp;
class TKrwTimer;

class TWzConnexionHttp : public TConnexionHttp {
 public:
  // The request path; "/" once a POST without a handler was refused.
  std::string_view Chemin() const;
  void SetChemin(std::string chemin);
  bool GarderOuverte() const { return Requete().GarderOuverte; }
  // The received body: Content-Length bytes, zero-terminated.
  int32_t LongueurCorpsRecue() { return static_cast<int32_t>(Corps().size()); }

  // The last column of the event log: four quoted items, the fourth holding
  // a request's failure messages separated by "<br>". The event log empties
  // it after writing a line; it never grows past kTexteJournalMax.
  static constexpr size_t kTexteJournalMax = 16 * 1024;
  std::string& TexteSupplementaireJournal() { return texteJournal_; }
  void AjouterMessageJournal(std::string_view message);

  std::vector<TFormatCompressionHttp> LireEncodagesAcceptes() const;
  // From the query, else, for a POST, from the multipart field or the
  // URL-encoded body of that name; empty when absent.
  std::string GetParametre(std::string_view nom);
  static bool LireChampsMultipart(std::string_view corps, std::string_view frontiere, std::string_view nom,
                                  std::string& valeur, std::string& nomFichier);

  TWzServeurHttp* ServeurWz() const;
  // Each request line and header line goes to the journals.
  void TraiterLigneLue(std::string_view ligne) override;
  // A new request begins.
  void Reinitialiser();

 private:
  std::string texteJournal_;
  std::string chemin_;
  bool cheminRemplace_ = false;
};

// The class created for every connection of the program.
class TConnexionServiceWeb : public TWzConnexionHttp {};

class TWzServeurHttp : public TServeurHttp {
 public:
  explicit TWzServeurHttp(TParametresServeurHttp parametres = {});
  ~TWzServeurHttp() override;

  template <class T>
  void SetClasseConnexion() {
    classeConnexion_ = [] { return std::make_shared<T>(); };
  }

  TAiguilleurHttp& Aiguilleur() { return *aiguilleur_; }
  TGestionnaireJournauxHttp& Journaux() { return journaux_; }
  TGestionnaireCompresseursHttp& Compresseurs() { return compresseurs_; }

  // Listens and tells the journals; a failure is told, then raised
  // (EServeurHttp).
  void Activer();
  // Closes the listener and every connection, then tells the journals.
  void Desactiver();

  // The header in order, its empty line included; may compress the body.
  virtual std::string ComposerEnteteReponse(TWzConnexionHttp& c, TReponseHttp& r);
  // Sends the answer once (errors of the sending are ignored), tells the
  // journals, frees it.
  void EnvoyerReponse(TWzConnexionHttp& c, std::unique_ptr<TReponseHttp> r);

  // Sends the event when a journal is active; otherwise nothing is made.
  template <class E, class... A>
  void Notifier(A&&... args) {
    if (journaux_.UnActif()) journaux_.Notifier(std::make_unique<E>(std::forward<A>(args)...));
  }

  std::shared_ptr<TConnexionHttp> CreerConnexion() override;
  void TraiterGet(TConnexionHttp& c, THttpGetFlag& flags) override;
  void TraiterHead(TConnexionHttp& c, THttpGetFlag& flags) override;
  // A POST's handler checks access from the header alone: refused, it is
  // answered at once and the connection closes without reading the body.
  void TraiterEntetePost(TConnexionHttp& c, THttpGetFlag& flags) override;
  void TraiterDonneesPost(TConnexionHttp& c) override;
  void TraiterRefus(TConnexionHttp& c, int statut, std::string_view raison) override;

  // POST bodies (the SOAP requests) go to their handler one at a time, in
  // arrival order: one that arrives while another is processed (its
  // operation waiting in a nested loop), or while occupe answers true (a
  // synchronous wait of the program, a reload of the base), waits
  // unanswered, and its connection reads nothing more meanwhile. GETs are
  // served all the while.
  void SetOccupe(std::function<bool()> occupe) { occupe_ = std::move(occupe); }
  size_t PostsEnAttente() const { return postsEnAttente_.size(); }

 private:
  // Routes and answers one request; HEAD goes out without a body.
  void Servir(TWzConnexionHttp& c, THttpGetFlag& flags, uint8_t methode, bool sansCorps);

  Ref<TAiguilleurHttp> aiguilleur_;
  TGestionnaireJournauxHttp journaux_;
  TGestionnaireCompresseursHttp compresseurs_;
  std::function<std::shared_ptr<TWzConnexionHttp>()> classeConnexion_;

  bool PeutTraiterPost() const { return !postEnCours_ && !(occupe_ && occupe_()); }
  void TraiterPost(TWzConnexionHttp& c);
  // The next waiting bodies, as long as nothing holds them back; otherwise
  // looks again shortly.
  void TraiterPostsEnAttente();
  std::function<bool()> occupe_;
  std::deque<std::weak_ptr<TConnexionHttp>> postsEnAttente_;
  bool postEnCours_ = false;
  std::unique_ptr<TKrwTimer> relance_;
};

}  // namespace tq
