/*
 * Checks a collector of temporary objects by recording the order in which their destructors run.
 * The fixture installs the collector, drains whatever is left over and clears a shared vector.
 * Test objects push their number when destroyed, so comparing the vector after Collecter shows
 * which ones were freed and in what order. The later tests hand a collectable to the collector,
 * then walk a small tree of collectables with sets of options, gathering their errors in one
 * chain.
 */
#include "base/collecteur/ramasse_miettes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/application/services_application.h"
#include "base/collecteur/collectable.h"
#include "base/resultats/resultat.h"

namespace tq {
namespace {

// Filled by destructors only, so a number appears here exactly when its object dies.
std::vector<int> gOrdreRamasseMiettes;

class TTemporaireNumerote : public TObjetTemporaire {
 public:
  TQ_CLASSE(TTemporaireNumerote, TObjetTemporaire)
  TTemporaireNumerote(int n, bool libererAZero = true, int enfants = 0)
      : TObjetTemporaire(true, nullptr, libererAZero), n_(n), enfants_(enfants) {}
  // Makes temporaries while it is freed.
  ~TTemporaireNumerote() override {
    // Pushed before the children are made, so a parent's number comes ahead of theirs.
    gOrdreRamasseMiettes.push_back(n_);
    // Object 2 with two children makes 21, then 22. The children take the default of no children,
    // which ends the recursion.
    for (int i = 0; i < enfants_; ++i) Nouveau<TTemporaireNumerote>(n_ * 10 + i + 1);
  }

 private:
  int n_;
  int enfants_;
};

class RamasseMiettes : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallerRamasseMiettes();
    // Collecting comes before clearing, because objects left over push their numbers while they
    // are freed.
    TSingletonRamasseMiettes::Collecter();
    gOrdreRamasseMiettes.clear();
  }
  void TearDown() override { TSingletonRamasseMiettes::Collecter(); }
  static TListeObjetsADetruire* Liste() { return TSingletonRamasseMiettes::Service(true)->Liste(); }
};

TEST_F(RamasseMiettes, IsTheGroupZeroLevelOneService) {
  Ref<IServiceQuorv> s = TSingletonRamasseMiettes::GetService(true);
  EXPECT_EQ(s->GetNom(), "TSingletonRamasseMiettes");
  EXPECT_TRUE(s->GetActif());
  EXPECT_GE(TServicesApplication::NombreServices(0, 1), 1);
  EXPECT_EQ(CollecteurTemporaires() != nullptr, true);
}

TEST_F(RamasseMiettes, FreesLastToFirstAndWhatDestructorsMakeMeanwhile) {
  Nouveau<TTemporaireNumerote>(1);
  Nouveau<TTemporaireNumerote>(2, true, 2);
  Nouveau<TTemporaireNumerote>(3);
  EXPECT_EQ(Liste()->Nombre(), 3);
  TSingletonRamasseMiettes::Collecter();
  // Freeing 2 adds 21 and 22 behind 1 in the list, so the last-to-first walk takes 22 and 21
  // before it reaches 1.
  EXPECT_EQ(gOrdreRamasseMiettes, (std::vector<int>{3, 2, 22, 21, 1}));
  EXPECT_EQ(Liste()->Nombre(), 0);
}

TEST_F(RamasseMiettes, TakingOutNeverFrees) {
  auto* a = Nouveau<TTemporaireNumerote>(1, false);
  auto* b = Nouveau<TTemporaireNumerote>(2);
  auto* c = Nouveau<TTemporaireNumerote>(3);
  // Clearing the flag takes the object out of the list, which is why RetirerObjet finds nothing to
  // remove below.
  a->SetTemporaire(false);
  EXPECT_FALSE(a->GetTemporaire());
  EXPECT_EQ(Liste()->IndexDe(a), -1);
  EXPECT_GE(Liste()->IndexDe(c), 0);
  EXPECT_FALSE(TSingletonRamasseMiettes::RetirerObjet(a));
  delete b;  // freed by its owner: leaves the list
  TSingletonRamasseMiettes::Collecter();
  EXPECT_EQ(gOrdreRamasseMiettes, (std::vector<int>{2, 3}));
  // Once out of the list, a is the test's to free; the collection above left it alone.
  a->Liberer();
  EXPECT_EQ(gOrdreRamasseMiettes, (std::vector<int>{2, 3, 1}));
}

TEST_F(RamasseMiettes, ReferencedObjectIsFreedByItsLastRelease) {
  // Built with libererAZero false, yet the release destroys it once a collection has dropped it
  // from the list while r still held it.
  Ref<IInterface> r(static_cast<ITemporaire*>(Nouveau<TTemporaireNumerote>(7, false)));
  TSingletonRamasseMiettes::Collecter();
  EXPECT_TRUE(gOrdreRamasseMiettes.empty());
  EXPECT_EQ(Liste()->Nombre(), 0);
  r.Vider();
  EXPECT_EQ(gOrdreRamasseMiettes, (std::vector<int>{7}));
}

TEST_F(RamasseMiettes, ManyTakenOutKeepTheOrderOfTheRest) {
  std::vector<TTemporaireNumerote*> v;
  for (int i = 0; i < 1000; ++i) v.push_back(Nouveau<TTemporaireNumerote>(i, false));
  for (int i = 0; i < 1000; ++i)
    if (i % 3) v[i]->SetTemporaire(false);
  TSingletonRamasseMiettes::Collecter();
  std::vector<int> attendu;
  for (int i = 999; i >= 0; --i)
    if (i % 3 == 0) attendu.push_back(i);
  // Multiples of 3 stay in the list: 334 objects, from 999 down to 0.
  EXPECT_EQ(gOrdreRamasseMiettes, attendu);
  // Done after the comparison, since each of these frees pushes a number too.
  for (int i = 0; i < 1000; ++i)
    if (i % 3) v[i]->Liberer();
}

TEST_F(RamasseMiettes, ObjectsOfAFinishedThreadAreFreedByTheNextCollection) {
  // The join ends the thread before the collection starts, so its two objects must outlive it to
  // be counted.
  std::thread([] {
    Nouveau<TTemporaireNumerote>(1);
    Nouveau<TTemporaireNumerote>(2);
  }).join();
  Nouveau<TTemporaireNumerote>(3);
  TSingletonRamasseMiettes::Collecter();
  // Only the number is checked; the order between objects of different threads is left open.
  EXPECT_EQ(gOrdreRamasseMiettes.size(), 3u);
  EXPECT_EQ(Liste()->Nombre(), 0);
}

// ------------------------------------------------------------- collectables

class TCollectableEssai : public TCustomCollectable {
 public:
  TQ_CLASSE(TCollectableEssai, TCustomCollectable)
  TCollectableEssai(bool echoue = false) : TCustomCollectable(true), echoue_(echoue) {}
  ~TCollectableEssai() override { gOrdreRamasseMiettes.push_back(-1); }
  // Notes the visit and the options received, then lets the base collect. An object built to fail
  // adds its error only when it is active, shares an option with o and the base left chaine null.
  void Collecter(TypeOptionsCollecte o, TErreur*& chaine) override {
    ++collectes;
    recues = o;
    TCustomCollectable::Collecter(o, chaine);
    if (echoue_ && GetCollecteActive() && !(GetOptions() * o).EstVide() && !chaine)
      chaine = TErreur::Create("échec");
  }
  int collectes = 0;
  TypeOptionsCollecte recues;

 private:
  bool echoue_;
};

TEST_F(RamasseMiettes, CollectableHandedToTheCollectorIsSwitchedOffAndFreed) {
  auto* c = new TCollectableEssai;
  bool change = false;
  c->SetOnChangement([&](ICollectable*) { change = true; });
  // From here the collector owns c: the test never deletes it, and the -1 comes from the next
  // collection.
  EXPECT_TRUE(TSingletonRamasseMiettes::AjouterObjet(c));
  EXPECT_FALSE(c->GetCollecteActive());
  EXPECT_TRUE(change);
  TSingletonRamasseMiettes::Collecter();
  EXPECT_EQ(gOrdreRamasseMiettes, (std::vector<int>{-1}));
}

TEST_F(RamasseMiettes, CollectionGoesDownWithTheSharedOptionsAndChainsErrors) {
  TCollectableEssai racine;
  auto* a = new TCollectableEssai(true);
  auto* b = new TCollectableEssai(true);
  racine.Ajouter(a);
  racine.Ajouter(b);
  TErreur* chaine = nullptr;
  TErreur* recue = nullptr;
  racine.SetOnErreur([&](ICollectable*, TErreur* e) { recue = e; });

  racine.Collecter({OC_AvecDestruction}, chaine);
  EXPECT_EQ(a->collectes, 0);  // the options do not meet: the children are not visited
  EXPECT_EQ(chaine, nullptr);

  racine.Collecter({OC_Globale, OC_AvecDestruction}, chaine);
  // The child receives the options shared with the root: {OC_Globale, OC_AvecDestruction} is cut
  // down to {OC_Globale}.
  EXPECT_EQ(a->recues, (TypeOptionsCollecte{OC_Globale}));
  ASSERT_NE(chaine, nullptr);
  EXPECT_EQ(chaine->GetMessage(), "TCustomCollectable.Collecter");
  // One heading holds both failures, one from a and one from b, and the root's error handler gets
  // that same heading.
  EXPECT_EQ(chaine->NombreResultats(), 2);
  EXPECT_EQ(recue, chaine);

  // Changing the options of the root reaches its children, which is why b is the one examined.
  racine.RetirerOptions({OC_Globale});
  EXPECT_FALSE(b->GetOptions().Contient(OC_Globale));
  racine.AjouterOptions({OC_AvecDestruction});
  EXPECT_TRUE(b->GetOptions().Contient(OC_AvecDestruction));
}

TEST_F(RamasseMiettes, OptionTexts) {
  // Neighbouring options are joined by "..", while one standing alone keeps its own name.
  EXPECT_EQ(TChaineCollectable::OptionsVersChaine({OC_Globale, OC_AvecTrace, OC_AvecMessage}),
            "[OC_Globale,OC_AvecTrace..OC_AvecMessage]");
  EXPECT_EQ(TChaineCollectable::OptionsVersChaine({}), "[]");
  EXPECT_EQ(TChaineCollectable::OptionsVersChaine({OC_AvecDestruction}), "[OC_AvecDestruction]");
  // A value outside the named options gives a fixed text instead of failing.
  EXPECT_EQ(TChaineCollectable::NomOption(static_cast<TypeOptionCollecte>(9)), "Inconnu");
  TCollectableEssai c;
  const std::string trace = c.GetTrace();
  EXPECT_NE(trace.find("TCollectableEssai"), std::string::npos);
  EXPECT_NE(trace.find("CollecteActive"), std::string::npos);
  EXPECT_NE(trace.find("True"), std::string::npos);
}

}  // namespace
}  // namespace tq
