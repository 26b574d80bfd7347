// What the resources table asks when the number of rooms of a room group is
// lowered: how many relations one course has at most with the room in one
// week, and whether two placed courses of the room share a place in a common
// week. Also the default of the per-genre flags of the user's settings.
// On the current base's current resource; cursors kept.
#pragma once

#include <cstdint>

namespace tq {

// Over every course of the current resource (every relation, whatever its
// weeks): the largest number of relations that one course has with it in one
// week.
uint32_t GetMaxRelationsParCoursRessourceCourante();
// Two placed courses (Impose, Pose; no father course) of the current resource
// hold one place of the week in a common week of their relations and placed
// weeks. Places beyond the week do not count.
bool ExisteConflitPlacesRessourceCourante();

// The current base's user settings get their default per-genre flags: false
// for genres 0 to 4, true for the rooms (genre 5).
void InitialiserMarquesParDefautGenres();
inline void ReinitialiserParametresResso() { InitialiserMarquesParDefautGenres(); }

}  // namespace tq
