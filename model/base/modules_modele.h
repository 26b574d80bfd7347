// The start-up and shutdown of the model's modules: once per process, before
// the first timetable base is made, each module reports its start-up to the
// module trace routine in a fixed order; at the end of the process those
// with a shutdown report it in the reverse order. What the modules set for
// the tables, counters and catalogues lives with each base: its context
// (TContexteModele) makes it in the same order when the base is made.
#pragma once

#include <string>
#include <vector>

namespace tq {

// The start-up texts in their order ("Initialisation du module X.").
const std::vector<std::string>& TextesDemarrageModulesModele();
// The shutdown texts in their order ("Finalisation du module X.").
const std::vector<std::string>& TextesArretModulesModele();

// The first call traces the start-up texts and arranges for the shutdown
// texts at the end of the process; later calls do nothing.
void DemarrerModulesModele();
bool ModulesModeleDemarres();

}  // namespace tq
