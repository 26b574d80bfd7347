// The one formatter of the system's format strings: translated texts come from
// language modules, outside the program, so they are never handed to printf.
// The syntax is the class library's:
//
//   "%" [index ":"] ["-"] [width] ["." precision] kind      and "%%" for "%"
//
// index: the argument's position from 0; the placeholders after it go on from
// the next argument. width and precision are decimal or "*" (taken from the
// next argument, an integer). Kinds:
//   d  signed decimal (precision: minimum digits, zero-filled)
//   u  unsigned decimal (a negative argument is read in its own width)
//   x  hexadecimal, lower case; X upper case (precision: minimum digits)
//   s  text (precision: at most that many characters)
//   f  fixed, n  fixed with thousands, m  money (precision: decimals, 2)
//   e  scientific (precision: significant digits, 15), g  shortest (15)
//   p  pointer, 16 upper-case hexadecimal digits
// Numbers are written with the French separators (decimal comma, thousands
// no-break space, money "1 234,50 €").
//
// A placeholder without an argument, or whose kind does not take its
// argument, raises EConvertError naming the placeholder. Arguments that no
// placeholder uses are allowed: a translation may leave one out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/core/ressources.h"

namespace tq {

class TArgFormat {
 public:
  enum class TGenre : uint8_t { Entier, NonSigne, Reel, Texte, Pointeur };

  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
  TArgFormat(T v) : largeur_(sizeof(T)) {
    if constexpr (std::is_signed_v<T>) {
      genre_ = TGenre::Entier;
      entier_ = v;
    } else {
      genre_ = TGenre::NonSigne;
      nonSigne_ = v;
    }
  }
  TArgFormat(double v) : genre_(TGenre::Reel), reel_(v) {}
  TArgFormat(char c) : genre_(TGenre::Texte), car_(c), estCar_(true) {}
  // A text argument refers to the caller's text, which must outlive the call.
  TArgFormat(const char* s) : genre_(TGenre::Texte), texte_(s ? s : "") {}
  TArgFormat(std::string_view s) : genre_(TGenre::Texte), texte_(s) {}
  TArgFormat(const std::string& s) : genre_(TGenre::Texte), texte_(s) {}
  TArgFormat(const void* p) : genre_(TGenre::Pointeur), pointeur_(p) {}

  TGenre Genre() const { return genre_; }
  int64_t Entier() const { return entier_; }
  uint64_t NonSigne() const { return nonSigne_; }
  double Reel() const { return reel_; }
  std::string_view Texte() const { return estCar_ ? std::string_view(&car_, 1) : texte_; }
  const void* Pointeur() const { return pointeur_; }
  int Largeur() const { return largeur_; }

 private:
  TGenre genre_;
  int largeur_ = 8;  // bytes of an integer argument
  int64_t entier_ = 0;
  uint64_t nonSigne_ = 0;
  double reel_ = 0;
  std::string_view texte_;
  char car_ = 0;
  bool estCar_ = false;
  const void* pointeur_ = nullptr;
};

TQ_RESSOURCE(Format, RS_FormatIncorrect, "Format incorrect ou incompatible avec l'argument :");
TQ_RESSOURCE(Format, RS_ArgumentManquant, "Aucun argument pour le format :");

// The text of modele with its placeholders replaced; EConvertError when a
// placeholder is malformed, has no argument or does not take its argument.
std::string Formater(std::string_view modele, std::initializer_list<TArgFormat> args);

// The name of valeur in a table of names; empty beyond the table.
template <size_t N>
std::string NomDans(const char* const (&noms)[N], uint8_t valeur) {
  return valeur < N ? noms[valeur] : std::string();
}

}  // namespace tq
