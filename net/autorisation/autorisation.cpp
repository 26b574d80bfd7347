#include "net/autorisation/autorisation.h"

#include <utility>

namespace tq {

namespace {
bool modificationAutorisee = false;

// Made on first use: the model installs it while the program's units start.
TCrochetModificationAutorisee& Crochet() {
  static TCrochetModificationAutorisee crochet;
  return crochet;
}
}  // namespace

bool ModificationAutorisee() { return modificationAutorisee; }

void SetModificationAutorisee(bool valeur) {
  modificationAutorisee = valeur;
  if (Crochet()) Crochet()(valeur);
}

TCrochetModificationAutorisee InstallerCrochetModificationAutorisee(TCrochetModificationAutorisee crochet) {
  return std::exchange(Crochet(), std::move(crochet));
}

}  // namespace tq
