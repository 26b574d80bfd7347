/*
 * Checks how an object flagged as temporary shares its lifetime with a collector. The fixture
 * installs a test collector, which flagged objects join; a collection then destroys an object
 * nobody references and leaves a referenced one to its last release. TearDown collects what is
 * left and puts the ordinary collector back while the test collector, a member of the fixture,
 * still exists.
 */
#include "base/core/objet_temporaire.h"

#include <gtest/gtest.h>

#include "base/collecteur/ramasse_miettes.h"
#include "base/tests/collecteur_essai.h"

#include <algorithm>
#include <vector>

namespace tq {
namespace {

int gDetruitsObjetTemporaire = 0;

class TTemp : public TObjetTemporaire {
 public:
  TQ_CLASSE(TTemp, TObjetTemporaire)
  using TObjetTemporaire::TObjetTemporaire;
  ~TTemp() override { ++gDetruitsObjetTemporaire; }
};

class ObjetTemporaire : public ::testing::Test {
 protected:
  void SetUp() override {
    gDetruitsObjetTemporaire = 0;
    InstallerCollecteurTemporaires(&collecteur);
  }
  void TearDown() override {
    collecteur.Collecter();
    InstallerRamasseMiettes();
  }
  TCollecteurEssai collecteur;
};

TEST_F(ObjetTemporaire, UnreferencedIsFreedByTheCollection) {
  TTemp* o = Nouveau<TTemp>(true);
  EXPECT_TRUE(o->GetTemporaire());
  EXPECT_EQ(collecteur.objets.size(), 1u);
  collecteur.Collecter();
  EXPECT_EQ(gDetruitsObjetTemporaire, 1);
}

TEST_F(ObjetTemporaire, StillReferencedIsFreedByItsLastRelease) {
  // Created with free-at-zero clear, as factory products are.
  Ref<ITemporaire> r(Nouveau<TTemp>(true, nullptr, false));
  collecteur.Collecter();
  EXPECT_EQ(gDetruitsObjetTemporaire, 0);
  // The collection has cleared the flag and dropped the object from its list. From here the last
  // release frees it, although free-at-zero was clear at creation.
  EXPECT_FALSE(r->GetTemporaire());
  EXPECT_TRUE(collecteur.objets.empty());
  r.Vider();
  EXPECT_EQ(gDetruitsObjetTemporaire, 1);
}

TEST_F(ObjetTemporaire, TakenOutIsNeverFreedByTheCollector) {
  TTemp* o = Nouveau<TTemp>(true, nullptr, false);
  // Withdraws the object before the collection. It has neither a reference nor free-at-zero, so
  // the test must free it itself.
  o->SetTemporaire(false);
  EXPECT_FALSE(o->GetTemporaire());
  collecteur.Collecter();
  EXPECT_EQ(gDetruitsObjetTemporaire, 0);
  o->Liberer();
  EXPECT_EQ(gDetruitsObjetTemporaire, 1);
}

TEST_F(ObjetTemporaire, FreedByItsOwnerLeavesTheCollector) {
  TTemp* o = Nouveau<TTemp>(true, nullptr, false);
  o->Liberer();
  EXPECT_EQ(gDetruitsObjetTemporaire, 1);
  EXPECT_TRUE(collecteur.objets.empty());
}

TEST_F(ObjetTemporaire, HandedOverOnce) {
  TTemp* o = Nouveau<TTemp>(false);
  EXPECT_FALSE(o->GetTemporaire());
  o->SetTemporaire(true);
  o->SetTemporaire(true);
  // Setting the flag twice registers the object once; registered twice, it could be freed twice.
  EXPECT_EQ(collecteur.ajouts, 1);
  collecteur.Collecter();
  EXPECT_EQ(gDetruitsObjetTemporaire, 1);
}

TEST(ObjetTemporaireSansCollecteur, StaysAnOrdinaryObject) {
  gDetruitsObjetTemporaire = 0;
  InstallerCollecteurTemporaires(nullptr);
  {
    // With no collector installed, the request to be temporary has no effect and the reference
    // alone decides the lifetime.
    Ref<ITemporaire> r(Nouveau<TTemp>(true));
    EXPECT_FALSE(r->GetTemporaire());
  }
  EXPECT_EQ(gDetruitsObjetTemporaire, 1);
  InstallerRamasseMiettes();
}

}  // namespace
}  // namespace tq
