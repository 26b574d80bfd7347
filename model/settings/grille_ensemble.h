// The grid that a base-parameter set works on: that of its base, the current
// one (or the default grid) for a set without a base.
#pragma once

#include "replica/base/net_base.h"
#include "replica/parameters/grille.h"
#include "base/version/version.h"

namespace tq {

inline const TGrille& GrilleEnsemble(TNetBase* base) {
  const TGrille* grille = GrilleDe(base);
  return grille ? *grille : GrilleCourante();
}

// The stored version a set reads: its base's, the latest without a base.
inline TypeVersion VersionLueEnsemble(TNetBase* base) {
  if (base) return base->VersionBase();
  TypeVersion v{};
  v.Majeur = 0xFFFFFFFF;
  return v;
}

}  // namespace tq
