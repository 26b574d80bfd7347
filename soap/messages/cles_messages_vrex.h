// The failure path of the service's operations. Every failure is an
// ERemotableException carrying its message alone, in one of two forms:
//  - argument and key failures: the translated text of a message key,
//    formatted with its arguments when it declares some;
//  - service failures: that text, CR LF, then the translated
//    "SupVrexImplementationsErreurServeur".
// Keys are named only through the constants generated from
// soap/catalogue/messages.cles, whose types carry the arguments that the key
// declares, so a caller cannot pass others.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/core/format.h"
#include "soap/messages/chaine_composee.h"

namespace tq {

// A message key formatted with integers ('D': keys and counts are unsigned
// 32-bit, limits may be negative, so both keep their value) and texts ('S'),
// in that order.
template <char... Genres>
struct TCleMessageVrex {
  const char* Cle;
};

// One form of a composed sentence: its text holds "$1" .. "$N".
template <int N>
struct TFormeVrex {
  const char* Cle;
};

template <char Genre>
using TArgumentVrex = std::conditional_t<Genre == 'D', int64_t, std::string_view>;

// The translated text of a key; formatted only when arguments are declared.
std::string TexteCleVrex(const char* cle, bool formater, std::initializer_list<TArgFormat> arguments);
// texte, CR LF, the translated server-failure line.
std::string AvecErreurServeurVrex(std::string texte);
[[noreturn]] void LeverMessageVrex(std::string message);

template <char... G>
std::string TexteMessageVrex(const TCleMessageVrex<G...>& cle, TArgumentVrex<G>... arguments) {
  return TexteCleVrex(cle.Cle, sizeof...(G) > 0, {TArgFormat(arguments)...});
}

// Argument form.
template <char... G>
[[noreturn]] void LeverEchecVrex(const TCleMessageVrex<G...>& cle, TArgumentVrex<G>... arguments) {
  LeverMessageVrex(TexteMessageVrex(cle, arguments...));
}

// Service form.
template <char... G>
[[noreturn]] void LeverEchecServiceVrex(const TCleMessageVrex<G...>& cle, TArgumentVrex<G>... arguments) {
  LeverMessageVrex(AvecErreurServeurVrex(TexteMessageVrex(cle, arguments...)));
}

// The three forms of a key kind's sentence (invalid keys, keys not deleted...).
struct TFormesVrex {
  TFormeVrex<1> Une;
  TFormeVrex<2> Deux;
  TFormeVrex<3> Trois;
};

// Translates the three forms into a record with no key yet.
void InitialiserFormesVrex(const TFormesVrex& formes, TypeChaineComposee& chaine);
// Adds a key as the ports write it: its unsigned number.
void AjouterCleVrex(uint32_t cle, TypeChaineComposee& chaine);
// Raises the composed sentence when at least one key was added.
void LeverSiClesVrex(const TypeChaineComposee& chaine);
// The sentence of the given keys.
std::string PhraseClesVrex(const TFormesVrex& formes, std::initializer_list<uint32_t> cles);

}  // namespace tq
