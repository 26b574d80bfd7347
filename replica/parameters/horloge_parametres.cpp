/*
 * Holds the replaceable clock in a function-local static, built on first use, and reads
 * Maintenant() while it is empty.
 */
#include "replica/parameters/horloge_parametres.h"

namespace tq {

namespace {
std::function<TDateTime()>& Horloge() {
  static std::function<TDateTime()> horloge;
  return horloge;
}
}  // namespace

TDateTime MaintenantParametres() { return Horloge() ? Horloge()() : Maintenant(); }

void InstallerHorlogeParametres(std::function<TDateTime()> horloge) { Horloge() = std::move(horloge); }

}  // namespace tq
