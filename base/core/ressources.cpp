/*
 * Serves texts from the installed translator, falling back when there is none or it answers false;
 * a generation counter lets holders of translated texts notice a change.
 */
#include "base/core/ressources.h"

#include <atomic>

namespace tq {

namespace {
std::atomic<ITraducteur*> gTraducteur{nullptr};
std::atomic<uint64_t> gGenerationTextes{0};
}  // namespace

ITraducteur* InstallerTraducteur(ITraducteur* t) {
  ITraducteur* avant = gTraducteur.exchange(t, std::memory_order_acq_rel);
  // Signalled after the exchange, so a reader that sees the new generation does not then load the
  // replaced translator.
  SignalerChangementTextes();
  return avant;
}

uint64_t GenerationTextes() { return gGenerationTextes.load(std::memory_order_acquire); }
void SignalerChangementTextes() { gGenerationTextes.fetch_add(1, std::memory_order_acq_rel); }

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
