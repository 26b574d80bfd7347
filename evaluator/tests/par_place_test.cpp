// The per-place containers: the dense tables of both engines outside their
// rectangle and under weeks beyond 1 to 52, and the reference engine's
// pooled objects, numbered week lists and cousins per day.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "evaluator/engine/cousinage.h"
#include "evaluator/engine/par_place.h"
#include "evaluator/tests/essai_evaluateur.h"
#include "evaluator/tests/reference/cumul_reference.h"
#include "evaluator/tests/reference/par_place_reference.h"

namespace tq {
namespace {

// Checks the containers that hold evaluation data per place. One typed test runs on the dense
// tables of both engines, reached through two structures with the same alias names; the other
// tests use the reference engine's pooled objects, keyed counts, merged week lists and cousins per
// day. The pools are shared by the whole process, so the tests compare their size with the one
// found at the start, and those that finalise a pool initialise it again at the end.
template <class T>
class TablesDenses : public ::testing::Test {};
// The typed test reads Entiers and Domaines through TypeParam, so both structures must keep these
// two names.
struct MoteurProduction {
  using Entiers = TIntegerParSemaineParPlace;
  using Domaines = TypeDomaineParPlace;
};
struct MoteurReference {
  using Entiers = reference::TIntegerParSemaineParPlace;
  using Domaines = reference::TypeDomaineParPlace;
};
using LesMoteurs = ::testing::Types<MoteurProduction, MoteurReference>;
TYPED_TEST_SUITE(TablesDenses, LesMoteurs);

TYPED_TEST(TablesDenses, OutsideTheRectangleReadsEmptyAndDropsWrites) {
  // Days 1 to 3 and slots 2 to 5, both ends included.
  const TypeRectanglePlaces r = RectangleDe({1, 2}, {3, 5});
  typename TypeParam::Entiers t(r);
  // One value per week, week w at index w - 1.
  int32_t v[52];
  int32_t uns[52];
  for (int32_t& x : uns) x = 1;
  // A day before the first, a slot after the last, and the null place. Both ways of writing are
  // tried, and the read must fill the array with zeros.
  for (TypePlace dehors : {TypePlace{0, 2}, TypePlace{1, 6}, kPlaceNulle}) {
    t.SetValeurs(dehors, uns);
    t.Ajouter(dehors, SemainesEval({1, 2}), 5);
    t.GetValeurs(dehors, v);
    for (int32_t x : v) EXPECT_EQ(x, 0);
  }
  // Weeks 0 and 53 to 63 are no weeks; the rest adds up per week.
  t.Ajouter({2, 3}, SemainesEval({0, 1, 2, 3, 4, 5, 52, 53, 63}), 7);
  // Weeks 2 and 52 come to 7 - 9 = -2, found at indexes 1 and 51; week 6 was not named and stays 0
  // at index 5.
  t.Ajouter({2, 3}, SemainesEval({2, 52}), -9);
  t.GetValeurs({2, 3}, v);
  EXPECT_EQ(v[0], 7);
  EXPECT_EQ(v[1], -2);
  EXPECT_EQ(v[4], 7);
  EXPECT_EQ(v[5], 0);
  EXPECT_EQ(v[51], -2);
  // The neighbouring slot has kept nothing of these writes.
  t.GetValeurs({2, 4}, v);
  EXPECT_EQ(v[0], 0);
  t.Vider();
  t.GetValeurs({2, 3}, v);
  EXPECT_EQ(v[0], 0);

  typename TypeParam::Domaines d;
  d.Initialiser(r);
  // Of weeks 0, 4 and 60 only week 4 is kept; day 4, on the next line, is outside the rectangle.
  d.SetDomaine({3, 5}, SemainesEval({0, 4, 60}));
  d.SetDomaine({4, 5}, SemainesEval({4}));
  EXPECT_EQ(d.GetDomaine({3, 5}).Bits, SemainesEval({4}).Bits);
  EXPECT_EQ(d.GetDomaine({4, 5}).Bits, 0u);
  EXPECT_EQ(d.GetDomaine({1, 2}).Bits, 0u);
}

TEST(ObjetsParPlace, APooledInstanceComesBackResetForTheSameSizeOnly) {
  using reference::TCumuls;
  using reference::TCumulsParPlace;
  using reference::TObjetParPlace;
  EXPECT_EQ(TObjetParPlace::Cle("TCumulsParPlace", 6, 12), "TCumulsParPlace_6_12");
  // Earlier tests may have left instances in the pool, so the counts below are relative to this
  // one.
  const int32_t avant = TObjetParPlace::NombreEnPool();
  auto* a = TObjetParPlace::Obtenir<TCumulsParPlace>(RectangleGrille(6, 12));
  EXPECT_TRUE(a->Recyclable);
  // Days run from 0 to 5: asking to create an object outside the rectangle still gives null.
  EXPECT_EQ(a->GetObjet({6, 0}, true), nullptr);
  auto* c = static_cast<TCumuls*>(a->GetObjet({2, 3}, true));
  ASSERT_NE(c, nullptr);
  // With false the call only looks: it finds the object created above and creates none for the
  // neighbouring slot.
  EXPECT_EQ(a->GetObjet({2, 3}, false), c);
  EXPECT_EQ(a->GetObjet({2, 4}, false), nullptr);
  c->Ajouter(4, 5, 0, 3, SemainesEval({1}));
  EXPECT_EQ(c->Nombre(), 1u);
  TObjetParPlace::Liberer(a);
  EXPECT_EQ(TObjetParPlace::NombreEnPool(), avant + 1);

  // Another size: a new instance; the same size: the pooled one, its table
  // kept and emptied, with the new rectangle.
  auto* b = TObjetParPlace::Obtenir<TCumulsParPlace>(RectangleGrille(5, 12));
  EXPECT_NE(b, a);
  // Days 1 to 6 by slots 0 to 11 are again 6 by 12, so the key is the same although the rectangle
  // starts a day later.
  auto* d = TObjetParPlace::Obtenir<TCumulsParPlace>(RectangleDe({1, 0}, {6, 11}));
  EXPECT_EQ(d, a);
  EXPECT_EQ(d->Rectangle.Premiere.Jour, 1);
  EXPECT_EQ(TObjetParPlace::NombreEnPool(), avant);
  // The slot is counted from the rectangle's first day: 3 - 1 = 2 now, as 2 - 0 = 2 before, which
  // leads to the same object.
  EXPECT_EQ(static_cast<TCumuls*>(d->GetObjet({3, 3}, false)), c);  // same slot, shifted rectangle
  EXPECT_EQ(c->Nombre(), 0u);
  TObjetParPlace::Liberer(b);
  TObjetParPlace::Liberer(d);
  EXPECT_EQ(TObjetParPlace::NombreEnPool(), avant + 2);

  // After finalisation a recyclable instance is released normally.
  auto* e = TObjetParPlace::Obtenir<TCumulsParPlace>(RectangleGrille(2, 2));
  e->GetObjet({0, 0}, true);
  // The pool goes while e is still out, so releasing e must not bring the count back above 0.
  TObjetParPlace::FinaliserPool();
  EXPECT_EQ(TObjetParPlace::NombreEnPool(), 0);
  TObjetParPlace::Liberer(e);
  EXPECT_EQ(TObjetParPlace::NombreEnPool(), 0);
  // Puts the pool back for the tests that run later in the same process.
  TObjetParPlace::InitialiserPool();
}

TEST(ObjetsParPlace, KeyedCountsArePooledAndAddNothingForZero) {
  using reference::TCumulsSynchrones;
  TCumulsSynchrones* s = TCumulsSynchrones::Obtenir();
  EXPECT_TRUE(s->Recyclable);
  // An amount of 0 must not even create the key.
  s->Ajouter(1, 2, 0, SemainesEval({3}), 4, 5);
  EXPECT_EQ(s->Nombre(), 0u);
  s->Ajouter(1, 2, 6, SemainesEval({3, 7}), 4, 5);
  // Week 7 receives both amounts, 6 - 1 = 5, while week 3 keeps 6 and week 8 has -1 alone.
  s->Ajouter(1, 2, -1, SemainesEval({7, 8}), 4, 5);
  int32_t v[52];
  s->GetValeurs(1, 2, 4, 5, v);
  EXPECT_EQ(v[2], 6);
  EXPECT_EQ(v[6], 5);
  EXPECT_EQ(v[7], -1);
  // An unknown key overwrites the array with zeros: index 2 still held 6 from the previous read.
  s->GetValeurs(-1, 2, 4, 5, v);
  EXPECT_EQ(v[2], 0);
  const int32_t avant = TCumulsSynchrones::NombreEnPool();
  TCumulsSynchrones::Liberer(s);
  EXPECT_EQ(TCumulsSynchrones::NombreEnPool(), avant + 1);
  TCumulsSynchrones* t = TCumulsSynchrones::Obtenir();
  EXPECT_EQ(t->Nombre(), 0u);
  TCumulsSynchrones::FinaliserPool();
  TCumulsSynchrones::Liberer(t);  // released: no pool any more
  EXPECT_EQ(TCumulsSynchrones::NombreEnPool(), 0);
  TCumulsSynchrones::InitialiserPool();
}

TEST(InfosParPlace, MergingKeepsNumbersSortedAndUnitesTheirWeeks) {
  // Two days of three slots, so place {1, 2} is the last one inside.
  reference::TDomaineParIdParPlace infos(RectangleGrille(2, 3));
  const TypePlace p{1, 2};
  TypeDomaine sortie;
  struct Pas {
    uint32_t numero;
    TypeDomaine semaines;
    uint64_t sortie;
  };
  const Pas pas[] = {
      {20, SemainesEval({1}), SemainesEval({1}).Bits},          // empty list: head
      {10, SemainesEval({2}), SemainesEval({2}).Bits},          // smaller: head
      {30, SemainesEval({3}), SemainesEval({3}).Bits},          // larger: at the end
      {25, SemainesEval({4, 60}), SemainesEval({4, 60}).Bits},  // between (sortie: as given)
      {20, SemainesEval({5}), SemainesEval({1, 5}).Bits},       // again: the union
      {20, SemainesEval({1}), SemainesEval({1, 5}).Bits},       // twice: one node still
  };
  // Each step starts from the list left by the one before, so their order matters: 20, then 10 20,
  // then 10 20 30, then 10 20 25 30, after which the count stays at 4.
  for (const Pas& s : pas) {
    infos.Fusionner(p, s.numero, s.semaines, sortie);
    EXPECT_EQ(sortie.Bits, s.sortie) << s.numero;
  }
  TypeNumerosEtDomaines liste;
  infos.GetListe(p, liste);
  ASSERT_EQ(liste.size(), 4u);
  const uint32_t ordre[] = {10, 20, 25, 30};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(liste[i].Numero, ordre[i]);
    EXPECT_EQ(liste[i].Genre, 1u);
  }
  // The output of the merge kept week 60 as given; the list in its weekly form has week 4 alone.
  EXPECT_EQ(DomaineDepuisHebdomadaire(liste[2].Domaine).Bits, SemainesEval({4}).Bits);
  EXPECT_EQ(infos.Nombre(p), 4);
  EXPECT_EQ(infos.GetDomaineNumero(p, 20).Bits, SemainesEval({1, 5}).Bits);
  EXPECT_EQ(infos.GetDomaineNumero(p, 21).Bits, 0u);
  // The first node is number 10, on week 2: it meets {2, 9} and not {9}.
  EXPECT_TRUE(reference::TInfosParPlace::NoeudRencontre(infos.GetPremier(p), SemainesEval({2, 9})));
  EXPECT_FALSE(reference::TInfosParPlace::NoeudRencontre(infos.GetPremier(p), SemainesEval({9})));
  // Outside: nothing kept, nothing read.
  infos.Ajouter({2, 0}, 1, SemainesEval({1}));
  infos.Fusionner({0, 3}, 1, SemainesEval({1}), sortie);
  EXPECT_EQ(infos.GetPremier({2, 0}), nullptr);
  EXPECT_EQ(infos.GetPremier({0, 3}), nullptr);
  infos.GetListe({2, 0}, liste);
  EXPECT_TRUE(liste.empty());
  infos.Ajouter({0, 0}, 7, SemainesEval({1}));
  infos.Ajouter({0, 0}, 3, SemainesEval({1}));
  EXPECT_EQ(infos.GetPremier({0, 0})->Numero, 3u);
}

TEST(CousinsParJour, EachDayIsSortedByStartSlot) {
  reference::TCousinagesParJour parJour(RectangleGrille(3, 10));
  // Sized once, so that the addresses given to Ajouter stay valid during the whole test.
  std::vector<TCousinEssai> cousins(6);
  // Day 1 receives cousins 0 to 3, starting at 5, 2, 5 and 8; the last two go to a day beyond the
  // grid and to day 0.
  const TypePlace places[] = {{1, 5}, {1, 2}, {1, 5}, {1, 8}, {4, 1}, {0, 0}};
  for (size_t i = 0; i < cousins.size(); ++i) {
    cousins[i].Place = places[i];
    cousins[i].CoursCousin = static_cast<uint32_t>(i);
    parJour.Ajouter(&cousins[i], SemainesEval({1}));
  }
  EXPECT_EQ(parJour.Nombre(1), 4);
  EXPECT_EQ(parJour.Nombre(0), 1);
  EXPECT_EQ(parJour.Nombre(4), 0);  // beyond the last day: not kept
  EXPECT_EQ(parJour.Nombre(-1), 0);
  std::vector<uint32_t> ordre;
  const reference::TCousinageParJour* precedent = nullptr;
  for (auto* n = parJour.Premier(1); n; n = n->Suivant) {
    // The walk follows Suivant and checks at each node that Precedent leads back to the node just
    // left, null for the first.
    EXPECT_EQ(n->Precedent, precedent);
    precedent = n;
    ordre.push_back(n->Cousin->CoursCousin);
  }
  // Equal starts: the later one after the earlier.
  EXPECT_EQ(ordre, (std::vector<uint32_t>{1, 0, 2, 3}));
}

}  // namespace
}  // namespace tq
