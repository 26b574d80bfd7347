/*
 * Writes a SOAP response for one operation into a string, in encoded or literal form. Ecrire first
 * walks the types of the result and output parts with Preparer, because the namespaces they need
 * must be declared on the Envelope before a value is written. EcrireValeur then descends through
 * structures and arrays and leaves the leaves to EcrireSimple. With multiRef, encoded structures
 * are only queued as references and written after the response element. The working state lives in
 * members reset by each Ecrire, so one writer cannot serve two answers at once.
 */
#include "platform/soap/ecrivain_soap.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/text/conversion.h"
#include "platform/soap/espaces_soap.h"
#include "platform/soap/remotable_exception.h"
#include "platform/soap/valeurs_soap.h"

namespace tq {

TQ_RESSOURCE(EcrivainSoap, RS_TypeNonEnregistre_S, "Réponse SOAP impossible : type %s non enregistré");
TQ_RESSOURCE(EcrivainSoap, RS_DateHorsLimites, "Réponse SOAP impossible : date hors des années 1 à 9999");
TQ_RESSOURCE(EcrivainSoap, RS_EnumerationHorsLimites_DS, "Réponse SOAP impossible : %d n'est pas une valeur de %s");

namespace {

constexpr std::string_view kEnveloppe = kEspaceEnveloppeSoap;
constexpr std::string_view kXsi = kEspaceXsi;
constexpr int kProfondeurTypes = 32;
// Caps the buffer reserved in advance, so one huge answer does not make the later ones equally
// large.
constexpr size_t kReserveMaximale = 256 * 1024;

// What each code page 1252 byte becomes: itself (Longueur 0) or a text.
struct TEchappement {
  // A zero length means the byte is copied as it is. The texts have no terminator and must fit in
  // eight bytes.
  uint8_t Longueur[256] = {};
  char Texte[256][8] = {};

  TEchappement(bool latin1, bool attribut) {
    auto definir = [this](int c, std::string_view t) {
      Longueur[c] = static_cast<uint8_t>(t.size());
      t.copy(Texte[c], t.size());
    };
    for (int c = 0; c < 256; ++c) {
      // XML 1.0 cannot carry these control characters, not even as references, so they become a
      // question mark.
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
        definir(c, "?");
      } else if (c == '\r' || (c >= 0x80 && (!latin1 || c < 0xA0))) {
        // A bare carriage return would be turned into a line feed by the receiving parser, so it
        // is written as a reference. Code page 1252 and Latin-1 differ from 0x80 to 0x9F: byte
        // 0x80, the euro sign, becomes the reference to 8364. From 0xA0 on they agree, and the
        // Latin-1 table keeps those bytes.
        std::string r = "&#";
        AjouterEntierXsd(r, static_cast<int64_t>(Cp1252VersUnicode(static_cast<uint8_t>(c))));
        definir(c, r + ";");
      }
    }
    definir('&', "&amp;");
    definir('<', "&lt;");
    definir('>', "&gt;");
    if (attribut) definir('"', "&quot;");
  }
};

// Sized first, then copied run by run: a long text is written in one pass
// over its bytes and no growth of the buffer.
void Echapper(std::string& s, std::string_view texte, const TEchappement& e) {
  const auto* octets = reinterpret_cast<const uint8_t*>(texte.data());
  const size_t n = texte.size();
  size_t taille = 0;
  // Collects the bits of all lengths, so it stays zero exactly when no byte needs replacing and
  // the text can be appended whole.
  uint8_t speciaux = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t l = e.Longueur[octets[i]];
    taille += l ? l : 1;
    speciaux |= l;
  }
  if (!speciaux) {
    s.append(texte);
    return;
  }
  // "a&b" counts 1 + 5 + 1 = 7 bytes here. The text must not lie inside s, since resizing may move
  // the storage.
  const size_t debut = s.size();
  s.resize(debut + taille);
  char* o = s.data() + debut;
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j < n && !e.Longueur[octets[j]]) ++j;
    std::memcpy(o, texte.data() + i, j - i);
    o += j - i;
    // A text that ends in a plain run stops here, before the byte past its end would be looked up.
    if (j == n) break;
    const uint8_t c = octets[j];
    std::memcpy(o, e.Texte[c], e.Longueur[c]);
    o += e.Longueur[c];
    i = j + 1;
  }
}

const TEchappement& Echappement(bool latin1, bool attribut) {
  // The order must follow the index below: Latin-1 without attribute quoting is 1 * 2 + 0, the
  // third table. All four are built once, on the first call.
  static const TEchappement tables[4] = {{false, false}, {false, true}, {true, false}, {true, true}};
  return tables[latin1 * 2 + attribut];
}

}  // namespace

void TEcrivainSoap::AjouterTexte(std::string& s, std::string_view texte, bool attribut) {
  // Bytes from 0x80 up all become references, so the output is plain ASCII and fits the declared
  // encoding.
  Echapper(s, texte, Echappement(false, attribut));
}

void TEcrivainSoap::AjouterTexteLatin1(std::string& s, std::string_view texte, bool attribut) {
  Echapper(s, texte, Echappement(true, attribut));
}

const TTypeEnregistre& TEcrivainSoap::Enregistre(const TTypeCpp& type) const {
  const TTypeEnregistre* t = types_->Chercher(type.Id);
  if (!t) throw ERemotableException(Formater(ChargerRessource(EcrivainSoap_RS_TypeNonEnregistre_S), {type.Id.name()}));
  return *t;
}

const TEcrivainSoap::TTypeReponse& TEcrivainSoap::Resolu(const TTypeCpp& type) const {
  // Compares addresses, not type identities, so the writing pass must reach the same descriptor
  // objects that Preparer visited.
  for (size_t i = 0; i < nombreResolus_; ++i)
    if (resolus_[i].Type == &type) return resolus_[i];
  // Only a type nested deeper than any real answer's is not prepared.
  throw ERemotableException(Formater(ChargerRessource(EcrivainSoap_RS_TypeNonEnregistre_S), {type.Id.name()}));
}

// Finds the namespaces the answer's types need, before the Envelope is written.
void TEcrivainSoap::Preparer(const TTypeCpp& type, int profondeur) {
  // Deeper types are left out without an error; Resolu throws only if a value of such a type is
  // really written.
  if (profondeur > kProfondeurTypes) return;
  for (size_t i = 0; i < nombreResolus_; ++i)
    if (resolus_[i].Type == &type) return;
  // The literal form names no types, so a simple type or an array may be unregistered there and
  // its entry holds a null registration. Enumerations and structures need theirs in both forms,
  // for their values and fields.
  const bool aNommer = !litteral_ || type.Genre == TGenreCpp::Enumere || type.Genre == TGenreCpp::Structure;
  const TTypeEnregistre* t = aNommer ? &Enregistre(type) : types_->Chercher(type.Id);
  // Entries of earlier answers are reused, which keeps the memory of their names; nombreResolus_
  // tells how many belong to this answer.
  if (nombreResolus_ == resolus_.size()) resolus_.emplace_back();
  // The entry exists before the recursion, so a structure that contains itself ends at the search
  // above. The recursion may grow resolus_, so r is not used after it.
  TTypeReponse& r = resolus_[nombreResolus_++];
  r.Type = &type;
  r.Enregistre = t;
  r.Nom.clear();
  if (!litteral_) {
    std::string prefixe;
    for (const auto& [espace, p] : prefixes_)
      if (espace == t->EspaceDeNoms) prefixe = p;
    if (prefixe.empty()) {
      size_t n = 1;
      // Counts the prefixes other than xsd: with NS1 and xsd present, n is 2 and the new namespace
      // becomes NS2.
      for (const auto& e : prefixes_) n += e.second != "xsd";
      prefixe = t->EspaceDeNoms == kEspaceXsd ? "xsd" : "NS" + std::to_string(n);
      prefixes_.emplace_back(t->EspaceDeNoms, prefixe);
    }
    r.Nom += prefixe;
    r.Nom += ':';
    r.Nom += t->Nom;
  }
  if (type.Genre == TGenreCpp::Tableau) Preparer(*type.TypeElement, profondeur + 1);
  if (type.Genre == TGenreCpp::Structure)
    for (const TChampStructure& c : t->Champs) Preparer(*c.Type, profondeur + 1);
}

// enregistre: the type's registration, for an enumeration.
void TEcrivainSoap::EcrireSimple(const TTypeCpp& type, const TTypeEnregistre* enregistre, const void* v) {
  std::string& s = *s_;
  if (type.Genre == TGenreCpp::Enumere) {
    const TTypeEnregistre& t = *enregistre;
    const int64_t e = type.LireEntier(v);
    // Only a type registered as an enumeration is written by value name; other types of this kind
    // go out as numbers.
    if (t.Sorte == TSorteType::Enumeration) {
      // The value indexes the list of names, so it is checked at both ends first.
      if (e < 0 || e >= static_cast<int64_t>(t.Valeurs.size()))
        throw ERemotableException(
            Formater(ChargerRessource(EcrivainSoap_RS_EnumerationHorsLimites_DS), {e, std::string_view(t.Nom)}));
      AjouterTexte(s, t.Valeurs[static_cast<size_t>(e)]);
    } else {
      AjouterEntierXsd(s, e);
    }
    return;
  }
  // Only the two date writers can fail; their result is turned into an exception after the switch.
  bool ok = true;
  switch (type.Base) {
    case TBaseXsd::String: AjouterTexte(s, *static_cast<const std::string*>(v)); break;
    case TBaseXsd::Boolean: s += *static_cast<const bool*>(v) ? "true" : "false"; break;
    case TBaseXsd::Int: AjouterEntierXsd(s, *static_cast<const int32_t*>(v)); break;
    case TBaseXsd::UnsignedInt: AjouterEntierXsd(s, *static_cast<const uint32_t*>(v)); break;
    case TBaseXsd::UnsignedShort: AjouterEntierXsd(s, *static_cast<const uint16_t*>(v)); break;
    case TBaseXsd::Double: AjouterReelXsd(s, *static_cast<const double*>(v)); break;
    case TBaseXsd::Date: ok = AjouterDateXsd(s, static_cast<const TDateXsd*>(v)->Valeur); break;
    case TBaseXsd::DateTime: ok = AjouterDateHeureXsd(s, static_cast<const TDateHeureXsd*>(v)->Valeur); break;
  }
  if (!ok) throw ERemotableException(ChargerRessource(EcrivainSoap_RS_DateHorsLimites));
}

void TEcrivainSoap::EcrireChamps(const TTypeEnregistre& t, const void* valeur) {
  for (const TChampStructure& c : t.Champs) EcrireValeur(c.Nom, *c.Type, c.Acces(valeur), true);
}

// The items of an array of simple values, the hot path: the item type is
// resolved once and, in the encoded form, named on every item so that a
// client reads typed values without looking at arrayType.
void TEcrivainSoap::EcrireTableauSimple(const TTypeCpp& type, const void* v, size_t n) {
  std::string& s = *s_;
  const TTypeCpp& e = *type.TypeElement;
  const TTypeReponse& r = Resolu(e);
  // The opening tag is the same for every item, so it is built once, in a member whose memory is
  // reused.
  item_ = "<item";
  if (!litteral_) {
    item_ += " xsi:type=\"";
    item_ += r.Nom;
    item_ += '"';
  }
  item_ += '>';
  constexpr std::string_view kFinItem = "</item>";
  // Integers, the commonest items (keys), are written whole into a buffer
  // and appended once each.
  const bool entier = (e.Genre == TGenreCpp::Enumere && r.Enregistre->Sorte != TSorteType::Enumeration) ||
                      (e.Genre == TGenreCpp::Simple && (e.Base == TBaseXsd::Int || e.Base == TBaseXsd::UnsignedInt ||
                                                        e.Base == TBaseXsd::UnsignedShort));
  char tampon[160];
  // 24 characters are ample, as the longest 64-bit integer takes 20 with its sign. With 7 for the
  // closing tag, an opening tag of up to 129 bytes fits; a longer one takes the general loop
  // below.
  if (entier && item_.size() + 24 + kFinItem.size() <= sizeof tampon) {
    // Assumes about six digits per item. This is only an estimate, and longer numbers just let the
    // string grow.
    s.reserve(s.size() + n * (item_.size() + 6 + kFinItem.size()));
    std::memcpy(tampon, item_.data(), item_.size());
    char* const chiffres = tampon + item_.size();
    for (size_t i = 0; i < n; ++i) {
      const void* x = type.ElementConst(v, i);
      // 64 bits hold both signed and unsigned 32-bit values without change.
      int64_t valeur;
      if (e.Genre == TGenreCpp::Enumere) valeur = e.LireEntier(x);
      else if (e.Base == TBaseXsd::Int) valeur = *static_cast<const int32_t*>(x);
      else if (e.Base == TBaseXsd::UnsignedInt) valeur = *static_cast<const uint32_t*>(x);
      else valeur = *static_cast<const uint16_t*>(x);
      // The opening tag stays in front of the digits; each turn rewrites only the number and the
      // closing tag.
      char* fin = std::to_chars(chiffres, chiffres + 24, valeur).ptr;
      kFinItem.copy(fin, kFinItem.size());
      s.append(tampon, static_cast<size_t>(fin + kFinItem.size() - tampon));
    }
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    s += item_;
    // Without an element accessor there is no address to pass on, so the item is read as a boolean
    // into a local.
    if (type.ElementConst) {
      EcrireSimple(e, r.Enregistre, type.ElementConst(v, i));
    } else {
      const bool b = type.LireBooleen(v, i);
      EcrireSimple(e, r.Enregistre, &b);
    }
    s += kFinItem;
  }
}

// avecType: an accessor of its own (false for the items of a typed array).
void TEcrivainSoap::EcrireValeur(std::string_view nom, const TTypeCpp& type, const void* v, bool avecType) {
  std::string& s = *s_;
  s += '<';
  s += nom;
  if (type.Genre == TGenreCpp::Structure) {
    const TTypeReponse& r = Resolu(type);
    if (!litteral_ && multiRef_) {
      // The number written is the size after the push, so the first structure gets 1, the same as
      // its id in Ecrire. Only the address of the value is kept, so it must stay valid until
      // Ecrire returns. The pointer to r holds because Preparer no longer adds types at this
      // stage.
      references_.push_back({v, &r});
      s += " href=\"#";
      AjouterEntierXsd(s, static_cast<int64_t>(references_.size()));
      s += "\"/>";
      return;
    }
    if (!litteral_) {
      s += " xsi:type=\"";
      s += r.Nom;
      s += '"';
    }
    s += '>';
    EcrireChamps(*r.Enregistre, v);
  } else if (type.Genre == TGenreCpp::Tableau) {
    const size_t n = type.Taille(v);
    if (!litteral_) {
      s += " xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"";
      // arrayType carries the item type and the count, so an array of three is announced with
      // "[3]" after the type name.
      s += Resolu(*type.TypeElement).Nom;
      s += '[';
      AjouterEntierXsd(s, static_cast<int64_t>(n));
      s += "]\"";
    }
    // An empty array closes its own tag; the encoded form has already announced a count of 0.
    if (n == 0) {
      s += "/>";
      return;
    }
    s += '>';
    const TTypeCpp& e = *type.TypeElement;
    if (e.Genre == TGenreCpp::Simple || e.Genre == TGenreCpp::Enumere) {
      EcrireTableauSimple(type, v, n);
    } else {
      for (size_t i = 0; i < n; ++i) EcrireValeur("item", e, type.ElementConst(v, i), true);
    }
  } else {
    const TTypeReponse& r = Resolu(type);
    if (avecType && !litteral_) {
      s += " xsi:type=\"";
      s += r.Nom;
      s += '"';
    }
    s += '>';
    EcrireSimple(type, r.Enregistre, v);
  }
  s += "</";
  s += nom;
  s += '>';
}

void TEcrivainSoap::Ecrire(std::string& sortie, const TDescriptionInterface& interface,
                           const TDescriptionOperation& operation, const void* retour, const void* const* valeurs,
                           const TRegistreTypes& types, bool multiRef) {
  // An exception during writing leaves the output incomplete, so the caller must not send it.
  s_ = &sortie;
  types_ = &types;
  litteral_ = EstLitteral(interface.Options);
  multiRef_ = multiRef;
  prefixes_.clear();
  nombreResolus_ = 0;
  references_.clear();
  sortie.clear();
  // A caller that hands a new buffer each time gets one allocation of the
  // previous answer's size rather than a growth from nothing.
  sortie.reserve(std::min(tailleReservee_, kReserveMaximale));
  // Has to be the first prefix, since the response element below is written with NS1 whatever the
  // types need.
  prefixes_.emplace_back(interface.EspaceDeNoms, "NS1");
  if (retour) Preparer(*operation.Retour, 0);
  for (const TDescriptionPartie& p : operation.Parties)
    if (p.Sortie) Preparer(*p.Type, 0);

  std::string& s = sortie;
  s += "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"";
  s += kEnveloppe;
  s += '"';
  if (!litteral_) {
    s += " xmlns:xsd=\"";
    s += kEspaceXsd;
    s += "\" xmlns:xsi=\"";
    s += kXsi;
    s += "\" xmlns:SOAP-ENC=\"";
    s += kEspaceEncodageSoap;
    s += '"';
  }
  for (const auto& [espace, prefixe] : prefixes_) {
    // Already declared above; a second declaration would repeat an attribute and make the XML
    // malformed.
    if (prefixe == "xsd") continue;
    s += " xmlns:";
    s += prefixe;
    s += "=\"";
    AjouterTexte(s, espace, true);
    s += '"';
  }
  s += '>';
  if (litteral_) {
    s += "<SOAP-ENV:Body>";
  } else {
    s += "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"";
    s += kEspaceEncodageSoap;
    s += "\">";
  }
  s += "<NS1:";
  s += operation.Nom;
  s += "Response>";
  if (retour) EcrireValeur("return", *operation.Retour, retour, true);
  for (size_t i = 0; i < operation.Parties.size(); ++i) {
    const TDescriptionPartie& p = operation.Parties[i];
    // The values run parallel to all parts, input parts included, so the index is that of the part
    // and not of the output.
    if (p.Sortie) EcrireValeur(p.Nom, *p.Type, valeurs[i], true);
  }
  s += "</NS1:";
  s += operation.Nom;
  s += "Response>";
  // Structures referred to, at Body level; their fields may add more.
  for (size_t k = 0; k < references_.size(); ++k) {
    // Copied, because writing the fields may queue further structures and move the vector's
    // storage. The loop reads the size again each turn and so reaches those as well.
    const TReference r = references_[k];
    const std::string& nom = r.Type->Nom;
    s += '<';
    s += nom;
    s += " id=\"";
    // Ids count from 1, in the order in which the references were written.
    AjouterEntierXsd(s, static_cast<int64_t>(k + 1));
    s += "\" SOAP-ENC:root=\"0\" xsi:type=\"";
    s += nom;
    s += "\">";
    // A nested structure again becomes a reference here, so each queued element holds only its own
    // level.
    EcrireChamps(*r.Type->Enregistre, r.Valeur);
    s += "</";
    s += nom;
    s += '>';
  }
  s += "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
  // Remembered for the next answer's reservation; an answer that throws leaves the former size.
  tailleReservee_ = s.size();
}

}  // namespace tq
