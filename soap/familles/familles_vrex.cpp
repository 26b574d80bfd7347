/*
 * Sorts key lists into sets and looks up an article by exact key.
 */
#include "soap/familles/familles_vrex.h"

namespace tq {

std::vector<uint32_t> TriesUniquesVrex(std::vector<uint32_t> cles) {
  std::sort(cles.begin(), cles.end());
  // std::unique removes only adjacent repeats, hence the sort first.
  cles.erase(std::unique(cles.begin(), cles.end()), cles.end());
  return cles;
}

uint32_t ChercherExactVrex(void* tampon, int index) {
  return XiChercher(tampon, index) != 0 && XiStatut == 1 ? XiArticleCourant(tampon) : 0;
}

}  // namespace tq
