// The SOAP front's older HTTP server: connections answered by the front's
// events with fixed plain-text answers. A POST is checked whole at header
// time, before its body is read, and its SOAP processing may wait for the
// idle step (fiche_vrex_principal.h). It stands directly on the connection
// layer (platform/http), without router, journals or compression.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/serveur_http.h"

namespace tq {

class TWzHttpServer;
class TTraitementRequeteWsdlServiceWeb;

class TWzHttpConnection : public TConnexionHttp {
 public:
  // The status of the last fixed answer.
  int32_t Statut() const { return statut_; }
  void SetStatut(int32_t statut) { statut_ = statut; }
  const std::string& SuiviConnexion() const { return suiviConnexion_; }
  // Bytes of the current request's header, its request line and empty line
  // included.
  size_t LenTotalHeaderRecept() const { return lenTotalHeaderRecept_; }
  bool Rep() const { return rep_; }
  bool Deflate() const { return deflate_; }

  TWzHttpServer* ServeurVrex() const;

  // Once the header is complete: a document path that reaches outside the
  // document folder gets the fixed 404 page and the connection closes; GET
  // and POST go to the server's events; any other method, HEAD included,
  // gets 501.
  void TraiterRequete(THttpGetFlag& flags);

  // The path (URL-decoded, '/' as '\') under the document folder "c:\wwwroot",
  // made absolute; refused when what follows the folder holds ".." or begins
  // with "\.", "\/" or "\\". Text only: no file is opened.
  static bool CheminDocumentRefuse(std::string_view chemin);
  // "HTTP/1.0 404 Not Found" with its page, whole.
  static const std::string& Reponse404();

 private:
  friend class TWzHttpServer;
  int32_t statut_ = 0;
  std::string suiviConnexion_;
  size_t lenTotalHeaderRecept_ = 0;
  bool rep_ = true, deflate_ = true;
};

// The connection class while the front's older server runs: the SOAP call
// as analysed at header time, its body, and where its processing stands.
class TVrexConnexion : public TWzHttpConnection {
 public:
  enum TEtatSoap : uint8_t { Inactif = 0, CorpsComplet = 1, EnTraitement = 2, Traite = 3 };

  std::string Action, Version;
  std::string CorpsRequete;
  uint8_t EtatSoap = Inactif;
  bool Attente401 = false;  // the POST came without Authorization

  // The fixed answers, each one text sent whole; the first line is the
  // request's version and the status, every line ends with CR LF. All
  // close the connection after sending except RepondreNonAutorise(n > 0).
  void EnvoyerTexte(std::string texte, bool garderOuverte);
  // 0: "Connection: Close"; n > 0: kept alive, "Keep-Alive: n".
  void RepondreNonAutorise(int32_t secondes);
  void RepondreInterdit();
  void RepondreTropGrand(int32_t limiteKo);
  void RepondreErreurInterne();
  void RepondreNonImplemente();
  void RepondreHtml(std::string_view texte);
  void RepondreXml(std::string_view texte);
  // The description's pieces (between its "{RequestHost}") joined by the
  // request's Host, or by the local address and port when the Host is
  // absent or is no plain host[:port].
  void RepondreWsdl(const TTraitementRequeteWsdlServiceWeb& description);

 private:
  // The status line, Content-Type, Content-Length, then the lines of suite
  // (each with its CR LF) and the empty line.
  std::string Entete(std::string_view ligneStatut, std::string_view typeContenu, size_t longueur,
                     std::string_view suite) const;
  // text/plain: the text and CR LF, the connection closed after it.
  void RepondreErreur(int32_t statut, std::string_view ligneStatut, const std::string& texte);
  void RepondreDocument(std::string_view typeContenu, std::string_view texte);
};

class TWzHttpServer : public TServeurHttp {
 public:
  using TEvenementEntete = std::function<void(TWzHttpConnection&, THttpGetFlag&)>;
  using TEvenementConnexion = std::function<void(TWzHttpConnection&)>;

  explicit TWzHttpServer(TParametresServeurHttp parametres = {});
  ~TWzHttpServer() override;

  template <class T>
  void SetClasseConnexion() {
    classeConnexion_ = [] { return std::make_shared<T>(); };
  }

  // Copied to each connection when it is made.
  bool Rep = true;
  bool deflate = true;
  std::string SuiviConnexion;

  uint64_t FluxSortantTotal() const { return OctetsEnvoyes(); }
  uint64_t FluxEntrantTotal() const { return OctetsRecus(); }

  TEvenementEntete SurGetDocument, SurPostDocument;
  TEvenementConnexion SurPostedData;
  std::function<void()> SurServerStarted, SurServerStopped;

  std::shared_ptr<TConnexionHttp> CreerConnexion() override;
  void TraiterGet(TConnexionHttp& c, THttpGetFlag& flags) override;
  void TraiterHead(TConnexionHttp& c, THttpGetFlag& flags) override;
  void TraiterEntetePost(TConnexionHttp& c, THttpGetFlag& flags) override;
  void TraiterAutreMethode(TConnexionHttp& c, THttpGetFlag& flags) override;
  void TraiterDonneesPost(TConnexionHttp& c) override;
  void SurServeurDemarre() override;
  void SurServeurArrete() override;

 private:
  std::function<std::shared_ptr<TWzHttpConnection>()> classeConnexion_;
};

}  // namespace tq
