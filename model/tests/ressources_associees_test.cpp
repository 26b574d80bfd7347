// The related-resource lists and walks (a class with its TD groups, an option
// in two classes, a grouping with its members, a room with its room group),
// nested walks and their 13th level, the place conflicts and relation counts
// of a room with the number-of-rooms codes they give, the default per-genre
// flags, the evaluation objects, the positions of every table, and what the
// course editing checks and the week-domain notices now reach through the
// associated resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/trace/traceur.h"
#include "model/base/crochets_modele.h"
#include "model/base/unites_modele.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/tests/planning_occupations_essai.h"
#include "model/walks/compteurs_familles.h"
#include "model/walks/diagnostics.h"
#include "model/walks/edition_cours.h"
#include "model/walks/fiche_cours.h"
#include "model/walks/nombre_salles.h"
#include "model/walks/objets_evaluation.h"
#include "model/walks/ressources_associees.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;

class RessourcesAssociees : public EssaiPlanningOccupations {
 protected:
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    if (HasFatalFailure()) return;
    // 3A holds its TD groups 3A1 and 3A2; the option LAT is in 3A and 3B;
    // the grouping G holds 3A and 3B1 (a TD group of 3B); the room group
    // AMPHIS holds A1 and A2; B12 is a room alone.
    classeA = Ressource(GenreClasse, "3A");
    classeB = Ressource(GenreClasse, "3B");
    tdA1 = Ressource(GenreTD, "3A1");
    tdA2 = Ressource(GenreTD, "3A2");
    tdB1 = Ressource(GenreTD, "3B1");
    latin = Ressource(GenreOption, "LAT");
    groupe = Ressource(GenreGroupe, "G");
    prof = Ressource(GenreProfesseur, "Prof");
    amphis = Ressource(GenreSalle, "AMPHIS", 2);
    a1 = Ressource(GenreSalle, "A1");
    a2 = Ressource(GenreSalle, "A2");
    b12 = Ressource(GenreSalle, "B12");
    Contenir(classeA, tdA1);
    Contenir(classeA, tdA2);
    Contenir(classeB, tdB1);
    Contenir(classeA, latin);
    Contenir(classeB, latin);
    Contenir(groupe, classeA);
    Contenir(groupe, tdB1);
    Contenir(amphis, a1);
    Contenir(amphis, a2);
  }
  std::vector<uint32_t> Associees(uint32_t r, uint8_t options) {
    std::vector<uint32_t> l{999};
    GetRessourcesAssociees(r, options, l);
    return l;
  }
  // The resources a walk from r calls, in order; the routine answers true on
  // arret.
  std::vector<uint32_t> Appels(uint32_t r, bool parContenus, bool tous, uint32_t arret = 0, bool* resultat = nullptr) {
    std::vector<uint32_t> appels;
    RendreCourante(ressources, r);
    const bool b = EmpilerRoutineParcours(
        parContenus, tous,
        [&](void* x) {
          EXPECT_EQ(x, &appels);
          appels.push_back(Courant(ressources));
          return Courant(ressources) == arret;
        },
        &appels);
    if (resultat) *resultat = b;
    EXPECT_EQ(Courant(ressources), r);
    EXPECT_EQ(ProfondeurParcours(), 0);
    return appels;
  }

  uint32_t classeA = 0, classeB = 0, tdA1 = 0, tdA2 = 0, tdB1 = 0, latin = 0, groupe = 0, prof = 0, amphis = 0,
           a1 = 0, a2 = 0, b12 = 0;
};

using ListeAssociees = std::vector<uint32_t>;

TEST_F(RessourcesAssociees, ListsByGenreAndOptions) {
  constexpr uint8_t contenus = kAssocieesAvecContenus, salles = kAssocieesGroupesDeSalles;
  struct Cas {
    const char* quoi;
    uint32_t ressource;
    uint8_t options;
    ListeAssociees attendu;
  } cas[] = {
      {"teacher", prof, contenus | salles, {prof}},
      {"class and its TD groups and option", classeA, 0, {classeA, tdA1, tdA2, latin}},
      {"option in two classes, without contents", latin, 0, {classeA, classeB, latin}},
      {"option in two classes, with contents: itself first", latin, contenus, {classeA, classeB, latin}},
      {"TD group", tdB1, 0, {classeB, tdB1}},
      {"grouping without contents", groupe, 0, {groupe}},
      // 3A as a class, then 3B1 through its class: 3B and 3B1 again.
      {"grouping with contents", groupe, contenus, {groupe, classeA, tdA1, tdA2, latin, classeB, tdB1}},
      {"room without room groups", a1, 0, {a1}},
      {"room of a room group, with room groups", a1, salles, {amphis, a1, a2}},
      {"the room group itself", amphis, salles, {amphis, a1, a2}},
      {"room alone", b12, salles, {b12}},
      {"no resource", 9999, contenus, {}},
  };
  for (const Cas& c : cas) EXPECT_EQ(Associees(c.ressource, c.options), c.attendu) << c.quoi;

  ListeAssociees l;
  GetRessourcesAssocieesSelon(a1, true, true, l);
  EXPECT_EQ(l, ListeAssociees{a1}) << "never the room groups";
  GetRessourcesAssocieesClasse(classeA, false, l);
  EXPECT_EQ(l, (ListeAssociees{classeA, tdA1, tdA2, latin}));
  GetRessourcesAssocieesClasse(latin, false, l);
  EXPECT_EQ(l, (ListeAssociees{classeA, classeB, latin}));
  GetRessourcesAssocieesClasse(9999, false, l);
  EXPECT_TRUE(l.empty());
}

TEST_F(RessourcesAssociees, LinkedResourcesOfModeSevenStartWithTheResourceAndNeverRepeat) {
  struct Cas {
    const char* quoi;
    uint32_t ressource;
    ListeAssociees attendu;
  } cas[] = {
      {"teacher", prof, {prof}},
      {"room of a room group: itself, then its group and the group's rooms", a1, {a1, amphis, a2}},
      {"the room group", amphis, {amphis, a1, a2}},
      {"TD group: itself, then its class", tdB1, {tdB1, classeB}},
      {"option in two classes", latin, {latin, classeA, classeB}},
      {"grouping: every member once", groupe, {groupe, classeA, tdA1, tdA2, latin, classeB, tdB1}},
      {"no resource", 9999, {}},
  };
  for (const Cas& c : cas) {
    ListeAssociees l{999};
    ListerRessourcesLieesParMode(c.ressource, 7, l);
    EXPECT_EQ(l, c.attendu) << c.quoi;
  }
}

TEST_F(RessourcesAssociees, WalksCallEachResourceMadeCurrent) {
  struct Cas {
    const char* quoi;
    uint32_t ressource;
    bool parContenus;
    ListeAssociees attendu;
  } cas[] = {
      {"teacher", prof, true, {prof}},
      {"room group", amphis, true, {amphis}},
      {"grouping without contents", groupe, false, {groupe}},
      // 3B1 is reached through 3B and through itself: called once; its
      // class is called as a container.
      {"grouping with contents", groupe, true, {groupe, classeA, tdA1, tdA2, latin, classeB, tdB1}},
      {"class", classeA, false, {classeA, tdA1, tdA2, latin}},
      {"option without contents", latin, false, {classeA, classeB, latin}},
      {"option with contents", latin, true, {classeA, classeB, latin}},
  };
  for (const Cas& c : cas) EXPECT_EQ(Appels(c.ressource, c.parContenus, false), c.attendu) << c.quoi;

  // A class that is a member of the grouping and the class of a member TD
  // group is called twice: calls on containers are not counted.
  Contenir(groupe, tdA1);
  EXPECT_EQ(Appels(groupe, true, false), (ListeAssociees{groupe, classeA, tdA1, tdA2, latin, classeA, classeB, tdB1}));

  // A true answer ends the walk and is its answer.
  bool resultat = false;
  EXPECT_EQ(Appels(groupe, true, false, tdA1, &resultat), (ListeAssociees{groupe, classeA, tdA1}));
  EXPECT_TRUE(resultat);
  EXPECT_EQ(Appels(latin, false, false, classeA, &resultat), (ListeAssociees{classeA}));
  EXPECT_TRUE(resultat);
  Appels(groupe, true, false, 0, &resultat);
  EXPECT_FALSE(resultat);
}

TEST_F(RessourcesAssociees, NestedWalksStopAtTwelveLevels) {
  std::vector<std::string> traces;
  TCustomTraceur* traceur = TTraceurParDefaut::GetTraceur();
  ASSERT_NE(traceur, nullptr);
  traceur->SetOnTrace([&](TCustomTraceur&, const std::string& ligne) { traces.push_back(ligne); });

  // Each call starts a walk of its own from the teacher: the 13th is refused.
  struct TImbrication {
    int appels = 0;
    int plusProfond = 0;
    bool refus = true;
  } n;
  TRoutineParcours imbriquer = [&](void*) {
    ++n.appels;
    n.plusProfond = std::max(n.plusProfond, ProfondeurParcours());
    const bool r = EmpilerRoutineParcours(true, false, imbriquer, nullptr);
    if (ProfondeurParcours() == kProfondeurMaxParcours) n.refus = n.refus && !r;
    return r;
  };
  RendreCourante(ressources, prof);
  EXPECT_FALSE(EmpilerRoutineParcours(true, false, imbriquer, nullptr));
  traceur->SetOnTrace({});
  EXPECT_EQ(n.appels, kProfondeurMaxParcours);
  EXPECT_EQ(n.plusProfond, kProfondeurMaxParcours);
  EXPECT_TRUE(n.refus);
  EXPECT_EQ(ProfondeurParcours(), 0);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("EmpilerRoutineParcours"), std::string::npos);

  // The levels keep their own visited lists: a nested walk from the class
  // calls its TD groups again.
  std::vector<uint32_t> interieurs;
  int niveau = 0;
  TRoutineParcours exterieur = [&](void*) {
    if (++niveau == 1) {
      EmpilerRoutineParcours(false, false, [&](void*) {
        interieurs.push_back(Courant(ressources));
        return false;
      }, nullptr);
    }
    return false;
  };
  RendreCourante(ressources, classeA);
  EmpilerRoutineParcours(false, false, exterieur, nullptr);
  EXPECT_EQ(interieurs, (ListeAssociees{classeA, tdA1, tdA2, latin}));
}

TEST_F(RessourcesAssociees, PlaceConflictsAndRelationCountsOfARoom) {
  ASSERT_GE(NombrePlacesParSemaine(), 12);
  const uint32_t derniere = static_cast<uint32_t>(NombrePlacesParSemaine() - 1);
  struct Cas {
    const char* quoi;
    TCoursOccupation premier, second;
    TypeDomaine semainesSecond;  // of the second relation
    bool conflit;
  } cas[] = {
      {"same place, disjoint weeks", {.place = 2, .semaines = SemainesOccupation({1, 2})},
       {.place = 2, .semaines = SemainesOccupation({3})}, SemainesOccupation({3}), false},
      {"same place, a common week", {.place = 2, .semaines = SemainesOccupation({1, 2})},
       {.place = 2, .semaines = SemainesOccupation({2})}, SemainesOccupation({2}), true},
      {"overlapping durations", {.place = 2, .duree = 3, .semaines = SemainesOccupation({5})},
       {.place = 4, .semaines = SemainesOccupation({5})}, SemainesOccupation({5}), true},
      {"adjacent places", {.place = 2, .duree = 2, .semaines = SemainesOccupation({5})},
       {.place = 4, .semaines = SemainesOccupation({5})}, SemainesOccupation({5}), false},
      {"common week outside the second relation", {.place = 2, .semaines = SemainesOccupation({5})},
       {.place = 2, .semaines = SemainesOccupation({5, 6})}, SemainesOccupation({6}), false},
      {"an unplaced course", {.place = 2, .semaines = SemainesOccupation({5})},
       {.place = 2, .etat = APoser, .semaines = SemainesOccupation({5})}, SemainesOccupation({5}), false},
      {"an imposed course", {.place = 2, .semaines = SemainesOccupation({5})},
       {.place = 2, .etat = Impose, .semaines = SemainesOccupation({5})}, SemainesOccupation({5}), true},
      {"a father course", {.place = 2, .semaines = SemainesOccupation({5})},
       {.place = 2, .semaines = SemainesOccupation({5}), .parente = CoursPere}, SemainesOccupation({5}), false},
      {"a duration of 0", {.place = 2, .semaines = SemainesOccupation({5})},
       {.place = 2, .duree = 0, .semaines = SemainesOccupation({5})}, SemainesOccupation({5}), false},
      {"past the week's last place", {.place = derniere, .duree = 5, .semaines = SemainesOccupation({5})},
       {.place = derniere, .semaines = SemainesOccupation({5})}, SemainesOccupation({5}), true},
  };
  int n = 0;
  for (const Cas& c : cas) {
    const uint32_t salle = Ressource(GenreSalle, "S" + std::to_string(++n));
    Relation(salle, Cours(c.premier), c.premier.semaines);
    Relation(salle, Cours(c.second), c.semainesSecond);
    RendreCourante(ressources, salle);
    EXPECT_EQ(ExisteConflitPlacesRessourceCourante(), c.conflit) << c.quoi;
    EXPECT_EQ(Courant(ressources), salle);
    EXPECT_EQ(GetMaxRelationsParCoursRessourceCourante(), 1u) << c.quoi;
  }

  // The number of rooms of a group of one room lowered to 1: no course with
  // it gives 4; one course holding it twice in a week 8; one relation per
  // course, two of them at one place in a common week 9, else 4.
  const uint32_t g = Ressource(GenreSalle, "G2", 2);
  Contenir(g, a1);
  EXPECT_EQ(VerifierNombreSalles(g, 1), kNombreSallesDevientSalle);
  const uint32_t k1 = Cours({.place = 2, .semaines = SemainesOccupation({1, 2})});
  Relation(g, k1, SemainesOccupation({1}));
  EXPECT_EQ(VerifierNombreSalles(g, 1), kNombreSallesDevientSalle);
  const uint32_t k2 = Cours({.place = 2, .semaines = SemainesOccupation({2, 3})});
  Relation(g, k2, SemainesOccupation({2, 3}));
  EXPECT_EQ(VerifierNombreSalles(g, 1), kNombreSallesDevientSalle);
  Relation(g, k1, SemainesOccupation({2}));
  EXPECT_EQ(VerifierNombreSalles(g, 1), kNombreSallesPlusDUneSalleSimultanee);
  Relation(g, k2, SemainesOccupation({3}));
  RendreCourante(ressources, g);
  EXPECT_EQ(GetMaxRelationsParCoursRessourceCourante(), 2u);
  EXPECT_EQ(VerifierNombreSalles(g, 1), kNombreSallesPlusDUneSalleUtilisee);
}

TEST_F(RessourcesAssociees, DefaultFlagsOfTheGenres) {
  TParametresUtilisateur& p = GetParametresUtilisateur();
  EXPECT_EQ(p.GetMarquesParDefautGenres(), (TypeMarquesGenres{false, false, false, false, false, true}));
  p.SetMarquesParDefautGenres({true, true, true, true, true, false});
  InitialiserMarquesParDefautGenres();
  EXPECT_EQ(p.GetMarquesParDefautGenres(), (TypeMarquesGenres{false, false, false, false, false, true}));
}

TEST_F(RessourcesAssociees, EvaluationObjectsAndPositionsOfTheBase) {
  LibererObjetsEvaluation();
  EXPECT_FALSE(ExistentObjetsEvaluation());
  EXPECT_EQ(GetOccupationsEvaluation(), nullptr);
  CreerObjetsEvaluation();
  ASSERT_TRUE(ExistentObjetsEvaluation());
  ASSERT_NE(GetOccupationsEvaluation(), nullptr);
  EXPECT_EQ(GetOccupationsEvaluation()->size(), static_cast<size_t>(NombrePlacesParSemaine()));
  EXPECT_NE(base->Contexte().Diagnostics(), nullptr);
  ASSERT_NE(base->Contexte().FicheCours(), nullptr);
  EXPECT_TRUE(base->Contexte().FicheCours()->EstPreparee());
  ASSERT_NE(CompteursFamilleDe(base), nullptr);
  EXPECT_TRUE(CompteursFamilleDe(base)->Compteurs().empty());

  // Made again: the old ones go first.
  (*GetOccupationsEvaluation())[0] = 7;
  CompteursFamilleDe(base)->FamillesCFA().push_back(3);
  CreerObjetsEvaluation();
  EXPECT_EQ((*GetOccupationsEvaluation())[0], 0u);
  EXPECT_TRUE(CompteursFamilleDe(base)->FamillesCFA().empty());

  LibererObjetsEvaluation();
  EXPECT_FALSE(ExistentObjetsEvaluation());
  EXPECT_EQ(base->Contexte().Diagnostics(), nullptr);
  EXPECT_FALSE(base->Contexte().FicheCours()->EstPreparee());
  EXPECT_EQ(CompteursFamilleDe(base), nullptr);
  LibererObjetsEvaluation();

  // Every table pushes and pops its current article.
  RendreCourante(ressources, classeA);
  const uint32_t k = Cours({.place = 1, .semaines = SemainesOccupation({1})});
  const uint32_t k2 = Cours({.place = 2, .semaines = SemainesOccupation({1})});
  RendreCourante(cours, k);
  SauverPositionsBase();
  RendreCourante(ressources, prof);
  RendreCourante(cours, k2);
  RestaurerPositionsBase();
  EXPECT_EQ(Courant(ressources), classeA);
  EXPECT_EQ(Courant(cours), k);

  // The base's parameters freed free them too.
  CreerObjetsEvaluation();
  base->LibererParametresBase();
  EXPECT_FALSE(ExistentObjetsEvaluation());
  EXPECT_EQ(CompteursFamilleDe(base), nullptr);
  base->CreerParametresBase();
}

TEST_F(RessourcesAssociees, EditingChecksReachTheAssociatedResources) {
  // The TD group 3A1 in a course on weeks 1-2, its class on week 3.
  const uint32_t k = Cours({.place = 4, .semaines = SemainesOccupation({1, 2, 3, 4})});
  Relation(tdA1, k, SemainesOccupation({1, 2}));
  Relation(classeA, k, SemainesOccupation({3}));
  struct Cas {
    uint32_t ressource;
    uint64_t attendu;
  } cas[] = {
      {classeA, SemainesOccupation({1, 2, 3}).Bits},
      {tdA1, SemainesOccupation({1, 2, 3}).Bits},
      {tdA2, SemainesOccupation({3}).Bits},
      {classeB, 0},
      {latin, SemainesOccupation({3}).Bits},
  };
  for (const Cas& c : cas) EXPECT_EQ(GetSemainesRessourceDansCours(c.ressource, k).Bits, c.attendu) << c.ressource;
  // A grouping reaches its members only when asked to.
  Relation(groupe, k, SemainesOccupation({4}));
  EXPECT_EQ(GetSemainesRessourceDansCours(groupe, k).Bits, SemainesOccupation({4}).Bits);
  EXPECT_EQ(GetDomaineRessourceDansCours(groupe, k, true).Bits, SemainesOccupation({1, 2, 3, 4}).Bits);

  // The editable domain of 3A2 in a placed course loses the weeks on which
  // its class teaches another placed course at an overlapping place.
  const uint32_t autre = Cours({.place = 10, .semaines = SemainesOccupation({6, 7})});
  Relation(classeA, autre, SemainesOccupation({6, 7}));
  const uint32_t change = Cours({.place = 10, .semaines = SemainesOccupation({5, 6, 7, 8})});
  RendreCourante(cours, change);
  RendreCourante(ressources, tdA2);
  TypeDomaine r;
  CalculerDomaineModifiable(false, SemainesOccupation({5, 6, 7, 8}), 0, r);
  EXPECT_EQ(r.Bits, SemainesOccupation({5, 8}).Bits);
  RendreCourante(ressources, classeB);
  CalculerDomaineModifiable(false, SemainesOccupation({5, 6, 7, 8}), 0, r);
  EXPECT_EQ(r.Bits, SemainesOccupation({5, 6, 7, 8}).Bits);
}

TEST_F(RessourcesAssociees, WeekNoticesGoToTheAssociatedResourcesOnce) {
  std::vector<std::pair<uint32_t, uint64_t>> notices;
  TRoutinesParService& client = CrochetsModele().Client;
  client.MettreAJourDomaineModifieRessource = [&](uint32_t r, int32_t drapeau, const TypeDomaine& s) {
    EXPECT_EQ(drapeau, 1);
    notices.emplace_back(r, s.Bits);
    return true;
  };
  const uint32_t k = Cours({.place = 4, .semaines = SemainesOccupation({1, 2})});
  Relation(classeA, k, SemainesOccupation({1}));
  Relation(tdB1, k, SemainesOccupation({2}));
  NotifierDomaineModifieRessourcesDuCours(k, 1, TypeDomaine{}, false);
  client.MettreAJourDomaineModifieRessource = nullptr;
  const uint64_t s1 = SemainesOccupation({1}).Bits, s2 = SemainesOccupation({2}).Bits;
  // The class with its contents; the TD group with its class, itself once.
  const std::vector<std::pair<uint32_t, uint64_t>> attendu{
      {classeA, s1}, {tdA1, s1}, {tdA2, s1}, {latin, s1}, {tdB1, s2}, {classeB, s2}};
  EXPECT_EQ(notices, attendu);

  // The classes of a grouping on a week: its classes, not the grouping.
  const uint32_t kg = Cours({.place = 6, .semaines = SemainesOccupation({3})});
  Relation(groupe, kg, SemainesOccupation({3}));
  std::vector<uint32_t> classes;
  TCours::GetClassesDeSemaine(kg, 3, classes);
  EXPECT_EQ(classes, (ListeAssociees{classeA, classeB, tdA1, tdA2, tdB1, latin}));
}

}  // namespace
}  // namespace tq
