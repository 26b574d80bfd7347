#include "model/base/routines_en_attente.h"

namespace tq {

void LibererObjetsEvaluation() {}
void RecreerTableImpressions(TNetBase*) {}
void LibererTableImpressions(TNetBase*) {}
void ReconstruireFamillesCFA(TNetBase*) {}
void PurgerDossiersFichiersExternes(TNetBase*) {}

}  // namespace tq
