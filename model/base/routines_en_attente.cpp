/*
 * Gives callers fixed answers that ignore their arguments: the routines without a result leave the
 * base untouched, and the two questions answer with a constant.
 */
#include "model/base/routines_en_attente.h"

#include <cstring>

#include "base/core/exception.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

void ReconstruireFamillesCFA(TNetBase*) {}

// ---- The resources table's.
bool SontEmploisDuTempsCompatibles(TNetBase*, uint32_t, uint32_t) { return true; }
// Clears libelle so that an earlier text cannot pass for a label.
bool LibelleCalendrier(TNetBase*, uint32_t, std::string& libelle) {
  libelle.clear();
  return false;
}
void TraiterCoursSansSite(TNetBase*, const std::vector<uint32_t>&) {}

}  // namespace tq
