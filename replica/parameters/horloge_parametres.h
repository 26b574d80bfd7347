// The one clock of the parameter sets: the defaults that depend on the day
// or the hour read it, so that tests can set the date and time.
#pragma once

#include <functional>

#include "base/temps/date_heure.h"

namespace tq {

// Maintenant() unless a clock is installed.
TDateTime MaintenantParametres();
// An empty function gives Maintenant() back. Main thread only.
void InstallerHorlogeParametres(std::function<TDateTime()> horloge);

}  // namespace tq
