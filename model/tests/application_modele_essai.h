// An application whose bases are model test bases of the program's version,
// tables and parameters made, each of its own index: for the tests of what
// reads the current base.
#pragma once

#include <gtest/gtest.h>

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

// A test on the current base (index 0) of that application, ended after;
// the current base index is 0 again.
class EssaiBaseCouranteModele : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DefinirClasseApplication(TApplicationBaseModeleEssai::ClasseStatique()));
    ASSERT_NE(GetApplicationQuorv(), nullptr);
    base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
    ASSERT_NE(base, nullptr);
  }
  void TearDown() override {
    SetIndexBaseCourante(0);
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }

  TSupNetBase* base = nullptr;
};

}  // namespace tq::essai
