// The resource evaluation arrays: the segments of the day, a course entered
// into an empty day, the value of a place with its worked example, and
// random grids, courses and weights against the int32 Python reference.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "model/entities/evaluation_ressources.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/tests/modele_essai.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;

// A grid of places a day over jours working days.
void RemplirGrilleEvaluation(TGrille& g, int32_t places, int32_t parHeure, int32_t jours) {
  g.SetNbPlacesParJour(places);
  g.SetNbHeuresParJour(places / parHeure);
  g.RecalculerGrille(jours);
  g.SetNbPlacesParHeure(parHeure);
}

// The half-board set of a base with that break and half-day.
struct TDemiPensionEvaluation {
  TDemiPensionEvaluation(bool active, uint32_t debut, uint32_t fin, uint32_t demi) {
    dp = &b.Ensemble<TParametresDemiPension>();
    b.base->SetEnregistrementCommandes(false);
    dp->SetActivation(active);
    dp->SetDebut(debut);
    dp->SetFin(fin);
    dp->SetPlaceDemiJournee(demi);
  }
  TBaseModeleConnectee b;
  TParametresDemiPension* dp;
};

TypeDomaineHebdomadaire SemainesEvaluation(std::initializer_list<int> semaines) {
  TypeDomaineHebdomadaire d;
  for (int s : semaines) d.Inclure(s);
  return d;
}

// Two weeks alike at the place but not at the course's last place, on the
// next day: the second week gets its own value, as asked alone.
TEST(EvaluationRessources, AWeekAlikeAtThePlaceButNotAtItsEndGetsItsOwnValue) {
  TGrille g;
  RemplirGrilleEvaluation(g, 20, 2, 6);
  TDemiPensionEvaluation d(false, 8, 12, 8);
  TEvalRess e(g, d.dp);
  e.Initialiser(0);
  e.MarquerCours(25, 1, false, SemainesEvaluation({21}));
  ASSERT_EQ(e.Place(21).JusquaFin[19], 6);
  ASSERT_EQ(e.Place(21).JusquaFin[20], 3);
  const TEvalRess::TPoids k{0, 100, 7, 9, 0, 0, 0, 0, 0};
  TEvalRess seule = e;
  const int32_t attendue = seule.GetValeurPlace(19, 21, k, 3);
  EXPECT_NE(e.GetValeurPlace(19, 20, k, 3), attendue);
  EXPECT_EQ(e.GetValeurPlace(19, 21, k, 3), attendue);
  // The batch form alike.
  int32_t valeurs[TEvalRess::kSemaines];
  TEvalRess lot = e;
  lot.GetValeursPlace(19, k, 3, (uint64_t{1} << 20) | (uint64_t{1} << 21), valeurs);
  EXPECT_EQ(valeurs[20], attendue);
}

TEST(EvaluationRessources, SegmentsOfTheDay) {
  TGrille g;
  RemplirGrilleEvaluation(g, 20, 2, 6);
  struct Cas {
    bool active;
    uint32_t debut, fin, demi;
    std::array<uint32_t, 5> bornes;
  } cas[] = {{false, 8, 12, 8, {0, 8, 20, 0, 0}},
             {true, 8, 12, 3, {0, 8, 12, 20, 0}},
             {false, 8, 12, 0, {0, 20, 0, 0, 0}},
             {true, 12, 8, 0, {0, 12, 20, 0, 0}},     // a bound below the last is skipped
             {true, 30, 40, 0, {0, 20, 0, 0, 0}},     // bounds beyond the day are cut to it
             {false, 0, 0, 250, {0, 20, 0, 0, 0}}};
  for (const Cas& c : cas) {
    TDemiPensionEvaluation d(c.active, c.debut, c.fin, c.demi);
    TEvalRess e(g, d.dp);
    EXPECT_EQ(e.Bornes(), c.bornes) << c.active << " " << c.debut << " " << c.demi;
    EXPECT_EQ(e.NombrePlaces(), 120u);
  }
  TDemiPensionEvaluation d(false, 8, 12, 8);
  TEvalRess e(g, d.dp);
  e.Initialiser(2);
  for (int jour = 0; jour < 6; ++jour)
    for (int semaine = 0; semaine < 52; ++semaine) {
      EXPECT_EQ(e.Place(jour * 20 + 3).DepuisDebut[semaine], 3);
      EXPECT_EQ(e.Place(jour * 20 + 3).JusquaFin[semaine], 4);
      EXPECT_EQ(e.Place(jour * 20 + 8).DepuisDebut[semaine], 0);
      EXPECT_EQ(e.Place(jour * 20 + 8).JusquaFin[semaine], 11);
    }
  EXPECT_EQ(TEvalRess(g, nullptr).Bornes(), (std::array<uint32_t, 5>{0, 20, 0, 0, 0}));
}

TEST(EvaluationRessources, ACourseInAnEmptyDayAndItsValues) {
  TGrille g;
  RemplirGrilleEvaluation(g, 20, 2, 6);
  TDemiPensionEvaluation d(false, 8, 12, 8);
  TEvalRess e(g, d.dp);
  e.Initialiser(0);
  e.MarquerCours(4, 2, false, SemainesEvaluation({10}));
  e.MarquerCours(44, 1, true, SemainesEvaluation({3, 0, 53}));
  EXPECT_EQ(e.SemainesAutres(), uint64_t{1} << 10);
  EXPECT_EQ(e.SemainesFreres(), uint64_t{1} << 3);
  const int w = 9;  // week 10
  const uint64_t bit = uint64_t{1} << 10;
  for (int p = 0; p <= 3; ++p) {
    EXPECT_EQ(e.Place(p).JusquaFin[w], 3 - p) << p;
    EXPECT_EQ(e.Place(p).Ecart[w], 3 - p) << p;
    EXPECT_EQ(e.Place(p).CoursApresOuA & bit, bit) << p;
    EXPECT_EQ(e.Place(p).CoursAvantOuA & bit, 0u) << p;
  }
  for (int p : {4, 5}) {
    EXPECT_EQ(e.Place(p).CoursAvantOuA & e.Place(p).CoursApresOuA & bit, bit);
    EXPECT_EQ(e.Place(p).DepuisDebut[w] + e.Place(p).JusquaFin[w], 0);
  }
  EXPECT_EQ(e.Place(6).DepuisDebut[w], 0);
  EXPECT_EQ(e.Place(7).DepuisDebut[w], 1);
  EXPECT_EQ(e.Place(8).DepuisDebut[w], 0);  // a segment start
  for (int p = 6; p <= 19; ++p) {
    EXPECT_EQ(e.Place(p).Ecart[w], p - 6) << p;
    EXPECT_EQ(e.Place(p).CoursAvantOuA & bit, bit) << p;
  }
  EXPECT_EQ(e.Place(20).CoursAvantOuA, 0u);  // the next day is untouched
  EXPECT_EQ(e.Place(3).JusquaFin[8], 4);     // and so are the other weeks

  // (100 - 144) x K1 / 100 + 2 x H: o = 10, v = 12, t = 0, g = 2, base 0.
  TEvalRess::TPoids k{0, 100, 7, 9, 0, 0, 0, 0, 0};
  EXPECT_EQ(e.GetValeurPlace(8, 10, k, 2), (100 - 144) * 100 / 100 + 2 * 7);
  k[1] = 37;
  // Other weights get their own value, never the last one's.
  EXPECT_EQ(e.GetValeurPlace(8, 10, k, 2), (100 - 144) * 37 / 100 + 2 * 7);
  EXPECT_EQ(e.GetValeurPlace(8, 10, k, 3), (81 - 144 - 0) * 37 / 100 + 2 * 7);
  // K5 for an even duration at an odd place of the day, never for an odd one.
  k = {0, 0, 0, 0, 0, 1000, 0, 0, 0};
  EXPECT_EQ(e.GetValeurPlace(21, 10, k, 2), 1000);
  EXPECT_EQ(e.GetValeurPlace(21, 10, k, 3), 0);
  EXPECT_EQ(e.GetValeurPlace(22, 10, k, 2), 0);
  // Clamped at 32766 either way; outside the week or the weeks, 0.
  k = {0, 0, 70000, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(e.GetValeurPlace(4, 10, k, 1), -32766);
  EXPECT_EQ(e.GetValeurPlace(4, 10, k, -1), 32766);
  EXPECT_EQ(e.GetValeurPlace(120, 10, k, 1), 0);
  EXPECT_EQ(e.GetValeurPlace(4, 53, k, 1), 0);
  // A duration so negative that l - c + 1 wraps: q, before the week, is
  // kept to place 0 (to run end 3, from run start 0).
  k = {0, 100, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(e.GetValeurPlace(100, 10, k, INT32_MIN), 0 + 9 - 64 - 16 - 200);
  e.MarquerCours(120, 1, false, SemainesEvaluation({10}));  // outside: nothing
  e.MarquerCours(119, 5, false, SemainesEvaluation({10}));  // cut at the last place
  EXPECT_EQ(e.Place(119).CoursAvantOuA & bit, bit);
}

std::string EtatPlaceEvaluation(const TEvalRess& e, int32_t p) {
  const TEvalRess::TPlace& x = e.Place(p);
  std::ostringstream s;
  s << x.CoursAvantOuA << ',' << x.CoursApresOuA;
  for (const uint8_t* t : {x.Ecart, x.DepuisDebut, x.JusquaFin})
    for (int i = 0; i < TEvalRess::kSemaines; ++i) s << ',' << int(t[i]);
  return s.str();
}

// In both forms of entering courses, 16 and 32 weeks at a time (the second
// where the processor has AVX2).
class EvaluationRessourcesFormes : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (TEvalRess::ChoisirBlocsLarges(GetParam()) != GetParam()) GTEST_SKIP() << "AVX2 absent";
  }
  void TearDown() override { TEvalRess::ChoisirBlocsLarges(true); }
};

TEST_P(EvaluationRessourcesFormes, RandomGridsMatchTheReference) {
  std::mt19937 alea(4130);
  std::string script;
  std::vector<std::string> nous;
  auto hasard = [&](uint32_t n) { return static_cast<int32_t>(alea() % n); };
  for (int grille = 0; grille < 40; ++grille) {
    const int32_t places = 1 + hasard(30), parHeure = 1 + hasard(static_cast<uint32_t>(std::min(places, 4)));
    const int32_t jours = 1 + hasard(6);
    const bool active = hasard(2) != 0;
    const auto debut = static_cast<uint32_t>(hasard(static_cast<uint32_t>(places + 3)));
    const auto fin = static_cast<uint32_t>(hasard(static_cast<uint32_t>(places + 3)));
    const auto demi = static_cast<uint32_t>(hasard(static_cast<uint32_t>(places + 3)));
    const auto genre = static_cast<uint8_t>(hasard(3));
    TGrille g;
    RemplirGrilleEvaluation(g, places, parHeure, jours);
    TDemiPensionEvaluation d(active, debut, fin, demi);
    TEvalRess e(g, d.dp);
    e.Initialiser(genre);
    script += "G " + std::to_string(places) + " " + std::to_string(jours) + " " + std::to_string(active) + " " +
              std::to_string(debut) + " " + std::to_string(fin) + " " + std::to_string(demi) + " " +
              std::to_string(genre) + "\n";
    const int32_t n = places * jours;
    for (int ordre = 0; ordre < 150; ++ordre) {
      if (hasard(3) == 0) {
        const int32_t s = hasard(static_cast<uint32_t>(n)), c = 1 + hasard(4);
        // Few weeks, or nearly all of them.
        uint64_t w = hasard(2) ? (uint64_t{1} << (1 + hasard(52))) | (uint64_t{1} << (1 + hasard(52)))
                               : MASQUE_SEMAINES_VALIDES & ~(uint64_t{1} << (1 + hasard(52)));
        e.MarquerCours(s, c, hasard(2) != 0, Int64VersDomaine(static_cast<int64_t>(w)));
        script += "M " + std::to_string(s) + " " + std::to_string(c) + " " + std::to_string(w) + "\n";
      } else {
        const int32_t p = hasard(static_cast<uint32_t>(n)), w = 1 + hasard(52), c = 1 + hasard(5);
        TEvalRess::TPoids k{};
        for (int32_t& x : k) x = hasard(4) == 0 ? static_cast<int32_t>(alea()) : hasard(2001) - 1000;
        script += "V " + std::to_string(p) + " " + std::to_string(w) + " " + std::to_string(c);
        for (int32_t x : k) script += " " + std::to_string(x);
        script += "\n";
        nous.push_back(std::to_string(e.GetValeurPlace(p, w, k, c)));
      }
    }
    for (int32_t p = 0; p < n; p += 1 + n / 7) {
      script += "S " + std::to_string(p) + "\n";
      nous.push_back(EtatPlaceEvaluation(e, p));
    }
  }
  const std::vector<std::string> reference =
      LignesPython("evaluation_ressources.py", "", script, "model/tests/tools");
  ASSERT_EQ(reference.size(), nous.size());
  for (size_t i = 0; i < nous.size(); ++i) ASSERT_EQ(nous[i], reference[i]) << i;
}
// The batch of one place gives, week by week, what the single calls give
// over its weeks in order, whichever weeks are asked (the others read 0),
// and leaves the same last evaluation.
TEST_P(EvaluationRessourcesFormes, BatchOfAPlaceEqualsTheSingleCalls) {
  std::mt19937 alea(7519);
  auto hasard = [&](uint32_t n) { return static_cast<int32_t>(alea() % n); };
  for (int grille = 0; grille < 30; ++grille) {
    const int32_t places = 2 + hasard(29), jours = 1 + hasard(6);
    TGrille g;
    RemplirGrilleEvaluation(g, places, 1, jours);
    TDemiPensionEvaluation d(hasard(2) != 0, static_cast<uint32_t>(hasard(static_cast<uint32_t>(places))),
                             static_cast<uint32_t>(hasard(static_cast<uint32_t>(places))),
                             static_cast<uint32_t>(hasard(static_cast<uint32_t>(places))));
    TEvalRess e(g, d.dp);
    e.Initialiser(static_cast<uint8_t>(hasard(3)));
    const int32_t n = places * jours;
    for (int c = 0; c < 3 * jours; ++c) {
      const uint64_t w = static_cast<uint64_t>(alea()) << 32 | alea();
      e.MarquerCours(hasard(static_cast<uint32_t>(n)), 1 + hasard(4), hasard(2) != 0,
                     Int64VersDomaine(static_cast<int64_t>(w & MASQUE_SEMAINES_VALIDES)));
    }
    TEvalRess f = e;
    for (int q = 0; q < 40; ++q) {
      const int32_t p = q % 2 ? hasard(static_cast<uint32_t>(n + 2)) - 1 : 0, duree = 1 + hasard(q % 2 ? 5 : 2);
      TEvalRess::TPoids k{};
      for (int32_t& x : k) x = hasard(4) == 0 ? static_cast<int32_t>(alea()) : hasard(2001) - 1000;
      const uint64_t semaines = hasard(3) ? ~uint64_t{0} : (static_cast<uint64_t>(alea()) << 32 | alea());
      int32_t lot[TEvalRess::kSemaines];
      e.GetValeursPlace(p, k, duree, semaines, lot);
      for (int s = 1; s <= TEvalRess::kSemaines; ++s) {
        const int32_t attendu = (semaines >> s & 1) ? f.GetValeurPlace(p, s, k, duree) : 0;
        ASSERT_EQ(lot[s - 1], attendu) << "grid " << grille << " place " << p << " week " << s;
      }
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Blocs, EvaluationRessourcesFormes, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "AVX2" : "SSE2"; });

}  // namespace
}  // namespace tq
