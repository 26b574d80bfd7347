/*
 * Builds the status, header fields and body of an HTTP answer. The status methods lead to
 * DefinirPageHtml, most of them through DefinirPageErreur, which escapes the message first; they
 * return the object so that calls can be chained. The body has two parts, Corps and then Vues, and
 * code that needs it in one piece must call AplatirCorps first.
 */
#include "host/http/reponse_http.h"

#include "base/text/entites.h"

namespace tq {

TReponseHttp::TReponseHttp(bool garderOuverte) {
  Connexion = garderOuverte ? "Keep-Alive" : "Close";
  // This call empties Charset, so the default charset has to be set after it.
  DefinirOK();
  TypeContenu = "text/html";
  Charset = "ISO-8859-1";
}

TReponseHttp& TReponseHttp::DefinirPageHtml(int32_t statut, std::string_view raison, std::string_view messageHtml) {
  Statut = statut;
  Raison = raison;
  // Without a message the body is left alone, so a handler may fill Corps before or after setting
  // such a status.
  if (!messageHtml.empty()) {
    // Escaped for the title and the heading only; Raison keeps the plain text for the status line.
    std::string r = EchapperXml(raison, true);
    Corps.clear();
    // The 80 covers the fixed tags (66 characters), and the reason appears twice.
    Corps.reserve(80 + 2 * r.size() + messageHtml.size());
    Corps += "<HTML><HEAD><TITLE>";
    Corps += r;
    Corps += "</TITLE></HEAD><BODY><H1>";
    Corps += r;
    Corps += "</H1>";
    Corps += messageHtml;
    Corps += "<P></BODY></HTML>";
  }
  // With an empty charset, the Content-Type header names none. A handler that wants one must set
  // it after the status.
  Charset.clear();
  return *this;
}

// Messages can carry request data (an exception's text): escaped, so that
// a page never runs what a caller sent.
TReponseHttp& TReponseHttp::DefinirPageErreur(int32_t statut, std::string_view raison, std::string_view message) {
  return DefinirPageHtml(statut, raison, EchapperXml(message, true));
}

// This and the next three methods take the offset within their hundred: DefinirSucces with 4 sets
// 204, DefinirErreurClient with 4 sets 404.
TReponseHttp& TReponseHttp::DefinirSucces(int32_t d, std::string_view raison, std::string_view message) {
  return DefinirPageErreur(200 + d, raison, message);
}
TReponseHttp& TReponseHttp::DefinirRedirection(int32_t d, std::string_view raison, std::string_view message) {
  return DefinirPageErreur(300 + d, raison, message);
}
TReponseHttp& TReponseHttp::DefinirErreurClient(int32_t d, std::string_view raison, std::string_view message) {
  return DefinirPageErreur(400 + d, raison, message);
}
TReponseHttp& TReponseHttp::DefinirErreurServeur(int32_t d, std::string_view raison, std::string_view message) {
  return DefinirPageErreur(500 + d, raison, message);
}

TReponseHttp& TReponseHttp::DefinirOK() { return DefinirPageErreur(200, "OK", {}); }

TReponseHttp& TReponseHttp::DefinirNonModifie() {
  DefinirPageErreur(304, "Not Modified", {});
  // An empty message does not clear the body, and a 304 answer must not carry one, so anything
  // already written is removed here.
  Corps.clear();
  return *this;
}

TReponseHttp& TReponseHttp::DefinirNonAutorise(std::string_view defi) {
  DefinirPageErreur(401, "Unauthorized", "The request requires user authentication.");
  // Sent as the value of the WWW-Authenticate header, which a 401 answer needs for the client to
  // know how to authenticate.
  AuthentificationWWW = defi;
  return *this;
}

TReponseHttp& TReponseHttp::DefinirInterdit() {
  return DefinirPageErreur(403, "Forbidden", "The HTTP server understood the request, but is refusing to fulfill it.");
}

TReponseHttp& TReponseHttp::DefinirNonTrouve() {
  return DefinirPageErreur(
      404, "Not Found", "The server has not found anything matching the requested address (URI) ( not found ).");
}

TReponseHttp& TReponseHttp::DefinirErreurInterne(std::string_view message) {
  std::string html =
      "The HTTP server encountered an unexpected condition which prevented it from fulfilling the request.<BR>";
  // Only the message is escaped. The sentence before it contains a real <BR>, which
  // DefinirPageErreur would turn into visible text.
  html += EchapperXml(message, true);
  return DefinirPageHtml(500, "Internal Server Error", html);
}

void TReponseHttp::AplatirCorps() {
  if (Vues.NombreMorceaux() == 0) return;
  // Reserves the full size at once, so appending the pieces does not reallocate.
  Corps.reserve(TailleCorps());
  for (size_t i = 0; i < Vues.NombreMorceaux(); ++i) Corps += Vues.Morceau(i);
  // The pieces are now in Corps; left in Vues, they would be counted and sent a second time.
  Vues = TCorpsHttp();
}

void TReponseHttp::ViderCorps() {
  // Both parts must go for TailleCorps to be 0. The status and the header fields stay.
  Corps.clear();
  Vues = TCorpsHttp();
}

}  // namespace tq
