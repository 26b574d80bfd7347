// The end of a fuzz input: declared first in the target's function, it
// collects the temporary objects the input left once everything else of
// the input is gone, as the server's loop does at each turn.
#pragma once

#include "base/collecteur/ramasse_miettes.h"

namespace tq {

struct TCollecteFinEntree {
  TCollecteFinEntree() = default;
  TCollecteFinEntree(const TCollecteFinEntree&) = delete;
  TCollecteFinEntree& operator=(const TCollecteFinEntree&) = delete;
  ~TCollecteFinEntree() { TSingletonRamasseMiettes::Collecter(); }
};

}  // namespace tq
