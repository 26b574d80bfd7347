/*
 * Answers HTTP requests with texts stored as program resources. A handler loads its text at
 * construction and copies it into the response at each request; the schema handler reuses that
 * step and changes the content type. The description handler also derives a second text, cuts both
 * at the host placeholder at construction, and later joins the selected pieces around a host text.
 * Those pieces are views into the handler's own strings, so the strings must stay unchanged and
 * alive as long as the pieces or a response built from them.
 */
#include "host/publication/traitement_requete_service_web.h"

#include "base/fichiers/ressource_texte.h"
#include "host/http/reponse_http.h"
#include "host/http/serveur_wz_http.h"
#include "platform/soap/ecrivain_wsdl.h"

namespace tq {

namespace {

constexpr std::string_view kDateCopyright = "{DateCopyright}";
constexpr std::string_view kRequestHost = "{RequestHost}";

// Plain range tests, unlike the <cctype> functions, do not depend on the locale and take a
// negative char without special care.
bool EstChiffre(char c) { return c >= '0' && c <= '9'; }
bool EstHexa(char c) { return EstChiffre(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// ':' is not in the set, so the name scan in TexteHote stops where the port begins.
bool EstLettreNom(char c) { return EstChiffre(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' || c == '_'; }

}  // namespace

TTraitementRequeteServiceWebRessource::TTraitementRequeteServiceWebRessource(std::string_view nomRessource)
    : texte_(ChargerRessource(nomRessource)) {}

std::string TTraitementRequeteServiceWebRessource::ChargerRessource(std::string_view nom) {
  std::string t = TRessourceTexte(nom, "RCDATA").LireTexte();
  if (size_t p = t.find(kDateCopyright); p != std::string::npos) t.erase(p, kDateCopyright.size());
  return t;
}

void TTraitementRequeteServiceWebRessource::Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) {
  r.Corps = texte_;
  flags = hgWillSendMySelf;
}

// ---------------------------------------------------------------------------

TTraitementRequeteSchemaServiceWeb::TTraitementRequeteSchemaServiceWeb()
    : TTraitementRequeteServiceWebRessource(kRessourceSchemaEncodageSoap) {}

void TTraitementRequeteSchemaServiceWeb::Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) {
  TTraitementRequeteServiceWebRessource::Traiter(c, flags, r);
  r.TypeContenu = "text/xml";
  r.Charset = "iso-8859-1";
}

// ---------------------------------------------------------------------------

TTraitementRequeteWsdlServiceWeb::TTraitementRequeteWsdlServiceWeb()
    : TTraitementRequeteServiceWebRessource("VrexDocumentWSDL"),
      litterale_(DescriptionLitterale(texte_)),
      morceauxEncode_(Morceaux(texte_)),
      morceauxLitteral_(Morceaux(litterale_)) {}

// Both sets of pieces exist since construction; the switch flips a flag and cuts nothing again.
void TTraitementRequeteWsdlServiceWeb::UtiliserEncode() { litteral_ = false; }
void TTraitementRequeteWsdlServiceWeb::UtiliserLitteral() { litteral_ = true; }

std::vector<std::string_view> TTraitementRequeteWsdlServiceWeb::Morceaux(const std::string& texte) {
  std::vector<std::string_view> m;
  std::string_view reste = texte;
  for (size_t p; (p = reste.find(kRequestHost)) != std::string_view::npos;) {
    m.push_back(reste.substr(0, p));
    reste.remove_prefix(p + kRequestHost.size());
  }
  // Pushed even when empty: a placeholder at the very end still needs a piece after it, or its
  // host would be lost when the pieces are joined.
  m.push_back(reste);
  return m;
}

std::string TTraitementRequeteWsdlServiceWeb::TexteHote(std::string_view host, const std::string& adresseLocale,
                                                        uint16_t portLocal) {
  // An IPv6 address is bracketed to keep its colons apart from the port: "::1" and 8080 give
  // "[::1]:8080".
  auto locale = [&] {
    bool v6 = adresseLocale.find(':') != std::string::npos;
    return (v6 ? "[" + adresseLocale + "]" : adresseLocale) + ":" + std::to_string(portLocal);
  };
  if (host.empty() || host.size() > 255) return locale();
  size_t fin = 0;
  if (host[0] == '[') {
    fin = host.find(']');
    // "[]" has its closing bracket at index 1 and is refused here as empty.
    if (fin == std::string_view::npos || fin < 2) return locale();
    for (size_t i = 1; i < fin; ++i)
      if (!EstHexa(host[i]) && host[i] != ':' && host[i] != '.') return locale();
    // Steps past the bracket, so that both branches leave fin on the first byte after the host.
    ++fin;
  } else {
    while (fin < host.size() && EstLettreNom(host[fin])) ++fin;
    if (fin == 0) return locale();
  }
  if (fin < host.size()) {
    std::string_view port = host.substr(fin);
    // The length counts the colon, so one to five digits pass: ":81" does, ":" and ":123456" do
    // not. "hote/x" also falls back, since its rest begins with '/'.
    if (port[0] != ':' || port.size() < 2 || port.size() > 6) return locale();
    for (char ch : port.substr(1))
      if (!EstChiffre(ch)) return locale();
  }
  return std::string(host);
}

void TTraitementRequeteWsdlServiceWeb::AjouterDescriptionServie(TCorpsHttp& corps, const std::string& hote) const {
  const std::vector<std::string_view>& m = litteral_ ? morceauxLitteral_ : morceauxEncode_;
  for (size_t i = 0; i < m.size(); ++i) {
    // The host goes before each piece but the first, so three pieces receive two hosts.
    if (i) corps.AjouterTexte(hote);
    corps.AjouterVue(m[i]);
  }
}

void TTraitementRequeteWsdlServiceWeb::Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) {
  // The pieces are views of the description, which the handler keeps.
  r.ViderCorps();
  AjouterDescriptionServie(r.Vues, TexteHote(c.Requete().Host, c.AdresseLocale(), c.PortLocal()));
  r.TypeContenu = "text/xml";
  r.Charset = "iso-8859-1";
  r.Connexion = "close";
  r.ProxyConnexion = "close";
  flags = hgWillSendMySelf;
}

}  // namespace tq
