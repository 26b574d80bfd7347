// Occupations: the occupation word against its Python reference, the
// weekly occupation of a teacher and of a room group, the folded occupation
// of a class, what adds nothing or stops at the week's end, the grid change,
// the place sets and the course availabilities read and rewritten through
// the client routines, and the request bracket of the received courses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/tests/reference_python.h"
#include "model/tests/planning_occupations_essai.h"
#include "model/walks/occupations.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;

TEST(MotOccupation, EncodesAndDecodesAsThePythonReference) {
  const uint32_t valeurs[] = {0, 1, 0x03FFFFFF, 0x04000000, 0xFFFFFFFF};
  std::string entree;
  std::vector<std::string> attendus;
  for (int f = 0; f < 16; ++f)
    for (uint32_t v : valeurs) {
      const TypeDrapeauxOccupation d{(f & 1) != 0, (f & 2) != 0, (f & 4) != 0, (f & 8) != 0};
      entree += std::to_string(d.A) + " " + std::to_string(d.B) + " " + std::to_string(d.C) + " " +
                std::to_string(d.D) + " " + std::to_string(v) + "\n";
      uint32_t mot = 0xDEADBEEF;
      EncoderOccupation(d, v, mot);
      char hexa[9];
      std::snprintf(hexa, sizeof hexa, "%08x", mot);
      attendus.push_back(hexa);
      // The alias orders the flags A, B, C, word, value, D.
      uint32_t alias = 0;
      EcrireOccupation(d.A, d.B, d.C, alias, v, d.D);
      EXPECT_EQ(alias, mot);
      // Decoding gives the value and the flags back, B only with A, D with C.
      uint32_t valeur = 0;
      TypeDrapeauxOccupation lus;
      DecoderOccupation(mot, valeur, lus);
      EXPECT_EQ(valeur, v & kMasqueValeurOccupation);
      EXPECT_EQ(lus, (TypeDrapeauxOccupation{d.A, d.A && d.B, d.C, d.C && d.D})) << f << " " << v;
    }
  EXPECT_EQ(LignesPython("occupations.py", "encode", entree, "model/tests/tools"), attendus);

  // Words no encoding makes: bits 26 and 31, B without A, D without C.
  const uint32_t mots[] = {0xFFFFFFFF, 0x20000000, 0x08000000, 0x84000001, 0x68000007};
  std::string hexas;
  std::vector<std::string> decodes;
  for (uint32_t m : mots) {
    char hexa[10];
    std::snprintf(hexa, sizeof hexa, "%08x\n", m);
    hexas += hexa;
    uint32_t valeur = 0;
    TypeDrapeauxOccupation d;
    DecoderOccupation(m, valeur, d);
    decodes.push_back(std::to_string(valeur) + " " + std::to_string(d.A) + " " + std::to_string(d.B) + " " +
                      std::to_string(d.C) + " " + std::to_string(d.D));
  }
  EXPECT_EQ(LignesPython("occupations.py", "decode", hexas, "model/tests/tools"), decodes);
}

class Occupations : public EssaiPlanningOccupations {
 protected:
  uint32_t Mot(int semaine, int place) const { return OccupationCourante()->Semaines[semaine][place]; }
  static uint32_t Encode(const TypeDrapeauxOccupation& d, uint32_t valeur) {
    uint32_t mot = 0;
    EncoderOccupation(d, valeur, mot);
    return mot;
  }
};

TEST_F(Occupations, TeacherOverTwoWeeksHoldsItsCourseAndItsBlocksAggregateLeftZero) {
  const uint32_t prof = Ressource(GenreProfesseur, "Prof");
  const uint32_t c = Cours({.place = 3, .duree = 2, .semaines = SemainesOccupation({5})});
  const uint32_t relation = Relation(prof, c, SemainesOccupation({5}));
  DisponibiliteRessource(prof, GRDisponibilite, 3, 6, SemainesOccupation({5, 6}));
  // A wish on week 6 only: A there too, without B.
  DisponibiliteRessource(prof, GRVoeu, 10, 11, SemainesOccupation({6}));
  RendreCourante(ressources, prof);
  RendreCourante(relations, relation);
  CalculerOccupationRessourceCourante(true, SemainesOccupation({5, 6}));
  ASSERT_NE(OccupationCourante(), nullptr);
  EXPECT_EQ(OccupationCourante()->Domaine.Bits, SemainesOccupation({5, 6}).Bits);
  const uint32_t ab = Encode({.A = true, .B = true}, 0);
  EXPECT_EQ(Mot(5, 3), Encode({.A = true, .B = true}, c));
  EXPECT_EQ(Mot(5, 4), Encode({.A = true, .B = true}, c));
  EXPECT_EQ(Mot(5, 5), ab);
  EXPECT_EQ(Mot(6, 3), ab);
  EXPECT_EQ(Mot(5, 7), 0u);
  EXPECT_EQ(Mot(6, 10), Encode({.A = true}, 0));
  EXPECT_EQ(Mot(5, 10), 0u);
  for (uint32_t m : OccupationCourante()->Semaines[0]) EXPECT_EQ(m, 0u);
  // The cursors are given back.
  EXPECT_EQ(Courant(ressources), prof);
  EXPECT_EQ(Courant(relations), relation);

  // Without availabilities, only the course; emptied by each computation.
  CalculerOccupationRessourceCourante(false, SemainesOccupation({5, 6}));
  EXPECT_EQ(Mot(5, 3), c);
  EXPECT_EQ(Mot(6, 3), 0u);
  // A routine takes the place of the course walk.
  bool appelee = false;
  CalculerOccupationRessourceCourante(false, SemainesOccupation({5}), [&] { appelee = true; });
  EXPECT_TRUE(appelee);
  EXPECT_EQ(Mot(5, 3), 0u);
  LibererOccupationCourante();
  EXPECT_EQ(OccupationCourante(), nullptr);
}

TEST_F(Occupations, RoomGroupCountsTheCoursesOfItselfAndItsRoomsAndItsAggregateTellsTheGenresApart) {
  const uint32_t groupe = Ressource(GenreSalle, "Amphis", 2);
  const uint32_t s1 = Ressource(GenreSalle, "A1"), s2 = Ressource(GenreSalle, "A2");
  Contenir(groupe, s1);
  Contenir(groupe, s2);
  const TypeDomaine s7 = SemainesOccupation({7}), s8 = SemainesOccupation({8});
  Relation(groupe, Cours({.place = 10, .semaines = s7}), s7);
  Relation(s1, Cours({.place = 10, .semaines = s7}), s7);
  Relation(s2, Cours({.place = 10, .semaines = s7}), s7);
  Relation(s1, Cours({.place = 10, .semaines = s8}), s8);
  DisponibiliteRessource(groupe, GRDisponibilite, 20, 21, SemainesOccupation({7, 8}));
  DisponibiliteRessource(groupe, GRVoeu, 30, 30, s7);
  RendreCourante(ressources, groupe);
  CalculerOccupationRessourceCourante(true, SemainesOccupation({7, 8}));
  EXPECT_EQ(Mot(7, 10), 3u);
  EXPECT_EQ(Mot(8, 10), 1u);
  EXPECT_EQ(Mot(0, 10), 3u);
  EXPECT_EQ(Mot(0, 11), 0u);
  // In the weeks both genres are A; in the aggregate a block is A and B over
  // every week, a wish of one week C without D.
  EXPECT_EQ(Mot(7, 20), Encode({.A = true, .B = true}, 0));
  EXPECT_EQ(Mot(7, 30), Encode({.A = true}, 0));
  EXPECT_EQ(Mot(0, 20), Encode({.A = true, .B = true}, 0));
  EXPECT_EQ(Mot(0, 30), Encode({.C = true}, 0));
  EXPECT_EQ(Courant(ressources), groupe);

  // The folded occupation of a room group is that aggregate, the current
  // resource's weekly occupation kept meanwhile.
  const uint32_t prof = Ressource(GenreProfesseur, "P");
  Relation(prof, Cours({.place = 50, .semaines = s7}), s7);
  RendreCourante(ressources, prof);
  CalculerOccupationRessourceCourante(false, s7);
  TypeOccupationHebdomadaire* avant = OccupationCourante();
  RendreCourante(ressources, groupe);
  TTableauOccupations repliee;
  CalculerOccupationRessource(SemainesOccupation({7, 8}), repliee);
  ASSERT_EQ(repliee.size(), static_cast<size_t>(NombrePlacesParSemaine()));
  EXPECT_EQ(repliee[10], 3u);
  EXPECT_EQ(repliee[30], Encode({.C = true}, 0));
  EXPECT_EQ(OccupationCourante(), avant);
  EXPECT_NE(Mot(7, 50), 0u);
}

TEST_F(Occupations, FoldedOccupationOfAClass) {
  const uint32_t classe = Ressource(GenreClasse, "3A");
  const TypeDomaine s1 = SemainesOccupation({1}), s2 = SemainesOccupation({2}), deux = SemainesOccupation({1, 2});
  const uint32_t a = Cours({.place = 5, .semaines = s1}), b = Cours({.place = 5, .duree = 2, .semaines = s2});
  Relation(classe, a, s1);
  Relation(classe, b, s2);
  // One course through two relations keeps its article.
  const uint32_t c = Cours({.place = 8, .semaines = deux});
  Relation(classe, c, s1);
  Relation(classe, c, s2);
  // An unplaced state adds nothing to the folded occupation.
  Relation(classe, Cours({.place = 9, .etat = APoser, .semaines = deux}), deux);
  DisponibiliteRessource(classe, GRDisponibilite, 12, 12, deux);
  DisponibiliteRessource(classe, GRDisponibilite, 13, 13, s1);
  // A wish under a block is the block's; alone on every week it is C and D.
  DisponibiliteRessource(classe, GRVoeu, 12, 14, deux);
  RendreCourante(ressources, classe);
  TTableauOccupations t;
  CalculerOccupationRessource(deux, t);
  EXPECT_EQ(t[5], kMasqueValeurOccupation);
  EXPECT_EQ(t[6], b);
  EXPECT_EQ(t[8], c);
  EXPECT_EQ(t[9], 0u);
  EXPECT_EQ(t[12], Encode({.A = true, .B = true}, 0));
  EXPECT_EQ(t[13], Encode({.A = true, .C = true, .D = false}, 0));
  EXPECT_EQ(t[14], Encode({.C = true, .D = true}, 0));
}

TEST_F(Occupations, WhatAddsNothingAndWhatStopsAtTheWeeksEnd) {
  const uint32_t prof = Ressource(GenreProfesseur, "Prof");
  const TypeDomaine s3 = SemainesOccupation({3});
  const uint32_t derniere = static_cast<uint32_t>(DernierePlaceSemaine());
  const uint32_t pere = Cours({.place = 1, .semaines = s3, .parente = CoursPere});
  struct Cas {
    const char* quoi;
    TCoursOccupation cours;
    TypeDomaine relation;
  } cas[] = {
      {"duration 0", {.place = 2, .duree = 0, .semaines = s3}, s3},
      {"no place", {.place = derniere + 1, .semaines = s3}, s3},
      {"place past the week", {.place = 0x7FFFFFF0, .duree = 0x7FFFFFF0, .semaines = s3}, s3},
      {"local", {.place = 4, .semaines = s3, .local = 1}, s3},
      {"weeks beyond 52 only", {.place = 6, .semaines = TypeDomaine{uint64_t{1} << 60}}, TypeDomaine{uint64_t{1} << 60}},
  };
  for (const Cas& k : cas) Relation(prof, Cours(k.cours), k.relation);
  Relation(prof, pere, s3);
  // Past the day and the week: stops at the last place.
  const uint32_t fin = Cours({.place = derniere - 1, .duree = 0xFFFFFFFF, .semaines = s3});
  Relation(prof, fin, s3);
  // A block whose last place lies beyond the week, weeks beyond 52 set.
  DisponibiliteRessource(prof, GRDisponibilite, derniere, 0xFFFFFFFF, TypeDomaine{s3.Bits | uint64_t{1} << 63});
  RendreCourante(ressources, prof);
  CalculerOccupationRessourceCourante(true, TypeDomaine{SemainesOccupation({3}).Bits | uint64_t{1} << 55});
  const TypeOccupationHebdomadaire& o = *OccupationCourante();
  for (uint32_t p = 0; p + 1 < derniere; ++p) EXPECT_EQ(o.Semaines[3][p], 0u) << p;
  EXPECT_EQ(o.Semaines[3][derniere - 1], fin);
  EXPECT_EQ(o.Semaines[3][derniere], Encode({.A = true, .B = true}, fin));
  for (int w = 0; w <= 52; ++w) {
    EXPECT_EQ(o.Semaines[w].size(), derniere + 1);
    if (w == 3) continue;
    for (uint32_t m : o.Semaines[w]) EXPECT_EQ(m, 0u) << w;
  }
}

TEST_F(Occupations, ArraysAndSetsKeepTheirGridAndAreMadeAgainAfterAChange) {
  const size_t places = static_cast<size_t>(NombrePlacesParSemaine());
  auto t = AllouerOccupations();
  ASSERT_EQ(t->size(), places);
  (*t)[3] = 7;
  TTableauOccupations copie;
  CopierOccupations(*t, copie);
  EXPECT_EQ(copie[3], 7u);
  ViderOccupations(t.get());
  EXPECT_EQ((*t)[3], 0u);
  ViderOccupations(nullptr);
  LibererOccupations(t);
  EXPECT_EQ(t, nullptr);

  TypeOccupation ensemble;
  InitialiserOccupations(ensemble);
  EXPECT_EQ(ensemble.size(), places / 32 + 1);
  EXPECT_EQ(ensemble.size(), static_cast<size_t>(NombreMotsPlaces()));

  TOccupationHebdomadairePtr h;
  PreparerOccupationHebdomadaire(h);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->Domaine.Bits, static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES));
  h->Domaine = SemainesOccupation({4});
  h->Semaines[4][1] = 9;
  TypeOccupationHebdomadaire* meme = h.get();
  PreparerOccupationHebdomadaire(h);
  EXPECT_EQ(h.get(), meme);
  EXPECT_EQ(h->Semaines[4][1], 0u);
  EXPECT_EQ(h->Domaine.Bits, SemainesOccupation({4}).Bits);

  // A wider grid: the weekly occupation is made again at its size, and a
  // course on its new places is written.
  SetNbPlacesParJour(30);
  RecalculerGrille();
  ASSERT_GT(static_cast<size_t>(NombrePlacesParSemaine()), places);
  PreparerOccupationHebdomadaire(h);
  EXPECT_EQ(static_cast<size_t>(h->NombrePlaces()), static_cast<size_t>(NombrePlacesParSemaine()));
  const uint32_t prof = Ressource(GenreProfesseur, "Prof");
  const uint32_t c = Cours({.place = static_cast<uint32_t>(DernierePlaceSemaine()), .semaines = SemainesOccupation({2})});
  Relation(prof, c, SemainesOccupation({2}));
  RendreCourante(ressources, prof);
  CalculerOccupationRessourceCourante(false, SemainesOccupation({2}));
  EXPECT_EQ(OccupationCourante()->Semaines[2].back(), c);
  EffacerOccupations(ensemble);
  EXPECT_EQ(ensemble.size(), static_cast<size_t>(NombreMotsPlaces()));
  FinaliserOccupations(ensemble);
  EXPECT_TRUE(ensemble.empty());
}

TEST_F(Occupations, CourseAvailabilitiesReadFromTheFamilyFather) {
  const uint32_t pere = Cours({.place = 0, .parente = CoursPere});
  const uint32_t fils = Cours({.place = 0, .parente = CoursFils});
  Fils(pere, fils);
  DisponibiliteCours(pere, GRVoeu, 2, 4, SemainesOccupation({1}));
  DisponibiliteCours(pere, GRVoeu, 9, 9, SemainesOccupation({40}));
  DisponibiliteCours(pere, GRDisponibilite, 20, 21, SemainesOccupation({1}));
  // Past the week: kept to its last place.
  DisponibiliteCours(pere, GRVoeu, static_cast<uint32_t>(DernierePlaceSemaine()), 0xFFFFFFFF, SemainesOccupation({1}));
  // Only weeks beyond 52: no valid week, not read.
  DisponibiliteCours(pere, GRVoeu, 30, 30, TypeDomaine{uint64_t{1} << 60});
  RendreCourante(cours, fils);
  TypeOccupation places;
  LireOccupationDisponibilitesCours(places, GRVoeu);
  std::vector<int> lues;
  for (int p = 0; p < NombrePlacesParSemaine(); ++p)
    if (TMethodesBitSet::Contient(static_cast<uint16_t>(p), places)) lues.push_back(p);
  EXPECT_EQ(lues, (std::vector<int>{2, 3, 4, 9, DernierePlaceSemaine()}));
  EXPECT_EQ(Courant(cours), fils);
}

TEST_F(Occupations, CourseAvailabilitiesRewrittenAsRunsThroughTheClientRoutines) {
  const uint32_t c = Cours({.place = 0});
  TypeOccupation places;
  InitialiserOccupations(places);
  for (uint16_t p : {2, 3, 4, 9}) TMethodesBitSet::Inclure(p, places);
  RendreCourante(cours, c);
  const std::string k = std::to_string(c);
  const std::string toutes = std::to_string(static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES));
  const std::string derniere = std::to_string(DernierePlaceSemaine());
  const TypeDomaine trois = SemainesOccupation({3});
  struct Cas {
    const char* quoi;
    TypeDomaine semaines;
    size_t refus;
    bool resultat;
    std::vector<std::string> appels;
  } cas[] = {
      {"all weeks", TypeDomaine{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)}, 0, true,
       {"supprimer " + k + " g0", "ajouter " + k + " 2-4 g0 " + toutes, "ajouter " + k + " 9-9 g0 " + toutes}},
      {"no week means all", TypeDomaine{}, 0, true,
       {"supprimer " + k + " g0", "ajouter " + k + " 2-4 g0 " + toutes, "ajouter " + k + " 9-9 g0 " + toutes}},
      {"some weeks", trois, 0, true,
       {"enlever " + k + " 0-" + derniere + " g0 8", "ajouter " + k + " 2-4 g0 8", "ajouter " + k + " 9-9 g0 8"}},
      {"second call refused", trois, 2, false, {"enlever " + k + " 0-" + derniere + " g0 8", "ajouter " + k + " 2-4 g0 8"}},
      {"first call refused", trois, 1, false, {"enlever " + k + " 0-" + derniere + " g0 8"}},
  };
  for (const Cas& x : cas) {
    appels.clear();
    EnregistrerAppelsDisponibilites(x.refus);
    EXPECT_EQ(EcrireOccupationDisponibilitesCours(places, GRVoeu, x.semaines), x.resultat) << x.quoi;
    EXPECT_EQ(appels, x.appels) << x.quoi;
  }
  // Without a course service every call is refused.
  OublierAppelsDisponibilites();
  EXPECT_FALSE(EcrireDisponibilitesCours(places, GRDisponibilite, trois));
}

TEST_F(Occupations, RequestBracketOfTheReceivedCourses) {
  base->Contexte().CoursRecus() = {4, 9};
  OuvrirListeObjetsRequete();
  EXPECT_TRUE(base->Contexte().CoursRecus().empty());
  base->Contexte().CoursRecus() = {Cours({})};
  TraiterListeObjetsRequete();
  EXPECT_TRUE(base->Contexte().CoursRecus().empty());
  base->Contexte().CoursRecus() = {1};
  InitialiserCoursRecus(base);
  EXPECT_TRUE(base->Contexte().CoursRecus().empty());
  InitialiserCoursRecus(nullptr);
}

}  // namespace
}  // namespace tq
