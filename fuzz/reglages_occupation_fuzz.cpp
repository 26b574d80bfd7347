// The occupation items of the user-parameter stream on any bytes: the nine
// display settings (first byte even) or the excluded places (odd), read on
// the current base of an application kept from input to input. A read of
// the excluded places either takes a whole block of 1008 bytes after its
// size cell, leaves the set as it was (a short block) or empties it (a block
// of another size, passed over); the set never holds a place beyond
// the week of the grid; the stream never stands past its end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/flux/flux.h"
#include "fuzz/application_fuzz.h"
#include "model/base/sup_net_base.h"
#include "model/walks/totaux_occupation.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

void PreparerApplication() {
  static const bool prete = [] {
    BaseApplicationFuzz();
    InitialiserPlacesExclues();
    return true;
  }();
  (void)prete;
}

}  // namespace
}  // namespace tq

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  PreparerApplication();
  TTotauxOccupation* e = TotauxOccupationCourants();
  if (!e) __builtin_trap();
  TMemoryStream flux;
  flux.Write(donnees + 1, static_cast<int32_t>(taille - 1));
  flux.SetPosition(0);
  if ((donnees[0] & 1) == 0) {
    LireReglagesOccupation(&flux);
  } else {
    const std::vector<uint32_t> avant = e->PlacesExclues;
    const bool lu = LirePlacesExclues(&flux);
    // Refused: left as it was (a short block) or emptied (another size).
    const bool vide = std::all_of(e->PlacesExclues.begin(), e->PlacesExclues.end(), [](uint32_t m) { return m == 0; });
    if (!lu && e->PlacesExclues != avant && !vide) __builtin_trap();
    if (lu && flux.Position() != 4 + 1008) __builtin_trap();
    const int32_t places = NombrePlacesParSemaine();
    for (int32_t p = places; p < static_cast<int32_t>(e->PlacesExclues.size() * 32); ++p)
      if (EstPlaceExclue(p)) __builtin_trap();
  }
  if (flux.Position() > flux.Size()) __builtin_trap();
  return 0;
}
