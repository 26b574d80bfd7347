// Routines of the further entities and user settings that the timetable base
// calls before their units exist. Each answers empty here (nothing done);
// the unit that builds one takes it out of this file.
#pragma once

namespace tq {

class TNetBase;

// The evaluation objects of the timetable (occupations, diagnostics, course
// sheet, counters).
void LibererObjetsEvaluation();
// The print settings' small lookup table, made again / freed with the
// base parameters.
void RecreerTableImpressions(TNetBase* base);
void LibererTableImpressions(TNetBase* base);
// The teacher-status table's list of CFA families, rebuilt after a load.
void ReconstruireFamillesCFA(TNetBase* base);
// Deletes the attached files that no article references, for the kinds that
// ask it.
void PurgerDossiersFichiersExternes(TNetBase* base);

}  // namespace tq
