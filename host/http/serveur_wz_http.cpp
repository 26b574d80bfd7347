/*
 * Routes each HTTP request to its handler and sends the answer. GET and HEAD go straight to
 * Servir, which finds the handler, lets it fill a TReponseHttp and passes that to EnvoyerReponse.
 * A POST comes in two steps: TraiterEntetePost checks access from the header, then
 * TraiterDonneesPost serves the body or queues it. postEnCours_, occupe_ and postsEnAttente_
 * together keep POST handlers from overlapping, even when one runs a nested message loop. The
 * connection class keeps the journal text and the replaced path, and reads parameters.
 */
#include "host/http/serveur_wz_http.h"

#include "base/application/krw_timer.h"
#include "base/core/format.h"
#include "base/text/casse.h"
#include "host/http/outils_http.h"

namespace tq {

// TraiterRefus fills the places in order: status code, standard reason for that code, then the
// particular cause of the refusal.
TQ_RESSOURCE(ServeurHttp, RS_RequeteRefusee_DSS, "Requête HTTP refusée : %0:d %1:s (%2:s)");

namespace {

// nom must bring its own colon and blank.
void AjouterLigneEntete(std::string& h, std::string_view nom, std::string_view valeur) {
  h += nom;
  h += valeur;
  h += "\r\n";
}

}  // namespace

// ---------------------------------------------------------------------------

std::string_view TWzConnexionHttp::Chemin() const { return cheminRemplace_ ? std::string_view(chemin_) : Requete().Chemin; }

// The flag, not the text, marks the replacement, so even an empty path would count. It holds until
// Reinitialiser; routing reads Requete().Chemin and does not see it.
void TWzConnexionHttp::SetChemin(std::string chemin) {
  chemin_ = std::move(chemin);
  cheminRemplace_ = true;
}

// One connection object can serve several requests, so a path replaced for one must not show in
// the next. The journal text is kept, since the event log empties it.
void TWzConnexionHttp::Reinitialiser() {
  cheminRemplace_ = false;
  chemin_.clear();
}

void TWzConnexionHttp::AjouterMessageJournal(std::string_view message) {
  std::string& t = texteJournal_;
  // Escaped here: the event log writes the text as it stands inside its
  // script line. A first message is cut to fit; once full, later messages
  // are left out. The closing quote always stays.
  if (t.empty()) {
    // 14 is the 13 characters of the opening below plus the closing quote.
    t.reserve(14 + message.size());
    t = "\"\", \"\", \"\", \"";
    // The limit is one short so that the closing quote still fits.
    AjouterChaineJavaScript(t, message, kTexteJournalMax - 1);
    t += '"';
    return;
  }
  // The separator is put in before escaping applies, because AjouterChaineJavaScript would turn
  // its "<" into \x3C.
  std::string suite = "<br>";
  AjouterChaineJavaScript(suite, message);
  // The closing quote is removed and put back, so the text grows by exactly the size of suite. A
  // later message goes in whole or not at all.
  if (t.size() + suite.size() > kTexteJournalMax) return;
  t.pop_back();
  t += suite;
  t += '"';
}

std::vector<TFormatCompressionHttp> TWzConnexionHttp::LireEncodagesAcceptes() const {
  return LireFormatsCompression(Requete().AcceptEncoding);
}

std::string TWzConnexionHttp::GetParametre(std::string_view nom) {
  const TRequeteHttp& r = Requete();
  std::string valeur;
  // A parameter in the query wins over the body, even when its value is empty. The body is read
  // for POST only.
  if (ChercherParametre(r.Parametres, nom, valeur) || r.Methode != "POST") return valeur;
  std::string_view type = r.ContentType;
  // Drops the attributes: "multipart/form-data; boundary=x" leaves "multipart/form-data". Without
  // a semicolon the whole type is taken.
  std::string_view media = ElaguerHttp(type.substr(0, type.find(';')));
  if (EgauxSansCasseAnsi(media, "multipart/form-data")) {
    size_t b = type.find("boundary=");
    std::string fichier;
    // The 9 is the length of "boundary=". Without a boundary the parts cannot be told apart, and
    // the result stays empty.
    if (b != std::string_view::npos) LireChampsMultipart(Corps(), ElaguerHttp(type.substr(b + 9)), nom, valeur, fichier);
    return valeur;
  }
  // Any other content type is read as URL-encoded pairs.
  ChercherParametre(Corps(), nom, valeur);
  return valeur;
}

// Goes from part to part, reading the headers of each, and stops at the first part chosen. valeur
// and nomFichier change only on success; nomFichier becomes empty when the part has no filename.
bool TWzConnexionHttp::LireChampsMultipart(std::string_view corps, std::string_view frontiere, std::string_view nom,
                                           std::string& valeur, std::string& nomFichier) {
  if (frontiere.empty()) return false;
  std::string debut = "--" + std::string(frontiere) + "\r\n";
  // The line break before a delimiter belongs to the delimiter, not to the value. The last
  // delimiter, with its two extra dashes, starts the same way, so one search finds both kinds.
  std::string fin = "\r\n--" + std::string(frontiere);
  for (size_t p = corps.find(debut); p != std::string_view::npos; p = corps.find(debut, p)) {
    p += debut.size();
    bool choisie = false;
    std::string fichier;
    // The part's header lines, up to the first empty one.
    for (;;) {
      size_t eol = corps.find("\r\n", p);
      // A header line without an end means a truncated body, and the search is given up.
      if (eol == std::string_view::npos) return false;
      std::string_view ligne = corps.substr(p, eol - p);
      p = eol + 2;
      if (ligne.empty()) break;
      constexpr std::string_view kDisposition = "Content-Disposition:";
      if (ligne.size() < kDisposition.size() || !EgauxSansCasseAnsi(ligne.substr(0, kDisposition.size()), kDisposition))
        continue;
      // The attribute name=, not the end of filename=.
      for (size_t a = ligne.find("name=\""); a != std::string_view::npos; a = ligne.find("name=\"", a + 1)) {
        // In filename="a" the text name=" is found after an "e", so it is passed over. At the
        // start of the line, a blank stands in for the missing character.
        char avant = a ? ligne[a - 1] : ' ';
        if (avant == ' ' || avant == ';' || avant == '\t') {
          std::string_view v = ligne.substr(a + 6);
          choisie = v.size() >= nom.size() && EgauxSansCasseAnsi(v.substr(0, nom.size()), nom);
          break;
        }
      }
      size_t f = ligne.find("filename=\"");
      if (f != std::string_view::npos) {
        std::string_view v = ligne.substr(f + 10);
        fichier = v.substr(0, v.find('"'));
      }
    }
    // p is already past this part's headers, so the next search starts in its content and finds
    // the following delimiter.
    if (!choisie) continue;
    size_t e = corps.find(fin, p);
    // The value is copied as raw bytes, without URL decoding; if no delimiter follows, it runs to
    // the end of the body.
    valeur = corps.substr(p, e == std::string_view::npos ? std::string_view::npos : e - p);
    nomFichier = std::move(fichier);
    return true;
  }
  return false;
}

TWzServeurHttp* TWzConnexionHttp::ServeurWz() const { return static_cast<TWzServeurHttp*>(Serveur()); }

void TWzConnexionHttp::TraiterLigneLue(std::string_view ligne) {
  // Does nothing when the connection has no server.
  if (TWzServeurHttp* s = ServeurWz()) s->Notifier<TLigneEnteteLue>(*this, ligne);
}

// ---------------------------------------------------------------------------

TWzServeurHttp::TWzServeurHttp(TParametresServeurHttp parametres)
    : TServeurHttp(std::move(parametres)), aiguilleur_(Nouveau<TAiguilleurHttp>()) {
  // The default class; a later call of SetClasseConnexion replaces the factory for connections
  // created after it.
  SetClasseConnexion<TWzConnexionHttp>();
}

// Stops while the router, the journals and the queue still exist; they are destroyed before the
// base class's own destructor runs.
TWzServeurHttp::~TWzServeurHttp() { Arreter(); }

std::shared_ptr<TConnexionHttp> TWzServeurHttp::CreerConnexion() { return classeConnexion_(); }

void TWzServeurHttp::Activer() {
  std::string erreur;
  if (!Demarrer(erreur)) {
    EServeurHttp e(erreur);
    // The journals get their own copy of the exception before it is raised to the caller.
    Notifier<TErreurActivationHttp>(*this, std::make_exception_ptr(e));
    throw e;
  }
  Notifier<TActivationHttp>(*this);
}

void TWzServeurHttp::Desactiver() {
  // Waiting bodies are forgotten first, so none is taken up while or after the connections close.
  postsEnAttente_.clear();
  Arreter();
  Notifier<TDesactivationHttp>(*this);
}

std::string TWzServeurHttp::ComposerEnteteReponse(TWzConnexionHttp& c, TReponseHttp& r) {
  std::string encodage;
  // Must come first: compression may change the body, and the Content-Type and Content-Length
  // lines below depend on its final size.
  bool compresse = compresseurs_.ChoisirCompresseur(r, c, encodage);
  std::string h;
  h.reserve(160 + r.TypeContenu.size() + r.Raison.size());
  h += c.Requete().Version;
  h += ' ';
  h += std::to_string(r.Statut);
  h += ' ';
  h += r.Raison;
  h += "\r\n";
  if (r.TailleCorps() != 0) {
    h += "Content-Type: ";
    h += r.TypeContenu;
    if (!r.Charset.empty()) {
      h += "; charset=";
      h += r.Charset;
    }
    if (!r.Frontiere.empty()) {
      h += "; boundary=";
      h += r.Frontiere;
    }
    h += "\r\n";
  }
  // Written even for an empty body, as 0, so that the client of a connection kept open knows where
  // the answer ends.
  AjouterLigneEntete(h, "Content-Length: ", std::to_string(r.TailleCorps()));
  if (!r.Connexion.empty()) AjouterLigneEntete(h, "Connection: ", r.Connexion);
  if (!r.ProxyConnexion.empty()) AjouterLigneEntete(h, "Proxy-Connection: ", r.ProxyConnexion);
  if (compresse) AjouterLigneEntete(h, "Content-Encoding: ", encodage);
  if (!r.Pragma.empty()) AjouterLigneEntete(h, "Pragma: ", r.Pragma);
  if (!r.CacheControl.empty()) AjouterLigneEntete(h, "Cache-Control: ", r.CacheControl);
  if (r.DateModification != 0) AjouterLigneEntete(h, "Last-Modified: ", FormaterDateHttp(r.DateModification));
  if (!r.AuthentificationWWW.empty()) AjouterLigneEntete(h, "WWW-Authenticate: ", r.AuthentificationWWW);
  h += "\r\n";
  return h;
}

void TWzServeurHttp::EnvoyerReponse(TWzConnexionHttp& c, std::unique_ptr<TReponseHttp> r) {
  std::string entete = ComposerEnteteReponse(c, *r);
  // Ignoring case matters: the constructor writes "Close" and TraiterEntetePost "close". An empty
  // Connexion keeps the connection open.
  bool garder = !EgauxSansCasseAnsi(r->Connexion, "close");
  // Told before the bytes leave, so that the journals see the body as sent
  // without a copy of it.
  Notifier<TEnvoiReponseHttp>(c, *r, entete);
  try {
    // Pieces can go out without a copy only when nothing precedes them in Corps; otherwise both
    // parts are joined into one string.
    if (r->Corps.empty() && r->Vues.NombreMorceaux() != 0) {
      c.Envoyer(std::move(entete), std::move(r->Vues), garder);
    } else {
      r->AplatirCorps();
      c.Envoyer(std::move(entete), std::move(r->Corps), garder);
    }
  } catch (const std::exception&) {
  }
}

// Every path that sends passes through EnvoyerReponse once. An unknown path gives 404, and an
// exception from the handler gives 500 and a line in the connection's journal text.
void TWzServeurHttp::Servir(TWzConnexionHttp& c, THttpGetFlag& flags, uint8_t methode, bool sansCorps) {
  auto r = std::make_unique<TReponseHttp>(c.GarderOuverte());
  try {
    if (TTraitementRequeteHttp* t = aiguilleur_->ChercherTraitement(methode, c.Requete().Chemin)) {
      t->Executer(c, flags, *r);
      // A handler that changes flags takes the answer away from this method: the one built here is
      // dropped unsent.
      if (flags != hgWillSendMySelf) return;
    } else {
      r->DefinirNonTrouve();
    }
  } catch (const std::exception& e) {
    // The handler may have changed flags before it failed; the error page is sent from here all
    // the same.
    flags = hgWillSendMySelf;
    c.AjouterMessageJournal(e.what());
    r->DefinirErreurInterne(e.what());
  }
  // Done after routing and error handling, so a 404 or 500 answer to a HEAD has no body either.
  if (sansCorps) r->ViderCorps();
  EnvoyerReponse(c, std::move(r));
}

void TWzServeurHttp::TraiterGet(TConnexionHttp& connexion, THttpGetFlag& flags) {
  auto& c = static_cast<TWzConnexionHttp&>(connexion);
  c.Reinitialiser();
  Notifier<TReceptionEnteteRequeteHttp>(c);
  flags = hgWillSendMySelf;
  Servir(c, flags, TAiguilleurHttp::kMethodeGet, false);
}

void TWzServeurHttp::TraiterHead(TConnexionHttp& connexion, THttpGetFlag& flags) {
  auto& c = static_cast<TWzConnexionHttp&>(connexion);
  c.Reinitialiser();
  flags = hgWillSendMySelf;
  // Routed as a GET, so a GET handler also answers HEAD without knowing it.
  Servir(c, flags, TAiguilleurHttp::kMethodeGet, true);
}

void TWzServeurHttp::TraiterEntetePost(TConnexionHttp& connexion, THttpGetFlag& flags) {
  auto& c = static_cast<TWzConnexionHttp&>(connexion);
  c.Reinitialiser();
  Notifier<TReceptionEnteteRequeteHttp>(c);
  auto r = std::make_unique<TReponseHttp>(c.GarderOuverte());
  if (TTraitementRequeteHttp* t = aiguilleur_->ChercherTraitement(TAiguilleurHttp::kMethodePost, c.Requete().Chemin)) {
    // The access check needs the header only: a caller it refuses is
    // answered now and never holds a body's place in the server.
    bool admis = false;
    try {
      // If the check throws, admis stays false and the caller gets the 500 page instead of being
      // let in.
      admis = t->VerifierAcces(c, flags, *r);
    } catch (const std::exception& e) {
      c.AjouterMessageJournal(e.what());
      r->DefinirErreurInterne(e.what());
    }
    if (admis) {
      // The answer made here is discarded; once the body has arrived, Servir makes a new one and
      // looks up the handler again.
      flags = hgAcceptData;
      return;
    }
    // The refused body is not read; on a connection kept open, its bytes would be taken for the
    // next request.
    r->Connexion = "close";
  } else {
    // Set before sending, because the journals told by EnvoyerReponse may ask for Chemin.
    c.SetChemin("/");
    r->DefinirNonTrouve();
  }
  flags = hgWillSendMySelf;
  EnvoyerReponse(c, std::move(r));
}

void TWzServeurHttp::TraiterDonneesPost(TConnexionHttp& connexion) {
  auto& c = static_cast<TWzConnexionHttp&>(connexion);
  Notifier<TReceptionDonneesRequeteHttp>(c);
  // The queue must be empty too, or a new body would overtake those already waiting. The queue
  // holds weak pointers, so it does not keep a connection alive.
  if (postsEnAttente_.empty() && PeutTraiterPost())
    TraiterPost(c);
  else
    postsEnAttente_.push_back(c.weak_from_this());
  // Takes up what arrived while the handler ran, or arranges another look if the program is busy.
  if (!postsEnAttente_.empty()) TraiterPostsEnAttente();
}

// The flag covers the whole run of the handler, so a body that arrives in a nested loop is queued,
// not served inside it.
void TWzServeurHttp::TraiterPost(TWzConnexionHttp& c) {
  postEnCours_ = true;
  THttpGetFlag flags = hgWillSendMySelf;
  try {
    Servir(c, flags, TAiguilleurHttp::kMethodePost, false);
  } catch (...) {
    // Servir handles std::exception from the handler; any other type must still clear the flag, or
    // no later POST would be served.
    postEnCours_ = false;
    throw;
  }
  postEnCours_ = false;
}

void TWzServeurHttp::TraiterPostsEnAttente() {
  while (!postsEnAttente_.empty() && PeutTraiterPost()) {
    std::shared_ptr<TConnexionHttp> c = postsEnAttente_.front().lock();
    // Removed before it is served, since a nested loop may come back to this queue during
    // TraiterPost and must not find the same entry.
    postsEnAttente_.pop_front();
    // A client that left while waiting is skipped.
    if (c && !c->Fermee()) TraiterPost(static_cast<TWzConnexionHttp&>(*c));
  }
  // While a POST runs, no timer is needed: the call that started it looks at the queue again when
  // it returns.
  if (postsEnAttente_.empty() || postEnCours_) return;
  // Held back by occupe_: nothing tells when that ends, so look again soon.
  if (!relance_) {
    // Made on first need and reused afterwards. As a member, it is destroyed with the server its
    // callback refers to.
    relance_ = std::make_unique<TKrwTimer>();
    relance_->SetInterval(5);
    relance_->SetOnTimer([this](TObject*) {
      // Switched off before the queue is tried, so each start gives one look; if the queue is
      // still held back, the call below switches it on again.
      relance_->SetEnabled(false);
      TraiterPostsEnAttente();
    });
  }
  relance_->SetEnabled(true);
}

// Only writes the refusal to the journal, with the peer's address; it sends nothing itself.
void TWzServeurHttp::TraiterRefus(TConnexionHttp& c, int statut, std::string_view raison) {
  JournaliserServeurHttp(Formater(ChargerRessource(ServeurHttp_RS_RequeteRefusee_DSS), {statut, RaisonHttp(statut), raison}),
                         c.AdressePair());
}

}  // namespace tq
