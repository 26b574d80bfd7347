/*
 * Turns table-driven test cases into SOAP calls and checks the answers. Each port's table is
 * registered by name; a case becomes an envelope, then an HTTP request, and the answer's body is
 * parsed into a TReponseCasVrex and compared with the expected text. The articles map ties cases
 * together: a case expecting "=@Name" stores the key it receives, and later cases write "@Name" to
 * use it, so their order matters. Case texts are in code page 1252 and travel as UTF-8.
 */
#include "tools/essai_vrex/tests/cas_vrex.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>

#include "base/fichiers/ressource_texte.h"
#include "base/temps/date_heure.h"
#include "base/text/conversion.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/ressource.h"
#include "platform/tests/serveur_http_essai.h"
#include "platform/xml/document_xml.h"
#include "soap/catalogue/ports_vrex.h"
#include "tools/essai_vrex/serveur_vrex.h"

namespace tq {

namespace {

// Built on first use, so tables can be registered from static initialisers whatever order those
// run in.
std::map<std::string, TTableCasVrex>& RegistreCasVrex() {
  static std::map<std::string, TTableCasVrex> tables;
  return tables;
}

// A carriage return is written as a reference because an XML parser turns a raw one into a line
// feed. Quotes are left alone, so the result suits element text, not attribute values.
std::string EchapperCasVrex(const std::string& texte) {
  std::string r;
  for (char c : texte) {
    switch (c) {
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '&': r += "&amp;"; break;
      case '\r': r += "&#13;"; break;
      default: r += c;
    }
  }
  return r;
}

}  // namespace

// Returns false when the port already has a table; the first one is kept.
bool InscrireTableCasVrex(const char* port, TTableCasVrex table) {
  return RegistreCasVrex().emplace(port, table).second;
}

const std::map<std::string, TTableCasVrex>& TablesCasVrex() { return RegistreCasVrex(); }

const char* NomModeVrex(TModeVrex mode) {
  switch (mode) {
    case TModeVrex::Encode: return "encoded";
    case TModeVrex::Litteral: return "literal";
    case TModeVrex::TypesSimples: return "simple types";
  }
  return "?";
}

std::string EnveloppeCasVrex(const TCasVrex& cas, const std::string& espace, TModeVrex mode,
                             const std::map<std::string, uint32_t>& articles) {
  // Simple types change the answers only, so requests in that mode are still encoded, with their
  // xsi:type attributes.
  const bool encode = mode != TModeVrex::Litteral;
  std::string r =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body";
  if (encode) r += " s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"";
  r += "><p:" + cas.Operation + " xmlns:p=\"" + espace + "\">";
  // A value starting with "@" is a name as a whole: with Salle at 12 in articles, "@Salle" becomes
  // "12". An unknown name records a failure and sends 0, so the envelope stays well formed.
  const auto valeurDe = [&](std::string valeur) {
    if (valeur.starts_with("@")) {
      auto i = articles.find(valeur.substr(1));
      if (i == articles.end()) ADD_FAILURE() << cas.Operation << ": no article " << valeur << " in the fixture";
      valeur = i == articles.end() ? "0" : std::to_string(i->second);
    }
    return Cp1252VersUtf8(EchapperCasVrex(valeur));
  };
  for (const TArgumentCasVrex& a : cas.Arguments) {
    r += "<" + a.Nom;
    if (a.Type.ends_with("[]")) {
      const std::string type = a.Type.substr(0, a.Type.size() - 2);
      std::vector<std::string> items;
      // Splits on "|" and keeps empty pieces: "a||b" gives three items and "a|" two. An empty
      // value gives an array without items, never one empty item.
      for (size_t debut = 0; !a.Valeur.empty();) {
        const size_t fin = a.Valeur.find('|', debut);
        items.push_back(a.Valeur.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
        if (fin == std::string::npos) break;
        debut = fin + 1;
      }
      // The encoded style states the element type and count up front: "1|2|3" as int[] gives
      // xsd:int[3]. This is why the items are collected before anything is written.
      if (encode)
        r += " xsi:type=\"enc:Array\" enc:arrayType=\"xsd:" + type + "[" + std::to_string(items.size()) + "]\"";
      r += ">";
      for (const std::string& item : items) {
        r += "<item";
        if (encode) r += " xsi:type=\"xsd:" + type + "\"";
        r += ">" + valeurDe(item) + "</item>";
      }
      r += "</" + a.Nom + ">";
      continue;
    }
    if (encode) r += " xsi:type=\"xsd:" + a.Type + "\"";
    r += ">" + valeurDe(a.Valeur) + "</" + a.Nom + ">";
  }
  r += "</p:" + cas.Operation + "></s:Body></s:Envelope>";
  return r;
}

// Replaces names anywhere in the text, unlike the envelope's values: with Salle at 12, "5|@Salle"
// gives "5|12". A name runs over letters, digits and underscores. "@?" is copied unchanged, for
// AppelCorrespondCasVrex to interpret.
std::string ResoudreArticlesCasVrex(const std::string& texte, const std::map<std::string, uint32_t>& articles) {
  std::string r;
  for (size_t i = 0; i < texte.size();) {
    if (texte[i] != '@' || texte.compare(i, 2, "@?") == 0) {
      r += texte[i++];
      continue;
    }
    size_t fin = i + 1;
    while (fin < texte.size() && (std::isalnum(static_cast<unsigned char>(texte[fin])) || texte[fin] == '_')) ++fin;
    const auto a = articles.find(texte.substr(i + 1, fin - i - 1));
    if (a == articles.end()) ADD_FAILURE() << "no article " << texte.substr(i, fin - i) << " in the fixture";
    r += a == articles.end() ? "0" : std::to_string(a->second);
    i = fin;
  }
  return r;
}

// Compares character by character, "@?" standing for one or more digits: "f(@?)" matches "f(41)"
// but not "f()". It takes every digit it meets, so a pattern with a digit right after "@?" cannot
// match. Text left over on either side is a mismatch.
bool AppelCorrespondCasVrex(const std::string& attendu, const std::string& obtenu) {
  size_t a = 0, o = 0;
  while (a < attendu.size()) {
    if (attendu.compare(a, 2, "@?") == 0) {
      const size_t debut = o;
      while (o < obtenu.size() && std::isdigit(static_cast<unsigned char>(obtenu[o]))) ++o;
      if (o == debut) return false;
      a += 2;
    } else if (o < obtenu.size() && attendu[a] == obtenu[o]) {
      ++a;
      ++o;
    } else {
      return false;
    }
  }
  return o == obtenu.size();
}

// Lue stays false when the body does not parse or has none of the expected shapes. The types are
// collected first, so they are reported for faults as well.
TReponseCasVrex LireReponseCasVrex(const std::string& corps) {
  TReponseCasVrex r;
  TDocumentXml document;
  if (!document.Charger(corps)) return r;
  constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
  // Prefixes declared for XML Schema anywhere in the answer, and no other URI.
  std::map<std::string, std::set<std::string>> espaces;
  TSelectionXml ns = document.Selectionner("//namespace::*");
  // A prefix may be declared several times, so all its URIs are kept; it counts as XML Schema only
  // if that is the sole one. The default namespace is filed under the empty name, where types
  // without a prefix are looked up.
  for (size_t i = 0; i < ns.Nombre(); ++i) espaces[ns.Noeud(i).NomLocal()].insert(ns.Noeud(i).Texte());
  TSelectionXml types = document.Selectionner("//@*[local-name()='type']");
  for (size_t i = 0; i < types.Nombre(); ++i) {
    const std::string valeur = types.Noeud(i).Texte();
    const size_t deux = valeur.find(':');
    const auto e = espaces.find(deux == std::string::npos ? "" : valeur.substr(0, deux));
    // An array is the SOAP encoding's Array, its items typed.
    const bool tableau = e != espaces.end() && deux != std::string::npos && valeur.substr(deux + 1) == "Array" &&
                         e->second == std::set<std::string>{"http://schemas.xmlsoap.org/soap/encoding/"};
    if (!tableau && (e == espaces.end() || e->second != std::set<std::string>{kXsd})) r.TypesNonXsd.push_back(valeur);
  }
  TSelectionXml faute = document.Selectionner("/*[local-name()='Envelope']/*[local-name()='Body']/*[local-name()='Fault']/faultstring");
  if (faute.Nombre() == 1) {
    r.Lue = r.EstFaute = true;
    r.Texte = Utf8VersCp1252(faute.Noeud(0).Texte());
    return r;
  }
  TSelectionXml retour = document.Selectionner("/*[local-name()='Envelope']/*[local-name()='Body']/*/*[local-name()='return']");
  if (retour.Nombre() == 1) {
    r.Lue = true;
    TSelectionXml items = document.Selectionner(
        "/*[local-name()='Envelope']/*[local-name()='Body']/*/*[local-name()='return']/*");
    // Without child elements the result is its own text, so an empty array and an empty string
    // both read as "". Items are joined with "|", the separator used for array arguments.
    if (items.Nombre() == 0) r.Texte = Utf8VersCp1252(retour.Noeud(0).Texte());
    for (size_t i = 0; i < items.Nombre(); ++i)
      r.Texte += (i ? "|" : "") + Utf8VersCp1252(items.Noeud(i).Texte());
  } else {
    // An operation without result answers its empty response element.
    r.Lue = document.Selectionner("/*[local-name()='Envelope']/*[local-name()='Body']/*").Nombre() == 1;
  }
  return r;
}

namespace {
constexpr const char* kIdentificationCasVrex = "Basic ZXNzYWk6bTB0";  // essai:m0t
}  // namespace

// Returns null after recording a failure if the server cannot start, so callers must test the
// pointer before asking for its port.
std::unique_ptr<TServeurEssaiVrex> ServeurCasVrex(TModeVrex mode) {
  const std::string description = TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte();
  TParametresServeurHttp p;
  p.Adresse = "127.0.0.1";
  p.Port = 0;
  auto serveur = std::make_unique<TServeurEssaiVrex>(p, description, mode == TModeVrex::Litteral,
                                                     kIdentificationCasVrex, mode == TModeVrex::TypesSimples);
  std::string erreur;
  if (!serveur->Demarrer(erreur)) {
    ADD_FAILURE() << erreur;
    return nullptr;
  }
  return serveur;
}

// An unknown port records a failure and gives an empty namespace, which RequeteCasVrex tolerates.
std::string EspaceCasVrex(const std::string& port) {
  for (size_t i = 0; i < kNombreLignesCatalogueVrex; ++i)
    if (port == kLignesCatalogueVrex[i].Port) return kLignesCatalogueVrex[i].Espace;
  ADD_FAILURE() << "no port " << port << " in the catalogue";
  return "";
}

std::string RequeteCasVrex(const TCasVrex& cas, TModeVrex mode, const std::map<std::string, uint32_t>& articles) {
  const std::string espace = EspaceCasVrex(cas.Port);
  const std::string corps = EnveloppeCasVrex(cas, espace, mode, articles);
  // Drops the first four characters of the namespace: "urn:Abc" with operation Lire gives
  // "urn:TqVrex2009:Abc#Lire". The min keeps substr from throwing when the namespace is shorter
  // than that.
  const std::string action = "urn:TqVrex2009:" + espace.substr(std::min<size_t>(4, espace.size())) + "#" + cas.Operation;
  std::string requete = "POST /" + cas.Port + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n";
  requete += "SOAPAction: \"" + action + "\"\r\nAuthorization: " + kIdentificationCasVrex + "\r\n";
  // The length is in bytes of the UTF-8 envelope, so it must be taken after the conversion.
  requete += "Content-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps;
  return requete;
}

// Gives an empty string when the headers never end, which LireReponseCasVrex then reports as
// unread.
std::string CorpsHttpCasVrex(const std::string& reponse) {
  const size_t i = reponse.find("\r\n\r\n");
  return i == std::string::npos ? std::string() : reponse.substr(i + 4);
}

std::string PosterCasVrex(uint16_t port, const TCasVrex& cas, TModeVrex mode,
                          const std::map<std::string, uint32_t>& articles) {
  const std::string requete = RequeteCasVrex(cas, mode, articles);
  std::string r;
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer(requete);
    r = c.LireTout();
  });
  return CorpsHttpCasVrex(r);
}

// articles is both read and written: a case that creates something adds its key for the cases
// after it. An unread answer stops the checks early, since its other fields say nothing.
TReponseCasVrex VerifierReponseCasVrex(const TCasVrex& cas, const std::string& corps, TModeVrex mode,
                                       std::map<std::string, uint32_t>& articles) {
  const TReponseCasVrex r = LireReponseCasVrex(corps);
  EXPECT_TRUE(r.Lue) << corps;
  if (!r.Lue) return r;
  EXPECT_EQ(r.EstFaute, !cas.Faute.empty()) << corps;
  if (cas.Faute.empty() && cas.Attendu.starts_with("=@")) {
    // The leading "0" lets stoul accept an empty or non-numeric text and return 0, which the next
    // check rejects, instead of throwing. "12" becomes "012", still read as decimal 12.
    const uint32_t cle = r.EstFaute ? 0 : static_cast<uint32_t>(std::stoul("0" + r.Texte));
    EXPECT_NE(cle, 0u) << corps;
    articles[cas.Attendu.substr(2)] = cle;
  } else {
    // An exact comparison once the names are resolved; "@?" has no special meaning here.
    EXPECT_EQ(r.Texte, ResoudreArticlesCasVrex(cas.Faute.empty() ? cas.Attendu : cas.Faute, articles));
  }
  if (mode == TModeVrex::TypesSimples) { EXPECT_EQ(r.TypesNonXsd, std::vector<std::string>{}) << corps; }
  return r;
}

std::string DateXsdCasVrex(double jour) {
  int a = 0, m = 0, j = 0;
  DecoderDate(jour, a, m, j);
  // A four-digit year takes ten characters and the terminator. Zero padding gives the form XML
  // Schema dates require, such as 2009-03-05.
  char texte[16];
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", a, m, j);
  return texte;
}

// Lists the keys of the current base's resources of one kind, in table order, leaving out the one
// ChercherRessourceSansCurseur returns for that kind. Positions run from 1 to the count inclusive,
// and articles that cannot be read are skipped.
std::vector<uint32_t> RessourcesGenreCasVrex(uint8_t genre) {
  void* t = TableRessourcesCourante()->GetXi();
  const uint32_t sansNom = ChercherRessourceSansCurseur(genre);
  std::vector<uint32_t> r;
  TypeRessourceMemoire e;
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
    const uint32_t a = XiArticleALaPosition(t, p, 0);
    if (XiLireDans(t, a, &e) && e.Genre == genre && a != sansNom) r.push_back(a);
  }
  return r;
}

// Uses the same "|" as LireReponseCasVrex, so the text can be compared directly with an array
// answer; no resource gives an empty string.
std::string TexteRessourcesGenreCasVrex(uint8_t genre) {
  std::string r;
  for (uint32_t a : RessourcesGenreCasVrex(genre)) r += (r.empty() ? "" : "|") + std::to_string(a);
  return r;
}

}  // namespace tq
