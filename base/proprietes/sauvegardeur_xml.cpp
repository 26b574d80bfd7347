/*
 * Converts a property tree to and from child elements of an XML node, recursing into sub-trees.
 * Writing picks the element name from kNomsTags by the value's kind; reading maps the name back
 * with TypeDeTag, parses the text strictly and adds the entry. The two directions must agree on
 * each kind's text form and on where it is kept: numbers and booleans in the attribute, texts,
 * sets and blobs in the element's body.
 */
#include "base/proprietes/sauvegardeur_xml.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>

#include "base/core/format.h"
#include "base/text/casse.h"
#include "base/text/conversion.h"

namespace tq {

TQ_RESSOURCE(SauvegardeurXML, RS_PasEntier, "'%s' n'est pas une valeur entière correcte");
TQ_RESSOURCE(SauvegardeurXML, RS_PasReel, "'%s' n'est pas une valeur en virgule flottante correcte");
TQ_RESSOURCE(SauvegardeurXML, RS_PasHexa, "'%s' n'est pas un texte hexadécimal correct");
TQ_RESSOURCE(SauvegardeurXML, RS_CaractereControle, "Caractère de contrôle %d impossible à écrire en XML dans la propriété %s");
TQ_RESSOURCE(SauvegardeurXML, RS_TagInconnu, "Tag de type inconnu : %s");
TQ_RESSOURCE(SauvegardeurXML, RS_TropProfond, "Imbrication trop profonde des propriétés : %s");

namespace {

// Indexed by TypeGenreValeurProp: Ecrire takes kNomsTags[v.Genre] and TypeDeTag casts the position
// back to the kind. The order must follow the enumeration, and renaming an entry makes documents
// already written unreadable.
constexpr const char* kNomsTags[] = {"Integer", "Cardinal", "Int64", "Extended", "String",
                                     "Boolean", "Proprietes", "Set", "Blob", "TDateTime"};

// Without a precision, std::to_chars gives the shortest text that reads back to the same value,
// with a point whatever the locale: 0.1 gives "0.1".
template <class T>
std::string TexteReel(T v) {
  char tampon[64];
  auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
  return std::string(tampon, r.ptr);
}

std::string HexaOctets(const uint8_t* octets, size_t n) {
  static const char chiffres[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    r += chiffres[octets[i] >> 4];
    r += chiffres[octets[i] & 15];
  }
  return r;
}

[[noreturn]] void PasEntier(const std::string& s) {
  throw EConvertError(Formater(ChargerRessource(SauvegardeurXML_RS_PasEntier), {s}));
}

// The whole text must be the number: "12 " stops before the end and raises, as do an empty text
// and a value beyond 64 bits. std::from_chars takes no plus sign, so a leading one is stepped
// over.
int64_t LireEntier(const std::string& s) {
  int64_t v = 0;
  const char* debut = s.data();
  if (!s.empty() && s[0] == '+') ++debut;
  auto r = std::from_chars(debut, s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) PasEntier(s);
  return v;
}

// An integer of type T; out of its range raises EConvertError as a text
// that is no integer does ("-1" is no Cardinal).
template <class T>
T LireEntierDe(const std::string& s) {
  const int64_t v = LireEntier(s);
  // The bounds are compared as int64_t, which holds the ranges of both int32_t and uint32_t, and
  // the cast comes only afterwards. For uint32_t, "4294967295" passes and "4294967296" raises.
  if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) || v > static_cast<int64_t>(std::numeric_limits<T>::max()))
    PasEntier(s);
  return static_cast<T>(v);
}

template <class T>
T LireReel(const std::string& s) {
  T v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
    throw EConvertError(Formater(ChargerRessource(SauvegardeurXML_RS_PasReel), {s}));
  return v;
}

// Text other than the two words must be an integer, and non-zero means true. The "-1" that Ecrire
// writes thus reads as true, while an empty text raises.
bool LireBooleen(const std::string& s) {
  std::string m = MajusculesAnsi(s);
  if (m == "TRUE") return true;
  if (m == "FALSE") return false;
  return LireEntier(s) != 0;
}

int ValeurHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes at most maximum bytes. The even-length test covers the whole text, but digits past the
// maximum are neither decoded nor checked: with 32, the first 64 digits count.
std::string LireHexa(const std::string& s, size_t maximum) {
  if (s.size() % 2 != 0) throw EConvertError(Formater(ChargerRessource(SauvegardeurXML_RS_PasHexa), {s}));
  std::string r;
  for (size_t i = 0; i + 1 < s.size() && r.size() < maximum; i += 2) {
    int h = ValeurHexa(s[i]), l = ValeurHexa(s[i + 1]);
    if (h < 0 || l < 0) throw EConvertError(Formater(ChargerRessource(SauvegardeurXML_RS_PasHexa), {s}));
    r += static_cast<char>(h * 16 + l);
  }
  return r;
}

// XML 1.0 cannot hold the other control characters: such a text would make
// the whole file unreadable, so it is refused when written.
const std::string& TexteXml(const std::string& s, const std::string& nom) {
  for (char c : s) {
    // Where char is signed, an accented letter such as 0xE9 would be negative without the cast and
    // pass for a control character.
    auto b = static_cast<uint8_t>(c);
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
      throw EExceptionSauvegardeurXML(
          Formater(ChargerRessource(SauvegardeurXML_RS_CaractereControle), {static_cast<int>(b), nom}));
  }
  return s;
}

// profondeur is the level of the tree being filled, 0 at the root. The level check comes before
// the recursion, so the document's nesting cannot drive it past kProfondeurMaximaleProprietes.
void LireNiveau(TProprietes& arbre, TNoeudXml noeud, int profondeur) {
  arbre.Vider();
  for (TNoeudXml n = noeud.PremierEnfant(); n; n = n.Suivant()) {
    if (n.EstIgnorable()) continue;
    std::string tag = Utf8VersCp1252(n.NomLocal());
    if (!n.EstElement())
      throw EExceptionSauvegardeurXML(Formater(ChargerRessource(SauvegardeurXML_RS_TagInconnu), {tag}));
    TypeGenreValeurProp genre = TSauvegardeurXML::TypeDeTag(tag);
    std::string nom = Utf8VersCp1252(n.Attribut("nom"));
    // Each dot in the name counts as one more level: at the root, "a" is at level 1 and "a.b.c" at
    // level 3. Sub-trees are read from this level, so dotted names and nested elements share one
    // limit.
    int niveau = profondeur + 1 + static_cast<int>(std::count(nom.begin(), nom.end(), '.'));
    if (niveau > kProfondeurMaximaleProprietes)
      throw EExceptionSauvegardeurXML(Formater(ChargerRessource(SauvegardeurXML_RS_TropProfond), {nom}));
    std::string val = n.Attribut("val");
    switch (genre) {
      case tvInteger:
        arbre.Ajouter(nom, IntegerVersValeurProp(LireEntierDe<int32_t>(val)));
        break;
      case tvCardinal:
        arbre.Ajouter(nom, CardinalVersValeurProp(LireEntierDe<uint32_t>(val)));
        break;
      case tvInt64:
        arbre.Ajouter(nom, Int64VersValeurProp(LireEntier(val)));
        break;
      case tvExtended:
        arbre.Ajouter(nom, ExtendedVersValeurProp(LireReel<Extended>(val)));
        break;
      case tvDateTime:
        arbre.Ajouter(nom, DateTimeVersValeurProp(LireReel<TDateTime>(val)));
        break;
      case tvBoolean:
        arbre.Ajouter(nom, BooleenVersValeurProp(LireBooleen(val)));
        break;
      case tvString:
        arbre.Ajouter(nom, ChaineVersValeurProp(Utf8VersCp1252(n.Texte())));
        break;
      case tvSet: {
        std::string octets = LireHexa(n.Texte(), 32);
        arbre.AjouterBloc(nom, octets.data(), octets.size());
        break;
      }
      case tvBlob: {
        std::string octets = LireHexa(n.Texte(), std::string::npos);
        arbre.Placer(nom, TProprietes::TValeurProp::CreateBlob(octets.data(), octets.size()), false);
        break;
      }
      case tvProprietes: {
        // The sub-tree is filled before it is attached, so an error inside it discards it whole
        // and leaves nothing of it in the parent.
        auto sous = std::make_unique<TProprietes>();
        LireNiveau(*sous, n, niveau);
        arbre.Ajouter(nom, ProprietesVersValeurProp(std::move(sous)));
        break;
      }
    }
  }
}

}  // namespace

TypeGenreValeurProp TSauvegardeurXML::TypeDeTag(std::string_view nom) {
  for (int i = 0; i < 10; ++i)
    if (nom == kNomsTags[i]) return static_cast<TypeGenreValeurProp>(i);
  throw EExceptionSauvegardeurXML(Formater(ChargerRessource(SauvegardeurXML_RS_TagInconnu), {nom}));
}

void TSauvegardeurXML::Ecrire(const TProprietes& arbre, TNoeudXml noeud) {
  std::string nom;
  TypeValeurProp v;
  for (int i = 0; i < arbre.GetNombre(); ++i) {
    arbre.GetCouple(i, nom, v);
    TNoeudXml e = noeud.AjouterElement(kNomsTags[v.Genre]);
    std::string val;
    switch (v.Genre) {
      case tvInteger: val = std::to_string(ValeurPropVersInteger(v)); break;
      case tvCardinal: val = std::to_string(ValeurPropVersCardinal(v)); break;
      case tvInt64: val = std::to_string(ValeurPropVersInt64(v)); break;
      case tvExtended: val = TexteReel(ValeurPropVersExtended(v)); break;
      case tvDateTime: val = TexteReel(ValeurPropVersDateTime(v)); break;
      case tvBoolean: val = ValeurPropVersBooleen(v) ? "-1" : "0"; break;
      case tvString: e.DefinirTexte(Cp1252VersUtf8(TexteXml(v.Chaine, nom))); break;
      // A set is written at its full 32 bytes, as 64 digits, whatever its type needs.
      case tvSet: e.DefinirTexte(HexaOctets(v.Contenu.data(), 32)); break;
      case tvBlob: e.DefinirTexte(HexaOctets(reinterpret_cast<const uint8_t*>(v.Blob.data()), v.Blob.size())); break;
      case tvProprietes: Ecrire(*v.Proprietes, e); break;
    }
    e.DefinirAttribut("nom", Cp1252VersUtf8(TexteXml(nom, nom)));
    // val is still empty for the kinds kept in the element's body, which therefore get no
    // attribute.
    if (!val.empty()) e.DefinirAttribut("val", val);
  }
}

void TSauvegardeurXML::Lire(TProprietes& arbre, TNoeudXml noeud) { LireNiveau(arbre, noeud, 0); }

}  // namespace tq
