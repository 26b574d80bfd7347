// Placement properties of courses: the mobility rules as tables, the
// treatment counter, the wished weeks handed to the children, the
// comparison of two courses over every mask bit, and the extraction flags
// of course families (also as the received courses set them), resources,
// subjects, modules and curricula.
#include <gtest/gtest.h>

#include <cstring>

#include "base/resultats/affichage_resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/cours.h"
#include "model/entities/cursus_module.h"
#include "model/entities/matiere.h"
#include "model/entities/placement_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"

namespace tq {
namespace {

using namespace essai;

// Week s becomes bit s, so {1, 2, 3} gives 2 + 4 + 8 = 14. The 64-bit one matters: weeks go up to
// 53 here, and shifting a plain int that far is undefined. Values must stay within 0 to 63.
uint64_t SemainesPlacement(std::initializer_list<int> semaines) {
  uint64_t bits = 0;
  for (int s : semaines) bits |= uint64_t{1} << s;
  return bits;
}

// Lets a test name just the fields it cares about; left alone, they describe a simple, unplaced,
// fixed and unsplit course without weeks. Designated initializers must follow the order of
// declaration, so moving a field breaks the calls that use it.
struct TCoursPlacement {
  uint8_t parente = CoursSimple;
  uint8_t etat = APoser;
  uint8_t mobile = 0;
  uint8_t fractionnement = NonFractionnable;
  uint64_t placees = 0;
  uint64_t souhaitees = 0;
  uint32_t nombreSemaines = 0;
};

// Gives the tests the current base's course and parentage tables, with helpers that create
// courses, tie them into families and read them back. Courses are passed around as article
// numbers; the cursor is handled apart, as several functions under test act on it or must leave it
// where it was.
class PlacementCours : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal assertion in the parent's SetUp ends only that function, so without this check the
    // table look-ups would run on a base that may not be there.
    if (HasFatalFailure()) return;
    cours = TableCoursCourante();
    parentes = TableRelationsParenteCoursCourante();
    ASSERT_TRUE(cours && parentes);
  }
  // CreerArticle takes a non-const pointer, hence the copy: the caller's record stays unchanged
  // and can be altered and created again.
  uint32_t Creer(const TypeCoursMemoire& c) {
    uint32_t article = 0;
    TypeCoursMemoire copie = c;
    Ref<IResultat> echec(cours->CreerArticle(&copie, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // The duration is 2 for all courses made here; a test that needs another value fills the record
  // itself.
  uint32_t Cours(const TCoursPlacement& p) {
    TypeCoursMemoire c{};
    c.Parente = p.parente;
    c.Etat = p.etat;
    c.Mobile = p.mobile;
    c.Fractionnement = p.fractionnement;
    c.DomaineCours.Bits = p.placees;
    c.DomainePotentiel.Bits = p.souhaitees;
    c.NombreSemaines = p.nombreSemaines;
    c.Duree = 2;
    return Creer(c);
  }
  // Writes only the relation between two article numbers. The courses' own Parente is not touched,
  // so the caller must create them as CoursPere and CoursFils.
  void Relier(uint32_t pere, uint32_t fils) {
    TypeRelationParenteCoursMemoire r{};
    r.CoursPere = pere;
    r.CoursFils = fils;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(parentes->CreerArticle(&r, article)));
  }
  // Reads by article number into a separate copy, so it shows what is stored and does not disturb
  // the cursor that the tests check afterwards.
  TypeCoursMemoire Lu(uint32_t article) {
    TypeCoursMemoire c{};
    EXPECT_TRUE(cours->LireCours(article, c));
    return c;
  }
  uint32_t Courant() const { return XiArticleCourant(cours->GetXi()); }
  // The assertion leaves this helper only; the calling test is marked as failed but goes on.
  void Positionner(uint32_t article) { ASSERT_TRUE(XiLire(cours->GetXi(), article)); }

  TTraducteurModeleEssai traducteur;
  TNetCours* cours = nullptr;
  TNetRelationParenteCours* parentes = nullptr;
};

// Fractionnement 1 marks the course as split without changing its mobility, while 2 also raises it
// one step: Determine becomes Mobile (0, 2) and Mobile becomes Cumulable (1, 2). Both mobility
// functions must give the same answer.
TEST(PlacementMobilite, OfTheRecord) {
  struct Cas {
    uint8_t mobile, fractionnement;
    bool fractionne;
    TypeMobiliteCours mobilite;
  } cas[] = {{0, 0, false, Determine}, {1, 0, false, Mobile}, {0, 1, true, Determine},
             {1, 1, true, Mobile},     {0, 2, true, Mobile},  {1, 2, true, Cumulable}};
  for (const Cas& c : cas) {
    TypeCoursMemoire r{};
    r.Mobile = c.mobile;
    r.Fractionnement = c.fractionnement;
    EXPECT_EQ(EstCoursFractionne(r), c.fractionne);
    EXPECT_EQ(GetMobiliteCours(r), c.mobilite) << int(c.mobile) << int(c.fractionnement);
    EXPECT_EQ(GetNiveauMobiliteCours(r), c.mobilite);
  }
}

// Each row asks whether a course may move to a given split and mobility. A request equal to the
// present state is refused, as is one for an unknown course. For the cumulable courses the wished
// weeks must match the count: four weeks for 4 pass, three for 4 do not.
TEST_F(PlacementCours, WhichPlacementPropertiesMayChange) {
  const uint64_t quatre = SemainesPlacement({1, 2, 3, 4}), trois = SemainesPlacement({1, 2, 3});
  const uint32_t simple = Cours({});
  const uint32_t simpleSansSuperposition = Cours({.fractionnement = SansSuperposition});
  const uint32_t pereSansSuperposition = Cours({.parente = CoursPere, .fractionnement = SansSuperposition});
  const uint32_t cumulable = Cours({.mobile = 1, .fractionnement = Superposable, .souhaitees = quatre, .nombreSemaines = 4});
  const uint32_t cumulableCourt = Cours({.mobile = 1, .fractionnement = Superposable, .souhaitees = trois, .nombreSemaines = 4});
  // A cumulable father whose placed children overlap on week 2.
  const uint32_t pereCumulable =
      Cours({.parente = CoursPere, .mobile = 1, .fractionnement = Superposable, .souhaitees = quatre, .nombreSemaines = 4});
  // Week 2 is shared by a Pose child and an Impose one, so both states count as placed. The father
  // has its four wished weeks for 4, which leaves the overlap as the reason for the refusal.
  Relier(pereCumulable, Cours({.parente = CoursFils, .etat = Pose, .placees = SemainesPlacement({1, 2})}));
  Relier(pereCumulable, Cours({.parente = CoursFils, .etat = Impose, .placees = SemainesPlacement({2, 3})}));
  Relier(pereCumulable, Cours({.parente = CoursFils, .etat = APoser, .placees = SemainesPlacement({1})}));

  struct Cas {
    uint32_t cours;
    bool fractionne;
    TypeMobiliteCours mobilite;
    bool attendu;
  } cas[] = {
      {simple, false, Determine, false},  // nothing would change
      {simple, false, Mobile, true},
      {simple, true, Cumulable, true},
      {simple, false, Cumulable, false},  // cumulable only split
      {simpleSansSuperposition, false, Determine, true},
      {pereSansSuperposition, false, Determine, false},  // leaving the split: simple courses only
      {pereSansSuperposition, true, Mobile, true},
      {cumulable, true, Mobile, true},
      {cumulableCourt, true, Mobile, false},  // 3 wished weeks for 4
      {pereCumulable, true, Mobile, false},   // placed children overlap
      {999, true, Mobile, false},
  };
  // The free function and the static method of TCours must agree on every row.
  for (const Cas& c : cas) {
    EXPECT_EQ(PeutModifierMobiliteCours(c.cours, c.fractionne, c.mobilite), c.attendu)
        << c.cours << " " << c.fractionne << " " << int(c.mobilite);
    EXPECT_EQ(TCours::TesterProprietesPlacement(c.cours, c.fractionne, c.mobilite), c.attendu);
  }
}

// The result is a set of mobilities the course could switch to, so its present one is not in any
// expected set: a fixed course gets M, a mobile one D. Cumulable is offered to the split courses
// but not to the unsplit ones.
TEST_F(PlacementCours, AllowedMobilities) {
  constexpr TypeEnsembleMobilites D = EnsembleMobilite(Determine), M = EnsembleMobilite(Mobile),
                                  C = EnsembleMobilite(Cumulable);
  const uint64_t quatre = SemainesPlacement({5, 6, 7, 8}), trois = SemainesPlacement({5, 6, 7});
  // Builds a mobile father of 4 weeks with one child per given state. The children take weeks 10,
  // 11 and so on, so they never overlap and that rule cannot influence the result.
  const auto pere = [&](uint8_t etat, uint64_t souhaitees, std::initializer_list<uint8_t> fils,
                        uint8_t fractionnement = SansSuperposition) {
    const uint32_t p = Cours({.parente = CoursPere, .etat = etat, .mobile = 1, .fractionnement = fractionnement,
                              .souhaitees = souhaitees, .nombreSemaines = 4});
    int semaine = 10;
    for (uint8_t e : fils)
      Relier(p, Cours({.parente = CoursFils, .etat = e, .placees = SemainesPlacement({semaine++})}));
    return p;
  };
  // The fathers vary one thing at a time. With three wished weeks for 4, Determine is lost
  // whatever the father's state. With four, {APoser, NonPlacable} means two unplaced children: D
  // is lost under an EnEchec father but kept under a Pose one.
  struct Cas {
    uint32_t cours;
    TypeEnsembleMobilites attendu;
  } cas[] = {
      {Cours({}), M},
      {Cours({.mobile = 1}), D},
      {Cours({.fractionnement = SansSuperposition}), M | C},
      {Cours({.mobile = 1, .fractionnement = SansSuperposition, .souhaitees = quatre, .nombreSemaines = 4}), D | C},
      // Mobile with wished weeks other than its weeks count: never Determine.
      {Cours({.mobile = 1, .fractionnement = SansSuperposition, .souhaitees = trois, .nombreSemaines = 4}), C},
      {Cours({.mobile = 1, .fractionnement = Superposable, .souhaitees = quatre, .nombreSemaines = 4}), D | M},
      {Cours({.mobile = 1, .fractionnement = Superposable, .souhaitees = trois, .nombreSemaines = 4}), 0},
      // A mobile father with too few wished weeks, placed or not.
      {pere(APoser, trois, {Pose}), C},
      {pere(Pose, trois, {Pose}), C},
      // Unplaced: Determine only while at most one child is unplaced.
      {pere(APoser, quatre, {APoser, Pose}), D | C},
      {pere(EnEchec, quatre, {APoser, NonPlacable}), C},
      {pere(Pose, quatre, {APoser, NonPlacable}), D | C},
      {pere(APoser, quatre, {Pose}, Superposable), M},
      {999, 0},
  };
  // The cursor stands on the first course while the others are queried by number; the last check
  // shows that none of the calls moved it.
  Positionner(cas[0].cours);
  for (const Cas& c : cas) {
    EXPECT_EQ(GetMobilitesAutorisees(c.cours), c.attendu) << c.cours;
    EXPECT_EQ(TCours::GetMobilitesPossibles(c.cours), c.attendu) << c.cours;
  }
  EXPECT_EQ(Courant(), cas[0].cours);
}

// Entries are counted, so only the leave that matches the first entry ends the section. The count
// cannot fall below zero: two entries and three leaves give 2, 1, 0, 0, and the next single entry
// must already be inside. Had it reached -1, that entry would only bring it back to 0.
TEST_F(PlacementCours, TreatmentSectionNests) {
  EXPECT_FALSE(EstDansSectionTraitementCours());
  SortirSectionTraitementCours();
  EXPECT_FALSE(EstDansSectionTraitementCours());
  EntrerSectionTraitementCours();
  EntrerSectionTraitementCours();
  SortirSectionTraitementCours();
  EXPECT_TRUE(EstDansSectionTraitementCours());
  SortirSectionTraitementCours();
  SortirSectionTraitementCours();
  EXPECT_FALSE(EstDansSectionTraitementCours());
  EntrerSectionTraitementCours();
  EXPECT_TRUE(EstDansSectionTraitementCours());
}

// A mobile child receives the father's wished weeks that placed children do not occupy, plus its
// own weeks. The placed child holds 1 and 2, so 3 to 6 are free: it gets {3..6} with {1, 2}, the
// whole of p, while the free child gets {3..6} with its own 9.
TEST_F(PlacementCours, MobileFatherHandsItsFreeWishedWeeksToItsChildren) {
  const uint64_t p = SemainesPlacement({1, 2, 3, 4, 5, 6});
  // Weeks 0 and 53 are added to the father to show that they are not handed down: none of the
  // children may receive them.
  const uint32_t pere = Cours({.parente = CoursPere, .mobile = 1, .souhaitees = p | SemainesPlacement({0, 53})});
  const uint32_t place = Cours({.parente = CoursFils, .etat = Pose, .mobile = 1, .placees = SemainesPlacement({1, 2})});
  const uint32_t libre = Cours({.parente = CoursFils, .etat = APoser, .mobile = 1, .placees = SemainesPlacement({9})});
  // This child already has the right weeks, and they must come out unchanged.
  const uint32_t dejaBon =
      Cours({.parente = CoursFils, .etat = APoser, .mobile = 1, .souhaitees = SemainesPlacement({3, 4, 5, 6})});
  Relier(pere, place);
  Relier(pere, libre);
  Relier(pere, dejaBon);
  const uint32_t autre = Cours({});
  Positionner(autre);
  PropagerDomaineAuxCoursFils(libre);  // from a child: its family
  EXPECT_EQ(Lu(place).DomainePotentiel.Bits, p);
  EXPECT_EQ(Lu(libre).DomainePotentiel.Bits, SemainesPlacement({3, 4, 5, 6, 9}));
  EXPECT_EQ(Lu(dejaBon).DomainePotentiel.Bits, SemainesPlacement({3, 4, 5, 6}));
  EXPECT_EQ(Courant(), autre);

  // Not mobile: nothing changes, the cursor stays.
  const uint32_t fixe = Cours({.parente = CoursPere, .souhaitees = p});
  // The child is mobile and the father is not, so it is the father's mobility that decides; the
  // child's wished weeks stay at 0.
  const uint32_t fils = Cours({.parente = CoursFils, .mobile = 1});
  Relier(fixe, fils);
  PropagerDomaineAuxCoursFils(fixe);
  EXPECT_EQ(Lu(fils).DomainePotentiel.Bits, 0u);
  EXPECT_EQ(Courant(), autre);
}

// Each row changes a copy of the reference course and compares the two under the row's own bit,
// under the other bits, and under none. A rule must notice its own change, and no other rule may
// react to it unless the row says so.
TEST_F(PlacementCours, ComparisonOverEveryMaskBit) {
  TypeCoursMemoire a{};
  a.Parente = CoursSimple;
  a.Etat = Pose;
  a.Duree = 2;
  a.Place = 10;
  a.DomaineCours.Bits = SemainesPlacement({1, 2});
  a.NombreSemaines = 2;
  const uint32_t ca = Creer(a);
  struct Cas {
    uint16_t bit;
    // Alters the copy of the reference course; these lambdas capture nothing, so a plain function
    // pointer can hold them.
    void (*changer)(TypeCoursMemoire&);
    TypeEnsembleCompactabilite attendu;
    TypeEnsembleCompactabilite parLesAutres = 0;  // under every other bit but 13
  } cas[] = {
      {kComparerDuree, [](TypeCoursMemoire& c) { c.Duree = 3; }, 6},
      {kComparerMatiere, [](TypeCoursMemoire& c) { c.Matiere = 4; }, 6},
      {kComparerTypologie, [](TypeCoursMemoire& c) { c.Typologie = 4; }, 2},
      {kComparerPonderation, [](TypeCoursMemoire& c) { c.Ponderation = 4; }, 2},
      {kComparerPonderationT2, [](TypeCoursMemoire& c) { c.PonderationT2 = 4; }, 2},
      {kComparerProtection, [](TypeCoursMemoire& c) { c.Protection = AccesProtege; }, 2},
      {kComparerProprietaire, [](TypeCoursMemoire& c) { AffecterReferenceUtilisateurParNom(c.Proprietaire, "autre"); }, 2},
      // Two memos without text: the same label.
      {kComparerLibelle, [](TypeCoursMemoire& c) { c.Memo = 5; }, 0},
      {kComparerEtat, [](TypeCoursMemoire& c) { c.Etat = APoser; }, 1},
      {kComparerEtat, [](TypeCoursMemoire& c) { c.Etat = Impose; }, 0},
      {kComparerMobile, [](TypeCoursMemoire& c) { c.Mobile = 1; }, 2},
      {kComparerFractionnement, [](TypeCoursMemoire& c) { c.Fractionnement = SansSuperposition; }, 2},
      {kComparerPlace, [](TypeCoursMemoire& c) { c.Place = 11; }, 1},
      {kComparerPlace, [](TypeCoursMemoire& c) { c.Place = 11, c.Etat = EnEchec; }, 0, 1},  // b unplaced
      {kComparerDomaine, [](TypeCoursMemoire& c) { c.DomaineCours.Bits |= SemainesPlacement({3}); }, 1},
      {kComparerDomaine, [](TypeCoursMemoire& c) { c.DomaineCours.Bits |= SemainesPlacement({0, 53}); }, 0},
      {kComparerSite, [](TypeCoursMemoire& c) { c.Site = 4; }, 2},
  };
  for (const Cas& c : cas) {
    TypeCoursMemoire b = a;
    c.changer(b);
    const uint32_t cb = Creer(b);
    EXPECT_EQ(ComparerCours(ca, cb, c.bit), c.attendu) << c.bit;
    // The complement turns the 16-bit values into int, hence the cast back. The relations bit is
    // left out because it has its own test below.
    EXPECT_EQ(ComparerCours(ca, cb, static_cast<uint16_t>(0x7FFF & ~c.bit & ~kComparerRelations)), c.parLesAutres)
        << c.bit;
    EXPECT_EQ(ComparerCours(ca, cb, 0), 0) << c.bit;
  }
  // An unknown course gives 0, the same value as two equal courses, so a caller cannot tell the
  // two cases apart from the result.
  EXPECT_EQ(ComparerCours(ca, 999, 0x7FFF), 0);
  // The first rule in the table's order decides: the site before the state.
  TypeCoursMemoire b = a;
  b.Etat = APoser;
  b.Site = 9;
  b.Typologie = 9;
  const uint32_t cb = Creer(b);
  // The result is that of one rule, not a union: the state alone gives 1 and the site 2, yet the
  // answer is 2 and not 3.
  EXPECT_EQ(ComparerCours(ca, cb, kComparerEtat | kComparerSite), 2);
  EXPECT_EQ(ComparerCours(ca, cb, 0x66FF), 2);
  b.Duree = 9;
  // Site, state and typology still differ, but the duration comes earlier in the order, so its 6
  // wins.
  EXPECT_EQ(ComparerCours(ca, Creer(b), 0x66FF), 6);
}

// The resource rule compares the relations of two mobile courses: which resources they use and in
// which weeks. Reference course a has a teacher and a room, both in weeks 1 and 2.
TEST_F(PlacementCours, ComparisonOfTheResourcesOfAMobileCourse) {
  TNetRelationCours* relations = TableRelationsCoursCourante();
  ASSERT_NE(relations, nullptr);
  const auto relation = [&](uint32_t ressource, uint32_t c, uint64_t semaines) {
    TypeRelationCoursMemoire r{};
    r.Ressource = ressource;
    r.Cours = c;
    r.Semaines.Bits = semaines;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(relations->CreerArticle(&r, article)));
  };
  TypeRessourceMemoire r{};
  r.Genre = GenreProfesseur;
  uint32_t prof = 0, salle = 0;
  r.Nom = Type_ChaineCourte30::DepuisTexte("P");
  // The same record is reused for the room below, so its kind and name must be replaced before the
  // second creation.
  ASSERT_FALSE(Ref<IResultat>(base->ChercherTable("RESSOURCE")->CreerArticle(&r, prof)));
  r.Genre = GenreSalle;
  r.Nom = Type_ChaineCourte30::DepuisTexte("S");
  ASSERT_FALSE(Ref<IResultat>(base->ChercherTable("RESSOURCE")->CreerArticle(&r, salle)));
  const uint64_t s12 = SemainesPlacement({1, 2});
  const uint32_t a = Cours({.etat = APoser, .mobile = 1});
  relation(prof, a, s12);
  relation(salle, a, s12);
  // The order of the relations does not matter, as the first row shows. Their number is not enough
  // either: with the teacher entered twice the count is still 2, but the room is missing and the
  // result is 6. With b fixed, a missing relation goes unnoticed and the result is 0.
  struct Cas {
    const char* nom;
    uint8_t mobile;
    std::vector<std::pair<uint32_t, uint64_t>> relations;
    uint16_t masque;
    TypeEnsembleCompactabilite attendu;
  } cas[] = {
      {"the same resources", 1, {{salle, s12}, {prof, s12}}, kComparerRelations, 0},
      {"another week", 1, {{prof, s12}, {salle, SemainesPlacement({1})}}, kComparerRelations, 6},
      {"a resource fewer", 1, {{prof, s12}}, kComparerRelations, 6},
      {"another resource", 1, {{prof, s12}, {prof, s12}}, kComparerRelations, 6},
      {"b not mobile", 0, {{prof, s12}}, kComparerRelations, 0},
      // Joined to a different state: 1 | 6.
      {"state and resources", 1, {{prof, s12}}, kComparerRelations | kComparerEtat, 7},
      // Already not evaluable: the resources are not looked at.
      {"duration", 1, {{prof, s12}}, kComparerRelations | kComparerDuree, 6},
  };
  for (const Cas& c : cas) {
    // State and duration are chosen by the row's name, so renaming one of these two rows silently
    // changes what it tests.
    const uint8_t etat = std::string(c.nom) == "state and resources" ? Pose : APoser;
    const uint32_t duree = std::string(c.nom) == "duration" ? 9 : 2;
    // Starting from a's stored record keeps all other fields equal.
    TypeCoursMemoire b = Lu(a);
    b.Mobile = c.mobile;
    b.Etat = etat;
    b.Duree = duree;
    const uint32_t cb = Creer(b);
    // Relations are records of their own and do not come with the copied course, so they must be
    // created before the comparison.
    for (const auto& [ressource, semaines] : c.relations) relation(ressource, cb, semaines);
    EXPECT_EQ(ComparerCours(a, cb, c.masque), c.attendu) << c.nom;
  }
}

// Both setters take no article: they act on the course under the cursor, which is why the test
// positions it before switching to another course. The second argument forces the spreading of the
// flag.
TEST_F(PlacementCours, ExtractionOfAFamily) {
  const uint32_t pere = Cours({.parente = CoursPere});
  const uint32_t f1 = Cours({.parente = CoursFils}), f2 = Cours({.parente = CoursFils});
  Relier(pere, f1);
  Relier(pere, f2);
  const uint32_t simple = Cours({});
  // Reads the four stored flags afresh at each call, in the order father, first child, second
  // child, simple course.
  const auto drapeaux = [&] {
    return std::vector<int>{Lu(pere).Extrait, Lu(f1).Extrait, Lu(f2).Extrait, Lu(simple).Extrait};
  };
  ASSERT_EQ(drapeaux(), (std::vector<int>{0, 0, 0, 0}));
  // From a child: its father and every sibling; the cursor stays.
  Positionner(f2);
  SetExtractionCoursEtFils(true, false);
  EXPECT_EQ(drapeaux(), (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(Courant(), f2);
  // The record held by the cursor must show the new flag as well, not just the stored one.
  EXPECT_EQ(cours->Courant()->Extrait, 1);
  // A flag the course has already: nothing without force.
  TypeCoursMemoire pereLu = Lu(pere);
  pereLu.Extrait = 0;
  // Writing the father directly puts the family out of step, {0, 1, 1}. The current child already
  // has the wanted flag, so the unforced call stops there and leaves the father at 0; the forced
  // one brings all three to 1.
  XiModifier(cours->GetXi(), pere, &pereLu);
  Positionner(f1);
  SetEtatCoursEtFils(true, false);
  EXPECT_EQ(drapeaux(), (std::vector<int>{0, 1, 1, 0}));
  SetEtatCoursEtFils(true, true);
  EXPECT_EQ(drapeaux(), (std::vector<int>{1, 1, 1, 0}));
  // A course without a family changes alone. Clearing the flag from the father afterwards must
  // likewise leave this one at 1.
  Positionner(simple);
  SetExtractionCoursEtFils(true, false);
  EXPECT_EQ(drapeaux(), (std::vector<int>{1, 1, 1, 1}));
  Positionner(pere);
  SetExtractionCoursEtFils(false, false);
  EXPECT_EQ(drapeaux(), (std::vector<int>{0, 0, 0, 1}));
}

// Two moments are covered: the reception of one course, checked at once, and the later
// TraiterCoursRecus, which settles the received families as a whole.
TEST_F(PlacementCours, ReceivedCoursesSetTheirFamilysExtraction) {
  const uint32_t pere = Cours({.parente = CoursPere});
  const uint32_t fils = Cours({.parente = CoursFils}), frere = Cours({.parente = CoursFils});
  Relier(pere, fils);
  Relier(pere, frere);
  // Extrait and Filtre are written directly, without going through the functions that spread the
  // flag, so a family can be given mixed values.
  const auto modifier = [&](uint32_t article, uint8_t extrait, uint8_t filtre) {
    TypeCoursMemoire c = Lu(article);
    c.Extrait = extrait;
    c.Filtre = filtre;
    XiModifier(cours->GetXi(), article, &c);
  };
  // As a modification received from the server ends.
  const auto recevoir = [&](uint32_t article) { cours->ApresAppliquerModification(1, article); };
  // A child received: the family takes its extracted and filtered father's flag.
  modifier(pere, 1, 1);
  // Only the father has the flag before this call, and the child is the course received; its
  // sibling must follow although it was not received itself.
  recevoir(fils);
  EXPECT_EQ(Lu(fils).Extrait, 1);
  EXPECT_EQ(Lu(frere).Extrait, 1);
  // Processed: a family is extracted when one of its courses is extracted
  // and filtered.
  modifier(pere, 0, 1);
  modifier(fils, 0, 1);
  modifier(frere, 1, 1);
  // The father is received but carries no flag: the values come from the sibling, the one course
  // both extracted and filtered. The reception has to come before TraiterCoursRecus.
  recevoir(pere);
  TraiterCoursRecus(base);
  EXPECT_EQ(Lu(pere).Extrait, 1);
  EXPECT_EQ(Lu(fils).Extrait, 1);
  modifier(pere, 0, 1);
  modifier(fils, 0, 1);
  // The same family, but the sibling is extracted without being filtered. That no longer counts,
  // and the sibling loses its own flag too.
  modifier(frere, 1, 0);
  recevoir(pere);
  TraiterCoursRecus(base);
  EXPECT_EQ(Lu(pere).Extrait, 0);
  EXPECT_EQ(Lu(fils).Extrait, 0);
  EXPECT_EQ(Lu(frere).Extrait, 0);
}

// A resource's extraction flag is read from the relations, including the one that ties a resource
// to itself. The test looks at how far the flag travels from the current resource: to its own
// relation, to those with its members, or to the members' own ones.
TEST_F(PlacementCours, ExtractionOfResources) {
  TNetRessource* ressources = TableRessourcesCourante();
  TNetRelationRessources* relations = TableRelationsRessourcesCourante();
  ASSERT_TRUE(ressources && relations);
  const auto ressource = [&](uint8_t genre, const char* nom) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(ressources->CreerArticle(&r, article)));
    return article;
  };
  const auto lier = [&](uint32_t a, uint32_t b) {
    TypeRelationRessourcesMemoire r;
    InitialiserRelationRessources(r);
    r.Ressource1 = a;
    r.Ressource2 = b;
    // Cleared after the initialisation so that a 1 found later must come from the call under test.
    r.Extrait = 0;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(relations->CreerArticle(&r, article)));
    return article;
  };
  const uint32_t groupe = ressource(GenreSalle, "Amphis"), s1 = ressource(GenreSalle, "A1"),
                 s2 = ressource(GenreSalle, "A2"), classe = ressource(GenreClasse, "6A"),
                 td = ressource(GenreTD, "6A1"), prof = ressource(GenreProfesseur, "P");
  // The relation of each resource with itself, in the order the indexes below rely on: group 0,
  // rooms 1 and 2, class 3, TD group 4, teacher 5.
  const uint32_t propres[] = {lier(groupe, groupe), lier(s1, s1), lier(s2, s2), lier(classe, classe), lier(td, td),
                              lier(prof, prof)};
  const uint32_t gs1 = lier(groupe, s1), gs2 = lier(groupe, s2), ctd = lier(classe, td);
  const auto extrait = [&](uint32_t relation) { return int(relations->Adresse(relation)->Extrait); };
  // A room group: its own relation, its relations and its rooms' own ones.
  ASSERT_TRUE(XiLire(ressources->GetXi(), groupe));
  ExtraireRessourceCourante(true);
  EXPECT_EQ(XiArticleCourant(ressources->GetXi()), groupe);
  EXPECT_EQ((std::vector<int>{extrait(propres[0]), extrait(gs1), extrait(gs2), extrait(propres[1]), extrait(propres[2])}),
            (std::vector<int>{1, 1, 1, 1, 1}));
  // The class is unrelated to the room group, so its own relation must stay clear.
  EXPECT_EQ(extrait(propres[3]), 0);
  // A class carries the flag to its TD groups' relations, not their own.
  ASSERT_TRUE(XiLire(ressources->GetXi(), classe));
  TraiterRessourceCourante(true);
  EXPECT_EQ((std::vector<int>{extrait(propres[3]), extrait(ctd), extrait(propres[4])}), (std::vector<int>{1, 1, 0}));
  ASSERT_TRUE(XiLire(ressources->GetXi(), prof));
  ExtraireRessourceCourante(true);
  EXPECT_EQ(extrait(propres[5]), 1);
  // The flag has to go both ways: the same call with false takes it off again.
  ExtraireRessourceCourante(false);
  EXPECT_EQ(extrait(propres[5]), 0);
  // Without an owner of its partition, a TD group is itself.
  ASSERT_TRUE(XiLire(ressources->GetXi(), td));
  ExtraireRessourceCourante(true);
  EXPECT_EQ(extrait(propres[4]), 1);
}

// All three setters work on the record under the cursor. The test checks the cursor's copy as well
// as the stored record, because a change made to just one of them would be lost or seen too late.
TEST_F(PlacementCours, ExtractionOfSubjectsModulesAndCurricula) {
  TypeMatiereMemoire m;
  InitialiserMatiere(m);
  SetCodeMatiere(m, "X");
  uint32_t matiere = 0;
  TNetMatiere* matieres = TableMatiereCourante();
  ASSERT_FALSE(Ref<IResultat>(matieres->CreerArticle(&m, matiere)));
  ASSERT_TRUE(XiLire(matieres->GetXi(), matiere));
  ExtraireMatiereCourante(false);
  EXPECT_EQ(static_cast<TypeMatiereMemoire*>(matieres->GetXi())->Extrait, 0);
  TypeMatiereMemoire lu{};
  ASSERT_TRUE(matieres->LireMatiere(matiere, lu));
  EXPECT_EQ(lu.Extrait, 0);

  // Curricula and modules share one record type, so the same steps serve both tables. The casts
  // give the two pointers the common type that the braced list needs.
  for (TNetXi* t : {static_cast<TNetXi*>(TableCursusCourante()), static_cast<TNetXi*>(TableModulesCourante())}) {
    TypeCursusMemoire c;
    InitialiserCursus(c);
    uint32_t article = 0;
    ASSERT_FALSE(Ref<IResultat>(t->CreerArticle(&c, article)));
    ASSERT_TRUE(XiLire(t->GetXi(), article));
    // Only the setter differs between the two tables.
    if (t == TableCursusCourante()) {
      SetExtractionCursusCourant(false);
    } else {
      SetExtractionModuleCourant(false);
    }
    TypeCursusMemoire apres{};
    ASSERT_TRUE(t->GetArticle(article, &apres));
    EXPECT_EQ(apres.EstExtrait, 0);
    EXPECT_EQ(static_cast<TypeCursusMemoire*>(t->GetXi())->EstExtrait, 0);
    // Index 5 puts the extracted first.
    TypeCursusMemoire autre;
    InitialiserCursus(autre);
    autre.Code = Type_ChaineCourte20::DepuisTexte("2");
    uint32_t deuxieme = 0;
    ASSERT_FALSE(Ref<IResultat>(t->CreerArticle(&autre, deuxieme)));
    // The second record keeps the flag it got from InitialiserCursus, while the first one was
    // cleared above. The second must therefore come first although it was created later.
    ASSERT_TRUE(XiPremier(t->GetXi(), kIndexCursusExtraitLibelle));
    EXPECT_EQ(XiArticleCourant(t->GetXi()), deuxieme);
  }
}

}  // namespace
}  // namespace tq
