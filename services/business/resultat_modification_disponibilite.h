// What an availability change made of one resource or course: the single
// operations answer it, the array forms count their articles by it.
#pragma once

#include <cstdint>

namespace tq {

enum class TypeResultatModificationDisponibilite : uint8_t {
  RMI_OK = 0,         // every place asked changed
  RMI_Partielle = 1,  // some places could not change
  RMI_Protege = 2,    // the article is protected against the current user
  RMI_Erreur = 3,     // nothing changed
};
using enum TypeResultatModificationDisponibilite;

}  // namespace tq
