// Routines of the further entities and user settings that the timetable base
// calls before their units exist. Each answers empty here (nothing done);
// the unit that builds one takes it out of this file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "net/cryptage/cryptage.h"

namespace tq {

class TNetBase;

// The teacher-status table's list of CFA families, rebuilt after a load.
void ReconstruireFamillesCFA(TNetBase* base);

// ---- What the resources table calls of later units (least forms).
// The label of a calendar (calendars); false here.
bool LibelleCalendrier(TNetBase* base, uint32_t calendrier, std::string& libelle);
// The course update after the courses lost their site (courses); nothing
// here.
void TraiterCoursSansSite(TNetBase* base, const std::vector<uint32_t>& cours);
// ---- What the resource relations and partial links call of later units.
// The timetables of the two resources allow a partial link between them
// (course relations); true here.
bool SontEmploisDuTempsCompatibles(TNetBase* base, uint32_t a, uint32_t b);

}  // namespace tq
