// The counters in both engines: the Parts' edge cases as tables, and seeded
// random sequences of 10^4 operations after which both give the same week
// sets, totals, sources, maxima, details and spans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "evaluator/engine/cousinage.h"
#include "evaluator/engine/cumuls.h"
#include "evaluator/tests/essai_evaluateur.h"
#include "evaluator/tests/reference/cumul_reference.h"

namespace tq {
namespace {

// Checks that two engines count alike per week: sums and bit masks per place, and values and spans
// under an id, a kind and a sub-key. The typed tests run the same steps on both through two
// adapter structs, which hide that one engine wraps its week bits and counters while the other
// keeps them plain. The random test hands both engines the same drawn arguments in the same order,
// then compares what they hold, from totals down to single details. The last test is about the
// production tables per place alone.
template <class T>
class CompteursDesDeuxMoteurs : public ::testing::Test {};
struct CumulsProduction {
  using ParPlace = TCumulParPlace;
  using Cumuls = TCumuls;
  static uint64_t Domaine(const TCumul& c) { return c.Domaine.Bits; }
  // Weeks count from 1 and the array from 0: week 1 is slot 0 and week 52 is slot 51, so w must
  // stay within 1 to 52.
  static int32_t Compteur(const TCumul& c, int w) { return c.Compteurs.Voie[w - 1]; }
};
struct CumulsReference {
  using ParPlace = reference::TCumulParPlace;
  using Cumuls = reference::TCumuls;
  static uint64_t Domaine(const reference::TCumul& c) { return c.Domaine; }
  static int32_t Compteur(const reference::TCumul& c, int w) { return c.Compteurs[w - 1]; }
};
using LesCompteurs = ::testing::Types<CumulsProduction, CumulsReference>;
TYPED_TEST_SUITE(CompteursDesDeuxMoteurs, LesCompteurs);

TYPED_TEST(CompteursDesDeuxMoteurs, SourcesMaximaAndThresholds) {
  typename TypeParam::ParPlace cp(5, false, RectangleGrille(3, 4));
  // Null has two causes here: {1, 1} is in the grid but has received nothing yet, while {3, 0}
  // lies past the last first coordinate, 2.
  EXPECT_EQ(cp.GetCumul({1, 1}), nullptr);
  EXPECT_EQ(cp.ObtenirCumul({3, 0}), nullptr);
  cp.Ajouter({3, 0}, nullptr, 1, SemainesEval({1}), 8);  // outside: nothing
  struct Pas {
    TypePlace place;
    int32_t v;
    TypeDomaine semaines;
    uint32_t relation;
    int32_t source, max;
  };
  // Step two takes week 2 from 2 to 5 and drops 60, which is no week. Step three takes week 1 to 2
  // - 9 = -7, and Max stays at 5, week 2's value. The last step leaves Max at 0 because -4 does
  // not rise above the starting 0.
  const Pas pas[] = {
      {{1, 1}, 2, SemainesEval({1, 2}), 8, 8, 2},   // the first relation is the source
      {{1, 1}, 3, SemainesEval({2, 60}), 8, 8, 5},  // the same again keeps it
      {{1, 1}, -9, SemainesEval({1}), 9, -1, 5},    // another one: -1
      {{1, 1}, 1, SemainesEval({3}), 8, -1, 5},     // and it stays -1
      {{2, 3}, -4, SemainesEval({7}), 3, 3, 0},     // a new counter starts at 0
  };
  for (const Pas& p : pas) {
    cp.Ajouter(p.place, nullptr, p.v, p.semaines, p.relation);
    const auto* c = cp.GetCumul(p.place);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Source, p.source);
    EXPECT_EQ(c->Max, p.max);
  }
  const auto* c = cp.GetCumul({1, 1});
  // Nombre counts additions, not weeks: four of the five steps went to {1, 1}, and they touched
  // three weeks.
  EXPECT_EQ(c->Nombre, 4);
  EXPECT_EQ(TypeParam::Domaine(*c), SemainesEval({1, 2, 3}).Bits);
  EXPECT_EQ(TypeParam::Compteur(*c, 1), -7);
  EXPECT_EQ(TypeParam::Compteur(*c, 2), 5);
  // Only the weeks that received something answer, even when asked for others.
  struct Seuil {
    int32_t seuil;
    TypeDomaine semaines;
    uint64_t attendu;
  };
  // The comparison is strict. With -7, 5 and 1 in weeks 1 to 3, threshold 4 lets week 2 through
  // and threshold 5 does not. Week 4 would pass -8 if it counted as 0, but it received nothing and
  // is left out.
  const Seuil seuils[] = {{0, SemainesEval({1, 2, 3, 4}), SemainesEval({2, 3}).Bits},
                          {-8, TypeDomaine{~0ull}, SemainesEval({1, 2, 3}).Bits},
                          {-8, SemainesEval({4, 5}), 0},
                          {4, SemainesEval({2}), SemainesEval({2}).Bits},
                          {5, SemainesEval({2}), 0}};
  for (const Seuil& s : seuils) EXPECT_EQ(c->SemainesAuDela(s.seuil, s.semaines).Bits, s.attendu) << s.seuil;

  // Bits: Source 0 and Max -1, so a threshold test on Max never skips it.
  cp.AjouterBits({0, 2}, nullptr, 0x5, SemainesEval({4}));
  // A mask is joined to what the week already holds: week 4 gets 0x5 then 0x2 and reads 0x7, while
  // week 5 gets the second mask alone.
  cp.AjouterBits({0, 2}, nullptr, 0x2, SemainesEval({4, 5}));
  const auto* b = cp.GetCumul({0, 2});
  EXPECT_EQ(b->Source, 0);
  EXPECT_EQ(b->Max, -1);
  EXPECT_EQ(TypeParam::Compteur(*b, 4), 0x7);
  EXPECT_EQ(TypeParam::Compteur(*b, 5), 0x2);
  // A plain addition may follow bits on the same counter: week 5 goes from 2 to 3, and Max, -1
  // until now, takes that 3. The pointer b is not looked up again, so the counter must stay at its
  // address.
  cp.Ajouter({0, 2}, nullptr, 1, SemainesEval({5}), 4);
  EXPECT_EQ(b->Max, 3);
}

TYPED_TEST(CompteursDesDeuxMoteurs, KeyedValuesAndSpans) {
  typename TypeParam::Cumuls t;
  int32_t v[52], fins[52], debuts[52];
  // v is not initialised, so a key without a record must still get zeros written into it.
  t.GetValeurs(1, 2, 3, v);
  EXPECT_EQ(v[0], 0);
  // 0 means no record, which also shows that the GetValeurs above did not create one for this key.
  // Real indices start at 1.
  EXPECT_EQ(t.GetBornes(1, 2, 3, fins, debuts), 0);
  EXPECT_EQ(t.ObtenirIndice(1, 2, 3), 1);
  // The sign is part of the id: -1 gets its own record beside 1. Asking again for a known key
  // gives back its old index.
  EXPECT_EQ(t.ObtenirIndice(-1, 2, 3), 2);
  EXPECT_EQ(t.ObtenirIndice(1, 2, 3), 1);
  t.Ajouter(1, 2, 3, 5, SemainesEval({1, 2}));
  t.Ajouter(1, 2, 4, 9, SemainesEval({1}));  // a third record
  // Affecter replaces where Ajouter adds: week 2 goes from 5 to -3, not to 2.
  t.Affecter(1, 2, 3, -3, 2);
  t.Affecter(1, 2, 3, 99, 53);  // no such week
  t.GetValeurs(1, 2, 3, v);
  EXPECT_EQ(v[0], 5);
  EXPECT_EQ(v[1], -3);
  EXPECT_EQ(t.ObtenirIndice(1, 2, 4), 3);
  int32_t s[52] = {};
  s[0] = 5;
  s[1] = -4;
  // Each week has its own threshold: 5 > 5 fails in week 1, -3 > -4 holds in week 2, and 0 > 0
  // fails in week 3.
  EXPECT_EQ(t.SemainesAuDelaSeuils(1, s, SemainesEval({1, 2, 3})).Bits, SemainesEval({2}).Bits);
  EXPECT_EQ(t.SemainesAuDela(1, 0, SemainesEval({1, 2, 3})).Bits, SemainesEval({1}).Bits);
  // The table has three records, so index 9 names none and must give an empty set.
  EXPECT_EQ(t.SemainesAuDela(9, 0, SemainesEval({1})).Bits, 0u);

  // Spans per week: the first cousin sets it; one that starts before moves
  // only the start, even when it also ends after; one that ends after moves
  // the end.
  TCousinEssai c;
  c.Relation = 6;
  struct Pas {
    int32_t debut, duree;
    TypeDomaine semaines;
    int32_t debutSemaine2, finSemaine2;
  };
  // An end is start plus duration, 4 + 2 = 6 at first. The second step would end at 10 but moves
  // just the start, to 2. The third ends at 5 + 3 = 8 and moves the end. The fourth, 3 to 4, lies
  // inside. The fifth is on week 4, which the call does not ask for.
  const Pas pas[] = {{4, 2, SemainesEval({2, 3}), 4, 6},
                     {2, 8, SemainesEval({2}), 2, 6},
                     {5, 3, SemainesEval({2}), 2, 8},
                     {3, 1, SemainesEval({2}), 2, 8},
                     {9, 1, SemainesEval({4}), 2, 8}};
  for (const Pas& p : pas) {
    c.Place = {1, p.debut};
    c.Duree = p.duree;
    c.Domaine = p.semaines;
    t.EtendreBornes(c, 5, SemainesEval({2, 3, 5}), 0);
    // The span record's id is the cousin's Relation, 6, followed by the kind 5 and the sub-key 0
    // given to EtendreBornes.
    const int32_t i = t.GetBornes(6, 5, 0, fins, debuts);
    EXPECT_GT(i, 0);
    EXPECT_EQ(debuts[1], p.debutSemaine2);
    EXPECT_EQ(fins[1], p.finSemaine2);
  }
  // Week 3 belonged to the first cousin alone, so its span is still the one set in the first step.
  EXPECT_EQ(debuts[2], 4);
  EXPECT_EQ(fins[2], 6);
  EXPECT_EQ(debuts[3], 0);  // week 4 outside the weeks asked
  EXPECT_EQ(fins[3], 0);
}

// The details of a production counter, as tuples, and the reference's.
using TDetailCompare = std::tuple<const TCousinage*, uint32_t, uint64_t, int32_t>;

TEST(Compteurs, BothEnginesAgreeOnRandomSequences) {
  // The fixed seed repeats the same draws on each run, so a failure can be reproduced. One
  // generator serves the whole test: adding or removing a draw changes what comes after it.
  std::mt19937_64 alea(7110);
  const TypeRectanglePlaces r = RectangleGrille(5, 8);
  std::vector<TCousinEssai> cousins(8);
  // Eight cousins share relations 0 to 2, so different cousins of one relation can meet. Details
  // are compared by cousin address, so both engines get the same objects and the vector must not
  // grow during the run.
  for (size_t i = 0; i < cousins.size(); ++i) cousins[i].Relation = static_cast<uint32_t>(i % 3);
  for (int essai = 0; essai < 3; ++essai) {
    // Declared before the production objects that receive it, so that it is destroyed after them.
    std::pmr::monotonic_buffer_resource arene;
    TCumulParPlaceParId rapide(r, true, &arene);
    reference::TCumulParPlaceParId ref(r, true);
    TCumuls tableRapide(&arene);
    reference::TCumuls tableRef;
    TCumulsSynchrones syncRapide(&arene);
    auto syncRef = std::make_unique<reference::TCumulsSynchrones>();
    // Four shapes of week set: 64 random bits, a single bit, a sparse set where each bit has one
    // chance in eight, and a cluster inside an 8-bit window. Bits that are no weeks turn up too,
    // so both engines must drop the same ones.
    auto semaines = [&] {
      switch (alea() % 4) {
        case 0:
          return TypeDomaine{alea()};
        case 1:
          return TypeDomaine{uint64_t{1} << (alea() % 64)};
        case 2:
          return TypeDomaine{alea() & alea() & alea()};
        default:
          return TypeDomaine{(alea() & 0xFFull) << (alea() % 50)};
      }
    };
    auto valeur = [&] { return static_cast<int32_t>(alea() % 5 == 0 ? alea() : alea() % 41) - 20; };
    for (int op = 0; op < 10000; ++op) {
      const TypeDomaine w = semaines();
      const uint32_t id = static_cast<uint32_t>(alea() % 4);
      // The coordinates run to 5 and 8 while the grid is 5 by 8, so some operations fall just
      // outside it and must change nothing on either side.
      const TypePlace p{static_cast<int32_t>(alea() % 6) - 0, static_cast<int32_t>(alea() % 9)};
      TCousinEssai& c = cousins[alea() % cousins.size()];
      const int32_t v = valeur();
      const uint8_t genre = static_cast<uint8_t>(alea() % 3);
      const uint32_t sousCle = static_cast<uint32_t>(alea() % 3);
      // The arguments that the cases share are drawn once, before the switch, and given unchanged
      // to both engines. A draw made inside one of the two calls would feed them different values.
      switch (alea() % 7) {
        case 0:
        case 1: {
          // Drawn apart from the cousin's own Relation, so the two often differ and the argument
          // cannot be mistaken for the field.
          const uint32_t rel = static_cast<uint32_t>(alea() % 3);
          rapide.Obtenir(id).Ajouter(p, &c, v, w, rel);
          ref.Obtenir(id)->Ajouter(p, &c, v, w, rel);
          break;
        }
        case 2: {
          const int32_t bits = 1 << (alea() % 31);
          rapide.Obtenir(id).AjouterBits(p, &c, bits, w);
          ref.Obtenir(id)->AjouterBits(p, &c, bits, w);
          break;
        }
        case 3:
          tableRapide.Ajouter(static_cast<int32_t>(id) - 2, genre, sousCle, v, w);
          tableRef.Ajouter(static_cast<int32_t>(id) - 2, genre, sousCle, v, w);
          break;
        case 4:
          // The cousin is changed in place, and later operations may draw it again. Durations 0 to
          // 3 include spans that start and end at the same slot.
          c.Place = {1, static_cast<int32_t>(alea() % 10)};
          c.Duree = static_cast<int32_t>(alea() % 4);
          c.Domaine = semaines();
          tableRapide.EtendreBornes(c, genre, w, sousCle);
          tableRef.EtendreBornes(c, genre, w, sousCle);
          break;
        case 5: {
          const int32_t d = static_cast<int32_t>(alea() % 3) - 1;
          const int32_t n = alea() % 5 == 0 ? 0 : v;
          syncRapide.Ajouter(d, id, n, w, sousCle, genre);
          syncRef->Ajouter(d, id, n, w, sousCle, genre);
          break;
        }
        default: {
          // Threshold questions, asked of both as they go.
          const int32_t seuil = valeur();
          const TCumulParPlace* a = rapide.Chercher(id);
          reference::TCumulParPlace* b = ref.Chercher(id);
          ASSERT_EQ(a == nullptr, b == nullptr);
          if (a && a->GetCumul(p)) {
            ASSERT_NE(b->GetCumul(p), nullptr);
            EXPECT_EQ(a->GetCumul(p)->SemainesAuDela(seuil, w).Bits, b->GetCumul(p)->SemainesAuDela(seuil, w).Bits);
          }
          // A new key gets its record here, so this question also changes both tables, and the
          // equal index shows that they have created their records in step.
          const int32_t i = tableRapide.ObtenirIndice(static_cast<int32_t>(id) - 2, genre, sousCle);
          EXPECT_EQ(i, tableRef.ObtenirIndice(static_cast<int32_t>(id) - 2, genre, sousCle));
          EXPECT_EQ(tableRapide.SemainesAuDela(i, seuil, w).Bits, tableRef.SemainesAuDela(i, seuil, w).Bits);
          int32_t seuils[52];
          for (int32_t& x : seuils) x = valeur();
          EXPECT_EQ(tableRapide.SemainesAuDelaSeuils(i, seuils, w).Bits,
                    tableRef.SemainesAuDelaSeuils(i, seuils, w).Bits);
        }
      }
    }
    // Everything, at the end.
    ASSERT_EQ(rapide.Nombre(), ref.Nombre());
    for (uint32_t id = 0; id < 4; ++id) {
      TCumulParPlace* a = rapide.Chercher(id);
      reference::TCumulParPlace* b = ref.Chercher(id);
      ASSERT_EQ(a == nullptr, b == nullptr);
      if (!a) continue;
      TypeIterateurPlaces it;
      it.Initialiser(r);
      for (TypePlace p; it.Suivant(p);) {
        const TCumul* x = a->GetCumul(p);
        const reference::TCumul* y = b->GetCumul(p);
        ASSERT_EQ(x == nullptr, y == nullptr);
        if (!x) continue;
        EXPECT_EQ(x->Source, y->Source);
        EXPECT_EQ(x->Max, y->Max);
        EXPECT_EQ(x->Nombre, y->Nombre);
        EXPECT_EQ(x->Domaine.Bits, y->Domaine);
        EXPECT_TRUE(std::equal(x->Compteurs.Voie, x->Compteurs.Voie + 52, y->Compteurs));
        std::vector<TDetailCompare> da, db;
        // The details are collected as stored, without sorting, from a range on one side and a
        // linked list on the other, because their order must agree too.
        for (const TDetailCumul& d : a->Details(p)) da.emplace_back(d.Cousin, d.Relation, d.Domaine.Bits, d.Valeur);
        for (const reference::TDetailCumul* d = y->Details; d; d = d->Suivant)
          db.emplace_back(d->Cousin, d->Relation, d->Domaine, d->Valeur);
        EXPECT_EQ(da, db);  // newest first in both
      }
    }
    ASSERT_EQ(static_cast<uint32_t>(tableRapide.Nombre()), tableRef.Nombre());
    // Comparing by index works because both tables met their new keys in the same order. The loop
    // starts at 1, the first real index.
    for (int32_t i = 1; i <= tableRapide.Nombre(); ++i) {
      const TypeCumul& x = tableRapide.Enregistrement(i);
      const TypeCumul& y = tableRef.Enregistrement(static_cast<uint32_t>(i));
      EXPECT_EQ(std::tie(x.Id, x.Genre, x.SousCle), std::tie(y.Id, y.Genre, y.SousCle));
      EXPECT_TRUE(std::equal(x.Valeurs.Voie, x.Valeurs.Voie + 52, y.Valeurs.Voie)) << i;
      EXPECT_TRUE(std::equal(x.Debuts.Voie, x.Debuts.Voie + 52, y.Debuts.Voie)) << i;
      EXPECT_TRUE(std::equal(x.Fins.Voie, x.Fins.Voie + 52, y.Fins.Voie)) << i;
    }
    ASSERT_EQ(static_cast<uint32_t>(syncRapide.Nombre()), syncRef->Nombre());
    // These loops cover the 3 x 4 x 3 x 3 = 108 keys that the operations can draw. A key that
    // received nothing is read as well, and both calls must then still fill their array.
    for (int32_t d = -1; d <= 1; ++d)
      for (uint32_t id = 0; id < 4; ++id)
        for (uint32_t s = 0; s < 3; ++s)
          for (uint8_t g = 0; g < 3; ++g) {
            int32_t a[52], b[52];
            syncRapide.GetValeurs(d, id, s, g, a);
            syncRef->GetValeurs(d, id, s, g, b);
            EXPECT_TRUE(std::equal(a, a + 52, b));
          }
  }
}

TEST(Compteurs, TablesPerPlaceAreMadeOnFirstUseAndEmptiedTogether) {
  // The rectangle starts at first coordinate 1, so {0, 1} is outside and gives null even when
  // creation is asked for. {1, 1} is inside and gets its table at the first call with true.
  TCumulsParPlace parPlace(RectangleDe({1, 0}, {2, 3}));
  EXPECT_EQ(parPlace.GetObjet({1, 1}, false), nullptr);
  EXPECT_EQ(parPlace.GetObjet({0, 1}, true), nullptr);
  TCumuls* t = parPlace.GetObjet({1, 1}, true);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(parPlace.GetObjet({1, 1}, false), t);
  t->Ajouter(1, 0, 0, 1, SemainesEval({1}));
  // Vider empties the tables but keeps the objects, so a pointer taken before it still answers
  // afterwards.
  parPlace.Vider();
  EXPECT_EQ(parPlace.GetObjet({1, 1}, false), t);
  EXPECT_EQ(t->Nombre(), 0);
}

}  // namespace
}  // namespace tq
