// The placement states of a course and the one-byte sets of them (bit s for
// state s). A course counts as placed when Impose or Pose. The courses table
// and the settings share this one declaration.
#pragma once

#include <cstdint>

namespace tq {

enum TypeEtatCours : uint8_t { EnEchec = 0, Impose = 1, Pose = 2, APoser = 3, NonPlacable = 4 };

using TypeEnsembleEtatCours = uint8_t;

constexpr TypeEnsembleEtatCours EnsembleEtatCours(TypeEtatCours etat) {
  return static_cast<TypeEnsembleEtatCours>(1u << static_cast<unsigned>(etat));
}

}  // namespace tq
