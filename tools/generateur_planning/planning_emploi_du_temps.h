// The timetable side of the demonstration planning, made once its
// resources, subjects and courses exist: calendars and holidays, families
// of subjects, teachers, classes and rooms, partitions and part links of
// classes, incompatible subjects and the teachers' subjects, the curricula's
// contributions and the classes' periods, course groupings, memos and
// families, availabilities and protections of resources and courses, a
// second site with its journeys, and the web-publication tree.
//
// Every record goes through its table's own creation (a refusal raises
// EResultat). Availabilities never close a place on which their resource or
// course is placed; protections name user groups, never a user, so that
// the same seed writes the same records.
#pragma once

#include <cstdint>
#include <span>

namespace tq {

class TSupNetBase;
struct TBilanPlanning;

struct TRessourcesPlanning {
  std::span<const uint32_t> Professeurs, Salles, Classes, Matieres;
};

void GenererEmploiDuTemps(TSupNetBase& base, const TRessourcesPlanning& ressources, uint32_t graine,
                          TBilanPlanning& bilan);

}  // namespace tq
