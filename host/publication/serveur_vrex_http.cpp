/*
 * Routes each request of the older SOAP server from the base server's virtual hooks to the front's
 * events, and builds the fixed answers those events send back. CreerConnexion makes a connection
 * of the registered class; the four header-time hooks then meet in TraiterRequete, which answers
 * by itself or calls the GET or POST event. A posted body arrives later through
 * TraiterDonneesPost, on the same connection object, so what the POST event stored there is still
 * at hand. The TVrexConnexion answers record the status first, then pass through Entete, which
 * computes no length itself.
 */
#include "host/publication/serveur_vrex_http.h"

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "host/http/outils_http.h"
#include "host/publication/traitement_requete_service_web.h"

namespace tq {

namespace {

// No trailing backslash: the request path is appended as it stands and brings its own leading
// slash.
constexpr std::string_view kDossierDocumentsVrex = "c:\\wwwroot";
// Each line carries its CR LF, as Entete inserts this text unchanged before the closing empty
// line.
constexpr std::string_view kFermetureVrex = "Connection: Close\r\nProxy-Connection: Close\r\n";
constexpr std::string_view kTexteVrex = "text/plain; charset=iso-8859-1";

// "." segments dropped; ".." drops itself and the segment before it, never
// the drive.
std::string DevelopperCheminVrex(std::string_view chemin) {
  // Views into chemin, which must outlive the loop; the result is a string of its own.
  std::vector<std::string_view> segments;
  for (size_t debut = 0;;) {
    size_t fin = chemin.find('\\', debut);
    std::string_view s = chemin.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut);
    // With "c:\wwwroot\a\..\b", ".." removes "a" and the result is "c:\wwwroot\b".
    if (s == "..") {
      if (segments.size() > 1) segments.pop_back();
    } else if (s != "." || segments.empty()) {
      // Empty segments are kept, so a doubled separator survives into the result, where
      // CheminDocumentRefuse looks for it. A trailing separator likewise comes back unchanged.
      segments.push_back(s);
    }
    if (fin == std::string_view::npos) break;
    debut = fin + 1;
  }
  std::string r;
  for (size_t i = 0; i < segments.size(); ++i) {
    if (i) r += '\\';
    r += segments[i];
  }
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------

TWzHttpServer* TWzHttpConnection::ServeurVrex() const { return static_cast<TWzHttpServer*>(Serveur()); }

bool TWzHttpConnection::CheminDocumentRefuse(std::string_view chemin) {
  // Decoding comes before the slash replacement, so that an encoded slash (%2F) also becomes a
  // separator and is seen by the segment walk.
  std::string decode = DecoderUrl(chemin, false);
  for (char& ch : decode)
    if (ch == '/') ch = '\\';
  const std::string absolu = DevelopperCheminVrex(std::string(kDossierDocumentsVrex) + decode);
  const std::string_view suite =
      absolu.size() > kDossierDocumentsVrex.size() ? std::string_view(absolu).substr(kDossierDocumentsVrex.size())
                                                   : std::string_view();
  // The test is on the text, not on whole segments: "/a..b" is refused for the ".." inside its
  // name, "/.x" for its leading dot and "//x" for its doubled separator, while "/a/../b" has
  // become "\b" and passes.
  return suite.find("..") != std::string_view::npos || suite.starts_with("\\.") || suite.starts_with("\\/") ||
         suite.starts_with("\\\\");
}

// Built once, at the first call, and shared by later ones; Content-Length is taken from the page,
// so its text can change freely.
const std::string& TWzHttpConnection::Reponse404() {
  static const std::string reponse = [] {
    const std::string page =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
        "<html>\r\n<head>\r\n<title>404 Not Found</title>\r\n</head>\r\n<body>\r\n<h1>404 Not Found</h1>\r\n"
        "<p>The requested URL  was not found on this server.</p>\r\n</body>\r\n</html>\r\n";
    return "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(page.size()) +
           "\r\n\r\n" + page;
  }();
  return reponse;
}

void TWzHttpConnection::TraiterRequete(THttpGetFlag& flags) {
  const TRequeteHttp& r = Requete();
  // Stored before any branch, so the events can already read it.
  lenTotalHeaderRecept_ = r.TailleEntete;
  // The path is judged before the method: a HEAD on a refused path gets 404, not 501.
  if (CheminDocumentRefuse(r.Chemin)) {
    flags = hgWillSendMySelf;
    statut_ = 404;
    Envoyer(Reponse404(), std::string(), false);
    return;
  }
  // Can be null, as the cast keeps a null server null; both event branches test it. A GET or POST
  // without its event matches no branch and leaves flags as received.
  TWzHttpServer* s = ServeurVrex();
  if (r.Methode == "GET" && s && s->SurGetDocument) {
    s->SurGetDocument(*this, flags);
  } else if (r.Methode == "POST" && s && s->SurPostDocument) {
    s->SurPostDocument(*this, flags);
  } else if (r.Methode != "GET" && r.Methode != "POST") {
    flags = hgWillSendMySelf;
    statut_ = 501;
    // The qualified name selects the base connection's 501 even when the object is a
    // TVrexConnexion, which declares an answer of the same name.
    TConnexionHttp::RepondreNonImplemente();
  }
}

// ---------------------------------------------------------------------------

std::string TVrexConnexion::Entete(std::string_view ligneStatut, std::string_view typeContenu, size_t longueur,
                                   std::string_view suite) const {
  std::string h;
  h.reserve(96 + suite.size());
  h += Requete().Version;
  h += ' ';
  h += ligneStatut;
  h += "\r\nContent-Type: ";
  h += typeContenu;
  h += "\r\nContent-Length: ";
  h += std::to_string(longueur);
  h += "\r\n";
  h += suite;
  h += "\r\n";
  return h;
}

void TVrexConnexion::EnvoyerTexte(std::string texte, bool garderOuverte) {
  Envoyer(std::move(texte), std::string(), garderOuverte);
}

void TVrexConnexion::RepondreErreur(int32_t statut, std::string_view ligneStatut, const std::string& texte) {
  SetStatut(statut);
  // The added CR LF counts in the length: a text of 5 bytes is announced as 7.
  const std::string corps = texte + "\r\n";
  EnvoyerTexte(Entete(ligneStatut, kTexteVrex, corps.size(), kFermetureVrex) + corps, false);
}

void TVrexConnexion::RepondreNonAutorise(int32_t secondes) {
  SetStatut(401);
  const std::string corps = TraduireDefaut("EcrVrexPrincipalErreur401") + "\r\n";
  // The same test on secondes chooses these headers and the flag given to EnvoyerTexte; the two
  // must agree, or the client would be told the opposite of what the connection does. With 10, the
  // client reads "Keep-Alive: 10" and can repeat the call with credentials on this connection.
  std::string suite = secondes > 0 ? "Connection: keep-alive\r\nProxy-Connection: keep-alive\r\nKeep-Alive: " +
                                         std::to_string(secondes) + "\r\n"
                                   : std::string(kFermetureVrex);
  suite += "WWW-Authenticate: Basic Realm=TqVrex\r\n";
  EnvoyerTexte(Entete("401 Unauthorized", kTexteVrex, corps.size(), suite) + corps, secondes > 0);
}

void TVrexConnexion::RepondreInterdit() {
  RepondreErreur(403, "403 Forbidden", TraduireDefaut("EcrVrexPrincipalErreur403"));
}

void TVrexConnexion::RepondreTropGrand(int32_t limiteKo) {
  RepondreErreur(413, "413 Request Entity Too Large",
                 Formater(TraduireDefaut("EcrVrexPrincipalErreur413_D"), {limiteKo}));
}

void TVrexConnexion::RepondreErreurInterne() {
  RepondreErreur(500, "500 Internal Server Error", TraduireDefaut("EcrVrexPrincipalErreur500"));
}

void TVrexConnexion::RepondreNonImplemente() {
  RepondreErreur(501, "501 Not Implemented", TraduireDefaut("EcrVrexPrincipalErreur501"));
}

// The text goes out unchanged, with no CR LF added, unlike the error answers.
void TVrexConnexion::RepondreDocument(std::string_view typeContenu, std::string_view texte) {
  SetStatut(200);
  std::string t = Entete("200 OK", typeContenu, texte.size(), kFermetureVrex);
  t += texte;
  EnvoyerTexte(std::move(t), false);
}

void TVrexConnexion::RepondreHtml(std::string_view texte) { RepondreDocument("text/html; charset=iso-8859-1", texte); }

void TVrexConnexion::RepondreXml(std::string_view texte) { RepondreDocument("text/xml; charset=iso-8859-1", texte); }

// The body is handed to Envoyer apart from the header, where the other answers join both in one
// text.
void TVrexConnexion::RepondreWsdl(const TTraitementRequeteWsdlServiceWeb& description) {
  // Views of the description, which outlives the sending: no copy of it.
  TCorpsHttp corps;
  description.AjouterDescriptionServie(
      corps, TTraitementRequeteWsdlServiceWeb::TexteHote(Requete().Host, AdresseLocale(), PortLocal()));
  SetStatut(200);
  Envoyer(Entete("200 OK", "text/xml; charset=iso-8859-1", corps.Taille(), kFermetureVrex), std::move(corps), false);
}

// ---------------------------------------------------------------------------

TWzHttpServer::TWzHttpServer(TParametresServeurHttp parametres) : TServeurHttp(std::move(parametres)) {
  // A default class, so that CreerConnexion never calls an empty function; a later
  // SetClasseConnexion replaces it for the connections made afterwards.
  SetClasseConnexion<TWzHttpConnection>();
}

// Stops while this class's events and overrides still exist; from the base destructor, virtual
// calls would no longer reach them.
TWzHttpServer::~TWzHttpServer() { Arreter(); }

std::shared_ptr<TConnexionHttp> TWzHttpServer::CreerConnexion() {
  std::shared_ptr<TWzHttpConnection> c = classeConnexion_();
  // Later changes to the server's settings reach new connections only.
  c->rep_ = Rep;
  c->deflate_ = deflate;
  c->suiviConnexion_ = SuiviConnexion;
  return c;
}

void TWzHttpServer::TraiterGet(TConnexionHttp& c, THttpGetFlag& flags) {
  // The cast holds because CreerConnexion makes only TWzHttpConnection objects or classes derived
  // from it; the same goes for the hooks below.
  static_cast<TWzHttpConnection&>(c).TraiterRequete(flags);
}
void TWzHttpServer::TraiterHead(TConnexionHttp& c, THttpGetFlag& flags) {
  static_cast<TWzHttpConnection&>(c).TraiterRequete(flags);
}
void TWzHttpServer::TraiterEntetePost(TConnexionHttp& c, THttpGetFlag& flags) {
  static_cast<TWzHttpConnection&>(c).TraiterRequete(flags);
}
void TWzHttpServer::TraiterAutreMethode(TConnexionHttp& c, THttpGetFlag& flags) {
  static_cast<TWzHttpConnection&>(c).TraiterRequete(flags);
}

void TWzHttpServer::TraiterDonneesPost(TConnexionHttp& c) {
  // Without the event, the received body is left unanswered here.
  if (SurPostedData) SurPostedData(static_cast<TWzHttpConnection&>(c));
}

void TWzHttpServer::SurServeurDemarre() {
  if (SurServerStarted) SurServerStarted();
}

void TWzHttpServer::SurServeurArrete() {
  if (SurServerStopped) SurServerStopped();
}

}  // namespace tq
