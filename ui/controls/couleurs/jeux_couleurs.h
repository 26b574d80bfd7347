// Colour schemes: seven colours, the lightest first in every built-in one,
// and a name (by which the user settings find a set); and the 21 built-in
// schemes, whose names are resource strings.
#pragma once

#include <array>
#include <string>

#include "platform/images/couleurs.h"

namespace tq {

struct TJeuxCouleurs {
  std::array<TColor, 7> Couleurs{};  // colours 1 to 7 at indexes 0 to 6
  std::string Nom;

  // Colour 1 to 7.
  TColor Couleur(int numero) const { return Couleurs[static_cast<size_t>(numero - 1)]; }
  // All seven 0: no scheme is set.
  bool EstVide() const;
  bool operator==(const TJeuxCouleurs&) const = default;
};

inline constexpr int kNombreJeuxCouleurs = 21;
// The grey scheme; the scheme the registered pictures are drawn in; the
// web-service program's scheme.
inline constexpr int kJeuSouris = 0, kJeuOlive = 3, kJeuViolette = 8, kJeuMandarine = 15;

// The built-in schemes, their names in the current language.
const std::array<TJeuxCouleurs, kNombreJeuxCouleurs>& JeuxCouleursPredefinis();
// The controls' default colours before any skin data: the grey scheme.
const TJeuxCouleurs* JeuCouleursDefaut();
// The built-in scheme of that name (compared ignoring case), null when none.
const TJeuxCouleurs* ChercherJeuCouleurs(const std::string& nom);

}  // namespace tq
