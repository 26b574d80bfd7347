// The per-place result table: impossible weeks and symptoms, the choice of a
// place, the saturated values, indexes outside the table, and the symptoms
// forwarded to the diagnostics.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/valeurs/mathematique.h"
#include "evaluator/engine/val_places.h"
#include "evaluator/tests/essai_evaluateur.h"
#include "model/walks/diagnostics.h"

namespace tq {
namespace {

using S = TypeSymptome;

// Exercises a table of weekly results by place, reading back the impossible weeks, symptoms,
// chosen weeks and summed values after changes. Weeks run from 1 to 52, and several sets hold 0,
// 53 or more on purpose, to show that such weeks are dropped. AjouterSymptome adds to the
// impossible weeks of a place, AffecterPlace replaces them, and GetDomainePlace reads them through
// Domaine. Only the last test hands over a TDiagnostics to follow the symptoms further.
TEST(ValPlaces, WishesShowAsSymptomsButBlockNothing) {
  TValPlaces v(30);
  v.AjouterSymptome(4, SemainesEval({2, 3}), 0, 0, nullptr, false, S::DVoeuCours);
  v.AjouterSymptome(4, SemainesEval({3, 60}), 0, 0, nullptr, false, S::DVoeuRessource);
  v.AjouterSymptome(4, SemainesEval({5}), 0, 0, nullptr, false, S::DAucune);
  EXPECT_EQ(v.GetDomainePlace(4).Bits, 0u);
  const TypeValPlace* p = v.Place(4);
  EXPECT_EQ(p->Symptomes(2), EnsembleSymptome(S::DVoeuCours));
  EXPECT_EQ(p->Symptomes(3), EnsembleSymptome(S::DVoeuCours) | EnsembleSymptome(S::DVoeuRessource));
  EXPECT_EQ(p->Symptomes(5), EnsembleSymptome(S::DAucune));
  // Weeks 0 and 53 lie just outside the valid range; reading them must give 0 rather than a
  // neighbour's bits.
  for (int w : {0, 1, 4, 6, 52, 53}) EXPECT_EQ(p->Symptomes(w), 0u) << w;

  // Unlike a wish, DOccupe does block, but of these four weeks just 3 and 7 can become impossible.
  v.AjouterSymptome(4, SemainesEval({3, 7, 0, 53}), 0, 0, nullptr, false, S::DOccupe);
  v.AjouterSymptome(4, SemainesEval({8}), 0, 0, nullptr, false, static_cast<S>(28));  // no such kind
  EXPECT_EQ(v.GetDomainePlace(4).Bits, SemainesEval({3, 7}).Bits);
  EXPECT_EQ(p->Symptomes(8), 0u);
  EXPECT_EQ(v.Place(4)->Symptomes(7), EnsembleSymptome(S::DOccupe));
}

TEST(ValPlaces, ChoosingAPlace) {
  struct Cas {
    const char* quoi;
    int32_t requises;
    TypeDomaine impossibles, choisies;
    bool placable;
    uint64_t impossiblesGardees, choisiesGardees;
  };
  // Week 9 is a valid week but lies outside this Domaine, which the last two cases rely on, along
  // with week 8.
  const TypeDomaine domaine = SemainesEval({1, 2, 3, 4, 5, 6});
  // A place is placable when at least one week is chosen, the chosen weeks reach requises and none
  // of them is impossible. Both sets are first cut down to Domaine: in the fifth case {1, 9, 55}
  // becomes {1}, and the clash on week 9 disappears with it. The first case shows that requiring 0
  // weeks does not make an empty choice placable.
  const Cas cas[] = {
      {"nothing chosen, nothing impossible", 0, {}, {}, false, 0, 0},
      {"enough weeks", 2, SemainesEval({5}), SemainesEval({1, 2}), true, SemainesEval({5}).Bits, SemainesEval({1, 2}).Bits},
      {"too few weeks", 3, {}, SemainesEval({1, 2}), false, 0, SemainesEval({1, 2}).Bits},
      {"a chosen week impossible", 1, SemainesEval({2}), SemainesEval({1, 2}), false, SemainesEval({2}).Bits,
       SemainesEval({1, 2}).Bits},
      {"outside the table's weeks", 1, SemainesEval({9}), SemainesEval({1, 9, 55}), true, 0, SemainesEval({1}).Bits},
      {"chosen only outside them", 1, {}, SemainesEval({8}), false, 0, 0},
  };
  TValPlaces v(3);
  v.Domaine = domaine;
  for (const Cas& c : cas) {
    // Gives each case an impossible week 6 to overwrite. No expected set contains 6, so adding to
    // the old weeks instead of replacing them would show.
    v.AjouterSymptome(1, SemainesEval({6}), 0, 0, nullptr, false, S::DOccupe);
    EXPECT_EQ(v.AffecterPlace(1, c.requises, c.impossibles, c.choisies), c.placable) << c.quoi;
    const TypeValPlace* p = v.Place(1);
    EXPECT_EQ(p->Placable, c.placable) << c.quoi;
    // The impossible weeks are replaced; the symptoms stay.
    EXPECT_EQ(p->DomaineImpossible.Bits, c.impossiblesGardees) << c.quoi;
    EXPECT_EQ(p->DomaineChoisi.Bits, c.choisiesGardees) << c.quoi;
    EXPECT_EQ(p->Symptomes(6), EnsembleSymptome(S::DOccupe)) << c.quoi;
  }
  // GetDomainePlace stays within Domaine, even after it narrows.
  v.AjouterSymptome(2, SemainesEval({1, 6, 30}), 0, 0, nullptr, false, S::DOccupe);
  // Week 30 is stored although it is outside Domaine. The cut happens on reading, which is why
  // narrowing Domaine below takes effect without touching the place.
  EXPECT_EQ(v.Place(2)->DomaineImpossible.Bits, SemainesEval({1, 6, 30}).Bits);
  EXPECT_EQ(v.GetDomainePlace(2).Bits, SemainesEval({1, 6}).Bits);
  v.Domaine = SemainesEval({6});
  EXPECT_EQ(v.GetDomainePlace(2).Bits, SemainesEval({6}).Bits);
  // Vider puts Domaine back to the full set of valid weeks, so the 0 read below comes from cleared
  // weeks and not from a narrow mask.
  v.Vider();
  EXPECT_EQ(v.Domaine.Bits, kSemainesValides);
  EXPECT_EQ(v.GetDomainePlace(2).Bits, 0u);
  EXPECT_FALSE(v.Place(1)->Placable);
}

TEST(ValPlaces, IndexesOutsideTheTableAndAnEmptyTable) {
  TValPlaces v(2);
  // With 2 places the valid indexes are 0 and 1, so 2 is the first one past the end.
  for (int32_t i : {-1, 2, 1000}) {
    v.AjouterSymptome(i, SemainesEval({1}), 0, 0, nullptr, false, S::DOccupe);
    int32_t valeurs[52] = {5};
    v.AjouterValeurs(i, valeurs, SemainesEval({1}));
    // One chosen week with 0 required would be placable at a real index, so the refusal comes from
    // the index alone.
    EXPECT_FALSE(v.AffecterPlace(i, 0, {}, SemainesEval({1})));
    EXPECT_EQ(v.GetDomainePlace(i).Bits, 0u);
    EXPECT_EQ(v.Place(i), nullptr);
  }
  TValPlaces vide(0);
  EXPECT_EQ(vide.NombrePlaces(), 0);
  vide.Vider();
  EXPECT_EQ(vide.GetDomainePlace(0).Bits, 0u);
  // A negative count gives an empty table instead of a failed or huge allocation.
  TValPlaces negatif(-5);
  EXPECT_EQ(negatif.NombrePlaces(), 0);
}

TEST(ValPlaces, ValuesSaturateAndInfinitiesStay) {
  constexpr int32_t plus = TMethodesMathematique::kPlusInfini;
  constexpr int32_t moins = TMethodesMathematique::kMoinsInfini;
  TValPlaces v(1);
  int32_t a[52] = {}, b[52] = {};
  // 2147483000 + 1000 = 2147484000, above the int32_t maximum of 2147483647.
  a[0] = 2147483000;  b[0] = 1000;     // positive overflow: plus infinity
  // The two overflows differ: this one stops at kMinimumFini, so a sum of finite values does not
  // read as minus infinity.
  a[1] = -2147483000; b[1] = -1000;    // negative overflow: the smallest finite value
  a[2] = plus;        b[2] = -5;       // infinity stays
  a[3] = 7;           b[3] = moins;    // an infinite addend replaces
  a[4] = 3;           b[4] = 4;
  a[5] = 3;           b[5] = 4;        // week 6 not in the set
  // Week w uses index w - 1, so weeks 0 and 53 would fall at indexes -1 and 52, both outside the
  // 52 values. They must be skipped.
  const TypeDomaine semaines = SemainesEval({1, 2, 3, 4, 5, 0, 53});
  // The table starts at zeros, so this call stores a and the next one adds b. Week 5 ends at 3 + 4
  // = 7.
  v.AjouterValeurs(0, a, semaines);
  v.AjouterValeurs(0, b, semaines);
  const int32_t* r = v.Place(0)->Valeurs;
  EXPECT_EQ(r[0], plus);
  EXPECT_EQ(r[1], TMethodesMathematique::kMinimumFini);
  EXPECT_EQ(r[2], plus);
  EXPECT_EQ(r[3], moins);
  EXPECT_EQ(r[4], 7);
  EXPECT_EQ(r[5], 0);
}

TEST(ValPlaces, SymptomsGoOnToTheDiagnostics) {
  TDiagnostics d(10);
  TValPlaces v(10);
  // Where a symptom is filed depends on its kind: the course's unavailability is read back from
  // the course part, the public holiday as a holiday week of the complete part.
  v.AjouterSymptome(3, SemainesEval({4}), 11, 0, &d, false, S::DIndispoCours);
  v.AjouterSymptome(3, SemainesEval({6}), 11, 0, &d, false, S::DJourFerie);
  // A resource symptom of a resource that is no article: not filed.
  v.AjouterSymptome(3, SemainesEval({5}), 11, 999, &d, true, S::DOccupe);
  EXPECT_EQ(d.DiagnosticCours().GetMasqueSymptomes(3, SemainesEval({4})), EnsembleSymptome(S::DIndispoCours));
  EXPECT_EQ(d.DiagnosticComplet().GetSemainesJoursFeries(3).Bits, SemainesEval({6}).Bits);
  EXPECT_EQ(d.DiagnosticComplet().GetMasqueSymptomes(3, SemainesEval({5})), 0u);
  EXPECT_EQ(d.DiagnosticRessources().GetSemainesConflits(3).Bits, 0u);
  // The table itself keeps all three.
  EXPECT_EQ(v.GetDomainePlace(3).Bits, SemainesEval({4, 5, 6}).Bits);
}

}  // namespace
}  // namespace tq
