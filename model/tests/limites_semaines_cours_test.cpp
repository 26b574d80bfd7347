// The week limits of a course as one table of families (mobile, superposable,
// placed or not, father or child, locked weeks, consultation mode), the
// intersection of a family's weeks, and the editing mode with its previous
// value as the client's flag changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/xi/curseur_xi.h"
#include "model/entities/cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/tests/application_modele_essai.h"
#include "model/walks/autorisation_edition.h"
#include "model/walks/limites_semaines_cours.h"
#include "net/autorisation/autorisation.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {
namespace {

using namespace essai;

// Week s is bit s and both ends are included: weeks 3 to 5 give 8 + 16 + 32 = 56. A first week
// after the last gives an empty set. The last week must stay below 64, since a wider shift is
// undefined.
uint64_t SemainesLimites(int premiere, int derniere) {
  uint64_t bits = 0;
  for (int s = premiere; s <= derniere; ++s) bits |= uint64_t{1} << s;
  return bits;
}
// Unsigned, so that the expected sets can be written by masking weeks out of it with & and ~.
constexpr uint64_t kToutesLimites = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);

// A short description of a course for the table of cases. Each case names the fields that matter
// to it, and the defaults stand for a simple, fixed course that is not placed and has no weeks.
struct TCoursLimites {
  uint8_t Parente = CoursSimple;
  uint8_t Etat = APoser;
  bool Mobile = false;
  uint8_t Fractionnement = SansSuperposition;
  uint32_t NombreSemaines = 0;
  uint64_t Placees = 0;
  uint64_t Souhaitees = 0;
};

// Goes through the weekly form of the domain so that a failure shows weeks and not a raw bit mask.
std::string TexteSemainesLimites(const TypeDomaine& d) { return DomaineVersChaine(DomaineVersHebdomadaire(d)); }

// Turns the limits into one labelled text, so a single comparison covers the fields and a failure
// shows them side by side. A field added to TypeLimitesSemainesCours is not compared until it is
// added here.
std::string TexteLimites(const TypeLimitesSemainesCours& l) {
  return "mobiles=" + std::to_string(l.CoursMobiles) + "/" + std::to_string(l.CoursMobilesBis) +
         " places=" + std::to_string(l.CoursPlaces) + " min=" + std::to_string(l.SemainesMinimum) +
         " max=" + std::to_string(l.SemainesMaximum) + " ref=" + std::to_string(l.SemainesReference) +
         " nombre=" + std::to_string(l.NombreSemaines) + " souhaitees=" + TexteSemainesLimites(l.Souhaitees) +
         " ajoutables=" + TexteSemainesLimites(l.AjoutablesAuxSouhaitees) +
         " souhaiteesRetirables=" + TexteSemainesLimites(l.SouhaiteesRetirablesDuPere) +
         " placees=" + TexteSemainesLimites(l.Placees) + " modifiables=" + TexteSemainesLimites(l.PlaceesModifiables) +
         " placeesRetirables=" + TexteSemainesLimites(l.PlaceesRetirablesDuPere) +
         " horsVerrou=" + TexteSemainesLimites(l.SouhaiteesHorsVerrouillage);
}

// The mode is process-wide: every test leaves it at modification, its
// previous value too.
struct TModeEditionEssai {
  explicit TModeEditionEssai(bool modification) { RecalculerModeEdition(modification); }
  ~TModeEditionEssai() {
    // Each call moves the current mode into the previous one. After a consultation case the first
    // call leaves consultation as the previous mode; the second replaces that too.
    RecalculerModeEdition(true);
    RecalculerModeEdition(true);
  }
};

class LimitesSemaines : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal failure in the parent's SetUp returns from that function alone, so it has to be
    // checked here before the base is used.
    if (HasFatalFailure()) return;
    cours = TableCoursCourante();
    relations = TableRelationsParenteCoursCourante();
    ASSERT_TRUE(cours && relations && base->ParametresTemps());
  }

 public:
  // The cases of the table build their families through these.
  uint32_t Cours(const TCoursLimites& d) {
    // Builds the record from zero and answers the article number. Placed weeks go to DomaineCours
    // and wished weeks to DomainePotentiel; both are raw bit masks in the form given by
    // SemainesLimites.
    TypeCoursMemoire c{};
    c.Parente = d.Parente;
    c.Etat = d.Etat;
    c.Mobile = d.Mobile;
    c.Fractionnement = d.Fractionnement;
    c.NombreSemaines = d.NombreSemaines;
    c.DomaineCours.Bits = d.Placees;
    c.DomainePotentiel.Bits = d.Souhaitees;
    // The position and length are the same for each course, since the cases differ in weeks and
    // states and not in hours.
    c.Place = 0;
    c.Duree = 1;
    uint32_t article = 0;
    Ref<IResultat> echec(cours->CreerArticle(&c, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // A family exists through these relation records. The Parente field of the courses does not link
  // them, so a case has to set both.
  void Relier(uint32_t pere, uint32_t fils) {
    TypeRelationParenteCoursMemoire r{};
    r.CoursPere = pere;
    r.CoursFils = fils;
    uint32_t article = 0;
    Ref<IResultat> echec(relations->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr);
  }
  // Replaces the locked weeks of the base. Passing 0 unlocks them again, which the loop over the
  // cases relies on.
  void Verrouiller(uint64_t semaines) {
    base->ParametresTemps()->SetDomaineVerrouillage(DomaineVersHebdomadaire(TypeDomaine{semaines}));
  }

  TTraducteurModeleEssai traducteur;
  // Both tables belong to the current base and are looked up anew for each test in SetUp.
  TNetCours* cours = nullptr;
  TNetRelationParenteCours* relations = nullptr;
};

TEST_F(LimitesSemaines, TableOfCourses) {
  using TFixture = LimitesSemaines;
  // One row of the table: the mode and the locked weeks to set first, the family to build, and the
  // limits expected for one of its courses.
  struct Cas {
    const char* nom;
    bool modification;
    uint64_t verrouillees;
    // Makes the family; answers the course whose limits are computed.
    std::function<uint32_t(TFixture&)> famille;
    // Fields that a case does not name keep their defaults and are compared as well, so an omitted
    // field is an expectation of zero or of no weeks.
    TypeLimitesSemainesCours attendu;
  };
  const uint64_t v = kToutesLimites;
  auto d = [](uint64_t bits) { return TypeDomaine{bits}; };
  const Cas cas[] = {
      {"mobile simple superposable course not placed: no limit, at least 1 week", true, 0,
       [](TFixture& f) {
         // Without a father and with superposition allowed, 999 stands for no upper limit. No week
         // is placed, so each valid week may still be added to the wished ones.
         return f.Cours({.Mobile = true, .Fractionnement = Superposable, .NombreSemaines = 3,
                         .Souhaitees = SemainesLimites(1, 10)});
       },
       {.CoursMobiles = 1, .CoursMobilesBis = 1, .SemainesMinimum = 1, .SemainesMaximum = 999,
        .SemainesReference = 1, .NombreSemaines = 3, .Souhaitees = d(SemainesLimites(1, 10)),
        .AjoutablesAuxSouhaitees = d(v), .SouhaiteesHorsVerrouillage = d(SemainesLimites(1, 10))}},
      {"mobile child of a father of 10 wished weeks and 6 weeks, itself 2 weeks: at most 6", true,
       SemainesLimites(4, 4),
       [](TFixture& f) {
         // The reference count is the father's 6 and not the child's 2. Weeks 3 to 8, which the
         // father has placed, cannot be added. Locked week 4 is one of them, and it also drops out
         // of the wished weeks outside the lock.
         const uint32_t pere = f.Cours({.Parente = CoursPere, .Etat = Pose, .Mobile = true, .NombreSemaines = 6,
                                        .Placees = SemainesLimites(3, 8), .Souhaitees = SemainesLimites(1, 10)});
         const uint32_t fils =
             f.Cours({.Parente = CoursFils, .Mobile = true, .NombreSemaines = 2, .Souhaitees = SemainesLimites(1, 10)});
         f.Relier(pere, fils);
         return fils;
       },
       {.CoursMobiles = 1, .CoursMobilesBis = 1, .SemainesMinimum = 1, .SemainesMaximum = 6, .SemainesReference = 6,
        .NombreSemaines = 2, .Souhaitees = d(SemainesLimites(1, 10)),
        .AjoutablesAuxSouhaitees = d(v & ~SemainesLimites(3, 8)),
        .SouhaiteesHorsVerrouillage = d(SemainesLimites(1, 10) & ~SemainesLimites(4, 4))}},
      {"placed mobile course, modification mode, week 6 locked", true, SemainesLimites(6, 6),
       [](TFixture& f) {
         // The maximum of 10 matches the ten wished weeks. Week 6 is both placed and locked: it
         // still appears among the placed weeks but not among those that can be changed, which are
         // 1 to 5 and 7 to 10.
         return f.Cours({.Etat = Pose, .Mobile = true, .NombreSemaines = 2, .Placees = SemainesLimites(5, 6),
                         .Souhaitees = SemainesLimites(1, 10)});
       },
       {.CoursMobiles = 1, .CoursPlaces = 1, .CoursMobilesBis = 1, .SemainesMinimum = 2, .SemainesMaximum = 10,
        .SemainesReference = 2, .NombreSemaines = 2, .Souhaitees = d(SemainesLimites(1, 10)),
        .AjoutablesAuxSouhaitees = d(v & ~SemainesLimites(5, 6)), .Placees = d(SemainesLimites(5, 6)),
        .PlaceesModifiables = d(SemainesLimites(1, 10) & ~SemainesLimites(6, 6)),
        .SouhaiteesHorsVerrouillage = d(SemainesLimites(1, 10) & ~SemainesLimites(6, 6))}},
      {"the same course in consultation mode: nothing editable, the counts and copies kept", false,
       SemainesLimites(6, 6),
       [](TFixture& f) {
         // Compared with the case before, the reference count and the three sets that describe
         // possible edits are empty, while the course counts, the minimum, the maximum and the
         // copied weeks stay the same.
         return f.Cours({.Etat = Pose, .Mobile = true, .NombreSemaines = 2, .Placees = SemainesLimites(5, 6),
                         .Souhaitees = SemainesLimites(1, 10)});
       },
       {.CoursMobiles = 1, .CoursPlaces = 1, .CoursMobilesBis = 1, .SemainesMinimum = 2, .SemainesMaximum = 10,
        .NombreSemaines = 2, .Souhaitees = d(SemainesLimites(1, 10)), .Placees = d(SemainesLimites(5, 6))}},
      {"course that is not mobile: -1 weeks, no mobile count", true, 0,
       [](TFixture& f) {
         // The stored count of 5 is ignored and -1 is answered. The wished weeks are not copied
         // either, but they still appear as those outside the lock.
         return f.Cours({.Etat = Impose, .NombreSemaines = 5, .Placees = SemainesLimites(2, 3),
                         .Souhaitees = SemainesLimites(1, 4)});
       },
       {.CoursPlaces = 1, .SemainesReference = 1, .NombreSemaines = -1, .AjoutablesAuxSouhaitees = d(v),
        .Placees = d(SemainesLimites(2, 3)), .PlaceesModifiables = d(v),
        .SouhaiteesHorsVerrouillage = d(SemainesLimites(1, 4))}},
      {"father whose placed weeks every child shares: none removable", true, 0,
       [](TFixture& f) {
         // Two placed children make CoursPlaces 2; the father itself is not counted. Their common
         // weeks 1 to 4 equal the father's, so nothing is left that could be taken from him.
         const uint32_t pere = f.Cours({.Parente = CoursPere, .Etat = Impose, .NombreSemaines = 4,
                                        .Placees = SemainesLimites(1, 4), .Souhaitees = SemainesLimites(1, 4)});
         for (int i = 0; i < 2; ++i)
           f.Relier(pere, f.Cours({.Parente = CoursFils, .Etat = Impose, .Placees = SemainesLimites(1, 4)}));
         return pere;
       },
       {.CoursPlaces = 2, .SemainesReference = 4, .NombreSemaines = -1,
        .AjoutablesAuxSouhaitees = d(v & ~SemainesLimites(1, 4)), .Placees = d(SemainesLimites(1, 4)),
        .SouhaiteesHorsVerrouillage = d(SemainesLimites(1, 4))}},
      {"mobile father: the weeks a child lacks are removable; only placed children count", true, 0,
       [](TFixture& f) {
         // The children share the wished weeks 1 to 5 and the placed weeks 1 to 3, which leaves
         // the father week 6 of his wished ones and week 4 of his placed ones as removable. The
         // second child is not placed, so it is missing from CoursPlaces, yet its weeks still
         // narrow the intersection.
         const uint32_t pere = f.Cours({.Parente = CoursPere, .Etat = Pose, .Mobile = true, .NombreSemaines = 3,
                                        .Placees = SemainesLimites(1, 4), .Souhaitees = SemainesLimites(1, 6)});
         f.Relier(pere, f.Cours({.Parente = CoursFils, .Etat = Pose, .Mobile = true, .Placees = SemainesLimites(1, 4),
                                 .Souhaitees = SemainesLimites(1, 6)}));
         f.Relier(pere, f.Cours({.Parente = CoursFils, .Mobile = true, .Placees = SemainesLimites(1, 3),
                                 .Souhaitees = SemainesLimites(1, 5)}));
         return pere;
       },
       {.CoursMobiles = 2, .CoursPlaces = 1, .CoursMobilesBis = 2, .SemainesMinimum = 3, .SemainesMaximum = 3,
        .SemainesReference = 3, .NombreSemaines = 3, .Souhaitees = d(SemainesLimites(1, 6)),
        .AjoutablesAuxSouhaitees = d(v & ~SemainesLimites(1, 4)), .SouhaiteesRetirablesDuPere = d(SemainesLimites(6, 6)),
        .Placees = d(SemainesLimites(1, 4)), .PlaceesRetirablesDuPere = d(SemainesLimites(4, 4)),
        .SouhaiteesHorsVerrouillage = d(SemainesLimites(1, 6))}},
      {"placed superposable child: 999 less its siblings' weeks; its own wished weeks editable", true,
       SemainesLimites(10, 10),
       [](TFixture& f) {
         // The sibling has 3 weeks, so the maximum is 999 - 3 = 996. The changeable weeks come
         // from the child's own wishes, 1 to 10 without locked week 10. The wished weeks outside
         // the lock come from the father's 1 to 12 instead.
         const uint32_t pere = f.Cours({.Parente = CoursPere, .Etat = Pose, .Mobile = true, .NombreSemaines = 5,
                                        .Placees = SemainesLimites(1, 5), .Souhaitees = SemainesLimites(1, 12)});
         const uint32_t fils =
             f.Cours({.Parente = CoursFils, .Etat = Pose, .Mobile = true, .Fractionnement = Superposable,
                      .NombreSemaines = 2, .Placees = SemainesLimites(2, 3), .Souhaitees = SemainesLimites(1, 10)});
         f.Relier(pere, fils);
         f.Relier(pere, f.Cours({.Parente = CoursFils, .Mobile = true, .NombreSemaines = 3}));
         return fils;
       },
       {.CoursMobiles = 1, .CoursPlaces = 1, .CoursMobilesBis = 1, .SemainesMinimum = 2, .SemainesMaximum = 996,
        .SemainesReference = 5, .NombreSemaines = 2, .Souhaitees = d(SemainesLimites(1, 10)),
        .AjoutablesAuxSouhaitees = d(v & ~SemainesLimites(1, 5) & ~SemainesLimites(10, 10)),
        .Placees = d(SemainesLimites(2, 3)), .PlaceesModifiables = d(SemainesLimites(1, 9)),
        .SouhaiteesHorsVerrouillage = d(SemainesLimites(1, 12) & ~SemainesLimites(10, 10))}},
      {"placed child of a fixed father: its father's free weeks and its own", true, 0,
       [](TFixture& f) {
         // Weeks 1, 3 and 4 are excluded because the father already has them. Week 2 is his as
         // well, but it is put back because the child itself is placed there.
         const uint32_t pere = f.Cours({.Parente = CoursPere, .Etat = Pose, .NombreSemaines = 4,
                                        .Placees = SemainesLimites(1, 4), .Souhaitees = SemainesLimites(1, 4)});
         const uint32_t fils = f.Cours({.Parente = CoursFils, .Etat = Pose, .Placees = SemainesLimites(2, 2)});
         f.Relier(pere, fils);
         return fils;
       },
       {.CoursPlaces = 1, .SemainesReference = 4, .NombreSemaines = -1,
        .AjoutablesAuxSouhaitees = d(v & ~SemainesLimites(1, 4)), .Placees = d(SemainesLimites(2, 2)),
        .PlaceesModifiables = d((v & ~SemainesLimites(1, 4)) | SemainesLimites(2, 2))}},
      {"child whose weeks exceed what its father allows: a maximum of 0, never a wrapped count", true, 0,
       [](TFixture& f) {
         // The father counts 8 weeks but wishes for 2, so a difference of such unsigned counts
         // would fall below zero and turn into a huge maximum. The expected 0 is even lower than
         // the minimum of 1, so callers cannot rely on minimum <= maximum.
         const uint32_t pere = f.Cours({.Parente = CoursPere, .Mobile = true, .NombreSemaines = 8,
                                        .Souhaitees = SemainesLimites(1, 2)});
         const uint32_t fils = f.Cours({.Parente = CoursFils, .Mobile = true, .NombreSemaines = 1});
         f.Relier(pere, fils);
         return fils;
       },
       {.CoursMobiles = 1, .CoursMobilesBis = 1, .SemainesMinimum = 1, .SemainesMaximum = 0, .SemainesReference = 8,
        .NombreSemaines = 1, .AjoutablesAuxSouhaitees = d(v), .SouhaiteesHorsVerrouillage = d(SemainesLimites(1, 2))}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The mode must be in place before the limits are computed, since it decides what is editable.
    // The guard lives for one turn of the loop, so the next case starts from modification again.
    TModeEditionEssai mode(c.modification);
    Verrouiller(c.verrouillees);
    // Families of earlier cases stay in the base. They do not disturb the next ones because each
    // case creates its own courses and relations.
    const uint32_t article = c.famille(*this);
    // CalculerLimitesSemainesCours takes no course: it works on the one under the cursor of the
    // course table.
    ASSERT_TRUE(XiLire(cours->GetXi(), article));
    TypeLimitesSemainesCours l;
    CalculerLimitesSemainesCours(l);
    EXPECT_EQ(TexteLimites(l), TexteLimites(c.attendu));
    // The computation also looks at the father or the children, and must put the cursor back on
    // the course it started from.
    EXPECT_EQ(XiArticleCourant(cours->GetXi()), article);
  }
}

TEST_F(LimitesSemaines, WithoutCurrentCourseEverythingIsCleared) {
  TypeLimitesSemainesCours l;
  // Values left over from an earlier computation, to show that the structure is cleared and not
  // merely left alone when no course is current.
  l.NombreSemaines = 7;
  l.Placees.Bits = 6;
  CalculerLimitesSemainesCours(l);
  EXPECT_EQ(TexteLimites(l), TexteLimites(TypeLimitesSemainesCours{}));
}

TEST_F(LimitesSemaines, IntersectionOfTheFamilyStopsWhenEmptyAndIgnoresOtherKinds) {
  const uint32_t pere =
      Cours({.Parente = CoursPere, .Placees = SemainesLimites(1, 6) | (uint64_t{1} << 60), .Souhaitees = SemainesLimites(1, 8)});
  // The children's placed weeks 2 to 6 and 1 to 3 meet in 2 and 3. Their wished weeks 3 to 4 and 7
  // to 8 have nothing in common, so that intersection is empty.
  Relier(pere, Cours({.Parente = CoursFils, .Placees = SemainesLimites(2, 6), .Souhaitees = SemainesLimites(3, 4)}));
  Relier(pere, Cours({.Parente = CoursFils, .Placees = SemainesLimites(1, 3), .Souhaitees = SemainesLimites(7, 8)}));
  ASSERT_TRUE(XiLire(cours->GetXi(), pere));
  TypeDomaine s;
  IntersecterDomainesFils(kDomainesPlaces, s);
  EXPECT_EQ(s.Bits, SemainesLimites(2, 3));
  IntersecterDomainesFils(kDomainesSouhaites, s);
  EXPECT_EQ(s.Bits, 0u);
  // The set still held weeks 2 and 3 from the call before, so the result replaces the old content
  // and is not merged with it.
  s.Bits = 0xF0;
  // 3 is neither of the two kinds of domain, so the set must come back with the bits it had.
  IntersecterDomainesFils(3, s);
  EXPECT_EQ(s.Bits, 0xF0u);
  EXPECT_EQ(XiArticleCourant(cours->GetXi()), pere);
}

TEST(ModeEdition, FollowsTheClientFlagAndKeepsThePreviousMode) {
  // The steps below depend on a known start: modification as the current mode. The guard also
  // restores the process-wide mode if an assertion ends the test early.
  TModeEditionEssai garde(true);
  ASSERT_EQ(ModeEdition(), kModeModification);
  // The steps build on each other: the previous mode expected in a row is the mode of the row
  // before. Moving or removing one changes what the next must expect.
  struct Etape {
    const char* quoi;
    std::function<void()> faire;
    uint8_t mode, precedent;
  } etapes[] = {
      {"login in consultation", [] { SetModificationAutorisee(false); }, kModeConsultation, kModeModification},
      {"the same reply again", [] { MettreAJourAutorisation(); }, kModeConsultation, kModeConsultation},
      {"switch to modification", [] { SetModificationAutorisee(true); }, kModeModification, kModeConsultation},
      {"recomputed directly", [] { RecalculerModeEdition(false); }, kModeConsultation, kModeModification},
      {"from the flag as it stands", [] { MettreAJourAutorisation(); }, kModeModification, kModeConsultation},
  };
  // The second step leaves the mode as it was but still moves it into the previous one, so both
  // become consultation. The fourth sets the mode without touching the client's flag, which is why
  // the fifth, recomputing from that flag, returns to modification.
  for (const Etape& e : etapes) {
    SCOPED_TRACE(e.quoi);
    e.faire();
    EXPECT_EQ(ModeEdition(), e.mode);
    EXPECT_EQ(ModeEditionPrecedent(), e.precedent);
    EXPECT_EQ(EstModeEditionConsultation(), e.mode == kModeConsultation);
  }
  // Switches the client's flag off again, which also puts the mode in consultation. The guard is
  // destroyed after this line and brings the mode back to modification, so this call has to stay
  // inside its scope.
  SetModificationAutorisee(false);
}

}  // namespace
}  // namespace tq
