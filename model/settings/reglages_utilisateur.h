// The numbered settings Reglage01 to Reglage72 of the user parameters,
// declared once: each row gives the setting's name, number, width, default
// and the rule of its setter. The user-parameter stream carries them by
// number; the user parameters give each a typed getter and setter
// (GetReglage03, SetReglage03...). A fresh object holds the defaults, which
// are also what a stream that does not carry a setting leaves it.
//
// Widths: Booleen (one byte, 0 or 1), Octet (0 to 255), Entier (int32).
// Rules: SiChange raises the modified flag only when the value differs,
// Toujours raises it whatever the value.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tq {

enum class TypeLargeurReglage : uint8_t { Booleen, Octet, Entier };
enum class TypeRegleModifie : uint8_t { SiChange, Toujours };

// X(name, number, width, default, rule). Other names of the same setting:
// 02 Parametre24 (the stream keeps it in 1..2), 05 ModeSites, 19 Parametre12,
// 20 Parametre13, 27 Parametre16, 66 Parametre60, 72 OptionsAffichage (its
// setter clears elements 2 and 3 when either is set).
#define TQ_REGLAGES_UTILISATEUR(X)            \
  X(01, 1, Booleen, 0, SiChange)              \
  X(02, 2, Octet, 2, SiChange)                \
  X(03, 3, Booleen, 0, SiChange)              \
  X(04, 4, Booleen, 0, SiChange)              \
  X(05, 5, Octet, 0, SiChange)                \
  X(06, 6, Booleen, 0, SiChange)              \
  X(07, 7, Booleen, 0, SiChange)              \
  X(08, 8, Booleen, 0, SiChange)              \
  X(09, 9, Booleen, 0, SiChange)              \
  X(10, 10, Entier, 0, SiChange)              \
  X(11, 11, Entier, 0, SiChange)              \
  X(12, 12, Booleen, 0, SiChange)             \
  X(13, 13, Booleen, 0, SiChange)             \
  X(14, 14, Booleen, 0, SiChange)             \
  X(15, 15, Booleen, 0, SiChange)             \
  X(16, 16, Booleen, 0, SiChange)             \
  X(17, 17, Entier, 0, SiChange)              \
  X(18, 18, Booleen, 0, SiChange)             \
  X(19, 19, Entier, 255, SiChange)            \
  X(20, 20, Entier, 7, SiChange)              \
  X(21, 21, Booleen, 1, SiChange)             \
  X(22, 22, Booleen, 0, SiChange)             \
  X(23, 23, Booleen, 0, SiChange)             \
  X(24, 24, Octet, 0, SiChange)               \
  X(25, 25, Octet, 0, SiChange)               \
  X(26, 26, Booleen, 1, SiChange)             \
  X(27, 27, Octet, 15, SiChange)              \
  X(28, 28, Entier, 1, SiChange)              \
  X(29, 29, Booleen, 0, SiChange)             \
  X(30, 30, Booleen, 1, SiChange)             \
  X(31, 31, Booleen, 0, SiChange)             \
  X(32, 32, Booleen, 1, SiChange)             \
  X(33, 33, Booleen, 1, SiChange)             \
  X(34, 34, Booleen, 1, SiChange)             \
  X(35, 35, Booleen, 1, SiChange)             \
  X(36, 36, Booleen, 0, SiChange)             \
  X(37, 37, Entier, 1, SiChange)              \
  X(38, 38, Booleen, 0, SiChange)             \
  X(39, 39, Booleen, 0, SiChange)             \
  X(40, 40, Booleen, 1, SiChange)             \
  X(41, 41, Booleen, 0, SiChange)             \
  X(42, 42, Booleen, 1, SiChange)             \
  X(43, 43, Booleen, 1, SiChange)             \
  X(44, 44, Booleen, 1, SiChange)             \
  X(45, 45, Entier, 3, SiChange)              \
  X(46, 46, Booleen, 0, SiChange)             \
  X(47, 47, Entier, 2, SiChange)              \
  X(48, 48, Entier, 3, SiChange)              \
  X(49, 49, Entier, 2, SiChange)              \
  X(50, 50, Entier, 1, SiChange)              \
  X(51, 51, Booleen, 1, SiChange)             \
  X(52, 52, Booleen, 0, SiChange)             \
  X(53, 53, Booleen, 1, SiChange)             \
  X(54, 54, Booleen, 1, SiChange)             \
  X(55, 55, Booleen, 1, SiChange)             \
  X(56, 56, Booleen, 1, SiChange)             \
  X(57, 57, Booleen, 0, SiChange)             \
  X(58, 58, Booleen, 0, SiChange)             \
  X(59, 59, Booleen, 0, SiChange)             \
  X(60, 60, Booleen, 0, SiChange)             \
  X(61, 61, Booleen, 0, SiChange)             \
  X(62, 62, Entier, 0, SiChange)              \
  X(63, 63, Booleen, 0, SiChange)             \
  X(64, 64, Booleen, 0, SiChange)             \
  X(65, 65, Booleen, 1, SiChange)             \
  X(66, 66, Octet, 15, Toujours)              \
  X(67, 67, Booleen, 0, SiChange)             \
  X(68, 68, Entier, 0, SiChange)              \
  X(69, 69, Booleen, 0, SiChange)             \
  X(70, 70, Booleen, 0, SiChange)             \
  X(71, 71, Booleen, 0, SiChange)             \
  X(72, 72, Octet, 0, SiChange)

inline constexpr int kNombreReglages = 72;
inline constexpr int kReglageModeSites = 5;
inline constexpr int kReglageOptionsAffichage = 72;

struct TDescriptionReglage {
  uint8_t Numero;
  TypeLargeurReglage Largeur;
  int32_t Defaut;
  TypeRegleModifie Regle;
};

#define TQ_DESCRIPTION_REGLAGE(nom, numero, largeur, defaut, regle) \
  TDescriptionReglage{numero, TypeLargeurReglage::largeur, defaut, TypeRegleModifie::regle},
// Row n - 1 describes Reglage n.
inline constexpr TDescriptionReglage kReglagesUtilisateur[kNombreReglages] = {
    TQ_REGLAGES_UTILISATEUR(TQ_DESCRIPTION_REGLAGE)};
#undef TQ_DESCRIPTION_REGLAGE

constexpr bool ReglagesDansLOrdre() {
  for (int i = 0; i < kNombreReglages; ++i)
    if (kReglagesUtilisateur[i].Numero != i + 1) return false;
  return true;
}
static_assert(ReglagesDansLOrdre());

// The C++ type of a width.
template <TypeLargeurReglage L>
struct TTypeReglage;
template <>
struct TTypeReglage<TypeLargeurReglage::Booleen> {
  using Type = bool;
};
template <>
struct TTypeReglage<TypeLargeurReglage::Octet> {
  using Type = uint8_t;
};
template <>
struct TTypeReglage<TypeLargeurReglage::Entier> {
  using Type = int32_t;
};

}  // namespace tq
