// The creation of a promotion's partition on the server, for the TDOptions
// port and the base tests' repairs: true only once the replica holds the new
// partition, never an exception.
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/base/crochets_modele.h"
#include "model/entities/partition.h"
#include "model/walks/tests_base.h"
#include "soap/ports/diplomes_vrex.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"

namespace tq {
namespace {

class PromotionServeurVrex : public essai::EssaiPlanningVrex {
 protected:
  essai::TFauxService& Partitions() { return *services.Faux.at("IServicePartition"); }
};

TEST_F(PromotionServeurVrex, TrueOnceTheReplicaHoldsTheNewPartition) {
  const uint32_t l2 = articles["l2"];
  ASSERT_FALSE(ChercherPartitionParNom(l2, "Groupes A"));
  EXPECT_TRUE(TraiterPromotionServeurVrex(TChaineCourte<30>::DepuisTexte("Groupes A"), l2));
  EXPECT_TRUE(ChercherPartitionParNom(l2, "Groupes A"));
  EXPECT_EQ(Partitions().Appels().back(), "Creer('Groupes A', " + std::to_string(l2) + ")");
}

// A refusal, an exception, or a number the replica does not hold: false.
TEST_F(PromotionServeurVrex, FalseWithoutRaisingOnEveryFailure) {
  const auto nom = TChaineCourte<30>::DepuisTexte("Groupes B");
  ASSERT_TRUE(services.Refuser("IServicePartition.Creer"));
  EXPECT_FALSE(TraiterPromotionServeurVrex(nom, articles["dupont"]));
  Partitions().Repondre("Creer", [](uint32_t&) -> Ref<IResultat> { throw std::runtime_error("coupure"); });
  EXPECT_FALSE(TraiterPromotionServeurVrex(nom, articles["l2"]));
  Partitions().Repondre("Creer", [](uint32_t& cree) {
    cree = 999999;
    return Ref<IResultat>();
  });
  EXPECT_FALSE(TraiterPromotionServeurVrex(nom, articles["l2"]));
  EXPECT_FALSE(ChercherPartitionParNom(articles["l2"], "Groupes B"));
}

// The base tests, repairing, give a class its missing unnamed partition
// through the model's hook.
TEST_F(PromotionServeurVrex, TheRepairCreatesTheMissingUnnamedPartition) {
  const uint32_t l2 = articles["l2"];
  ASSERT_FALSE(ChercherPartitionParNom(l2, ""));
  EXPECT_TRUE(TraiterPromotionServeur("", l2));
  EXPECT_TRUE(ChercherPartitionParNom(l2, ""));
  const uint32_t l1 = articles["l1"];
  ASSERT_FALSE(ChercherPartitionParNom(l1, ""));
  ExecuterTestsBase(AvecReparation, nullptr, 46000.5);
  EXPECT_TRUE(ChercherPartitionParNom(l1, ""));
  bool envoye = false;
  for (const std::string& a : Partitions().Appels()) envoye |= a == "Creer('', " + std::to_string(l1) + ")";
  EXPECT_TRUE(envoye);
}

}  // namespace
}  // namespace tq
