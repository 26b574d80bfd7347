// The creation of a promotion's partition on the server, for the TDOptions
// port and the base tests' repairs: true only once the replica holds the new
// partition, never an exception.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/resultats/resultat_base.h"
#include "model/base/crochets_modele.h"
#include "model/entities/partition.h"
#include "model/walks/tests_base.h"
#include "services/interfaces/service_partition.h"
#include "soap/ports/diplomes_vrex.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"

namespace tq {
namespace {

// The landed partition service.
using PromotionServeurReelVrex = essai::EssaiPlanningVrex;

TEST_F(PromotionServeurReelVrex, TheServiceCreatesThePartitionInTheReplica) {
  const uint32_t l2 = articles["l2"];
  EXPECT_TRUE(TraiterPromotionServeurVrex(TChaineCourte<30>::DepuisTexte("Groupes R"), l2));
  EXPECT_TRUE(ChercherPartitionParNom(l2, "Groupes R"));
  // Not a class: the server refuses, nothing is raised.
  EXPECT_FALSE(TraiterPromotionServeurVrex(TChaineCourte<30>::DepuisTexte("Groupes R"), articles["dupont"]));
}

// A recording partition service, whose answers the tests script.
class PromotionServeurVrex : public essai::EssaiPlanningVrex {
 protected:
  void SetUp() override {
    essai::EssaiPlanningVrex::SetUp();
    partitions = essai::RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServicePartition>());
    ASSERT_NE(partitions, nullptr);
    partitions->Repondre("Creer", [this](uint32_t& cree) {
      const auto v = essai::ValeursAppelVrex(partitions->Appels().back());
      TypePartitionMemoire p{};
      p.Nom = Type_ChaineCourte30::DepuisTexte(v[0]);
      p.Classe = static_cast<uint32_t>(std::stoul(v[1]));
      return Ref<IResultat>(TablePartitionsCourante()->CreerArticle(&p, cree));
    });
  }
  essai::TFauxService& Partitions() { return *partitions; }
  essai::TFauxService* partitions = nullptr;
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
  Partitions().Repondre("Creer", [](uint32_t&) { return Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>()); });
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
