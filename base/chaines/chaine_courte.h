// Fixed-length short strings: a text field of width N held in N + 1 bytes,
// byte 0 the length L, bytes 1 to L the code page 1252 characters, the rest
// zero when the value comes from the operations below, so that equal texts are
// equal records. Records of files and protocol messages carry them as is.
//
// One template, TChaineCourte<N>; each width of the system has its type
// Type_ChaineCourteN and its named routines (ChaineCourte16VersChaine,
// ChaineVersChaineCourte16, CopierChaineCourte16, ChaineCourte16Egale...).
// A length byte above N (damaged bytes from outside) reads as N.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/core/exception.h"

namespace tq {

template <int N>
struct TChaineCourte {
  static_assert(N >= 1 && N <= 255);
  static constexpr int Largeur = N;

  uint8_t Octets[N + 1] = {};

  int Longueur() const { return std::min<int>(Octets[0], N); }
  const char* Caracteres() const { return reinterpret_cast<const char*>(Octets + 1); }
  std::string_view Vue() const { return {Caracteres(), static_cast<size_t>(Longueur())}; }
  std::string Texte() const { return std::string(Vue()); }

  // The field zero-filled, then at most N characters of texte.
  static TChaineCourte DepuisTexte(std::string_view texte) {
    TChaineCourte c;
    const size_t n = std::min<size_t>(texte.size(), N);
    c.Octets[0] = static_cast<uint8_t>(n);
    if (n) std::memcpy(c.Octets + 1, texte.data(), n);
    return c;
  }
  // From a short string of any width, cut at N characters.
  template <int M>
  static TChaineCourte Copier(const TChaineCourte<M>& source) {
    return DepuisTexte(source.Vue());
  }

  // Same length and same bytes (case counts); the bytes after the length play no part.
  bool Egale(const TChaineCourte& autre) const { return Vue() == autre.Vue(); }

  // Byte i, 0 being the length byte; ERangeError outside 0 to N.
  uint8_t Caractere(int i) const { return Octets[Verifier(i)]; }
  void SetCaractere(int i, uint8_t c) { Octets[Verifier(i)] = c; }

 private:
  static int Verifier(int i) {
    // Developer text, not translated: a caller's index.
    if (i < 0 || i > N) throw ERangeError("Index de chaîne hors limites");
    return i;
  }
};

}  // namespace tq

// The named routines of one width. The second group of names is the one some
// callers use for the same routines.
#define TQ_CHAINE_COURTE(N)                                                                      \
  namespace tq {                                                                                 \
  using Type_ChaineCourte##N = TChaineCourte<N>;                                                 \
  inline std::string ChaineCourte##N##VersChaine(const Type_ChaineCourte##N& v) {                \
    return v.Texte();                                                                            \
  }                                                                                              \
  inline Type_ChaineCourte##N ChaineVersChaineCourte##N(std::string_view texte) {                \
    return Type_ChaineCourte##N::DepuisTexte(texte);                                             \
  }                                                                                              \
  template <int M>                                                                               \
  Type_ChaineCourte##N CopierChaineCourte##N(const TChaineCourte<M>& source) {                   \
    return Type_ChaineCourte##N::Copier(source);                                                 \
  }                                                                                              \
  inline bool ChaineCourte##N##Egale(const Type_ChaineCourte##N& a, const Type_ChaineCourte##N& b) { \
    return a.Egale(b);                                                                           \
  }                                                                                              \
  inline bool ChaineCourte##N##Differente(const Type_ChaineCourte##N& a,                         \
                                          const Type_ChaineCourte##N& b) {                       \
    return !a.Egale(b);                                                                          \
  }                                                                                              \
  inline std::string ChaineCourte##N##PlusChaine(const Type_ChaineCourte##N& v, std::string_view texte) { \
    return v.Texte().append(texte);                                                              \
  }                                                                                              \
  inline std::string ChainePlusChaineCourte##N(std::string_view texte, const Type_ChaineCourte##N& v) { \
    return std::string(texte).append(v.Vue());                                                   \
  }                                                                                              \
  inline std::string ConvertirChaine##N##EnTexte(const Type_ChaineCourte##N& v) {                \
    return ChaineCourte##N##VersChaine(v);                                                       \
  }                                                                                              \
  inline Type_ChaineCourte##N ConvertirTexteEnChaine##N(std::string_view texte) {                \
    return ChaineVersChaineCourte##N(texte);                                                     \
  }                                                                                              \
  template <int M>                                                                               \
  Type_ChaineCourte##N AffecterChaine##N(const TChaineCourte<M>& source) {                       \
    return CopierChaineCourte##N(source);                                                        \
  }                                                                                              \
  inline bool SontEgalesChaines##N(const Type_ChaineCourte##N& a, const Type_ChaineCourte##N& b) { \
    return ChaineCourte##N##Egale(a, b);                                                         \
  }                                                                                              \
  inline bool SontDifferentesChaines##N(const Type_ChaineCourte##N& a,                           \
                                        const Type_ChaineCourte##N& b) {                         \
    return ChaineCourte##N##Differente(a, b);                                                    \
  }                                                                                              \
  inline std::string ConcatenerTexteEtChaine##N(std::string_view texte, const Type_ChaineCourte##N& v) { \
    return ChainePlusChaineCourte##N(texte, v);                                                  \
  }                                                                                              \
  }

TQ_CHAINE_COURTE(3)
TQ_CHAINE_COURTE(5)
TQ_CHAINE_COURTE(6)
TQ_CHAINE_COURTE(8)
TQ_CHAINE_COURTE(10)
TQ_CHAINE_COURTE(12)
TQ_CHAINE_COURTE(13)
TQ_CHAINE_COURTE(15)
TQ_CHAINE_COURTE(16)
TQ_CHAINE_COURTE(20)
TQ_CHAINE_COURTE(25)
TQ_CHAINE_COURTE(30)
TQ_CHAINE_COURTE(31)
TQ_CHAINE_COURTE(32)
TQ_CHAINE_COURTE(40)
TQ_CHAINE_COURTE(50)
TQ_CHAINE_COURTE(60)
TQ_CHAINE_COURTE(65)
TQ_CHAINE_COURTE(73)
TQ_CHAINE_COURTE(80)
TQ_CHAINE_COURTE(100)
TQ_CHAINE_COURTE(160)
TQ_CHAINE_COURTE(255)

#undef TQ_CHAINE_COURTE

namespace tq {

using TypeChaineCourte6 = Type_ChaineCourte6;
inline uint8_t ChaineCourte6Caractere(const Type_ChaineCourte6& s, int i) { return s.Caractere(i); }
inline void ChaineCourte6SetCaractere(Type_ChaineCourte6& s, int i, uint8_t c) { s.SetCaractere(i, c); }

// True when the two differ.
inline bool ChaineCourte65Comparer(const Type_ChaineCourte65& a, const Type_ChaineCourte65& b) {
  return ChaineCourte65Differente(a, b);
}

}  // namespace tq
