// An application whose bases are model test bases of the program's version,
// tables and parameters made, each of its own index: for the tests of what
// reads the current base.
#pragma once

#include "base/application/application_quorv.h"
#include "model/tests/modele_essai.h"
#include "replica/base/application_netlib.h"

namespace tq::essai {

class TApplicationBaseModeleEssai : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationBaseModeleEssai, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t index) override {
    auto* b = new TBaseModeleEssai(index);
    b->SetVersionBase(VersionModeleEssai(7, 0, 7, 5), true);
    b->CreerParametresBase();
    return b;
  }
};

}  // namespace tq::essai
