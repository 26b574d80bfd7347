// TLecteurSoap: reads a SOAP 1.1 request with libxml2's pull reader (no DOM).
// Charger makes one pass over the bytes and keeps, for the Body, a compact
// table of its elements (name, namespace, text and the SOAP attributes);
// values are then decoded from that table into C++ objects, so accessors may
// come in any order and href/id references may point anywhere in the Body.
//
// Every refusal is an ERemotableException with a French text: DOCTYPE (before
// parsing), ill-formed or truncated XML, invalid characters, nesting deeper
// than the limit, a missing Envelope or Body, SOAP 1.2, a header entry marked
// mustUnderstand, values outside their type, dangling or cyclic references,
// multi-dimensional or partial arrays. Memory stays proportional to the body.
// One reader is reused from call to call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/soap/registre_types.h"

namespace tq {

class TLecteurSoap {
 public:
  static constexpr int kProfondeurMaximale = 64;

  // Reads a whole envelope; the previous one is forgotten.
  void Charger(std::string_view requete);

  // Elements are numbered from 0; -1 is none.
  int Body() const { return body_; }
  int PremierEnfant(int e) const { return elements_[e].PremierEnfant; }
  int Suivant(int e) const { return elements_[e].Suivant; }
  std::string_view NomLocal(int e) const { return Plage(elements_[e].Nom); }
  std::string_view EspaceDeNoms(int e) const { return Plage(elements_[e].Espace); }
  // The first child element of e named nom (namespace not looked at).
  int Accesseur(int e, std::string_view nom) const;

  // Decodes the value of element e (following its href) into valeur, an
  // object of type's C++ type. partie names the value in error texts.
  void Decoder(int e, const TTypeCpp& type, void* valeur, const TRegistreTypes& types, std::string_view partie) const;

 private:
  struct TPlage {
    uint32_t Debut = 0, Taille = 0;
  };
  struct TElement {
    int Parent = -1, PremierEnfant = -1, DernierEnfant = -1, Suivant = -1;
    TPlage Nom, Espace, Texte, Id, Href, TypeTableau;
    bool Nul = false, Partiel = false, DoitComprendre = false;
  };
  std::string_view Plage(TPlage p) const { return std::string_view(arene_).substr(p.Debut, p.Taille); }
  TPlage Stocker(std::string_view s);
  int Resoudre(int e, std::string_view partie) const;
  void DecoderTableau(int e, const TTypeCpp& type, void* valeur, const TRegistreTypes& types,
                      std::string_view partie) const;
  void Verifier();

  std::string arene_;  // every name and text, UTF-8
  std::vector<TElement> elements_;
  std::unordered_map<std::string_view, int> parId_;
  std::vector<std::string> textes_;  // the text of each open element
  int body_ = -1;
};

}  // namespace tq
