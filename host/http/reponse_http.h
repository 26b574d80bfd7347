// The answer under construction: one per request, filled by a handler and
// sent once by the server (TWzServeurHttp::EnvoyerReponse). A handler never
// writes to the socket itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/temps/date_heure.h"
#include "platform/http/serveur_http.h"

namespace tq {

class TReponseHttp {
 public:
  // 200 "OK", "text/html" in "ISO-8859-1", Connection from the request's
  // keep-alive flag.
  explicit TReponseHttp(bool garderOuverte);

  // Status and reason; a non-empty message becomes the body's HTML page
  // (reason and message escaped); the charset is emptied in every case.
  TReponseHttp& DefinirPageErreur(int32_t statut, std::string_view raison, std::string_view message);
  TReponseHttp& DefinirSucces(int32_t decalage, std::string_view raison, std::string_view message);
  TReponseHttp& DefinirRedirection(int32_t decalage, std::string_view raison, std::string_view message);
  TReponseHttp& DefinirErreurClient(int32_t decalage, std::string_view raison, std::string_view message);
  TReponseHttp& DefinirErreurServeur(int32_t decalage, std::string_view raison, std::string_view message);

  TReponseHttp& DefinirOK();
  TReponseHttp& DefinirNonModifie();
  TReponseHttp& DefinirNonAutorise(std::string_view defi);
  TReponseHttp& DefinirInterdit();
  TReponseHttp& DefinirNonTrouve();
  TReponseHttp& DefinirErreurInterne(std::string_view message);

  // The body: Corps, followed by Vues, pieces of texts that outlive the
  // sending (a text the handler keeps), which go out without a copy.
  size_t TailleCorps() const { return Corps.size() + Vues.Taille(); }
  // Vues appended to Corps (before the body is compressed).
  void AplatirCorps();
  void ViderCorps();

  int32_t Statut = 200;
  std::string Raison;
  std::string Corps;
  TCorpsHttp Vues;
  std::string TypeContenu;
  std::string Charset;
  std::string Frontiere;
  std::string Connexion;
  std::string ProxyConnexion;
  std::string AuthentificationWWW;
  std::string Pragma;
  std::string CacheControl;
  TDateTime DateModification = 0;  // 0: no Last-Modified
  // False for an answer that shows a journal: written into a journal, each
  // view would hold the whole journal once more.
  bool Journaliser = true;

 private:
  // The page with a message already in HTML.
  TReponseHttp& DefinirPageHtml(int32_t statut, std::string_view raison, std::string_view messageHtml);
};

}  // namespace tq
