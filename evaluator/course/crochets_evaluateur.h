// The evaluator's hooks in the model: the set of evaluated courses emptied,
// the free places of a course, the weeks a resource is not free at a
// course's place. Installed at start-up in every program that links the
// evaluator; a test that needs them absent clears them.
#pragma once

#include <cstdint>
#include <unordered_set>

namespace tq {

void InstallerEvaluateur();

class TSupNetBase;

// The courses the placement has evaluated on a base (made on first use,
// kept with the base), on the current base; a process-wide empty set
// stands in without a base.
std::unordered_set<uint32_t>& CoursEvaluesDe(TSupNetBase* base);
std::unordered_set<uint32_t>& CoursEvalues();
// Whether the course service is placing courses on the base (set only by
// TPlacementParServiceEnCours); a stand-in false without a base.
bool& PlacementParServiceDe(TSupNetBase* base);
void AjouterCoursEvalue(std::unordered_set<uint32_t>& ensemble, uint32_t cours);
// The base object empties its set when it makes its base parameters and
// when it frees them.
void ViderCoursEvaluesOuverture(TSupNetBase* base);
void ViderCoursEvaluesFermeture(TSupNetBase* base);

}  // namespace tq
