/*
 * Rethrows the held exception so that its type can be examined, then asks the reference overload.
 */
#include "net/protocole/arret_serveur.h"

namespace tq {

bool EstArretServeurNecessaire(const std::exception_ptr& e) {
  if (!e) return false;
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return EstArretServeurNecessaire(x);
  } catch (...) {
    return false;
  }
}

}  // namespace tq
