// The evaluator's mix on a generated planning, its last step when asked:
// placements in conflict and off the grid, courses of every state, more
// resources per course (TD groups, options, groupings, room groups), course
// families with mobile children and children left out of the evaluation,
// potential weeks beyond a course's own, limits of days worked a week and a
// year, annex sites reached in slots, days and a week with rooms and
// courses on them. Every change goes through its
// table (a refusal raises EResultat); the same seed makes the same changes.
#pragma once

#include <cstdint>
#include <span>

namespace tq {

class TSupNetBase;

void MelangerPlanningEvaluateur(TSupNetBase& base, std::span<const uint32_t> classes, uint32_t graine);

}  // namespace tq
