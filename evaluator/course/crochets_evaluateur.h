// The evaluator's hooks in the model: the set of evaluated courses emptied,
// the free places of a course, the weeks a resource is not free at a
// course's place. Installed at start-up in every program that links the
// evaluator; a test that needs them absent clears them.
#pragma once

#include <cstdint>
#include <unordered_set>

namespace tq {

void InstallerEvaluateur();

// The courses the placement has evaluated (process-wide, main thread).
std::unordered_set<uint32_t>& CoursEvalues();
void AjouterCoursEvalue(std::unordered_set<uint32_t>& ensemble, uint32_t cours);
// The base object calls the first when it makes its base parameters, the
// second when it frees them.
void ViderCoursEvaluesOuverture();
void ViderCoursEvaluesFermeture();

}  // namespace tq
