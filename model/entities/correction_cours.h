// The repair of courses without duration that the network client runs right
// after it has read a base stream from the server.
#pragma once

#include <cstdint>

#include "base/core/ressources.h"

namespace tq {

class TSupNetBase;

TQ_RESSOURCE(CorrectionCours, RS_CoursDeDureeNulle, "%d cours de durée nulle corrigé(s) (IDENT %s)");

// Every course of duration 0 (index-0 order) gets one day's places, state
// EnEchec and its extracted flag, written back without transaction; the
// work session is then modified and the count and IDENTs journalled. The
// answer is the count; without a base or courses table, 0.
int32_t CorrigerCoursDeDureeNulle(TSupNetBase* base);
// On the current base.
int32_t CorrigerCoursDeDureeNulle();

}  // namespace tq
