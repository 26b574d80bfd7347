// The built-in columns of the list-column catalogue, declared once as data:
// the lists in the order in which the catalogue is built, each list's (or
// pair's) initial flags and its columns in declaration order (a column's
// index is its default position; the first one is the list's placeholder),
// with its titles and its eight sizes; then the columns the user may not
// hide, those shown by default and those offered in consultation mode.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/core/ressources.h"

namespace tq {

// A resource string, a fixed text, or no title when neither is given.
struct TTitreColonne {
  const TChaineRessource* Ressource = nullptr;
  const char* Fixe = nullptr;
};

struct TDeclarationColonne {
  const char* Nom;
  TTitreColonne TitreCourt;
  TTitreColonne Titre;
  // Sizes 1 to 7 for the list's display sizes, size 8 for its printed form.
  std::array<int32_t, 8> Tailles;
};

// One list, or a pair of lists (the even one first) sharing their columns.
struct TDeclarationListes {
  uint8_t Nombre;
  uint8_t Listes[2];
  uint8_t Variantes[2];
  uint8_t Indicateurs;
  std::span<const TDeclarationColonne> Colonnes;
};

// A column of the lists whose bits are set (bit n: list n).
struct TColonneDeListes {
  uint32_t Listes;
  const char* Nom;
};

inline constexpr int kNombreDeclarationsListes = 17;
extern const std::array<TDeclarationListes, kNombreDeclarationsListes> kDeclarationsListes;

extern const std::span<const TColonneDeListes> kColonnesNonMasquables;
// Not hideable either when the user parameter Parametre17 is set.
extern const std::span<const TColonneDeListes> kColonnesNonMasquablesSiParametre17;
extern const std::span<const TColonneDeListes> kColonnesAfficheesParDefaut;
// The names that keep their consultation flag in consultation mode.
extern const std::span<const char* const> kColonnesConsultation;

// The placeholder that is not offered at all.
inline constexpr const char* kColonneSansIndicateurs = "ColCoursBidon";
// The subject column that the user parameter AvecColonneMatiereSM puts in
// one list.
inline constexpr const char* kColonneMatiereSM = "ColMatiereSM";
inline constexpr uint8_t kListeColonneMatiereSM = 16;

}  // namespace tq
