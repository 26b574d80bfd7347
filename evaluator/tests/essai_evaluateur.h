// What the evaluator's tests share: week sets written as their weeks, and a
// cousin that the test places itself.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "base/domaines/type_domaine.h"
#include "evaluator/engine/cousinage.h"

namespace tq {

// Bit n for each n given (0 and 53 to 63 included: they are no weeks).
inline TypeDomaine SemainesEval(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int s : semaines) d.Bits |= uint64_t{1} << s;
  return d;
}

struct TCousinEssai : TCousinage {
  uint32_t Drapeaux() const override { return 1; }
};

}  // namespace tq
