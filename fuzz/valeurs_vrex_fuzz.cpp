// The values a SOAP request types as text for the subject and curriculum
// ports: a coefficient (first byte even) or a contribution's duration as
// hours and minutes (odd). Every input ends in a value in range or an
// Exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/core/exception.h"
#include "soap/ports/matieres_vrex.h"
#include "soap/ports/modules_cursus_vrex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  const std::string_view texte(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  try {
    if (donnees[0] % 2 == 0) {
      // Hundredths of a coefficient between 0 and 100.
      if (LireCoefficientDemandeVrex(texte) > 10000) __builtin_trap();
    } else {
      LireDureeMatiereTypeVrex(texte);
    }
  } catch (const Exception&) {
  }
  return 0;
}
