#include "net/autorisation/autorisation.h"

namespace tq {

namespace {
bool modificationAutorisee = false;
}  // namespace

bool ModificationAutorisee() { return modificationAutorisee; }
void SetModificationAutorisee(bool valeur) { modificationAutorisee = valeur; }

}  // namespace tq
