// Places and rectangles: grid indexes, the walk of a rectangle, the start
// places in conflict with a span and the places two intervals share, with an
// independent Python reference for the last two, saturated additions and
// wrapping value rows.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/reference_python.h"
#include "base/valeurs/mathematique.h"
#include "evaluator/engine/places.h"
#include "evaluator/engine/valeur_place.h"

namespace tq {
namespace {

// The fields go out as first day, first slot, last day, last slot, width and height, with single
// spaces. The same text is compared with literals and with the lines of the Python reference, so a
// change of order or spacing here breaks both.
std::string TexteRectangle(const TypeRectanglePlaces& r) {
  return std::to_string(r.Premiere.Jour) + " " + std::to_string(r.Premiere.Heure) + " " +
         std::to_string(r.Derniere.Jour) + " " + std::to_string(r.Derniere.Heure) + " " +
         std::to_string(r.Largeur) + " " + std::to_string(r.Hauteur);
}

TEST(Places, GridIndexesAndTheNullPlace) {
  struct Cas {
    TypePlace place;
    int32_t indice;
  };
  // 6 days of 10 slots: the null place and any place off the grid are 60.
  const Cas cas[] = {{{0, 0}, 0},  {{0, 9}, 9},   {{1, 0}, 10},  {{5, 9}, 59}, {kPlaceNulle, 60},
                     {{6, 0}, 60}, {{0, 10}, 60}, {{-1, 3}, 60}, {{2, -1}, 60}};
  // The index is day * 10 + slot, so {5, 9} gives 59. Only indexes below 60 are turned back into
  // places, because 60 stands for several places at once and cannot give {0, 10} or {-1, 3} back.
  for (const Cas& c : cas) {
    EXPECT_EQ(IndiceGrille(c.place, 6, 10), c.indice) << c.place.Jour << "," << c.place.Heure;
    if (c.indice < 60) {
      EXPECT_EQ(PlaceGrille(c.indice, 6, 10), c.place);
    }
  }
  EXPECT_EQ(PlaceGrille(60, 6, 10), kPlaceNulle);
  EXPECT_EQ(PlaceGrille(-1, 6, 10), kPlaceNulle);  // unsigned: far beyond the last day
  // With no slots in a day, index 5 belongs to no place and the null place is expected.
  EXPECT_EQ(PlaceGrille(5, 6, 0), kPlaceNulle);
  EXPECT_TRUE(EstPlaceNulle(kPlaceNulle));
  // A negative day alone does not make the null place, although the grid index treats such a place
  // as off the grid.
  EXPECT_FALSE(EstPlaceNulle({-1, 0}));
  // The order compares days first and slots second, so the last slot of day 0 comes before the
  // first slot of day 1.
  EXPECT_LT((TypePlace{0, 9}), (TypePlace{1, 0}));
  EXPECT_LT((TypePlace{1, 2}), (TypePlace{1, 3}));
}

TEST(Places, RectanglesAndTheirIndexes) {
  const TypeRectanglePlaces g = RectangleGrille(5, 12);
  EXPECT_EQ(TexteRectangle(g), "0 0 4 11 5 12");
  // The empty rectangle keeps its last corner before its first one, with both sizes at zero.
  EXPECT_EQ(TexteRectangle(RectangleVide()), "0 0 -1 -1 0 0");
  EXPECT_TRUE(EstRectangleVide(RectangleVide()));
  EXPECT_EQ(NombrePlacesRectangle(RectangleVide()), 0);
  // The corners are given last first and come out sorted: 3 - 1 + 1 = 3 days wide and 8 - 2 + 1 =
  // 7 slots high.
  const TypeRectanglePlaces r = RectangleDe({3, 8}, {1, 2});
  EXPECT_EQ(TexteRectangle(r), "1 2 3 8 3 7");
  EXPECT_TRUE(RectangleContient(r, {1, 2}));
  EXPECT_TRUE(RectangleContient(r, {3, 8}));
  EXPECT_FALSE(RectangleContient(r, {0, 5}));
  EXPECT_FALSE(RectangleContient(r, {2, 9}));
  EXPECT_TRUE(RectangleContientJour(r, 3));
  EXPECT_FALSE(RectangleContientJour(r, 4));
  EXPECT_EQ(IndicePlaceRectangle(r, {1, 2}), 0);
  // One whole day of 7 slots, then one slot past the first: (2 - 1) * 7 + (3 - 2) = 8. The last of
  // the 21 places is therefore 20.
  EXPECT_EQ(IndicePlaceRectangle(r, {2, 3}), 8);
  EXPECT_EQ(IndicePlaceRectangle(r, {3, 8}), 20);
  // Outside a rectangle the index is -1, unlike the grid index, which answers with the number of
  // places.
  EXPECT_EQ(IndicePlaceRectangle(r, {3, 9}), -1);
  EXPECT_EQ(IndicePlaceRectangle(r, {0, 2}), -1);
  EXPECT_EQ(IndicePlaceRectangle(RectangleVide(), {0, 0}), -1);
}

TEST(Places, TheWalkGoesDayByDaySlotsAscending) {
  TypeIterateurPlaces it;
  it.Initialiser(RectangleDe({1, 4}, {2, 6}));
  std::vector<TypePlace> vues;
  for (TypePlace p; it.Suivant(p);) vues.push_back(p);
  const std::vector<TypePlace> attendues = {{1, 4}, {1, 5}, {1, 6}, {2, 4}, {2, 5}, {2, 6}};
  EXPECT_EQ(vues, attendues);
  TypePlace p;
  // A finished walk stays finished when it is asked again.
  EXPECT_FALSE(it.Suivant(p));
  it.Initialiser(RectangleVide());
  // An empty rectangle ends the walk in Initialiser itself, before the first call of Suivant.
  EXPECT_EQ(it.Etat, TypeEtatIterateur::Termine);
  EXPECT_FALSE(it.Suivant(p));
}

TEST(Places, ConflictsAndSharedPlacesAgreeWithThePythonReference) {
  const TypeRectanglePlaces g = RectangleGrille(5, 12);
  // Hand-checked: a span at the first slot never yields negative slots; a
  // course longer than the day is clipped to it; a day off the rectangle.
  EXPECT_EQ(TexteRectangle(PlacesEnConflit(g, {2, 0}, 3, 4)), "2 0 2 2 1 3");
  // A start conflicts if the course reaches slot 5 and begins no later than slot 6, the end of the
  // span. The lower bound 5 - 20 + 1 = -14 is raised to 0, which leaves slots 0 to 6.
  EXPECT_EQ(TexteRectangle(PlacesEnConflit(g, {2, 5}, 2, 20)), "2 0 2 6 1 7");
  EXPECT_EQ(TexteRectangle(PlacesEnConflit(g, {2, 11}, 4, 1)), "2 11 2 11 1 1");
  EXPECT_TRUE(EstRectangleVide(PlacesEnConflit(g, {5, 0}, 1, 1)));
  EXPECT_TRUE(EstRectangleVide(PlacesEnConflit(g, {1, 3}, 0, 0)));
  // Intervals that span days: (0,10)...(1,2) and (1,0)...(1,1) share two.
  EXPECT_EQ(NombrePlacesCommunes({0, 10}, {1, 2}, {1, 0}, {1, 1}, 12), 2);
  EXPECT_EQ(NombrePlacesCommunes({0, 0}, {0, 3}, {0, 5}, {0, 7}, 12), 0);
  EXPECT_EQ(NombrePlacesCommunes({0, 0}, {4, 11}, {2, 3}, {2, 3}, 12), 1);

  std::mt19937 alea(71);
  std::ostringstream questions;
  std::vector<std::string> attendu;
  for (int i = 0; i < 300; ++i) {
    const int jours = 1 + alea() % 7, heures = 1 + alea() % 14;
    const TypeRectanglePlaces r =
        RectangleDe({int32_t(alea() % jours), int32_t(alea() % heures)}, {int32_t(alea() % jours), int32_t(alea() % heures)});
    // The day may be one past the last, so that places off the rectangle are asked too.
    const TypePlace p{int32_t(alea() % (jours + 1)), int32_t(alea() % heures)};
    const int32_t a = alea() % 6, c = alea() % 8;
    questions << "conflit " << r.Premiere.Jour << " " << r.Premiere.Heure << " " << r.Derniere.Jour << " "
              << r.Derniere.Heure << " " << p.Jour << " " << p.Heure << " " << a << " " << c << "\n";
    const TypeRectanglePlaces q = PlacesEnConflit(r, p, a, c);
    // Whatever bounds an empty result carries, it is written in the single form of RectangleVide,
    // so that only its emptiness is compared.
    attendu.push_back(EstRectangleVide(q) ? TexteRectangle(RectangleVide()) : TexteRectangle(q));
    TypePlace pl[4];
    // The ends are not sorted, so intervals whose end comes before their start are also put to
    // both sides.
    for (TypePlace& x : pl) x = {int32_t(alea() % jours), int32_t(alea() % heures)};
    questions << "communes " << heures;
    for (const TypePlace& x : pl) questions << " " << x.Jour << " " << x.Heure;
    questions << "\n";
    attendu.push_back(std::to_string(NombrePlacesCommunes(pl[0], pl[1], pl[2], pl[3], heures)));
  }
  // All questions go in one call. Each turn asks two, and the expected answers were pushed in the
  // same order, so the 600 lines are matched by position.
  const std::vector<std::string> lignes = LignesPython("places_valeurs.py", "", questions.str(), "evaluator/tests/tools");
  EXPECT_EQ(lignes, attendu);
}

TEST(Places, SaturatedSumsAndWrappingRowsAgreeWithThePythonReference) {
  std::mt19937 alea(7171);
  const int32_t bords[] = {0, 1, -1, 1000, -1000, TMethodesMathematique::kPlusInfini,
                           TMethodesMathematique::kMoinsInfini, TMethodesMathematique::kMinimumFini,
                           2147483000, -2147483000, INT32_MIN};
  std::ostringstream questions;
  std::vector<std::string> attendu;
  auto quelconque = [&]() -> int32_t {
    // About one draw in three is an edge value and the others are raw 32-bit patterns, so limits
    // meet both each other and ordinary numbers.
    return alea() % 3 == 0 ? bords[alea() % std::size(bords)] : static_cast<int32_t>(alea());
  };
  for (int i = 0; i < 200; ++i) {
    int32_t x = quelconque();
    const int32_t a = quelconque();
    if (x == INT32_MIN || a == INT32_MIN) continue;  // not a value of the rows
    questions << "additionner " << x << " " << a << "\n";
    // Additionner changes x in place, which is why the question is written before the call and the
    // answer after it.
    TMethodesMathematique::Additionner(x, a);
    attendu.push_back(std::to_string(x));
  }
  const int32_t poids[] = {15, 50, 0, -10, 500, 1};
  for (int i = 0; i < 60; ++i) {
    TPoidsValeurs p;
    p.Poids[0] = poids[i % std::size(poids)];
    TValeurPlaceCours v(&p);
    questions << "rangee " << p.Poids[0];
    for (int k = 0; k < 12; ++k) {
      // Every fourth value, at k = 0, 4 and 8, is an edge value. INT32_MIN is kept here, unlike in
      // the sums above.
      const int32_t n = k % 4 == 0 ? bords[alea() % std::size(bords)] : static_cast<int32_t>(alea());
      questions << " " << n;
      v.AjouterValeur(n, 0, TypeDomaine{uint64_t{1} << 9});
    }
    questions << "\n";
    // All twelve values were added for bit 9 alone, so column 9 of row 0 and of the total row
    // holds the outcome.
    attendu.push_back(std::to_string(v.Ligne(0, 9)) + " " + std::to_string(v.Ligne(kLigneTotal, 9)));
  }
  const std::vector<std::string> lignes = LignesPython("places_valeurs.py", "", questions.str(), "evaluator/tests/tools");
  EXPECT_EQ(lignes, attendu);
}

}  // namespace
}  // namespace tq
