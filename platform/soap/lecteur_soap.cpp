#include "platform/soap/lecteur_soap.h"

#include <libxml/xmlreader.h>

#include <algorithm>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/text/conversion.h"
#include "platform/soap/espaces_soap.h"
#include "platform/soap/remotable_exception.h"
#include "platform/soap/valeurs_soap.h"

namespace tq {

TQ_RESSOURCE(LecteurSoap, RS_Doctype, "Requête SOAP refusée : les déclarations DOCTYPE sont interdites");
TQ_RESSOURCE(LecteurSoap, RS_XmlIncorrect_S, "Requête SOAP incorrecte : %s");
TQ_RESSOURCE(LecteurSoap, RS_TropProfond_D, "Requête SOAP refusée : plus de %d niveaux d'imbrication");
TQ_RESSOURCE(LecteurSoap, RS_PasEnveloppe, "Requête SOAP incorrecte : l'enveloppe SOAP est absente");
TQ_RESSOURCE(LecteurSoap, RS_Soap12, "Requête SOAP 1.2 refusée : seul SOAP 1.1 est pris en charge");
TQ_RESSOURCE(LecteurSoap, RS_PasDeBody, "Requête SOAP incorrecte : l'élément Body est absent");
TQ_RESSOURCE(LecteurSoap, RS_EnteteNonCompris_S, "En-tête SOAP obligatoire non compris : %s");
TQ_RESSOURCE(LecteurSoap, RS_ValeurIncorrecte_SSS, "Paramètre %s : « %s » n'est pas une valeur du type %s");
TQ_RESSOURCE(LecteurSoap, RS_ReferenceIntrouvable_SS, "Paramètre %s : la référence « %s » est introuvable");
TQ_RESSOURCE(LecteurSoap, RS_ReferenceCyclique_S, "Paramètre %s : références cycliques");
TQ_RESSOURCE(LecteurSoap, RS_TableauMultiple_S, "Paramètre %s : les tableaux à plusieurs dimensions ne sont pas pris en charge");
TQ_RESSOURCE(LecteurSoap, RS_TableauPartiel_S, "Paramètre %s : les tableaux partiels ne sont pas pris en charge");
TQ_RESSOURCE(LecteurSoap, RS_ValeurNulle_S, "Paramètre %s : valeur nulle");
TQ_RESSOURCE(LecteurSoap, RS_TypeNonEnregistre_S, "Paramètre %s : type non enregistré");
TQ_RESSOURCE(LecteurSoap, RS_TropDeValeurs_S, "Paramètre %s : les références multiplient trop les valeurs à lire");

namespace {

constexpr std::string_view kEnveloppe11 = kEspaceEnveloppeSoap;
constexpr std::string_view kEnveloppe12 = kEspaceEnveloppeSoap12;

bool EstEspaceXsi(std::string_view ns) {
  return ns == kEspaceXsi || ns == "http://www.w3.org/1999/XMLSchema-instance" ||
         ns == "http://www.w3.org/2000/10/XMLSchema-instance";
}

std::string_view Vue(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : std::string_view(); }

[[noreturn]] void Refuser(const TChaineRessource& r) { throw ERemotableException(ChargerRessource(r)); }
[[noreturn]] void Refuser(const TChaineRessource& r, std::initializer_list<TArgFormat> args) {
  throw ERemotableException(Formater(ChargerRessource(r), args));
}

// A text of the request quoted in a message: code page 1252, shortened.
std::string Citer(std::string_view utf8) {
  constexpr size_t kLongueur = 80;
  std::string t = Utf8VersCp1252(utf8.substr(0, kLongueur));
  if (utf8.size() > kLongueur) t += "...";
  return t;
}

bool ContientDoctype(std::string_view o) {
  using namespace std::string_view_literals;
  return o.find("<!DOCTYPE"sv) != std::string_view::npos ||
         o.find("<\0!\0D\0O\0C\0T\0Y\0P\0E\0"sv) != std::string_view::npos ||
         o.find("\0<\0!\0D\0O\0C\0T\0Y\0P\0E"sv) != std::string_view::npos ||
         o.find("<\0\0\0!\0\0\0D\0\0\0O\0\0\0C\0\0\0T\0\0\0Y\0\0\0P\0\0\0E"sv) != std::string_view::npos ||
         o.find("\0\0\0<\0\0\0!\0\0\0D\0\0\0O\0\0\0C\0\0\0T\0\0\0Y\0\0\0P\0\0\0E"sv) != std::string_view::npos;
}

struct TErreurs {
  std::string Premiere;
};

#if LIBXML_VERSION >= 21200
void NoterErreur(void* contexte, const xmlError* e) {
#else
void NoterErreur(void* contexte, xmlErrorPtr e) {
#endif
  auto* erreurs = static_cast<TErreurs*>(contexte);
  if (!erreurs->Premiere.empty() || !e || e->level < XML_ERR_ERROR) return;
  std::string m = e->message ? e->message : "XML invalide";
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  erreurs->Premiere = "ligne " + std::to_string(e->line) + " : " + m;
}

constexpr size_t kOctetsParLecteur = 1u << 20;

// A request in UTF-8 with no other encoding declared: libxml2's reset keeps
// the previous input's decoder, so only such requests follow one another on
// the same reader.
bool EstUtf8Simple(std::string_view o) {
  // "<" then NUL: UTF-16LE or UTF-32LE without a byte-order mark.
  if (o.size() < 2 || o[0] != '<' || o[1] == '\0') return false;
  if (o.substr(0, 5) != "<?xml") return true;
  const std::string_view declaration = o.substr(0, o.find("?>"));
  const size_t e = declaration.find("encoding");
  if (e == std::string_view::npos) return true;
  const size_t q = declaration.find_first_of("\"'", e);
  if (q == std::string_view::npos) return false;
  std::string valeur(declaration.substr(q + 1, 5));
  for (char& c : valeur) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return valeur == "utf-8" && q + 6 < declaration.size() && declaration[q + 6] == declaration[q];
}
// UTF-16 or UTF-32: a NUL in the first two bytes, or their byte-order mark.
// A NUL byte anywhere else is no character of any encoding.
bool EstCodageLarge(std::string_view o) {
  if (o.size() < 2) return false;
  const auto u0 = static_cast<unsigned char>(o[0]), u1 = static_cast<unsigned char>(o[1]);
  return u0 == 0 || u1 == 0 || (u0 == 0xFF && u1 == 0xFE) || (u0 == 0xFE && u1 == 0xFF);
}
// A request in UTF-32 (its byte-order mark, or "<" as its first character)
// into UTF-8; false for any other. A unit that is no character refuses it.
bool Utf32VersUtf8(std::string_view o, std::string& utf8) {
  using namespace std::string_view_literals;
  bool gros;
  if (o.starts_with("\xFF\xFE\0\0"sv) || o.starts_with("<\0\0\0"sv)) gros = false;
  else if (o.starts_with("\0\0\xFE\xFF"sv) || o.starts_with("\0\0\0<"sv)) gros = true;
  else return false;
  if (o[0] != '<' && o[3] != '<') o.remove_prefix(4);
  if (o.size() % 4) Refuser(LecteurSoap_RS_XmlIncorrect_S, {"UTF-32 tronqué"});
  utf8.clear();
  utf8.reserve(o.size() / 4);
  for (size_t i = 0; i < o.size(); i += 4) {
    uint32_t c = 0;
    for (int k = 0; k < 4; ++k) c |= uint32_t{static_cast<unsigned char>(o[i + (gros ? 3 - k : k)])} << (8 * k);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0)
      Refuser(LecteurSoap_RS_XmlIncorrect_S, {"caractère UTF-32 incorrect"});
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return true;
}

constexpr int kOptionsXml = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

const char* NomBase(TBaseXsd b) {
  switch (b) {
    case TBaseXsd::String: return "string";
    case TBaseXsd::Boolean: return "boolean";
    case TBaseXsd::Int: return "int";
    case TBaseXsd::UnsignedInt: return "unsignedInt";
    case TBaseXsd::UnsignedShort: return "unsignedShort";
    case TBaseXsd::Double: return "double";
    case TBaseXsd::Date: return "date";
    case TBaseXsd::DateTime: return "dateTime";
  }
  return "";
}

void Bornes(TBaseXsd b, int64_t& minimum, int64_t& maximum) {
  switch (b) {
    case TBaseXsd::UnsignedInt: minimum = 0, maximum = 4294967295LL; break;
    case TBaseXsd::UnsignedShort: minimum = 0, maximum = 65535; break;
    default: minimum = -2147483648LL, maximum = 2147483647LL; break;
  }
}

}  // namespace

TLecteurSoap::TPlage TLecteurSoap::Stocker(std::string_view s) {
  TPlage p{static_cast<uint32_t>(arene_.size()), static_cast<uint32_t>(s.size())};
  arene_.append(s);
  return p;
}

TLecteurSoap::~TLecteurSoap() { xmlFreeTextReader(static_cast<xmlTextReaderPtr>(xml_)); }

TLecteurSoap::TExtra& TLecteurSoap::Extra(TElement& e) {
  if (e.Extra == kSansExtra) {
    e.Extra = static_cast<uint32_t>(extras_.size());
    extras_.emplace_back();
  }
  return extras_[e.Extra];
}

void TLecteurSoap::Charger(std::string_view requete) {
  arene_.clear();
  elements_.clear();
  extras_.clear();
  parId_.clear();
  cibles_.clear();
  decodages_ = 0;
  body_ = -1;
  if (ContientDoctype(requete)) Refuser(LecteurSoap_RS_Doctype);
  if (!EstCodageLarge(requete) && requete.find('\0') != std::string_view::npos)
    Refuser(LecteurSoap_RS_XmlIncorrect_S, {"octet nul dans le document"});
  if (requete.size() > static_cast<size_t>(INT32_MAX)) Refuser(LecteurSoap_RS_XmlIncorrect_S, {"trop grande"});
  // libxml2 does not know UTF-32 by its byte-order mark, and reads its
  // little-endian form wrongly: such a request is read here as UTF-8.
  const char* codage = nullptr;
  int options = kOptionsXml;
  if (Utf32VersUtf8(requete, utf32_)) {
    requete = utf32_;
    codage = "UTF-8";
    options |= XML_PARSE_IGNORE_ENC;
  }

  TErreurs erreurs;
  // No entity substitution, no DTD, no network; libxml2's size limits hold.
  // The dictionary of a reused reader keeps the names it has seen.
  octetsLus_ += requete.size();
  const bool simple = EstUtf8Simple(requete);
  // The names interned stay while the reader, and its dictionary, stay.
  auto liberer = [this] {
    xmlFreeTextReader(static_cast<xmlTextReaderPtr>(xml_));
    xml_ = nullptr;
    noms_.assign(1, std::string());
    interne_.clear();
  };
  if (xml_ && (octetsLus_ > kOctetsParLecteur || !simple || !precedentSimple_)) {
    liberer();
    octetsLus_ = requete.size();
  }
  precedentSimple_ = simple;
  const int taille = static_cast<int>(requete.size());
  if (!xml_) {
    noms_.assign(1, std::string());
    interne_.clear();
    xml_ = xmlReaderForMemory(requete.data(), taille, nullptr, codage, options);
  } else if (xmlReaderNewMemory(static_cast<xmlTextReaderPtr>(xml_), requete.data(), taille, nullptr, codage,
                                options) != 0) {
    liberer();
  }
  if (!xml_) Refuser(LecteurSoap_RS_XmlIncorrect_S, {"mémoire insuffisante"});
  const xmlTextReaderPtr r = static_cast<xmlTextReaderPtr>(xml_);
  xmlTextReaderSetStructuredErrorHandler(r, NoterErreur, &erreurs);
  struct TFin {
    xmlTextReaderPtr r;
    // The request's bytes and the error context die with this call.
    ~TFin() {
      xmlTextReaderClose(r);
      xmlTextReaderSetStructuredErrorHandler(r, nullptr, nullptr);
    }
  } fin{r};

  // Names and namespaces come from the parser's dictionary: one pointer each,
  // kept from request to request. A pointer whose text differs (the
  // dictionary let it go) is interned again.
  auto interner = [&](const xmlChar* nom) -> uint32_t {
    if (!nom || !*nom) return 0;
    const std::string_view texte = Vue(nom);
    const auto it = interne_.find(nom);
    if (it != interne_.end() && noms_[it->second] == texte) return it->second;
    const uint32_t n = static_cast<uint32_t>(noms_.size());
    noms_.emplace_back(texte);
    interne_[nom] = n;
    return n;
  };
  std::vector<int>& ouverts = ouverts_;
  std::vector<int>& derniers = derniers_;
  ouverts.clear();
  derniers.clear();
  int resultat;
  while ((resultat = xmlTextReaderRead(r)) == 1) {
    const int genre = xmlTextReaderNodeType(r);
    switch (genre) {
      case XML_READER_TYPE_ELEMENT: {
        if (xmlTextReaderDepth(r) >= kProfondeurMaximale)
          Refuser(LecteurSoap_RS_TropProfond_D, {kProfondeurMaximale});
        if (elements_.size() >= kElementsMaximum) Refuser(LecteurSoap_RS_XmlIncorrect_S, {"trop d'éléments"});
        const int n = static_cast<int>(elements_.size());
        TElement e;
        e.Parent = ouverts.empty() ? -1 : ouverts.back();
        e.Nom = interner(xmlTextReaderConstLocalName(r));
        e.Espace = interner(xmlTextReaderConstNamespaceUri(r));
        const bool vide = xmlTextReaderIsEmptyElement(r) == 1;
        while (xmlTextReaderMoveToNextAttribute(r) == 1) {
          const std::string_view nom = Vue(xmlTextReaderConstLocalName(r));
          const std::string_view ns = Vue(xmlTextReaderConstNamespaceUri(r));
          const std::string_view valeur = Vue(xmlTextReaderConstValue(r));
          if (ns.empty()) {
            if (nom == "id") Extra(e).Id = Stocker(valeur);
            else if (nom == "href") Extra(e).Href = Stocker(valeur);
          } else if (ns == kEspaceEncodageSoap) {
            if (nom == "arrayType") Extra(e).TypeTableau = Stocker(valeur);
            else if (nom == "offset" || nom == "position") e.Partiel = true;
          } else if (EstEspaceXsi(ns)) {
            if ((nom == "nil" || nom == "null") && (valeur == "true" || valeur == "1")) e.Nul = true;
          } else if (ns == kEnveloppe11 && nom == "mustUnderstand") {
            e.DoitComprendre = valeur == "1" || valeur == "true";
          }
        }
        xmlTextReaderMoveToElement(r);
        if (e.Parent >= 0) {
          int& dernier = derniers.back();
          if (dernier >= 0) elements_[dernier].Suivant = n;
          else elements_[e.Parent].PremierEnfant = n;
          dernier = n;
        } else if (n != 0) {
          Refuser(LecteurSoap_RS_XmlIncorrect_S, {"plusieurs éléments racines"});
        }
        elements_.push_back(e);
        if (!vide) {
          ouverts.push_back(n);
          derniers.push_back(-1);
          if (textes_.size() < ouverts.size()) textes_.resize(ouverts.size());
          textes_[ouverts.size() - 1].clear();
        }
        break;
      }
      case XML_READER_TYPE_END_ELEMENT: {
        if (ouverts.empty()) break;
        TElement& e = elements_[ouverts.back()];
        // Text beside child elements is layout, not a value.
        if (e.PremierEnfant < 0) e.Texte = Stocker(textes_[ouverts.size() - 1]);
        ouverts.pop_back();
        derniers.pop_back();
        break;
      }
      case XML_READER_TYPE_TEXT:
      case XML_READER_TYPE_CDATA:
      case XML_READER_TYPE_WHITESPACE:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        if (!ouverts.empty()) textes_[ouverts.size() - 1].append(Vue(xmlTextReaderConstValue(r)));
        break;
      case XML_READER_TYPE_DOCUMENT_TYPE:
        Refuser(LecteurSoap_RS_Doctype);
      case XML_READER_TYPE_ENTITY_REFERENCE:
      case XML_READER_TYPE_ENTITY:
        Refuser(LecteurSoap_RS_XmlIncorrect_S, {"entité refusée"});
      default:
        break;
    }
  }
  if (resultat != 0 || !erreurs.Premiere.empty() || !ouverts.empty()) {
    const std::string raison = erreurs.Premiere.empty() ? "document XML incomplet" : Utf8VersCp1252(erreurs.Premiere);
    Refuser(LecteurSoap_RS_XmlIncorrect_S, {raison});
  }
  Verifier();
}

void TLecteurSoap::Verifier() {
  if (elements_.empty()) Refuser(LecteurSoap_RS_PasEnveloppe);
  if (EspaceDeNoms(0) == kEnveloppe12) Refuser(LecteurSoap_RS_Soap12);
  if (NomLocal(0) != "Envelope" || EspaceDeNoms(0) != kEnveloppe11) Refuser(LecteurSoap_RS_PasEnveloppe);
  for (int e = PremierEnfant(0); e >= 0; e = Suivant(e)) {
    if (EspaceDeNoms(e) != kEnveloppe11) continue;
    if (NomLocal(e) == "Header") {
      for (int h = PremierEnfant(e); h >= 0; h = Suivant(h))
        if (elements_[h].DoitComprendre) Refuser(LecteurSoap_RS_EnteteNonCompris_S, {Citer(NomLocal(h))});
    } else if (NomLocal(e) == "Body" && body_ < 0) {
      body_ = e;
    }
  }
  if (body_ < 0) Refuser(LecteurSoap_RS_PasDeBody);
  // The Body's elements follow it in document order, up to the next element
  // that is not its descendant.
  for (int i = body_ + 1; i < static_cast<int>(elements_.size()); ++i) {
    int a = elements_[i].Parent;
    while (a > body_) a = elements_[a].Parent;
    if (a != body_) break;
    if (Id(i).Taille) parId_.emplace(Plage(Id(i)), i);
  }
}

int TLecteurSoap::Accesseur(int e, std::string_view nom) const {
  if (nom.empty()) return -1;
  for (int c = PremierEnfant(e); c >= 0; c = Suivant(c))
    if (NomLocal(c) == nom) return c;
  return -1;
}

int TLecteurSoap::Resoudre(int e, std::string_view partie) const {
  if (!Href(e).Taille) return e;
  if (cibles_.size() != extras_.size()) cibles_.assign(extras_.size(), TCible());
  // Walks to the chain's end or to an element already resolved; every
  // element walked gets the result. An element met twice on the walk is a
  // cycle.
  chaine_.clear();
  TCible fin;
  for (int x = e;;) {
    if (!Href(x).Taille) {
      fin = {x, Trouvee};
      break;
    }
    TCible& c = cibles_[elements_[x].Extra];
    if (c.Etat == EnCours) {
      fin = {x, Cyclique};
      break;
    }
    if (c.Etat != NonVue) {
      fin = c;
      break;
    }
    c.Etat = EnCours;
    chaine_.push_back(elements_[x].Extra);
    const std::string_view ref = Plage(Href(x));
    const auto it = ref.size() > 1 && ref[0] == '#' ? parId_.find(ref.substr(1)) : parId_.end();
    if (it == parId_.end()) {
      fin = {x, Introuvable};
      break;
    }
    x = it->second;
  }
  for (uint32_t i : chaine_) cibles_[i] = fin;
  if (fin.Etat == Cyclique) Refuser(LecteurSoap_RS_ReferenceCyclique_S, {Citer(partie)});
  if (fin.Etat == Introuvable)
    Refuser(LecteurSoap_RS_ReferenceIntrouvable_SS, {Citer(partie), Citer(Plage(Href(fin.Element)))});
  return fin.Element;
}

void TLecteurSoap::Decoder(int e, const TTypeCpp& type, void* valeur, const TRegistreTypes& types,
                           std::string_view partie) const {
  if (++decodages_ > std::max(kDecodagesMinimum, kDecodagesParElement * elements_.size()))
    Refuser(LecteurSoap_RS_TropDeValeurs_S, {Citer(partie)});
  e = Resoudre(e, partie);
  const TElement& el = elements_[e];
  if (type.Genre == TGenreCpp::Tableau) {
    DecoderTableau(e, type, valeur, types, partie);
    return;
  }
  const std::string_view texte = Plage(el.Texte);
  if (el.Nul) {
    if (type.Genre == TGenreCpp::Simple && type.Base == TBaseXsd::String) {
      static_cast<std::string*>(valeur)->clear();
      return;
    }
    Refuser(LecteurSoap_RS_ValeurNulle_S, {Citer(partie)});
  }
  auto incorrecte = [&](std::string_view nomType) {
    Refuser(LecteurSoap_RS_ValeurIncorrecte_SSS, {Citer(partie), Citer(texte), nomType});
  };
  if (type.Genre == TGenreCpp::Enumere) {
    const TTypeEnregistre* t = types.Chercher(type.Id);
    if (!t) Refuser(LecteurSoap_RS_TypeNonEnregistre_S, {Citer(partie)});
    if (t->Sorte == TSorteType::Enumeration) {
      std::string_view nom = texte;
      while (!nom.empty() && (nom.front() == ' ' || nom.front() == '\t' || nom.front() == '\n' || nom.front() == '\r'))
        nom.remove_prefix(1);
      while (!nom.empty() && (nom.back() == ' ' || nom.back() == '\t' || nom.back() == '\n' || nom.back() == '\r'))
        nom.remove_suffix(1);
      const auto it = std::find(t->Valeurs.begin(), t->Valeurs.end(), nom);
      if (it == t->Valeurs.end()) incorrecte(t->Nom);
      type.EcrireEntier(valeur, it - t->Valeurs.begin());
      return;
    }
    int64_t minimum, maximum, v;
    Bornes(type.Base, minimum, maximum);
    if (!LireEntierXsd(texte, minimum, maximum, v)) incorrecte(t->Nom);
    type.EcrireEntier(valeur, v);
    return;
  }
  if (type.Genre != TGenreCpp::Simple) Refuser(LecteurSoap_RS_TypeNonEnregistre_S, {Citer(partie)});
  int64_t minimum, maximum, v;
  switch (type.Base) {
    case TBaseXsd::String:
      *static_cast<std::string*>(valeur) = Utf8VersCp1252(texte);
      return;
    case TBaseXsd::Boolean:
      if (!LireBooleenXsd(texte, *static_cast<bool*>(valeur))) incorrecte(NomBase(type.Base));
      return;
    case TBaseXsd::Int:
    case TBaseXsd::UnsignedInt:
    case TBaseXsd::UnsignedShort:
      Bornes(type.Base, minimum, maximum);
      if (!LireEntierXsd(texte, minimum, maximum, v)) incorrecte(NomBase(type.Base));
      if (type.Base == TBaseXsd::Int) *static_cast<int32_t*>(valeur) = static_cast<int32_t>(v);
      else if (type.Base == TBaseXsd::UnsignedInt) *static_cast<uint32_t*>(valeur) = static_cast<uint32_t>(v);
      else *static_cast<uint16_t*>(valeur) = static_cast<uint16_t>(v);
      return;
    case TBaseXsd::Double:
      if (!LireReelXsd(texte, *static_cast<double*>(valeur))) incorrecte(NomBase(type.Base));
      return;
    case TBaseXsd::Date:
      if (!LireDateXsd(texte, static_cast<TDateXsd*>(valeur)->Valeur)) incorrecte(NomBase(type.Base));
      return;
    case TBaseXsd::DateTime:
      if (!LireDateHeureXsd(texte, static_cast<TDateHeureXsd*>(valeur)->Valeur)) incorrecte(NomBase(type.Base));
      return;
  }
}

void TLecteurSoap::DecoderTableau(int e, const TTypeCpp& type, void* valeur, const TRegistreTypes& types,
                                  std::string_view partie) const {
  const TElement& el = elements_[e];
  type.Redimensionner(valeur, 0);
  if (el.Partiel) Refuser(LecteurSoap_RS_TableauPartiel_S, {Citer(partie)});
  const TPlage typeTableau = el.Extra == kSansExtra ? TPlage{} : extras_[el.Extra].TypeTableau;
  if (typeTableau.Taille) {
    // "pfx:T[n]" or "pfx:T[]": one dimension; "[n,m]" or "[][n]" are refused.
    const std::string_view t = Plage(typeTableau);
    const size_t crochet = t.find('[');
    if (crochet != std::string_view::npos) {
      const std::string_view dims = t.substr(crochet);
      if (std::count(dims.begin(), dims.end(), '[') != 1 || dims.find(',') != std::string_view::npos)
        Refuser(LecteurSoap_RS_TableauMultiple_S, {Citer(partie)});
    }
  }
  if (el.Nul) return;
  // Sized by the items present, whatever the declared size.
  size_t n = 0;
  for (int c = el.PremierEnfant; c >= 0; c = elements_[c].Suivant) {
    if (elements_[c].Partiel) Refuser(LecteurSoap_RS_TableauPartiel_S, {Citer(partie)});
    ++n;
  }
  type.Redimensionner(valeur, n);
  size_t i = 0;
  for (int c = el.PremierEnfant; c >= 0; c = elements_[c].Suivant, ++i) {
    if (type.Element) {
      Decoder(c, *type.TypeElement, type.Element(valeur, i), types, partie);
    } else {
      bool b = false;
      Decoder(c, *type.TypeElement, &b, types, partie);
      type.EcrireBooleen(valeur, i, b);
    }
  }
}

}  // namespace tq
