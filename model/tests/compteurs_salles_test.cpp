// Room usage counts on a small planning: a room group of two rooms (and a
// room outside it), courses holding several relations with the group and
// its rooms on different weeks and places; the counts per week, the rooms of
// a group, the most rooms of it used at once, the rooms a group needs and the
// number-of-rooms code it gives.
#include <gtest/gtest.h>

#include "base/xi/curseur_xi.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/walks/compteurs_salles.h"

namespace tq {
namespace {

using namespace essai;

uint64_t SemainesSalles(std::initializer_list<int> semaines) {
  uint64_t bits = 0;
  for (int s : semaines) bits |= uint64_t{1} << s;
  return bits;
}

class CompteursSalles : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    if (HasFatalFailure()) return;
    groupe = Ressource(GenreSalle, "Amphis", 4);
    a1 = Ressource(GenreSalle, "A1");
    a2 = Ressource(GenreSalle, "A2");
    b1 = Ressource(GenreSalle, "B1");
    prof = Ressource(GenreProfesseur, "Dupont");
    for (uint32_t r : {groupe, a1, a2, b1}) Lier(r, r);
    Lier(groupe, a1);
    Lier(groupe, a2);
    // Course 1 (places 0-1): the group on weeks 1-2, A1 on week 1, A2 on
    // weeks 1 and 3, B1 and the teacher on week 1.
    cours1 = Cours(0);
    Relation(cours1, groupe, {1, 2});
    Relation(cours1, a1, {1});
    Relation(cours1, a2, {1, 3});
    Relation(cours1, b1, {1});
    Relation(cours1, prof, {1});
    // Course 2 (places 10-11): the group twice, on weeks 1-2 and 2-3.
    cours2 = Cours(10);
    Relation(cours2, groupe, {1, 2});
    Relation(cours2, groupe, {2, 3});
  }
  uint32_t Ressource(uint8_t genre, const char* nom, uint32_t salles = 1) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    if (genre == GenreSalle) r.Salle.NombreSalles = salles;
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(TableRessourcesCourante()->CreerArticle(&r, article)).get(), nullptr);
    return article;
  }
  void Lier(uint32_t contenant, uint32_t contenu) {
    TypeRelationRessourcesMemoire r;
    InitialiserRelationRessources(r);
    r.Ressource1 = contenant;
    r.Ressource2 = contenu;
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(TableRelationsRessourcesCourante()->CreerArticle(&r, article)).get(), nullptr);
  }
  uint32_t Cours(uint32_t place) {
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    c.Etat = Pose;
    c.Place = place;
    c.Duree = 2;
    c.DomaineCours.Bits = SemainesSalles({1, 2, 3});
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(TableCoursCourante()->CreerArticle(&c, article)).get(), nullptr);
    return article;
  }
  void Relation(uint32_t cours, uint32_t ressource, std::initializer_list<int> semaines) {
    TypeRelationCoursMemoire r{};
    r.Cours = cours;
    r.Ressource = ressource;
    r.Semaines.Bits = SemainesSalles(semaines);
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(TableRelationsCoursCourante()->CreerArticle(&r, article)).get(), nullptr);
  }
  void Courants(uint32_t cours, uint32_t ressource) {
    ASSERT_TRUE(XiLire(TableCoursCourante()->GetXi(), cours));
    ASSERT_TRUE(XiLire(TableRessourcesCourante()->GetXi(), ressource));
  }

  TTraducteurModeleEssai traducteur;
  uint32_t groupe = 0, a1 = 0, a2 = 0, b1 = 0, prof = 0, cours1 = 0, cours2 = 0;
};

TEST_F(CompteursSalles, RelationsOfOneCourseWithOneRoomPerWeek) {
  struct Cas {
    uint32_t cours, ressource;
    uint64_t semaines;
    uint32_t attendu;
  } cas[] = {
      {cours2, groupe, static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES), 2},
      {cours2, groupe, SemainesSalles({1, 3}), 1},
      {cours2, groupe, 0, 0},
      {cours1, groupe, static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES), 1},
      {cours1, a1, SemainesSalles({2, 3}), 0},
      {cours1, prof, static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES), 0},
  };
  for (const Cas& c : cas) {
    Courants(c.cours, c.ressource);
    EXPECT_EQ(GetMaxRelationsSalleParSemaine(TypeDomaine{c.semaines}), c.attendu) << c.cours << " " << c.ressource;
  }
}

TEST_F(CompteursSalles, RelationsWithTheGroupOrItsRooms) {
  Courants(cours1, groupe);
  std::array<uint32_t, 52> nombres{};
  nombres.fill(9);
  uint32_t maximum = 9;
  CompterRelationsSalleGroupe(groupe, TypeDomaine{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)}, maximum, nombres);
  // B1 and the teacher are left out.
  EXPECT_EQ(maximum, 3u);
  EXPECT_EQ((std::vector<uint32_t>(nombres.begin(), nombres.begin() + 4)), (std::vector<uint32_t>{3, 1, 1, 0}));
  EXPECT_EQ(std::count(nombres.begin(), nombres.end(), 0u), 49);
  CompterRelationsSalleGroupe(groupe, TypeDomaine{SemainesSalles({2, 3, 60})}, maximum, nombres);
  EXPECT_EQ(maximum, 1u);
  EXPECT_EQ((std::vector<uint32_t>(nombres.begin(), nombres.begin() + 4)), (std::vector<uint32_t>{0, 1, 1, 0}));
  CompterRelationsGroupeSallesParSemaine(groupe, nombres);
  EXPECT_EQ(nombres[0], 3u);
  // A room of the group counts only its own relations.
  CompterRelationsSalleGroupe(a2, TypeDomaine{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)}, maximum, nombres);
  EXPECT_EQ(maximum, 1u);

  EXPECT_EQ(CompterSallesGroupeCours(groupe), 3u);
  EXPECT_EQ(CompterSallesGroupeCours(b1), 1u);
  EXPECT_EQ(CompterSallesGroupeCours(prof), 0u);
  Courants(cours2, groupe);
  EXPECT_EQ(CompterSallesGroupeCours(groupe), 2u);
}

TEST_F(CompteursSalles, RoomsOfAGroupAndTheRoomsItNeeds) {
  EXPECT_EQ(CompterSallesLiees(groupe), 2u);
  EXPECT_EQ(CompterSallesDuGroupe(groupe), 2u);
  // Its relation with itself is not counted.
  EXPECT_EQ(CompterSallesLiees(a1), 0u);
  EXPECT_EQ(CompterSallesLiees(prof), 0u);

  // The group: course 1 uses three of its rooms.
  Courants(cours2, groupe);
  EXPECT_EQ(GetNombreSallesNecessaires(), 3u);
  EXPECT_EQ(XiArticleCourant(TableRessourcesCourante()->GetXi()), groupe);
  EXPECT_EQ(XiArticleCourant(TableCoursCourante()->GetXi()), cours2);
  // Lowered below what a course uses: too few rooms.
  struct Cas {
    uint32_t nombre;
    int32_t code;
  } cas[] = {{2, kNombreSallesTropFaible}, {3, kNombreSallesDiminue}, {4, kNombreSallesAccepte}};
  for (const Cas& c : cas) EXPECT_EQ(VerifierNombreSalles(groupe, c.nombre), c.code) << c.nombre;

  // Per place and week: course 1 holds 3 rooms of the group at places 0-1 in
  // week 1, course 2 the group twice at places 10-11 in week 2.
  Courants(cours2, groupe);
  const TypeDomaine toutes{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
  EXPECT_EQ(GetMaxOccupationParPlace(toutes), 3u);
  EXPECT_EQ(GetMaxOccupationParPlace(TypeDomaine{SemainesSalles({2, 3})}), 2u);
  EXPECT_EQ(GetMaxOccupationParPlace(TypeDomaine{SemainesSalles({4})}), 0u);
  // A third course at places 1-2 in week 1 with A1: four rooms at place 1
  // at once, though no course uses more than three.
  const uint32_t cours3 = Cours(1);
  Relation(cours3, a1, {1});
  Courants(cours3, groupe);
  EXPECT_EQ(GetMaxOccupationParPlace(toutes), 4u);
  EXPECT_EQ(GetNombreSallesNecessaires(), 4u);
  EXPECT_EQ(VerifierNombreSalles(groupe, 3), kNombreSallesTropFaible);
  EXPECT_EQ(VerifierNombreSalles(groupe, 4), kNombreSallesAccepte);
}

}  // namespace
}  // namespace tq
