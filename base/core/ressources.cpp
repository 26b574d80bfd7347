#include "base/core/ressources.h"

#include <atomic>

namespace tq {

namespace {
std::atomic<ITraducteur*> gTraducteur{nullptr};
}

ITraducteur* InstallerTraducteur(ITraducteur* t) { return gTraducteur.exchange(t, std::memory_order_acq_rel); }

std::string ChargerRessource(const TChaineRessource& r) {
  std::string texte;
  if (ITraducteur* t = gTraducteur.load(std::memory_order_acquire))
    if (t->TraduireRessource(r, texte)) return texte;
  return r.Defaut;
}

std::string TraduireDefaut(std::string_view cle) {
  std::string texte;
  if (ITraducteur* t = gTraducteur.load(std::memory_order_acquire))
    if (t->TraduireCle(cle, texte)) return texte;
  return {};
}

}  // namespace tq
