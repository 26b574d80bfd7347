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
  // Beyond this many elements a request is refused (about 40 bytes each).
  static constexpr size_t kElementsMaximum = 4000000;
  // Values decoded for one request, at most this many per element of the
  // document (and a floor for small ones); beyond, the request is refused.
  static constexpr size_t kDecodagesParElement = 4;
  static constexpr size_t kDecodagesMinimum = 65536;

  TLecteurSoap() = default;
  ~TLecteurSoap();
  TLecteurSoap(const TLecteurSoap&) = delete;
  TLecteurSoap& operator=(const TLecteurSoap&) = delete;

  // Reads a whole envelope; the previous one is forgotten.
  void Charger(std::string_view requete);

  // Elements are numbered from 0; -1 is none.
  int Body() const { return body_; }
  int PremierEnfant(int e) const { return elements_[e].PremierEnfant; }
  int Suivant(int e) const { return elements_[e].Suivant; }
  std::string_view NomLocal(int e) const { return noms_[elements_[e].Nom]; }
  std::string_view EspaceDeNoms(int e) const { return noms_[elements_[e].Espace]; }
  // The first child element of e named nom (namespace not looked at).
  int Accesseur(int e, std::string_view nom) const;

  // Decodes the value of element e (following its href) into valeur, an
  // object of type's C++ type. partie names the value in error texts.
  void Decoder(int e, const TTypeCpp& type, void* valeur, const TRegistreTypes& types, std::string_view partie) const;

 private:
  struct TPlage {
    uint32_t Debut = 0, Taille = 0;
  };
  // The attributes few elements have.
  struct TExtra {
    TPlage Id, Href, TypeTableau;
  };
  static constexpr uint32_t kSansExtra = UINT32_MAX;
  struct TElement {
    int Parent = -1, PremierEnfant = -1, Suivant = -1;
    uint32_t Nom = 0, Espace = 0;  // in noms_
    TPlage Texte;
    uint32_t Extra = kSansExtra;
    bool Nul = false, Partiel = false, DoitComprendre = false;
  };
  TExtra& Extra(TElement& e);
  TPlage Id(int e) const { return elements_[e].Extra == kSansExtra ? TPlage{} : extras_[elements_[e].Extra].Id; }
  TPlage Href(int e) const { return elements_[e].Extra == kSansExtra ? TPlage{} : extras_[elements_[e].Extra].Href; }
  std::string_view Plage(TPlage p) const { return std::string_view(arene_).substr(p.Debut, p.Taille); }
  TPlage Stocker(std::string_view s);
  // Each reference chain is walked once: its end is kept for every element
  // of the chain.
  int Resoudre(int e, std::string_view partie) const;
  void DecoderTableau(int e, const TTypeCpp& type, void* valeur, const TRegistreTypes& types,
                      std::string_view partie) const;
  void Verifier();

  // Where the href of an extra leads, found at its first use.
  enum TEtatCible : uint8_t { NonVue, EnCours, Trouvee, Introuvable, Cyclique };
  struct TCible {
    int Element = -1;  // Trouvee: the end; Introuvable: the element whose href leads nowhere
    TEtatCible Etat = NonVue;
  };
  mutable std::vector<TCible> cibles_;
  mutable std::vector<uint32_t> chaine_;
  // Values decoded for this request: shared references must not multiply
  // the work past a bound proportional to the document.
  mutable size_t decodages_ = 0;

  std::string utf32_;  // a UTF-32 request in UTF-8
  std::string arene_;  // every name and text, UTF-8
  std::vector<TElement> elements_;
  std::vector<TExtra> extras_;
  std::vector<std::string> noms_;  // local names and namespaces, each once
  std::unordered_map<std::string_view, int> parId_;
  std::vector<std::string> textes_;  // the text of each open element
  std::vector<int> ouverts_, derniers_;  // open elements and their last child
  std::unordered_map<const void*, uint32_t> interne_;
  // libxml2's reader, reused until its name dictionary has seen a bounded
  // amount of input.
  void* xml_ = nullptr;
  size_t octetsLus_ = 0;
  bool precedentSimple_ = false;
  int body_ = -1;
};

}  // namespace tq
