// Routines of the further entities and user settings that the timetable base
// calls before their units exist. Each answers empty here (nothing done),
// but for the defaults of the parameter sets; the unit that builds one takes
// it out of this file.
#pragma once

#include <cstdint>

namespace tq {

class TNetBase;
class TNetXi;
struct TypeVersion;

// The grid and every parameter set of the base take their defaults (the
// base-parameter stream). etat5: the base is in state 5. Here the grid and
// the sets present, in the stream's order; the half-board place and the
// last-run record come with the stream's unit.
void ReinitialiserParametresBase(TNetBase* base, bool etat5);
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

// The journeys between sites ("TRAJETSITE"): the table registered in base
// for a base of that stored version (a stand-in keeping its records here);
// the duration of the journey (siteA, siteB), articles of "SITE", false when
// there is none; whether some journey has a negative duration (false here).
TNetXi* DeclarerTableTrajetSite(TNetBase* base, const TypeVersion& version);
bool ChercherDureeTrajetSite(TNetXi* trajets, uint32_t siteA, uint32_t siteB, int32_t& duree);
bool ExisteTrajetSiteDureeNegative(TNetXi* trajets);

}  // namespace tq
