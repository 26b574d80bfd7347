/*
 * Exercises the list of order classes that are permitted from the server, asked in three ways: by
 * class, by class name, and by order instance with whatever it contains. The fixture registers one
 * test class before each test and withdraws it afterwards, and leaves a second class unregistered
 * as the counterexample. TNotificationsReseau is accepted without being registered here, so the
 * batch test can use it as a container.
 */
#include "net/client/ordres_serveur_permis.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/meta/meta_info.h"
#include "net/ordres/commande_composee.h"

namespace tq {

class TOrdrePermisEssai : public TCommandeReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdrePermisEssai, TCommandeReseau)
  using TCommandeReseau::TCommandeReseau;
  Ref<IResultat> Executer() override { return {}; }
};

class TOrdreNonPermisEssai : public TCommandeReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreNonPermisEssai, TCommandeReseau)
  using TCommandeReseau::TCommandeReseau;
  Ref<IResultat> Executer() override { return {}; }
};

namespace {

struct TPermisEssai : ::testing::Test {
  void SetUp() override {
    TSingletonMetaInfo::MetaInfoDeClasse(TOrdrePermisEssai::ClasseStatique());
    // The refused class goes through the same call, so the two classes differ only by the
    // registration that follows.
    TSingletonMetaInfo::MetaInfoDeClasse(TOrdreNonPermisEssai::ClasseStatique());
    EnregistrerOrdreServeurPermis(TOrdrePermisEssai::ClasseStatique());
  }
  void TearDown() override { RetirerOrdreServeurPermis(TOrdrePermisEssai::ClasseStatique()); }
};

TEST_F(TPermisEssai, BatchesAndRegisteredClassesOnly) {
  EXPECT_TRUE(EstOrdreServeurPermis(TNotificationsReseau::ClasseStatique()));
  EXPECT_TRUE(EstOrdreServeurPermis(TOrdrePermisEssai::ClasseStatique()));
  EXPECT_FALSE(EstOrdreServeurPermis(TOrdreNonPermisEssai::ClasseStatique()));
  // Exactly the class: neither its parents nor a plain composed command.
  EXPECT_FALSE(EstOrdreServeurPermis(TCommandeReseau::ClasseStatique()));
  EXPECT_FALSE(EstOrdreServeurPermis(TCommandeReseauComposee::ClasseStatique()));
  EXPECT_FALSE(EstOrdreServeurPermis(nullptr));
  // Takes effect at once. TearDown then withdraws the same class again, so removing an absent
  // class must stay harmless.
  RetirerOrdreServeurPermis(TOrdrePermisEssai::ClasseStatique());
  EXPECT_FALSE(EstOrdreServeurPermis(TOrdrePermisEssai::ClasseStatique()));
}

TEST_F(TPermisEssai, NamesInAnyCase) {
  EXPECT_EQ(ClasseOrdreServeurPermise("tordrepermisessai"), TOrdrePermisEssai::ClasseStatique());
  EXPECT_EQ(ClasseOrdreServeurPermise("TNotificationsReseau"), TNotificationsReseau::ClasseStatique());
  // A known class that is not permitted gives the same null as an unknown or empty name.
  EXPECT_EQ(ClasseOrdreServeurPermise("TOrdreNonPermisEssai"), nullptr);
  EXPECT_EQ(ClasseOrdreServeurPermise("TInconnue"), nullptr);
  EXPECT_EQ(ClasseOrdreServeurPermise(""), nullptr);
}

TEST_F(TPermisEssai, EveryOrderOfABatchIsChecked) {
  // Builds a batch that the returned pointer owns. Nested batches are passed with release(), so
  // that only the enclosing batch still holds them.
  auto lot = [](std::initializer_list<TOrdreReseau*> ordres) {
    auto* n = Nouveau<TNotificationsReseau>(nullptr);
    n->SetTemporaire(false);
    for (TOrdreReseau* o : ordres) n->Ajouter(o);
    return std::unique_ptr<TNotificationsReseau>(n);
  };
  auto bon = lot({Nouveau<TOrdrePermisEssai>(nullptr), Nouveau<TOrdrePermisEssai>(nullptr)});
  EXPECT_TRUE(OrdreServeurPermis(bon.get()));
  // The refused order comes second, so a check that stopped at the first order would miss it.
  auto mauvais = lot({Nouveau<TOrdrePermisEssai>(nullptr), Nouveau<TOrdreNonPermisEssai>(nullptr)});
  EXPECT_FALSE(OrdreServeurPermis(mauvais.get()));
  // Deep inside a batch of batches.
  auto profond = lot({lot({lot({Nouveau<TOrdreNonPermisEssai>(nullptr)}).release()}).release()});
  EXPECT_FALSE(OrdreServeurPermis(profond.get()));
  // An empty batch holds nothing to refuse and passes, while a null order is refused.
  auto vide = lot({});
  EXPECT_TRUE(OrdreServeurPermis(vide.get()));
  EXPECT_FALSE(OrdreServeurPermis(nullptr));
}

}  // namespace
}  // namespace tq
