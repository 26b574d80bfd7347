#include "platform/soap/ecrivain_soap.h"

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

// What each code page 1252 byte needs: 0 as is, else a special form.
struct TClasses {
  uint8_t c[256];
  constexpr TClasses() : c() {
    for (int i = 0; i < 256; ++i) c[i] = (i < 0x20 && i != '\t' && i != '\n') || (i >= 0x80 && i < 0xA0) ||
                                          i == '&' || i == '<' || i == '>' || i == '"';
  }
};
constexpr TClasses kClasses;

}  // namespace

void TEcrivainSoap::AjouterTexte(std::string& s, std::string_view texte, bool attribut) {
  size_t debut = 0;
  for (size_t i = 0; i < texte.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(texte[i]);
    if (!kClasses.c[c]) continue;
    if (c == '"' && !attribut) continue;
    s.append(texte.data() + debut, i - debut);
    debut = i + 1;
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      case '\r': s += "&#13;"; break;
      default:
        if (c < 0x20) {
          s += '?';
        } else {
          s += "&#";
          AjouterEntierXsd(s, static_cast<int64_t>(Cp1252VersUnicode(c)));
          s += ';';
        }
    }
  }
  s.append(texte.data() + debut, texte.size() - debut);
}

const TTypeEnregistre& TEcrivainSoap::Enregistre(const TTypeCpp& type) const {
  const TTypeEnregistre* t = types_->Chercher(type.Id);
  if (!t) throw ERemotableException(Formater(ChargerRessource(EcrivainSoap_RS_TypeNonEnregistre_S), {type.Id.name()}));
  return *t;
}

// Finds the namespaces the answer's types need, before the Envelope is written.
void TEcrivainSoap::Preparer(const TTypeCpp& type, int profondeur) {
  if (profondeur > kProfondeurTypes || noms_.count(type.Id)) return;
  const bool aNommer = !litteral_ || type.Genre == TGenreCpp::Enumere || type.Genre == TGenreCpp::Structure;
  const TTypeEnregistre* t = aNommer ? &Enregistre(type) : types_->Chercher(type.Id);
  if (litteral_) {
    noms_[type.Id];
  } else {
    std::string prefixe;
    for (const auto& [espace, p] : prefixes_)
      if (espace == t->EspaceDeNoms) prefixe = p;
    if (prefixe.empty()) {
      size_t n = 1;
      for (const auto& e : prefixes_) n += e.second != "xsd";
      prefixe = t->EspaceDeNoms == kEspaceXsd ? "xsd" : "NS" + std::to_string(n);
      prefixes_.emplace_back(t->EspaceDeNoms, prefixe);
    }
    noms_[type.Id] = prefixe + ":" + t->Nom;
  }
  if (type.Genre == TGenreCpp::Tableau) Preparer(*type.TypeElement, profondeur + 1);
  if (type.Genre == TGenreCpp::Structure)
    for (const TChampStructure& c : t->Champs) Preparer(*c.Type, profondeur + 1);
}

const std::string& TEcrivainSoap::NomQualifie(const TTypeCpp& type) { return noms_[type.Id]; }

void TEcrivainSoap::EcrireSimple(const TTypeCpp& type, const void* v) {
  std::string& s = *s_;
  if (type.Genre == TGenreCpp::Enumere) {
    const TTypeEnregistre& t = Enregistre(type);
    const int64_t e = type.LireEntier(v);
    if (t.Sorte == TSorteType::Enumeration) {
      if (e < 0 || e >= static_cast<int64_t>(t.Valeurs.size()))
        throw ERemotableException(
            Formater(ChargerRessource(EcrivainSoap_RS_EnumerationHorsLimites_DS), {e, std::string_view(t.Nom)}));
      AjouterTexte(s, t.Valeurs[static_cast<size_t>(e)]);
    } else {
      AjouterEntierXsd(s, e);
    }
    return;
  }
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

// avecType: an accessor of its own (false for the items of a typed array).
void TEcrivainSoap::EcrireValeur(std::string_view nom, const TTypeCpp& type, const void* v, bool avecType) {
  std::string& s = *s_;
  s += '<';
  s += nom;
  if (type.Genre == TGenreCpp::Structure) {
    const TTypeEnregistre& t = Enregistre(type);
    if (!litteral_ && multiRef_) {
      references_.push_back({v, &t});
      s += " href=\"#";
      AjouterEntierXsd(s, static_cast<int64_t>(references_.size()));
      s += "\"/>";
      return;
    }
    if (!litteral_) {
      s += " xsi:type=\"";
      s += NomQualifie(type);
      s += '"';
    }
    s += '>';
    EcrireChamps(t, v);
  } else if (type.Genre == TGenreCpp::Tableau) {
    const size_t n = type.Taille(v);
    if (!litteral_) {
      s += " xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"";
      s += NomQualifie(*type.TypeElement);
      s += '[';
      AjouterEntierXsd(s, static_cast<int64_t>(n));
      s += "]\"";
    }
    if (n == 0) {
      s += "/>";
      return;
    }
    s += '>';
    const TTypeCpp& e = *type.TypeElement;
    if (e.Genre == TGenreCpp::Simple || e.Genre == TGenreCpp::Enumere) {
      // The hot path: items of simple values.
      for (size_t i = 0; i < n; ++i) {
        s += "<item>";
        if (type.ElementConst) {
          EcrireSimple(e, type.ElementConst(v, i));
        } else {
          const bool b = type.LireBooleen(v, i);
          EcrireSimple(e, &b);
        }
        s += "</item>";
      }
    } else {
      for (size_t i = 0; i < n; ++i) EcrireValeur("item", e, type.ElementConst(v, i), true);
    }
  } else {
    if (avecType && !litteral_) {
      s += " xsi:type=\"";
      s += NomQualifie(type);
      s += '"';
    }
    s += '>';
    EcrireSimple(type, v);
  }
  s += "</";
  s += nom;
  s += '>';
}

void TEcrivainSoap::Ecrire(std::string& sortie, const TDescriptionInterface& interface,
                           const TDescriptionOperation& operation, const void* retour, const void* const* valeurs,
                           const TRegistreTypes& types, bool multiRef) {
  s_ = &sortie;
  types_ = &types;
  litteral_ = EstLitteral(interface.Options);
  multiRef_ = multiRef;
  prefixes_.clear();
  noms_.clear();
  references_.clear();
  sortie.clear();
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
    if (p.Sortie) EcrireValeur(p.Nom, *p.Type, valeurs[i], true);
  }
  s += "</NS1:";
  s += operation.Nom;
  s += "Response>";
  // Structures referred to, at Body level; their fields may add more.
  for (size_t k = 0; k < references_.size(); ++k) {
    const TReference r = references_[k];
    const std::string& nom = NomQualifie(*r.Type->Type);
    s += '<';
    s += nom;
    s += " id=\"";
    AjouterEntierXsd(s, static_cast<int64_t>(k + 1));
    s += "\" SOAP-ENC:root=\"0\" xsi:type=\"";
    s += nom;
    s += "\">";
    EcrireChamps(*r.Type, r.Valeur);
    s += "</";
    s += nom;
    s += '>';
  }
  s += "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

}  // namespace tq
