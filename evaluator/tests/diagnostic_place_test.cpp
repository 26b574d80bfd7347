// Place diagnostics and place values in both engines: the Parts' edge cases
// as tables, and seeded random sequences after which both engines hold the
// same entries, obstructing courses, groups per week and value rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "evaluator/engine/cousinage.h"
#include "evaluator/engine/diagnostic_place.h"
#include "evaluator/engine/valeur_place.h"
#include "evaluator/tests/essai_evaluateur.h"
#include "evaluator/tests/reference/diagnostic_reference.h"

namespace tq {
namespace {

using S = TypeSymptome;

// (symptom, cause, weeks, obstructing (course, value, weeks) sorted), sorted.
using TEntreeComparee = std::tuple<int, uint32_t, uint64_t, std::vector<std::tuple<uint32_t, int32_t, uint64_t>>>;

// Checks place diagnostics, meaning entries with a symptom, a cause, weeks and obstructing
// courses, and then the weighted value rows of a place. Both engines store the diagnostics
// differently, so two overloads turn them into the same sorted tuples, which can be compared
// directly. Small tables pin down the edge cases, and seeded random sequences then apply each
// operation to both engines and compare the final state. The value tests build their weights
// first, since the totals depend on the weights in use when a value is added.
std::vector<TEntreeComparee> Entrees(const TDiagnosticPlaceCours& d) {
  std::vector<TEntreeComparee> r;
  for (int32_t i = 0; i < d.Nombre(); ++i) {
    const TypeEntreeDiagnostic& e = d.GetListe()[static_cast<size_t>(i)];
    std::vector<std::tuple<uint32_t, int32_t, uint64_t>> g;
    for (const TInfoGenant& x : d.Genants(i)) g.emplace_back(x.Numero, x.Valeur, x.Domaine.Bits);
    // This holds for an object built to keep its obstructing courses. One built without the flag
    // still counts them but has an empty list, so it must not be passed here.
    EXPECT_EQ(static_cast<size_t>(e.NombreGenants), g.size());
    std::sort(g.begin(), g.end());
    r.emplace_back(static_cast<int>(e.Symptome), e.Cause, e.Domaine.Bits, g);
  }
  // Entries are sorted as well, so their order of arrival is not compared here. The random test
  // checks it through the index that Ajouter returns.
  std::sort(r.begin(), r.end());
  return r;
}

// The reference fills a list supplied by the caller and chains the obstructing courses, so they
// are walked node by node. Both overloads must put the fields in the same order, or equal
// diagnostics would compare as different.
std::vector<TEntreeComparee> Entrees(reference::TDiagnosticPlaceCours& d) {
  reference::TypeListeDiagnostics liste;
  d.GetListe(liste);
  std::vector<TEntreeComparee> r;
  for (const reference::TypeDiagnostic& e : liste) {
    std::vector<std::tuple<uint32_t, int32_t, uint64_t>> g;
    for (const reference::TInfoGenant* x = e.Genants; x; x = x->Suivant) g.emplace_back(x->Numero, x->Valeur, x->Domaine);
    EXPECT_EQ(static_cast<size_t>(e.NombreGenants), g.size());
    std::sort(g.begin(), g.end());
    r.emplace_back(static_cast<int>(e.Symptome), e.Cause, e.Domaine.Bits, g);
  }
  std::sort(r.begin(), r.end());
  return r;
}

template <class D>
class DiagnosticsDesDeuxMoteurs : public ::testing::Test {};
struct DiagProduction {
  using Diagnostic = TDiagnosticPlaceCours;
  using Entree = TypeEntreeDiagnostic;
  // The flag makes the production class keep its obstructing courses, which the reference does
  // without being asked. The caller owns the returned object.
  static Diagnostic* Nouveau(const TypeDomaine& s) { return new Diagnostic(s, true); }
};
struct DiagReference {
  using Diagnostic = reference::TDiagnosticPlaceCours;
  using Entree = reference::TypeDiagnostic;
  static Diagnostic* Nouveau(const TypeDomaine& s) { return new Diagnostic(s); }
};
using LesDiagnostics = ::testing::Types<DiagProduction, DiagReference>;
TYPED_TEST_SUITE(DiagnosticsDesDeuxMoteurs, LesDiagnostics);

TYPED_TEST(DiagnosticsDesDeuxMoteurs, EntriesSymptomsAndGroups) {
  std::unique_ptr<typename TypeParam::Diagnostic> d(TypeParam::Nouveau(SemainesEval({1, 2, 3, 60})));
  // 60 is no week, so construction drops it from the initial set.
  EXPECT_EQ(d->DomaineInitial.Bits, SemainesEval({1, 2, 3}).Bits);
  EXPECT_EQ(d->Texte(), "[]");
  EXPECT_TRUE(d->EstSansBlocage());
  bool g[3];
  // The three answers come in a fixed order: course, resource, holiday.
  d->GroupesSemaine(2, g);
  EXPECT_FALSE(g[0] || g[1] || g[2]);

  struct Pas {
    S symptome;
    TypeDomaine semaines;
    bool sansBlocage;  // after the step
  };
  // The last column speaks for the whole object, not for the entry just added: wishes and DAucune
  // leave it true, DIndispoCours turns it false, and it stays false from then on.
  const Pas pas[] = {{S::DVoeuCours, SemainesEval({1}), true},
                     {S::DAucune, SemainesEval({2}), true},
                     {S::DVoeuRessource, SemainesEval({3}), true},
                     {S::DIndispoCours, SemainesEval({4}), false},
                     {S::DOccupe, SemainesEval({4, 5}), false},
                     {S::DJourFerie, SemainesEval({6}), false}};
  for (const Pas& p : pas) {
    typename TypeParam::Entree e;
    e.Cause = 7;
    e.Symptome = p.symptome;
    e.Domaine = p.semaines;
    d->Ajouter(e);
    EXPECT_EQ(d->EstSansBlocage(), p.sansBlocage) << static_cast<int>(p.symptome);
  }
  typename TypeParam::Entree horsType;
  horsType.Symptome = static_cast<S>(30);
  // 30 is not an accepted symptom: Ajouter answers -1 and stores nothing, so the count stays at
  // the six entries of the table.
  EXPECT_EQ(d->Ajouter(horsType), -1);
  EXPECT_EQ(d->Nombre(), 6);
  // The text follows the symptoms' own order, not the order of arrival: DVoeuCours was added first
  // and comes fourth.
  EXPECT_EQ(d->Texte(), "[DAucune, DOccupe, DIndispoCours, DVoeuCours, DVoeuRessource, DJourFerie]");
  // Entries leave DomaineDiagnostic alone.
  EXPECT_EQ(d->DomaineDiagnostic.Bits, SemainesEval({1, 2, 3}).Bits);
  EXPECT_FALSE(d->EstDomaineVide());

  struct Groupes {
    int semaine;
    bool cours, ressource, ferie;
  };
  // Week 4 has DIndispoCours for the course and DOccupe for the resource, so two groups answer;
  // week 5 has DOccupe alone. The wish on week 1 belongs to no group. 0 and 53 are no weeks and
  // must give three times false.
  const Groupes groupes[] = {{1, false, false, false}, {4, true, true, false}, {5, false, true, false},
                             {6, false, false, true},  {7, false, false, false}, {0, false, false, false},
                             {53, false, false, false}};
  for (const Groupes& x : groupes) {
    d->GroupesSemaine(x.semaine, g);
    EXPECT_EQ(g[0], x.cours) << x.semaine;
    EXPECT_EQ(g[1], x.ressource) << x.semaine;
    EXPECT_EQ(g[2], x.ferie) << x.semaine;
  }

  // Vider keeps DomaineInitial and puts DomaineDiagnostic back to it.
  d->DomaineDiagnostic = TypeDomaine{};
  EXPECT_TRUE(d->EstDomaineVide());
  d->Vider();
  EXPECT_EQ(d->Nombre(), 0);
  EXPECT_EQ(d->Symptomes, 0u);
  EXPECT_EQ(d->DomaineDiagnostic.Bits, SemainesEval({1, 2, 3}).Bits);
  // Week 6 had the holiday before, so Vider must clear the weeks per group together with the
  // entries.
  d->GroupesSemaine(6, g);
  EXPECT_FALSE(g[2]);
  d->AjouterHorsGrille();
  EXPECT_EQ(d->Texte(), "[DHorsGrille]");
  // An off-grid entry counts in the resource group, and it does so for week 52 although the
  // initial weeks are 1 to 3.
  d->GroupesSemaine(52, g);
  EXPECT_TRUE(g[1]);
}

TEST(DiagnosticsPlace, CousinsAndObstructingCourses) {
  TCousinEssai cousin;
  // The relation becomes the entry's cause, and the cousin's course becomes its first obstructing
  // course.
  cousin.Relation = 40;
  cousin.CoursCousin = 900;
  cousin.Domaine = SemainesEval({2, 3});
  TDiagnosticPlaceCours garde(SemainesEval({1, 2, 3}), true);
  reference::TDiagnosticPlaceCours ref(SemainesEval({1, 2, 3}));
  TDiagnosticPlaceCours sansGenants(SemainesEval({1, 2, 3}));
  AjouterDiagnosticCousin(garde, S::DOccupe, cousin);
  // Same cousin, but the entry and its obstructing course are limited to week 3 instead of the
  // cousin's weeks 2 and 3.
  AjouterDiagnosticCousinSemaines(garde, S::DOccupeProtege, cousin, SemainesEval({3}));
  reference::AjouterDiagnosticCousin(ref, S::DOccupe, cousin);
  reference::AjouterDiagnosticCousinSemaines(ref, S::DOccupeProtege, cousin, SemainesEval({3}));
  AjouterDiagnosticCousin(sansGenants, S::DOccupe, cousin);
  // A negative index or one past the entries is ignored.
  for (int32_t i : {-1, 2}) {
    garde.AjouterGenant(i, 1, 1, SemainesEval({1}));
    ref.AjouterGenant(i, 1, 1, SemainesEval({1}));
  }
  garde.AjouterGenant(0, 901, 3, SemainesEval({2}));
  ref.AjouterGenant(0, 901, 3, SemainesEval({2}));
  // 900 comes from the cousin with value 1, and 901 was added by hand to entry 0. The lists are
  // written in ascending order, as Entrees sorts them.
  const std::vector<TEntreeComparee> attendu = {
      {static_cast<int>(S::DOccupe), 40, SemainesEval({2, 3}).Bits,
       {{900, 1, SemainesEval({2, 3}).Bits}, {901, 3, SemainesEval({2}).Bits}}},
      {static_cast<int>(S::DOccupeProtege), 40, SemainesEval({3}).Bits, {{900, 1, SemainesEval({3}).Bits}}}};
  EXPECT_EQ(Entrees(garde), attendu);
  EXPECT_EQ(Entrees(ref), attendu);
  // Newest first, as the lists are.
  ASSERT_EQ(garde.Genants(0).size(), 2u);
  EXPECT_EQ(garde.Genants(0)[0].Numero, 901u);
  // Not kept unless asked for, but counted.
  EXPECT_EQ(sansGenants.GetListe()[0].NombreGenants, 1);
  EXPECT_TRUE(sansGenants.Genants(0).empty());
}

TEST(DiagnosticsPlace, BothEnginesAgreeOnRandomSequences) {
  std::mt19937_64 alea(7103);
  for (int essai = 0; essai < 20; ++essai) {
    const TypeDomaine initial{alea() & kSemainesValides};
    TDiagnosticPlaceCours rapide(initial, true);
    reference::TDiagnosticPlaceCours ref(initial);
    TCousinEssai cousin;
    for (int op = 0; op < 500; ++op) {
      // Half of the sets are cut down to bits 5 to 8, so that entries often overlap on the same
      // few weeks.
      const TypeDomaine w{alea() & (alea() % 2 ? ~0ull : 0x1E0ull)};
      // Values up to 31 go beyond the accepted symptoms, so refusals are drawn as well, and the -1
      // must then come from both engines.
      const S s = static_cast<S>(alea() % 32);
      switch (alea() % 8) {
        case 0:
        case 1:
        case 2: {
          TypeEntreeDiagnostic a;
          reference::TypeDiagnostic b;
          a.Cause = b.Cause = static_cast<uint32_t>(alea() % 5);
          a.Symptome = b.Symptome = s;
          a.Domaine = b.Domaine = w;
          EXPECT_EQ(rapide.Ajouter(a), ref.Ajouter(b));
          break;
        }
        case 3:
        case 4: {
          // The index runs from -1 to Nombre, so both invalid ends are tried: with three entries
          // it goes from -1 to 3.
          const int32_t i = static_cast<int32_t>(alea() % (rapide.Nombre() + 2)) - 1;
          const uint32_t n = static_cast<uint32_t>(alea() % 9);
          const int32_t v = static_cast<int32_t>(alea() % 4);
          rapide.AjouterGenant(i, n, v, w);
          ref.AjouterGenant(i, n, v, w);
          break;
        }
        case 5:
          cousin.Relation = static_cast<uint32_t>(alea() % 5);
          cousin.CoursCousin = static_cast<uint32_t>(alea() % 9);
          cousin.Domaine = w;
          AjouterDiagnosticCousin(rapide, s, cousin);
          reference::AjouterDiagnosticCousin(ref, s, cousin);
          break;
        case 6:
          rapide.AjouterHorsGrille();
          ref.AjouterHorsGrille();
          break;
        default:
          // About one operation in 80 empties the object, which is seldom enough for entries to
          // pile up and often enough to test adding after Vider.
          if (alea() % 10 == 0) {
            rapide.Vider();
            ref.Vider();
          }
      }
    }
    EXPECT_EQ(rapide.Symptomes, ref.Symptomes);
    EXPECT_EQ(rapide.DomaineDiagnostic.Bits, ref.DomaineDiagnostic.Bits);
    EXPECT_EQ(rapide.EstSansBlocage(), ref.EstSansBlocage());
    EXPECT_EQ(rapide.Texte(), ref.Texte());
    // 0 and 53 are no weeks; they are asked so that both engines also agree at the edges.
    for (int semaine = 0; semaine <= 53; ++semaine) {
      bool a[3], b[3];
      rapide.GroupesSemaine(semaine, a);
      ref.GroupesSemaine(semaine, b);
      EXPECT_TRUE(std::equal(a, a + 3, b)) << semaine;
    }
    EXPECT_EQ(Entrees(rapide), Entrees(ref));
  }
}

// ---------------------------------------------------------------- values

TEST(ValeursPlace, WeightsAndTheirSigns) {
  struct Cas {
    const char* quoi;
    int categorie;
    int32_t n;
    int32_t ligne, total;  // week 3 afterwards
  };
  // The fresh weights: 15, 50, 0, 0, 500, -10, 1, 0.
  const Cas cas[] = {
      {"a wish of the course", 1, 2, 2, 100},      {"a resource's wish", 0, 2, 2, 30},
      {"a negative weight never lowers", 5, 4, 4, 0},
      {"a negative n under a negative weight: a positive product", 5, -4, -4, 40},
      {"a negative n adds nothing", 1, -3, -3, 0},  {"a weight of zero", 2, 9, 9, 0},
      {"the total row itself", 7, 5, 5, 5},         {"no such category", 8, 5, 0, 0},
  };
  for (const Cas& c : cas) {
    TValeurPlaceCours v;
    reference::TValeurPlaceCours r;
    v.AjouterValeur(c.n, c.categorie, SemainesEval({3, 4}));
    r.AjouterValeur(c.n, c.categorie, SemainesEval({3, 4}));
    // Category 7 is read back through the total row. Category 8 is read at its own number, to see
    // that nothing was written there.
    const int ligne = c.categorie == 7 ? kLigneTotal : c.categorie;
    EXPECT_EQ(v.Ligne(ligne, 3), c.ligne) << c.quoi;
    EXPECT_EQ(v.Ligne(kLigneTotal, 3), c.total) << c.quoi;
    EXPECT_EQ(r.Ligne(ligne, 3), c.ligne) << c.quoi;
    EXPECT_EQ(r.Ligne(kLigneTotal, 3), c.total) << c.quoi;
    // Week 5 was not in the set given, so its total must stay at 0.
    EXPECT_EQ(v.Ligne(kLigneTotal, 5), 0) << c.quoi;
  }
  // Per-week values: weighted when the weight is positive, whatever the
  // value's sign; category 5 (-10) never changes Total.
  int32_t valeurs[52] = {};
  // Index 2 is week 3 and index 3 is week 4.
  valeurs[2] = -6;
  valeurs[3] = 4;
  TValeurPlaceCours v;
  v.AjouterValeurs(valeurs, 6, SemainesEval({3, 4}));
  // Here the sign of the weight decides, not that of the product: -6 x -10 = 60 is positive, yet
  // Total stays as it is. AjouterValeur would have added it.
  v.AjouterValeurs(valeurs, 5, SemainesEval({3, 4}));
  EXPECT_EQ(v.Ligne(6, 3), -6);
  EXPECT_EQ(v.Ligne(kLigneTotal, 3), -6);
  EXPECT_EQ(v.Ligne(kLigneTotal, 4), 4);
  // The first set costs a week 1000 and the second brings it 1000. Week 3 is in both, so they
  // cancel out; week 4 is in the second alone.
  v.AjouterMalusBonus(SemainesEval({3}), SemainesEval({3, 4}));
  EXPECT_EQ(v.ValeurSemaine(3), -6 + 1000 - 1000);
  EXPECT_EQ(v.ValeurSemaine(4), 4 + 1000);
  TValeurPlaceCours autre;
  EXPECT_EQ(v.Comparer(autre, SemainesEval({3, 4})), 2);
  v.Reinitialiser();
  EXPECT_EQ(v.ValeurSemaine(4), 0);
}

TEST(ValeursPlace, WeightsBelongToOneEvaluation) {
  TPoidsValeurs p;
  p.DefinirPoids(1, 2, 3, 4);
  // The first two arguments land crosswise: 1 goes to category 1 and 2 to category 0. The other
  // two go to categories 4 and 5, and the remaining weights keep their fresh values.
  const int32_t attendu[kNombreCategoriesValeur] = {2, 1, 0, 0, 3, 4, 1, 0};
  EXPECT_TRUE(std::equal(p.Poids, p.Poids + kNombreCategoriesValeur, attendu));
  TValeurPlaceCours avec(&p);
  TValeurPlaceCours sans;  // made after another table was set: still the fresh weights
  // The same call under two weight tables: 1 x 3 with the weights set above and 1 x 500 with the
  // fresh ones.
  avec.AjouterValeur(1, 4, SemainesEval({1}));
  sans.AjouterValeur(1, 4, SemainesEval({1}));
  EXPECT_EQ(avec.Ligne(kLigneTotal, 1), 3);
  EXPECT_EQ(sans.Ligne(kLigneTotal, 1), 500);
}

TEST(ValeursPlace, BothEnginesAgreeOnRandomSequences) {
  std::mt19937_64 alea(7104);
  for (int essai = 0; essai < 20; ++essai) {
    TPoidsValeurs p;
    auto poids = [&] { return static_cast<int32_t>(alea() % 3 == 0 ? alea() : alea() % 1001) - (alea() % 2 ? 500 : 0); };
    // The language leaves open in which order the four arguments are drawn. The comparison does
    // not depend on it, since both engines take their weights from the same p.
    p.DefinirPoids(poids(), poids(), poids(), poids());
    // The second object on each side lets the final Comparer work on two filled tables.
    TValeurPlaceCours rapide(&p), autreRapide(&p);
    reference::TValeurPlaceCours ref(&p), autreRef(&p);
    for (int op = 0; op < 1000; ++op) {
      // Half of the sets keep bits 14 to 17 alone, so that many additions pile up on the same four
      // weeks.
      const TypeDomaine w{alea() & (alea() % 2 ? ~0ull : 0x3C000ull)};
      // 0 to 8 includes 7, the total row, and 8, which is no category.
      const int c = static_cast<int>(alea() % 9);
      const bool autre = alea() % 4 == 0;
      switch (alea() % 3) {
        case 0: {
          const int32_t n = static_cast<int32_t>(alea() % 3 == 0 ? alea() : alea() % 200) - 100;
          (autre ? autreRapide : rapide).AjouterValeur(n, c, w);
          (autre ? autreRef : ref).AjouterValeur(n, c, w);
          break;
        }
        case 1: {
          int32_t valeurs[52];
          for (int32_t& x : valeurs) x = static_cast<int32_t>(alea() % 3 == 0 ? alea() : alea() % 200) - 100;
          (autre ? autreRapide : rapide).AjouterValeurs(valeurs, c, w);
          (autre ? autreRef : ref).AjouterValeurs(valeurs, c, w);
          break;
        }
        default: {
          const TypeDomaine b{alea()};
          // This goes to the main pair whatever autre says, so the other pair holds added values
          // alone.
          rapide.AjouterMalusBonus(w, b);
          ref.AjouterMalusBonus(w, b);
        }
      }
    }
    // ASSERT ends the test at the first difference instead of reporting up to 10 x 52 = 520 of
    // them.
    for (int ligne = 0; ligne < 10; ++ligne)
      for (int semaine = 1; semaine <= 52; ++semaine)
        ASSERT_EQ(rapide.Ligne(ligne, semaine), ref.Ligne(ligne, semaine)) << ligne << " " << semaine;
    int32_t a[52], b[52];
    rapide.GetTotaux(a);
    ref.GetTotaux(b);
    EXPECT_TRUE(std::equal(a, a + 52, b));
    // Drawn from 64 bits without a mask, so both comparisons must treat the bits that are no weeks
    // alike.
    const TypeDomaine w{alea()};
    EXPECT_EQ(rapide.Comparer(autreRapide, w), ref.Comparer(autreRef, w));
  }
}

}  // namespace
}  // namespace tq
