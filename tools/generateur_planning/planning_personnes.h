// The people side of the demonstration planning, made after the resources,
// subjects and courses: admission modalities, countries and places; the
// students, each in one class and in one TD group of each of two of its
// partitions (a class without two partitions of TD groups gets its own);
// curricula and modules; the teachers' preferred diplomas and quotas; the
// long labels of classes and rooms; reservation requests with their
// resources, recipients and sub-families; SMS sent and, when the base has
// its file, letter templates and letters sent (their files written in the
// base's folder). Every record goes through its table's creation, so that a
// refusal raises EResultat as the other creations of the planning do.
#pragma once

#include <cstdint>
#include <vector>

#include "replica/parameters/designation_utilisateur.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {

class TSupNetBase;

// What the generator made before the people, which they refer to.
struct TPlanningFait {
  const TypeReferenceUtilisateur& Proprietaire;
  const std::vector<uint32_t>& Professeurs;
  const std::vector<uint32_t>& Salles;
  const std::vector<uint32_t>& Classes;
  const std::vector<uint32_t>& Matieres;
};

// On base, its current base; the counts added to bilan.
void CreerPersonnesPlanning(TSupNetBase& base, const TOptionsPlanning& options, const TPlanningFait& fait,
                            TBilanPlanning& bilan);

}  // namespace tq
