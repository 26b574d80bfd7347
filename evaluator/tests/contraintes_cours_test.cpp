// The constraint kinds of the course evaluator, each alone in its slot, on
// small plannings of the current base: occupation and room groups, wishes and
// unavailabilities, holidays (against Python's calendar), pauses, TD groups
// together, hour limits, incompatible subjects, gaps and the lunch break.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/temps/date_heure.h"
#include "base/tests/reference_python.h"
#include "evaluator/course/evaluation_cours.h"
#include "evaluator/engine/evaluation.h"
#include "evaluator/tests/essai_evaluateur.h"
#include "model/entities/jour_ferie.h"
#include "model/entities/matiere.h"
#include "model/entities/protection_cours.h"
#include "model/entities/partition.h"
#include "model/entities/relation_matieres.h"
#include "model/settings/parametres_demi_pension.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "evaluator/tests/planning_contraintes_essai.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {
namespace {

using namespace essai;

// The default study of the Evaluation helper: a test that gives no weeks is evaluated over all the
// valid ones.
const TypeDomaine kToutes{kSemainesValides};

// Evaluates one course with a chosen set of constraint kinds and turns the outcome into strings
// and numbers that are easy to compare. Entrees and SansBlocage look at the diagnostic of a place,
// Valeur at its weights; all three work on the evaluation returned by the first helper.
class ContraintesCours : public EssaiPlanningContraintes {
 protected:
  // The course evaluated with the kinds of those ranks alone.
  std::unique_ptr<TEvaluation> Evaluation(uint32_t c, std::initializer_list<int> rangs,
                                          const TypeDomaine& semaines = kToutes, bool personnalises = false) {
    // The evaluator takes the kinds to leave out, not those to keep, so the requested ranks are
    // inverted here. Ranks whose table entry is null have no kind to exclude and are skipped.
    std::vector<const TClasseContrainte*> sauf;
    for (int k = 0; k < kNombreClassesContraintes; ++k) {
      const TClasseContrainte* classe = ClassesContraintesCours()[static_cast<size_t>(k)];
      if (classe && std::find(rangs.begin(), rangs.end(), k) == rangs.end()) sauf.push_back(classe);
    }
    TEvaluateurCours ev(sauf);
    auto master = std::make_unique<TContexteMasterTQ>(jours, semaines, parJour);
    // Sets the same values as the defaults, but marks the parameters as personal. Weights stay as
    // they were, and kinds that count only with personal parameters, such as the TD groups, become
    // active.
    if (personnalises) master->SetParametres(kParametresEvaluationDefaut);
    return ev.Evaluer(c, std::move(master), 0);
  }
  // The entries of the place as "symptom:weeks" in order.
  static std::string Entrees(TEvaluation& e, const TypePlace& p) {
    auto d = e.CreerDiagnostic();
    e.EvaluerPlace(p, *d);
    std::ostringstream o;
    for (const TypeEntreeDiagnostic& x : d->GetListe())
      o << (o.tellp() ? " " : "") << static_cast<int>(x.Symptome) << ":" << x.Domaine.Bits;
    return o.str();
  }
  // The expected text of one entry, in the format of Entrees. Weeks outside the valid range are
  // masked off, because an expectation may be built from a domain that has some.
  static std::string Entree(TypeSymptome s, const TypeDomaine& w) {
    return std::to_string(static_cast<int>(s)) + ":" + std::to_string(w.Bits & kSemainesValides);
  }
  // Not the same as an empty Entrees: a place may carry entries that do not block.
  static bool SansBlocage(TEvaluation& e, const TypePlace& p) {
    auto d = e.CreerDiagnostic();
    e.EvaluerPlace(p, *d);
    return d->EstSansBlocage();
  }
  // Row ligne of week semaine at the place.
  static int32_t Valeur(TEvaluation& e, const TypePlace& p, int ligne, int semaine) {
    // The weights are declared before the value that points to them, so they outlive it. Rows
    // other than the total hold the raw count of one kind; kLigneTotal is the weighted sum.
    TPoidsValeurs poids;
    TValeurPlaceCours v(&poids);
    e.ValoriserPlace(p, v);
    return v.Ligne(ligne, semaine);
  }

};

TEST_F(ContraintesCours, AnotherCourseOnAResourceBlocksTheStartsThatOverlapIt) {
  const uint32_t prof = Ressource(GenreProfesseur, "P");
  // Two slots long and not yet placed, so its own place 0 blocks nothing and the results come from
  // the other course alone.
  const uint32_t c = Cours({.place = 0, .duree = 2, .etat = APoser, .semaines = SemainesEval({1, 2, 3})});
  Relation(prof, c, SemainesEval({1, 2, 3}));
  // The other course, when protected, is ABC's and lists LST.
  struct Cas {
    const char* quoi;
    uint8_t etat;
    bool protege;
    const char* utilisateur;  // logged in; nullptr: nobody
    TypeSymptome symptome;
  } cas[] = {{"placed", Pose, false, nullptr, TypeSymptome::DOccupe},
             {"imposed", Impose, false, nullptr, TypeSymptome::DOccupeVerrouille},
             {"placed, protected for ETR", Pose, true, "ETR", TypeSymptome::DOccupeProtege},
             {"imposed, protected for ETR", Impose, true, "ETR", TypeSymptome::DOccupeVerrouille},
             {"placed, protected for nobody logged in", Pose, true, nullptr, TypeSymptome::DOccupeProtege},
             {"placed, protected but LST is listed", Pose, true, "LST", TypeSymptome::DOccupe},
             {"placed, protected but ABC owns it", Pose, true, "ABC", TypeSymptome::DOccupe}};
  TBaseUtilisateurs& utilisateurs = BaseUtilisateurs();
  for (const Cas& k : cas) {
    // A 3-slot course at day 1, slot 4, weeks 2 and 3.
    const uint32_t autre = Cours({.place = Place(1, 4), .duree = 3, .etat = k.etat, .semaines = SemainesEval({2, 3})});
    if (k.protege) {
      // A protected course needs both parts: the access level and owner written into the course
      // itself, and a row in the protection table that names the listed user. The cases then log
      // in as the owner, as the listed user, as a third user or as nobody.
      TypeCoursMemoire e;
      ASSERT_TRUE(TCours::Lire(autre, e));
      e.Protection = AccesProtege;
      AffecterReferenceUtilisateurParNom(e.Proprietaire, "ABC");
      // The table methods return a result object on failure and null on success, so the Ref must
      // be empty; it also releases the object if there is one.
      ASSERT_FALSE(Ref<IResultat>(cours->ModifierArticle(autre, &e))) << k.quoi;
      TypeProtectionCoursMemoire pr{};
      pr.Cours = autre;
      pr.Designation.Genre = TypeGenreAdministre::User;
      AffecterReferenceUtilisateurParNom(pr.Designation.Reference, "LST");
      uint32_t article = 0;
      ASSERT_FALSE(Ref<IResultat>(TableProtectionsCoursCourante()->CreerArticle(&pr, article))) << k.quoi;
    }
    // Sets or clears the user in every round, since the login is global and would otherwise carry
    // over from the case before.
    if (k.utilisateur) utilisateurs.DefinirUtilisateurCourant(CrypterIdentifiant(k.utilisateur));
    else utilisateurs.EffacerUtilisateurCourant();
    const uint32_t rel = Relation(prof, autre, SemainesEval({2, 3}));
    auto e = Evaluation(c, {kSuperposition});
    for (int h = 0; h < parJour - 1; ++h) {
      // The other course fills slots 4 to 6 and this one takes two slots, h and h + 1. They
      // overlap from h = 3, which reaches slot 4, to h = 6, which begins on the last occupied
      // slot; 2 and 7 just miss it.
      const bool chevauche = h >= 3 && h <= 6;
      EXPECT_EQ(Entrees(*e, {1, h}), chevauche ? Entree(k.symptome, SemainesEval({2, 3})) : "") << k.quoi << " " << h;
      TypeNumerosEtDomaines occupes;
      e->GetOccupationPlace({1, h}, occupes);
      // The occupation list must agree with the diagnostic: the occupying course is recorded at
      // the same starts, once, whatever symptom its state and protection give.
      EXPECT_EQ(occupes.size(), chevauche ? 1u : 0u) << k.quoi << " " << h;
    }
    EXPECT_EQ(Entrees(*e, {0, 4}), "") << "another day";
    // The quick evaluation names the course at its own place's overlaps.
    TypeNumerosEtDomaines rapide;
    // Evaluated at a single place: a start at slot 5 covers 5 and 6, both inside the other course,
    // so exactly that course is named.
    EvaluationRapideCours(c, kToutes, rapide, static_cast<int32_t>(Place(1, 5)));
    ASSERT_EQ(rapide.size(), 1u) << k.quoi;
    EXPECT_EQ(rapide[0].Numero, autre);
    // Takes the course off the teacher before the next case. It stays in the planning at the same
    // place, and without this the following rounds would find several occupants.
    ASSERT_FALSE(Ref<IResultat>(relations->SupprimerArticle(rel)));
  }
  // Leaves no user logged in for the tests that run after this one in the same process.
  utilisateurs.EffacerUtilisateurCourant();
}

TEST_F(ContraintesCours, ARoomGroupIsFullWhenEveryRoomIsTaken) {
  // The 3 is the number of rooms that the group can give at one time, fewer than the five it
  // contains, so the group can be full while single rooms are still free.
  const uint32_t groupe = Ressource(GenreSalle, "G", 3);
  std::vector<uint32_t> salles;
  for (const char* n : {"S1", "S2", "S3", "S4", "S5"}) {
    salles.push_back(Ressource(GenreSalle, n));
    Contenir(groupe, salles.back());
  }
  const TypeDomaine s = SemainesEval({5});
  // Courses of the group at day 0: two at slot 2, three at slot 6.
  for (auto [h, salle] : std::vector<std::pair<int, int>>{{2, 2}, {2, 3}, {6, 2}, {6, 3}, {6, 4}}) {
    const uint32_t autre = Cours({.place = Place(0, h), .etat = Pose, .semaines = s});
    // Indices 2 to 4 are S3 to S5. The evaluated course uses S1 and S2, so it shares no room with
    // these courses and what blocks it is the group's count alone.
    Relation(salles[static_cast<size_t>(salle)], autre, s);
  }
  struct Cas {
    const char* quoi;
    int salles;
    std::string a2, a6;
  } cas[] = {
      {"one room of the group", 1, "", Entree(TypeSymptome::DGroupeSature, s)},
      // One entry per room of the course.
      {"two rooms: the other one taken away", 2,
       Entree(TypeSymptome::DGroupeSature, s) + " " + Entree(TypeSymptome::DGroupeSature, s),
       Entree(TypeSymptome::DGroupeSature, s) + " " + Entree(TypeSymptome::DGroupeSature, s)},
  };
  for (const Cas& k : cas) {
    const uint32_t c = Cours({.place = Place(2, 0), .etat = APoser, .semaines = s});
    // At slot 2 two rooms are taken: one more makes 3 and fits, two more make 4 and exceed the
    // group's 3. At slot 6 three are taken, so a single room is already too many. Slot 4 has no
    // other course and stays free in both cases.
    for (int i = 0; i < k.salles; ++i) Relation(salles[static_cast<size_t>(i)], c, s);
    auto e = Evaluation(c, {kPic}, s);
    EXPECT_EQ(Entrees(*e, {0, 2}), k.a2) << k.quoi;
    EXPECT_EQ(Entrees(*e, {0, 6}), k.a6) << k.quoi;
    EXPECT_EQ(Entrees(*e, {0, 4}), "") << k.quoi;
  }
}

TEST_F(ContraintesCours, WishesAddValueAndUnavailabilitiesBlockTheStartsThatRunIntoThem) {
  const uint32_t prof = Ressource(GenreProfesseur, "P");
  const uint32_t c = Cours({.place = 0, .duree = 3, .etat = APoser, .semaines = SemainesEval({1, 2})});
  const uint32_t rel = Relation(prof, c, SemainesEval({1, 2}));
  // The course unavailable at day 1 slots 5-6 in week 1; the teacher at day
  // 2 slot 0 in week 2; wishes of both at day 0, 4 to 5.
  DisponibiliteCours(c, GRDisponibilite, Place(1, 5), Place(1, 6), SemainesEval({1, 7}));
  // A single slot at the start of a day, so with a three-slot course only the start at 0 reaches
  // it.
  DisponibiliteRessource(prof, GRDisponibilite, Place(2, 0), Place(2, 0), SemainesEval({2}));
  DisponibiliteCours(c, GRVoeu, Place(0, 4), Place(0, 5), SemainesEval({1, 2}));
  DisponibiliteRessource(prof, GRVoeu, Place(0, 4), Place(0, 5), SemainesEval({2}));
  // Nothing of it: reversed, or beyond the week.
  DisponibiliteCours(c, GRDisponibilite, Place(0, 8), Place(0, 7), SemainesEval({1}));
  // Neither this one nor the reversed range may have an effect. If the reversed range counted, it
  // would block starts around slots 7 and 8 of day 0, which the loop below requires to be without
  // blocking.
  DisponibiliteCours(c, GRDisponibilite, Place(jours, 0), Place(jours, 3), SemainesEval({1}));
  auto e = Evaluation(c, {kIndispo}, SemainesEval({1, 2}));
  const std::string cours1 = Entree(TypeSymptome::DIndispoCours, SemainesEval({1}));
  for (int h = 0; h + 3 <= parJour; ++h) {
    // Slots 5 and 6 are hit by a three-slot course when h + 2 >= 5 and h <= 6, so from 3 to 6. The
    // unavailability also names week 7, which is outside the study and therefore not expected.
    EXPECT_EQ(Entrees(*e, {1, h}), h >= 3 && h <= 6 ? cours1 : "") << "day 1 slot " << h;
    EXPECT_TRUE(SansBlocage(*e, {0, h})) << "wishes only, day 0 slot " << h;
  }
  // None before the first start.
  EXPECT_EQ(Entrees(*e, {2, 0}), Entree(TypeSymptome::DIndispoRessource, SemainesEval({2})));
  EXPECT_EQ(Entrees(*e, {2, 1}), "");
  {
    auto d = e->CreerDiagnostic();
    e->EvaluerPlace({2, 0}, *d);
    // The cause of a resource's unavailability is the relation that brings the resource to the
    // course, not the resource's own number.
    EXPECT_EQ(d->GetListe()[0].Cause, rel);
  }
  // A wish blocks nothing; with the default weights 50 (course) and 15
  // (resource) a slot shared with it.
  struct Cas {
    int heure, semaine;
    // The wish covers slots 4 and 5. Start 2 reaches slot 4 only: 50. Start 3 reaches both: 100.
    // In week 2 the teacher's wish adds 15 a slot, so start 4 gives 2 * 50 + 2 * 15 = 130 and
    // start 5, with one slot shared, 65. Starts 1 and 6 stop before or begin after the wish.
    int32_t total;
  } cas[] = {{2, 1, 50}, {3, 1, 100}, {4, 2, 130}, {5, 2, 65}, {6, 2, 0}, {1, 2, 0}};
  for (const Cas& k : cas) {
    EXPECT_EQ(Valeur(*e, {0, k.heure}, kLigneTotal, k.semaine), k.total) << k.heure << " week " << k.semaine;
  }
}

TEST_F(ContraintesCours, AnUnavailabilityAcrossDaysIsValuedOnEachSlotItShares) {
  const uint32_t c = Cours({.place = 0, .duree = 2, .etat = APoser, .semaines = SemainesEval({1})});
  // From day 0's last slot to day 1's slot 1.
  DisponibiliteCours(c, GRVoeu, Place(0, parJour - 1), Place(1, 1), SemainesEval({1}));
  auto e = Evaluation(c, {kIndispo}, SemainesEval({1}));
  // The range covers three consecutive slots over midnight: the last of day 0, then slots 0 and 1
  // of day 1. A two-slot course shares one of them from the second last slot of day 0, two from
  // slot 0 of day 1 and one from slot 1.
  EXPECT_EQ(Valeur(*e, {0, parJour - 2}, 1, 1), 1) << "the day's last slot";
  EXPECT_EQ(Valeur(*e, {1, 0}, 1, 1), 2);
  EXPECT_EQ(Valeur(*e, {1, 1}, 1, 1), 1);
  EXPECT_EQ(Valeur(*e, {1, 2}, 1, 1), 0);
}

TEST_F(ContraintesCours, HolidaysFallOnTheWeekdayOfEachGridDay) {
  TNetJourFerie* feries = TableJoursFeriesCourante();
  ASSERT_NE(feries, nullptr);
  struct Cas {
    const char* quoi;
    // A mask of weekdays. The cases show that 2 stands for Monday up to 64 for Saturday: 62 is 2 +
    // 4 + 8 + 16 + 32, and the second case leaves out 8, Wednesday. In the third, the first date
    // is a Sunday, which is not a working day itself.
    TypeEnsembleJours jours;
    int annee, mois, jour;
  } cas[] = {
      {"Monday to Friday, first date a Monday", 62, 2026, 8, 31},
      {"no Wednesday, first date a Thursday", 2 | 4 | 16 | 32 | 64, 2026, 9, 3},
      {"Tuesday to Saturday, first date a Sunday", 4 | 8 | 16 | 32 | 64, 2026, 9, 6},
  };
  // Holidays: single days and one period over a week end, and one long
  // before the year (nothing).
  const std::vector<std::pair<TDateTime, TDateTime>> periodes = {
      {EncoderDate(2026, 9, 9), EncoderDate(2026, 9, 9)},    {EncoderDate(2026, 11, 11), EncoderDate(2026, 11, 11)},
      {EncoderDate(2026, 12, 24), EncoderDate(2027, 1, 2)},  {EncoderDate(2027, 5, 8), EncoderDate(2027, 5, 10)},
      {EncoderDate(2027, 8, 27), EncoderDate(2027, 9, 5)},   {EncoderDate(2020, 1, 1), EncoderDate(2020, 1, 1)},
  };
  // Recorded once for all cases: the same dates must fall on other grid days and weeks as the
  // working days and the first date change.
  for (const auto& [a, b] : periodes) Ferie(a, b);
  for (const Cas& k : cas) {
    JoursOuvresDe(base)->SetJoursOuvres(k.jours);
    const int32_t n = JoursOuvresDe(base)->GetNombreJoursOuvres();
    base->ParametresTemps()->SetPremiereDate(EncoderDate(k.annee, k.mois, k.jour));
    // The script's input: one line with the weekday mask and first date, then one line for each
    // period as whole day numbers. The cast drops any time of day.
    std::ostringstream entree;
    entree << static_cast<int>(k.jours) << " " << k.annee << " " << k.mois << " " << k.jour << "\n";
    for (const auto& [a, b] : periodes) entree << static_cast<int64_t>(a) << " " << static_cast<int64_t>(b) << "\n";
    const std::vector<std::string> attendu =
        LignesPython("jours_feries.py", "", entree.str(), "evaluator/tests/tools");
    // The script answers one line for each grid day. This has to be an assertion that stops the
    // test, because the loop below indexes the lines by day.
    ASSERT_EQ(attendu.size(), static_cast<size_t>(n)) << k.quoi;
    const uint32_t c = Cours({.place = 0, .etat = APoser, .semaines = kToutes});
    // The helper passes this field to the master, so it must hold the new number of days before
    // the evaluation is created.
    jours = n;
    auto e = Evaluation(c, {kFerie});
    for (int32_t d = 0; d < n; ++d) {
      const std::string entrees = Entrees(*e, {d, 0});
      // Keeps what follows the colon, the week mask in decimal, the form in which the script
      // writes it. A day without holidays has no entry and is compared as 0.
      const std::string semaines = entrees.empty() ? "0" : entrees.substr(entrees.find(':') + 1);
      EXPECT_EQ(semaines, attendu[static_cast<size_t>(d)]) << k.quoi << " day " << d;
    }
  }
}

TEST_F(ContraintesCours, AnActivePauseStrictlyInsideTheCourseBlocksTheStart) {
  Dp().SetPauseActive(2, true);
  // The pause at 5 lies between slots 4 and 5. A two-slot course crosses it only when it starts at
  // 4; one that starts at 3 ends there, and one that starts at 5 begins there.
  Dp().SetPausePlace(2, 5);
  Dp().SetPauseActive(3, false);
  // The inactive pause is set at a place that a start of 7 would cross, so the loop also checks
  // that inactive pauses are ignored.
  Dp().SetPausePlace(3, 8);
  const uint32_t garde = CoursAvec({.place = 0, .duree = 2, .etat = APoser, .semaines = SemainesEval({4})}, 0, true);
  auto e = Evaluation(garde, {kPause}, SemainesEval({4}));
  for (int h = 0; h + 2 <= parJour; ++h)
    EXPECT_EQ(Entrees(*e, {1, h}), h == 4 ? Entree(TypeSymptome::DPauses, SemainesEval({4})) : "") << h;
  // Without RESPECTERPAUSES, or with no active pause, the kind is left out.
  const uint32_t libre = CoursAvec({.place = 0, .duree = 2, .etat = APoser, .semaines = SemainesEval({4})}, 0, false);
  // A kind that has nothing to check for a course is not built at all, so the count is 0 and not
  // merely the list of entries empty.
  EXPECT_EQ(Evaluation(libre, {kPause})->NombreContraintes(), 0);
  Dp().SetPauseActive(2, false);
  EXPECT_EQ(Evaluation(garde, {kPause})->NombreContraintes(), 0);
}

TEST_F(ContraintesCours, TDGroupsOfAPartitionAreValuedTogether) {
  const uint32_t classe = Ressource(GenreClasse, "C");
  // Both TD groups belong to the same partition of the class, and that is what links their courses
  // here: the evaluated course has no relation to T2.
  const uint32_t partition = Partition(classe, "Demi");
  const uint32_t td1 = RessourceAvec(GenreTD, "T1", 0, 0, partition), td2 = RessourceAvec(GenreTD, "T2", 0, 0, partition);
  const TypeDomaine s = SemainesEval({3, 4});
  const uint32_t c = Cours({.place = 0, .duree = 2, .etat = APoser, .semaines = s});
  Relation(td1, c, s);
  // The other group's courses: same length at day 1 slot 2 (week 3), another
  // length at day 1 slot 6.
  Relation(td2, Cours({.place = Place(1, 2), .duree = 2, .etat = Pose, .semaines = SemainesEval({3})}), s);
  Relation(td2, Cours({.place = Place(1, 6), .duree = 3, .etat = Pose, .semaines = s}), s);
  auto e = Evaluation(c, {kSuperposerTD}, s, true);
  // Row 4 counts the matching courses of the other group. At slot 2 in week 3 one starts at the
  // same time with the same length, which is worth 500 in the total. In week 4 that course is not
  // placed, and at slot 6 the other one lasts 3 slots and not 2, so both give 0.
  EXPECT_EQ(Valeur(*e, {1, 2}, 4, 3), 1);
  EXPECT_EQ(Valeur(*e, {1, 2}, kLigneTotal, 3), 500);
  EXPECT_EQ(Valeur(*e, {1, 2}, 4, 4), 0);
  EXPECT_EQ(Valeur(*e, {1, 6}, 4, 3), 0);
  EXPECT_EQ(Entrees(*e, {1, 2}), "");
  // Without personal parameters nothing is counted.
  EXPECT_EQ(Valeur(*Evaluation(c, {kSuperposerTD}, s, false), {1, 2}, 4, 3), 0);
}

TEST_F(ContraintesCours, HourLimitsOfTheSubjectAndOfTheResources) {
  const TypeDomaine s = SemainesEval({6});
  struct Cas {
    // The evaluated course adds its two slots to those already placed. With a daily limit of 4, 3
    // + 2 = 5 fails on day 0 and 2 + 2 = 4 passes on day 1. With a weekly limit of 6, 3 + 2 + 2 =
    // 7 fails and 2 + 2 + 2 = 6 passes: reaching the limit exactly is allowed.
    const char* quoi;
    int rang;
    uint32_t matiereJour, matiereSemaine, ressourceJour, ressourceSemaine;
    int heuresJour0;  // slots of the class's other courses on day 0
    int heuresJour1;
    bool echecJour0, echecJour1;
    TypeSymptome symptome;
  } cas[] = {
      {"subject per day: 3 of 4 fail a 2-slot course", kJourMatiere, 4, 0, 0, 0, 3, 2, true, false,
       TypeSymptome::DMaxHeureJourMatiere},
      {"subject per week: 5 of 6", kSemaineMatiere, 0, 6, 0, 0, 3, 2, true, true, TypeSymptome::DMaxHeureHebdoMatiere},
      {"subject per week: 4 of 6", kSemaineMatiere, 0, 6, 0, 0, 2, 2, false, false,
       TypeSymptome::DMaxHeureHebdoMatiere},
      {"resource per day", kJourRessource, 0, 0, 4, 0, 3, 2, true, false, TypeSymptome::DMaxHeureJourRessource},
      {"resource per week", kSemaineRessource, 0, 0, 0, 6, 3, 2, true, true, TypeSymptome::DMaxHeureHebdoRessource},
      {"a limit of 0 is no limit", kJourRessource, 0, 0, 0, 0, 4, 4, false, false,
       TypeSymptome::DMaxHeureJourRessource},
  };
  for (const Cas& k : cas) {
    // A subject and a class of its own for each case, named after it, so the hours placed in
    // earlier cases do not count in this one.
    const uint32_t m = Matiere(std::string("M") + k.quoi, k.matiereJour, k.matiereSemaine);
    const uint32_t classe = RessourceAvec(GenreClasse, std::string("C") + k.quoi, k.ressourceJour, k.ressourceSemaine);
    const uint32_t c = CoursAvec({.place = 0, .duree = 2, .etat = APoser, .semaines = s}, m);
    const uint32_t rel = Relation(classe, c, s);
    for (auto [jour, heures] : {std::pair{0, k.heuresJour0}, std::pair{1, k.heuresJour1}}) {
      if (!heures) continue;
      // Placed from slot 8, while the evaluated start is slot 1: the courses do not overlap, and
      // the limit adds up hours wherever they lie in the day.
      const uint32_t autre = CoursAvec({.place = Place(jour, 8), .duree = static_cast<uint32_t>(heures), .etat = Pose,
                                        .semaines = s},
                                       m);
      Relation(classe, autre, s);
    }
    auto e = Evaluation(c, {k.rang}, s);
    for (auto [jour, echec] : {std::pair{0, k.echecJour0}, std::pair{1, k.echecJour1}, std::pair{2, false}}) {
      const bool pourJour = k.rang == kJourMatiere || k.rang == kJourRessource;
      // A weekly limit does not depend on the day tried, so its outcome is the same on days 0, 1
      // and 2 and echecJour0 serves for all of them. Daily limits use the value of the day, and
      // day 2, which has no other course, must pass.
      const bool attendu = pourJour ? echec : k.echecJour0;
      auto d = e->CreerDiagnostic();
      e->EvaluerPlace({jour, 1}, *d);
      // Stops the test on a wrong count, because the checks below read the first entry.
      ASSERT_EQ(d->Nombre(), attendu ? 1 : 0) << k.quoi << " day " << jour;
      if (!attendu) continue;
      EXPECT_EQ(d->GetListe()[0].Symptome, k.symptome) << k.quoi;
      // Even for a limit of the subject, the cause is the relation to the class, whose hours are
      // the ones added up.
      EXPECT_EQ(d->GetListe()[0].Cause, rel) << k.quoi;
      EXPECT_EQ(d->GetListe()[0].Domaine.Bits, s.Bits) << k.quoi;
    }
  }
}

TEST_F(ContraintesCours, ASubjectDayValuesTheNeighbourDays) {
  const TypeDomaine s = SemainesEval({6});
  // The daily limit of 4 is not reached, as 2 + 1 = 3, so the kind has no failure to report here
  // and what is tested is the value it gives to the days.
  const uint32_t m = Matiere("M", 4, 0);
  const uint32_t classe = Ressource(GenreClasse, "C");
  const uint32_t c = CoursAvec({.place = 0, .duree = 1, .etat = APoser, .semaines = s}, m);
  Relation(classe, c, s);
  Relation(classe, CoursAvec({.place = Place(1, 3), .duree = 2, .etat = Pose, .semaines = s}, m), s);
  auto e = Evaluation(c, {kJourMatiere}, s);
  // Row 5 depends on the distance in days and not on the slot: the other course is at slots 3 and
  // 4 of day 1, yet slot 0 of that day has the full value, and slot 7 of days 0 and 2 the smaller
  // one. Two days away nothing is left.
  EXPECT_EQ(Valeur(*e, {1, 0}, 5, 6), 2 * jours) << "the day itself";
  EXPECT_EQ(Valeur(*e, {0, 7}, 5, 6), 2);
  EXPECT_EQ(Valeur(*e, {2, 7}, 5, 6), 2);
  EXPECT_EQ(Valeur(*e, {3, 7}, 5, 6), 0);
  // The row is filled, as the first check shows, but the total stays at 0.
  EXPECT_EQ(Valeur(*e, {1, 0}, kLigneTotal, 6), 0) << "a negative weight adds nothing";
}

TEST_F(ContraintesCours, IncompatibleSubjectsMayNotShareADay) {
  const TypeDomaine s = SemainesEval({2});
  const uint32_t maths = Matiere("Maths", 0, 0), sport = Matiere("Sport", 0, 0), art = Matiere("Art", 0, 0);
  Incompatibles(maths, sport);
  const uint32_t classe = Ressource(GenreClasse, "C");
  const uint32_t c = CoursAvec({.place = 0, .duree = 1, .etat = APoser, .semaines = s}, maths);
  Relation(classe, c, s);
  Relation(classe, CoursAvec({.place = Place(1, 9), .duree = 1, .etat = Pose, .semaines = s}, sport), s);
  // Art is not declared incompatible with maths, so day 2 shows that another subject on the same
  // day is not enough to block.
  Relation(classe, CoursAvec({.place = Place(2, 9), .duree = 1, .etat = Pose, .semaines = s}, art), s);
  auto e = Evaluation(c, {kIncompatibles}, s);
  // The sport course takes slot 9 only, but the whole day is refused: starts 0 and 5 do not touch
  // it and get the same entry as 9.
  for (int h : {0, 5, 9})
    EXPECT_EQ(Entrees(*e, {1, h}), Entree(TypeSymptome::DMatieresIncompatibles, s)) << h;
  EXPECT_EQ(Entrees(*e, {2, 9}), "");
  EXPECT_EQ(Entrees(*e, {0, 9}), "");
  // No incompatible subject: the kind is left out.
  EXPECT_EQ(Evaluation(CoursAvec({.place = 0, .etat = APoser, .semaines = s}, art), {kIncompatibles})->NombreContraintes(),
            0);
}

TEST_F(ContraintesCours, AGapOfOneBlocksTheStartsRightBeforeAndAfterATeachersCourse) {
  const TypeDomaine s = SemainesEval({8});
  Dp().SetEspacementMinimumProfesseur(1);
  // A gap of 0 switches the rule off for classes while it stays on for teachers, so the class's
  // course on day 2 must leave no entry.
  Dp().SetEspacementMinimumClasse(0);
  const uint32_t prof = Ressource(GenreProfesseur, "P"), classe = Ressource(GenreClasse, "C");
  const uint32_t c = Cours({.place = 0, .duree = 2, .etat = APoser, .semaines = s});
  Relation(prof, c, s);
  Relation(classe, c, s);
  // The teacher's course at day 1, slots 5-6; the class's at day 2, 5-6.
  Relation(prof, Cours({.place = Place(1, 5), .duree = 2, .etat = Pose, .semaines = s}), s);
  Relation(classe, Cours({.place = Place(2, 5), .duree = 2, .etat = Pose, .semaines = s}), s);
  auto e = Evaluation(c, {kEspacement}, s);
  const std::string ecart = Entree(TypeSymptome::DEspacementCours, s);
  for (int h = 0; h + 2 <= parJour; ++h) {
    // The teacher's course fills slots 5 and 6. A start at 3 ends on slot 4 and one at 7 follows
    // slot 6, both with no free slot between. Start 2 leaves slot 4 free and start 8 leaves slot
    // 7. Starts 4 to 6 overlap the course, which is reported by another kind.
    EXPECT_EQ(Entrees(*e, {1, h}), h == 3 || h == 7 ? ecart : "") << h;
    EXPECT_EQ(Entrees(*e, {2, h}), "") << "no gap for classes";
  }
  Dp().SetEspacementMinimumProfesseur(0);
  // With both gaps at 0 there is nothing left to check and the kind is not built.
  EXPECT_EQ(Evaluation(c, {kEspacement}, s)->NombreContraintes(), 0);
}

TEST_F(ContraintesCours, TheLunchBreakIsKeptWithinItsWindow) {
  const TypeDomaine s = SemainesEval({1, 2});
  // Window [8, 12), a break of 2 slots, for teachers.
  Dp().SetActivation(true);
  Dp().SetDebut(8);
  Dp().SetFin(12);
  Dp().SetDuree(2);
  // The setting is a set of resource kinds with one bit for each, so the teacher's kind number is
  // shifted into a mask.
  Dp().SetGenresRessources(static_cast<TypeListeGenreRessource>(1u << GenreProfesseur));
  const uint32_t prof = Ressource(GenreProfesseur, "P");
  const uint32_t c = Cours({.place = 0, .duree = 2, .etat = APoser, .semaines = s});
  Relation(prof, c, s);
  // The teacher teaches at day 1 slots 8-9 in week 1.
  Relation(prof, Cours({.place = Place(1, 8), .duree = 2, .etat = Pose, .semaines = SemainesEval({1})}), s);
  auto e = Evaluation(c, {kDemiPension}, s);
  const std::string semaine1 = Entree(TypeSymptome::DDemiPension, SemainesEval({1}));
  const std::string deux = Entree(TypeSymptome::DDemiPension, s);
  for (int h = 0; h + 2 <= parJour; ++h) {
    // Alone, a start of 9 leaves slots 8 and 11 apart; in week 1 the
    // teacher's 8-9 leaves 10-11, which starts of 10 and 11 take.
    EXPECT_EQ(Entrees(*e, {0, h}), h == 9 ? deux : "") << h;
    // A start of 8 overlaps the teacher's own course in week 1, yet slots 10 and 11 stay free for
    // the break, so this kind reports nothing there. In week 2 the teacher has no other course,
    // and only the start of 9 fails, as on day 0.
    EXPECT_EQ(Entrees(*e, {1, h}), h == 9 ? deux : h == 10 || h == 11 ? semaine1 : "") << h;
  }
  // A course that covers the whole window fails in every week.
  const uint32_t long4 = Cours({.place = 0, .duree = 4, .etat = APoser, .semaines = s});
  const uint32_t rel4 = Relation(prof, long4, s);
  {
    auto e4 = Evaluation(long4, {kDemiPension}, s);
    auto d = e4->CreerDiagnostic();
    // Four slots from 8 fill 8 to 11, so no free slot remains for the break, whatever else the
    // teacher has that day.
    e4->EvaluerPlace({0, 8}, *d);
    ASSERT_EQ(d->Nombre(), 1);
    EXPECT_EQ(d->GetListe()[0].Domaine.Bits, s.Bits);
    EXPECT_EQ(d->GetListe()[0].Cause, rel4);
  }
  Dp().SetActivation(false);
  // The window, duration and resource kinds are still set: the activation alone decides whether
  // the kind is built.
  EXPECT_EQ(Evaluation(c, {kDemiPension}, s)->NombreContraintes(), 0);
}

}  // namespace
}  // namespace tq
