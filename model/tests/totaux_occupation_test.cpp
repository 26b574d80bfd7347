// Occupation totals on small plannings: the loads of courses and their
// recount into the resources' counters, the capacities and the load texts
// (against the Python reference of model/tests/tools/totaux_occupation.py,
// written from the rules: random courses, availabilities and excluded
// places; months against datetime), the list of resources to recount and
// the tables' reactions that fill it, and the stored settings and excluded
// places.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "base/flux/flux.h"
#include "base/tests/reference_python.h"
#include "base/temps/date_heure.h"
#include "model/entities/jour_ferie.h"
#include "model/entities/partition.h"
#include "model/entities/ponderation.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/settings/wz_stream.h"
#include "model/tests/planning_occupations_essai.h"
#include "model/walks/totaux_occupation.h"
#include "platform/arithmetique/muldiv.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {
namespace {

using namespace essai;

// Week w of a set is bit w, so week 1 alone is the value 2; the hand-written reference lines
// further down rely on this.
TypeDomaine SemainesTotaux(std::initializer_list<int> semaines) { return SemainesOccupation(semaines); }
constexpr TypeDomaine kAnnee{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};

// Describes one course for CoursT, made for designated initialisers: a test names just the fields
// that matter to it. The defaults give a placed simple course at place 0 lasting 2 places, which
// is 60 minutes on the 2-places-an-hour grid, with no weeks and no weighting.
struct TCoursTotaux {
  // Counted from 0 through the week, 20 places a day: place 45 is on the third day. The value 100,
  // just past the grid, goes with unplaced courses.
  uint32_t place = 0;
  uint32_t duree = 2;
  uint8_t etat = Pose;
  TypeDomaine placees{};
  // When left empty, CoursT copies the placed weeks here. A course has no wished weeks at all only
  // if both sets are empty.
  TypeDomaine souhaitees{};
  // The number of weeks still to spread for an unplaced course; it may differ from the count of
  // wished weeks, as in the example with 5 weeks over 4.
  uint32_t semaines = 0;
  uint8_t parente = CoursSimple;
  uint8_t mobile = 0;
  // Both weightings are record numbers returned by Ponderation, not factors; 0 means no weighting.
  uint32_t ponderation = 0;
  uint32_t ponderationT2 = 0;
};

class TotauxOccupation : public EssaiPlanningOccupations {
 protected:
  // The grid comes first because the set of excluded places is made to its size. A fatal assertion
  // only leaves the function it stands in, so each step that may fail is followed by a check that
  // stops the set-up.
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    if (HasFatalFailure()) return;
    GrilleDeCentPlaces();
    if (HasFatalFailure()) return;
    // The last argument is a mask with one bit per kind of resource. Only teachers take a lunch
    // break here, so classes and groups show counts without any lunch allowance.
    DemiPension(8, 10, 1, 1u << GenreProfesseur);
    InitialiserPlacesExclues();
  }
  TParametresUtilisateur& Utilisateur() { return ParametresUtilisateurDe(base); }
  // Creates a weighting and returns its record number. The value is a factor in 36,000ths: 54,000
  // multiplies by 3/2, 18,000 by 1/2 and 12,000 by 1/3. An empty result from the table means the
  // record was accepted.
  uint32_t Ponderation(uint32_t valeur) {
    TypePonderationMemoire p{};
    p.Valeur = valeur;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TablePonderationCourante()->CreerArticle(&p, article)));
    return article;
  }
  // Creates the course and returns its record number without choosing it as the current one; tests
  // that measure a course pass the number to RendreCourante. Fields not copied below stay zero.
  uint32_t CoursT(const TCoursTotaux& o) {
    TypeCoursMemoire c{};
    c.Parente = o.parente;
    c.Etat = o.etat;
    c.Place = o.place;
    c.Duree = o.duree;
    c.DomaineCours = o.placees;
    c.DomainePotentiel = o.souhaitees.EstVide() ? o.placees : o.souhaitees;
    c.NombreSemaines = o.semaines;
    c.Mobile = o.mobile;
    c.Ponderation = o.ponderation;
    c.PonderationT2 = o.ponderationT2;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(cours->CreerArticle(&c, article)));
    return article;
  }
  // Both bounds belong to the holiday: the same date given twice closes that whole day.
  uint32_t Ferie(TDateTime debut, TDateTime fin) {
    TypeJourFerieMemoire j{};
    j.DateDebut = debut;
    j.DateFin = fin;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableJoursFeriesCourante()->CreerArticle(&j, article)));
    return article;
  }
  // Gives the table's own record, not a copy. Tests call it again after each recount, and take a
  // copy before changing fields.
  const TypeRessourceMemoire& Lue(uint32_t r) { return *ressources->Adresse(r); }
  // The recount works on the current resource, so the cursor has to move first. It runs whether or
  // not the resource is on the list to recount, unlike MettreAJourRessourceCourante.
  void Recompter(uint32_t r) {
    RendreCourante(ressources, r);
    RecompterRessourceCourante();
  }
};

// ---------------------------------------------------------- worked examples

TEST_F(TotauxOccupation, TheWorkedCapacityAndRateOfOneWeek) {
  const uint32_t prof = Ressource(GenreProfesseur, "Dupont");
  DisponibiliteRessource(prof, GRDisponibilite, 8, 9, SemainesTotaux({1}));
  RendreCourante(ressources, prof);
  // Place 8 stands in for the lunch break of Monday, place 9 counts, and
  // five lunch breaks are added.
  EXPECT_EQ(CompterPlacesIndisponibles(SemainesTotaux({1})), 6);
  // Availabilities and lunch breaks are counted apart from excluded places, and the capacity takes
  // both off: 100 - 6 - 0 = 94.
  EXPECT_EQ(CompterPlacesExclues(SemainesTotaux({1})), 0);
  EXPECT_EQ(CapaciteRessourceCourante(SemainesTotaux({1})), 94);
  // Mode 1 gives the rate: 600 minutes out of 94 places of 30 minutes, 2,820 minutes, is 21.3 %,
  // shown as 21.
  EXPECT_EQ(FormaterDureeEnPlaces(600, SemainesTotaux({1}), 1, false, false, ""), " 21 %");
  // Mode 0 shows the load over the capacity, both in hours: 94 places at 2 an hour make 47 hours.
  EXPECT_EQ(FormaterDureeEnPlaces(600, SemainesTotaux({1}), 0, false, false, ""), "10.00/47.00");  // 169,200 s
  EXPECT_EQ(FormaterDureeEnPlaces(600, SemainesTotaux({1}), 2, false, false, "h"), "10h00");
  // With the fifth argument true the text is padded and uses a point, and the "h" passed is not
  // used. The digits after the point are minutes: 90 minutes read 1.30.
  EXPECT_EQ(FormaterDureeEnPlaces(90, SemainesTotaux({1}), 2, false, true, "h"), " 1.30");
  // With the fourth argument true the hours are decimal, so the same 90 minutes read 1,50 instead
  // of 1.30.
  EXPECT_EQ(FormaterDureeEnPlaces(90, SemainesTotaux({1}), 2, true, false, ""), "1,50");
  // The caps of the resource bound each week.
  ressources->Courant()->MaxHeuresHebdo = 40;
  XiModifierCourant(ressources->GetXi());
  // The cap counts in places, whatever the field's name suggests: 40 a week over two weeks is 80.
  // Taken as hours it would give 160.
  EXPECT_EQ(CapaciteRessourceCourante(SemainesTotaux({1, 2})), 80);
  ressources->Courant()->MaxHeuresJour = 6;
  XiModifierCourant(ressources->GetXi());
  // The daily cap is multiplied by the 5 days of the grid: 6 × 5 × 2 weeks = 60. It is lower than
  // the 80 of the weekly cap, which is still set, and the lower one wins.
  EXPECT_EQ(CapaciteRessourceCourante(SemainesTotaux({1, 2})), 60);
  // Reglage03: neither availabilities, lunch breaks nor caps.
  Utilisateur().SetReglage03(true);
  // The full grid for two weeks, 2 × 100, although both caps and the availability are still
  // stored.
  EXPECT_EQ(CapaciteRessourceCourante(SemainesTotaux({1, 2})), 200);
  Utilisateur().SetReglage03(false);
  // Without capacity the rate is "-".
  EXPECT_EQ(FormaterDureeEnPlaces(600, TypeDomaine{}, 1, false, false, ""), "-");
}

TEST_F(TotauxOccupation, ExcludedPlacesAndHolidaysLeaveTheCapacity) {
  const uint32_t prof = Ressource(GenreProfesseur, "Dupont");
  const uint32_t classe = Ressource(GenreClasse, "6A");
  // Places 8 and 9 of Tuesday excluded: one is the lunch allowance.
  ExclurePlace(28, true);
  // With 20 places a day, 28 and 29 are places 8 and 9 of the second day.
  ExclurePlace(29, true);
  RendreCourante(ressources, prof);
  // For a teacher one of the two places each week already counts as the lunch break among the
  // unavailable places, so only one is left to take off: 1 × 2 weeks. Counting both would remove
  // that place twice.
  EXPECT_EQ(CompterPlacesExclues(SemainesTotaux({1, 2})), 2);
  RendreCourante(ressources, classe);  // classes take no lunch break here
  EXPECT_EQ(CompterPlacesExclues(SemainesTotaux({1, 2})), 4);
  // Wednesday of week 2 is a holiday: its 20 places are out, unless
  // Reglage39 keeps holidays in.
  Ferie(EncoderDate(2026, 9, 9), EncoderDate(2026, 9, 9));
  // The class is current: 20 places of the holiday plus the 2 excluded on Tuesday. The two days
  // differ, so nothing is counted twice.
  EXPECT_EQ(CompterPlacesExclues(SemainesTotaux({2})), 22);
  // The count over a domain is the sum of its weeks: 2 for week 1 and 22 for week 2.
  EXPECT_EQ(CompterPlacesExcluesDomaine(SemainesTotaux({1, 2})), 24);
  RendreCourante(ressources, prof);
  // Four lunch breaks in week 2, five in week 1.
  EXPECT_EQ(CompterPlacesIndisponibles(SemainesTotaux({2})), 4);
  // A closed day has no lunch break to reserve, hence 5 + 4 rather than 10.
  EXPECT_EQ(CompterPlacesIndisponibles(SemainesTotaux({1, 2})), 9);
  Utilisateur().SetReglage39(true);
  // The teacher is current now, so Tuesday gives 1 and not 2; with the holiday kept in, Wednesday
  // gives nothing here and gets its lunch break back in the next count.
  EXPECT_EQ(CompterPlacesExclues(SemainesTotaux({2})), 1);
  EXPECT_EQ(CompterPlacesIndisponibles(SemainesTotaux({2})), 5);
  Utilisateur().SetReglage39(false);
  // A place set made for the grid holds nothing beyond it.
  ExclurePlace(5000, true);
  EXPECT_FALSE(EstPlaceExclue(5000));
  // Once the set is released, the count must still work and find no excluded place.
  LibererPlacesExclues();
  EXPECT_EQ(CompterPlacesExclues(SemainesTotaux({1})), 0);
}

TEST_F(TotauxOccupation, ATdGroupCountsTheAvailabilitiesOfItsClassAndARoomGroupShowsItsNumber) {
  const uint32_t classe = Ressource(GenreClasse, "6A");
  const uint32_t td = Ressource(GenreTD, "6A1");
  TypePartitionMemoire p{};
  p.Classe = classe;
  uint32_t partition = 0;
  // The group reaches its class through the partition record, so this record must exist before its
  // number is written into the group.
  EXPECT_FALSE(Ref<IResultat>(base->ChercherTable("PARTITION")->CreerArticle(&p, partition)));
  RendreCourante(ressources, td);
  ressources->Courant()->Partition = partition;
  XiModifierCourant(ressources->GetXi());
  Contenir(classe, td);
  DisponibiliteRessource(classe, GRDisponibilite, 0, 3, SemainesTotaux({1, 2}));
  RendreCourante(ressources, td);
  // The availability belongs to the class alone: 4 places in each of weeks 1 and 2, none in week
  // 3. No lunch break is added because the mask names only teachers.
  EXPECT_EQ(CompterPlacesIndisponibles(SemainesTotaux({1, 2, 3})), 8);
  // Counting for the group looks at another resource, its class; the caller's cursor must be back
  // on the group afterwards.
  EXPECT_EQ(Courant(ressources), td);
  const uint32_t groupe = Ressource(GenreSalle, "Amphis", 3);
  RendreCourante(ressources, groupe);
  // The value of a room group is a number of rooms, not minutes, so the text is the bare number in
  // each of the three modes, with no rate and no conversion to hours.
  for (int mode : {0, 1, 2}) EXPECT_EQ(FormaterDureeEnPlaces(7, kAnnee, mode, false, false, ""), " 7") << mode;
}

TEST_F(TotauxOccupation, AnUnplacedCourseSpreadsItsMinutesOverItsWishedWeeks) {
  // 1 place at 2 an hour, 5 weeks over the wished weeks 1 to 4: T = 150,
  // m = 37, r = 2.
  RendreCourante(cours, CoursT({.place = 100, .duree = 1, .etat = APoser, .souhaitees = SemainesTotaux({1, 2, 3, 4}),
                                .semaines = 5}));
  // The remainder must not be lost: 38 + 38 + 37 + 37 = 150.
  EXPECT_EQ(MinutesCoursDomaine(SemainesTotaux({1, 2, 3, 4}), true), 150);
  EXPECT_EQ(MinutesCoursDomaine(SemainesTotaux({3}), true), 37);
  // The remainder of 2 goes one minute at a time to the earliest wished weeks, so weeks 1 and 2
  // have 38 and weeks 3 and 4 have 37.
  EXPECT_EQ(MinutesCoursDomaine(SemainesTotaux({1}), true), 38);
  // The second argument says whether unplaced courses count; with false this course weighs
  // nothing.
  EXPECT_EQ(MinutesCoursDomaine(SemainesTotaux({1, 2, 3, 4}), false), 0);
  // Without wished weeks nothing is divided: 0.
  RendreCourante(cours, CoursT({.place = 100, .duree = 1, .etat = APoser, .semaines = 5}));
  EXPECT_EQ(MinutesCoursDomaine(kAnnee, true), 0);
}

TEST_F(TotauxOccupation, APlacedCourseLosesTheWeeksWhereItsDayIsAHoliday) {
  // Tuesday place 22, two places (60 minutes), weeks 1 to 4; Tuesdays of
  // weeks 2 and 3 are holidays.
  RendreCourante(cours, CoursT({.place = 22, .placees = SemainesTotaux({1, 2, 3, 4})}));
  Ferie(EncoderDate(2026, 9, 8), EncoderDate(2026, 9, 8));
  Ferie(EncoderDate(2026, 9, 15), EncoderDate(2026, 9, 15));
  // Weeks 1 and 4 remain, 2 × 60 minutes. The holidays are read when the load is computed, so
  // creating them after the course is enough.
  EXPECT_EQ(MinutesCoursDomaine(kAnnee, false), 120);
  Utilisateur().SetReglage39(true);
  EXPECT_EQ(MinutesCoursDomaine(kAnnee, false), 240);
  // Only the weeks shared by the course and the domain count: week 4 is placed, week 5 is not.
  EXPECT_EQ(MinutesCoursDomaine(SemainesTotaux({4, 5}), false), 60);
}

// ------------------------------------------------------- Python reference

TEST_F(TotauxOccupation, RandomCourseLoadsMatchTheReference) {
  // The seed is fixed and the draws are reduced with a plain modulo, so a failing course number
  // can be found again on the next run. Adding or moving a draw changes all the courses after it.
  std::mt19937 aleas(48);
  // Draws a set in which each of weeks 1 to 52 is present with a chance of p percent; bit 0 stays
  // clear.
  const auto semaines = [&](int p) {
    uint64_t bits = 0;
    for (int w = 1; w <= 52; ++w)
      if (static_cast<int>(aleas() % 100) < p) bits |= uint64_t{1} << w;
    return TypeDomaine{bits};
  };
  std::ostringstream entree;
  std::vector<int32_t> nous;
  for (int i = 0; i < 300; ++i) {
    TCoursTotaux o;
    o.etat = static_cast<uint8_t>(aleas() % 5);
    // One course in three is forced off the grid, independently of its state, so that states and
    // places that disagree are compared too.
    o.place = aleas() % 3 == 0 ? 100 : aleas() % 100;
    o.duree = aleas() % 7;
    o.semaines = aleas() % 60;
    o.placees = semaines(40);
    // One course in ten has no wished weeks, the case where the spreading would have nothing to
    // divide by.
    o.souhaitees = aleas() % 10 == 0 ? TypeDomaine{} : semaines(30);
    const TypeDomaine d = semaines(60);
    const bool compter = aleas() % 2;
    // The record is filled here rather than by CoursT, which would replace empty wished weeks by
    // the placed ones while the reference was sent the empty set.
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    c.Etat = o.etat;
    c.Place = o.place;
    c.Duree = o.duree;
    c.NombreSemaines = o.semaines;
    c.DomaineCours = o.placees;
    c.DomainePotentiel = o.souhaitees;
    uint32_t article = 0;
    ASSERT_FALSE(Ref<IResultat>(cours->CreerArticle(&c, article)));
    RendreCourante(cours, article);
    nous.push_back(MinutesCoursDomaine(d, compter));
    // The order of the fields is the one the script reads, starting with the 2 places an hour, and
    // 100 is the size of the grid. The state is widened to int because a uint8_t would be written
    // as a character.
    entree << "2 " << int{o.etat} << " " << o.place << " 100 " << o.duree << " " << o.semaines << " "
           << o.placees.Bits << " " << o.souhaitees.Bits << " " << d.Bits << " " << compter << "\n";
  }
  const std::vector<std::string> reference = LignesPython("totaux_occupation.py", "minutes", entree.str(),
                                                          "model/tests/tools");
  // The sizes are checked with a fatal assertion because the loop then indexes the reference by
  // our own count.
  ASSERT_EQ(reference.size(), nous.size());
  for (size_t i = 0; i < nous.size(); ++i) EXPECT_EQ(std::to_string(nous[i]), reference[i]) << "course " << i;
}

TEST_F(TotauxOccupation, RandomCapacitiesAndRatesMatchTheReference) {
  std::mt19937 aleas(145);
  std::ostringstream entree;
  std::vector<std::string> nous;
  for (int i = 0; i < 60; ++i) {
    // The window may start at the last place of a day and end up to 5 places later, so some
    // windows run past the end of the day.
    const int32_t debut = static_cast<int32_t>(aleas() % 20), fin = debut + static_cast<int32_t>(aleas() % 6);
    const uint32_t duree = aleas() % 4;
    const bool pause = aleas() % 3 != 0, r03 = aleas() % 5 == 0;
    // An empty mask gives the lunch break to no kind of resource, even when the window and the
    // duration are set.
    DemiPension(static_cast<uint32_t>(debut), static_cast<uint32_t>(fin), duree, pause ? 1u << GenreProfesseur : 0u);
    Utilisateur().SetReglage03(r03);
    // A new teacher each round keeps the availabilities of earlier rounds out of the count.
    const uint32_t prof = Ressource(GenreProfesseur, "P" + std::to_string(i));
    RendreCourante(ressources, prof);
    // Zero means no cap, which two teachers in three get for each of the two limits.
    const uint32_t maxh = aleas() % 3 == 0 ? aleas() % 100 : 0, maxj = aleas() % 3 == 0 ? aleas() % 20 : 0;
    ressources->Courant()->MaxHeuresHebdo = maxh;
    ressources->Courant()->MaxHeuresJour = maxj;
    XiModifierCourant(ressources->GetXi());
    // The set is made anew so that places excluded in the previous round do not remain.
    InitialiserPlacesExclues();
    std::vector<int32_t> exclues;
    for (int k = static_cast<int>(aleas() % 12); k > 0; --k) {
      const int32_t p = static_cast<int32_t>(aleas() % 100);
      // Excluding a place twice is the same as once, so the reference is sent each place a single
      // time.
      if (std::find(exclues.begin(), exclues.end(), p) == exclues.end()) exclues.push_back(p);
      ExclurePlace(p, true);
    }
    std::ostringstream blocs;
    const int nombreBlocs = static_cast<int>(aleas() % 5);
    for (int k = 0; k < nombreBlocs; ++k) {
      const uint32_t premiere = aleas() % 110, derniere = premiere + aleas() % 30;  // some beyond the week
      const TypeDomaine s{(aleas() | uint64_t{aleas()} << 32) & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
      DisponibiliteRessource(prof, GRDisponibilite, premiere, derniere, s);
      blocs << " " << premiere << " " << derniere << " " << s.Bits;
    }
    // A wish is no unavailability.
    DisponibiliteRessource(prof, GRVoeu, 0, 99, kAnnee);
    // Any combination of valid weeks may be drawn, so the availabilities and the domain often
    // overlap only in part.
    const TypeDomaine d{(aleas() | uint64_t{aleas()} << 32) & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
    const int32_t v = static_cast<int32_t>(aleas() % 3000);
    RendreCourante(ressources, prof);
    std::string taux = FormaterDureeEnPlaces(v, d, 1, false, false, "");
    // The rate is padded with spaces, and the lines are split on spaces; underscores keep it a
    // single field.
    std::replace(taux.begin(), taux.end(), ' ', '_');
    nous.push_back(std::to_string(CompterPlacesIndisponibles(d)) + " " + std::to_string(CapaciteRessourceCourante(d)) +
                   " " + taux + " " + FormaterDureeEnPlaces(v, d, 0, false, false, ""));
    // The line opens with the grid: 20 places a day, 5 days, 2 places an hour. The two lists come
    // last, each after its length, so that the script knows how many numbers to read.
    entree << "20 5 2 " << debut << " " << fin << " " << duree << " " << pause << " " << r03 << " " << maxh << " "
           << maxj << " " << d.Bits << " " << v << " " << exclues.size();
    for (int32_t p : exclues) entree << " " << p;
    entree << " " << nombreBlocs << blocs.str() << "\n";
  }
  const std::vector<std::string> reference = LignesPython("totaux_occupation.py", "capacite", entree.str(),
                                                          "model/tests/tools");
  ASSERT_EQ(reference.size(), nous.size());
  for (size_t i = 0; i < nous.size(); ++i) EXPECT_EQ(nous[i], reference[i]) << "resource " << i;
}

TEST_F(TotauxOccupation, RatesRoundHalvesToEvenAsTheReference) {
  // 100 places a week at 2 an hour, no lunch break: 180,000 s of capacity
  // in week 1. The halves: 100 × 60 V / 180,000 = k + 0.5 for V = 30 (k + 0.5).
  const uint32_t prof = Ressource(GenreProfesseur, "Dupont");
  // A zero duration and an empty mask remove the lunch break, which would otherwise take 5 of the
  // 100 places and move the exact halves.
  DemiPension(8, 10, 0, 0);
  RendreCourante(ressources, prof);
  std::ostringstream entree;
  std::vector<std::string> nous;
  // The first five values fall on exact halves, 0.5 to 4.5. 3000 minutes fill the week, and 3015
  // give 100.5 %, a half above the full capacity.
  for (int32_t v : {15, 45, 75, 105, 135, 200, 1, 0, 3000, 3015}) {
    std::string t = FormaterDureeEnPlaces(v, SemainesTotaux({1}), 1, false, false, "");
    std::replace(t.begin(), t.end(), ' ', '_');
    nous.push_back(t);
    // Same fields as in the random test: no lunch break, Reglage03 off and both caps at zero. The
    // 2 before the value is the domain, bit 1 for week 1, and the last two zeros are the empty
    // lists.
    entree << "20 5 2 8 10 0 0 0 0 0 2 " << v << " 0 0\n";
  }
  const std::vector<std::string> reference = LignesPython("totaux_occupation.py", "capacite", entree.str(),
                                                          "model/tests/tools");
  ASSERT_EQ(reference.size(), nous.size());
  for (size_t i = 0; i < nous.size(); ++i) {
    // The fourth field, load over capacity, is left unread: only the capacity and the rate matter
    // here.
    std::istringstream champs(reference[i]);
    std::string indisponibles, capacite, taux;
    champs >> indisponibles >> capacite >> taux;
    EXPECT_EQ(capacite, "100");
    EXPECT_EQ(nous[i], taux) << i;
  }
  // Literal values are checked as well, so that a wrong rounding made on both sides would still be
  // seen. Rounding halves up would show 1 and 3 for the first and third.
  EXPECT_EQ(nous[0], "__0_%");  // 0.5
  EXPECT_EQ(nous[1], "__2_%");  // 1.5
  EXPECT_EQ(nous[2], "__2_%");  // 2.5
  EXPECT_EQ(nous[3], "__4_%");  // 3.5
}

TEST_F(TotauxOccupation, MonthlyValuesFollowTheCalendar) {
  // 2 places (60 minutes) weighted by 3/2 then 1/3: values 90 and 30.
  const uint32_t v1 = Ponderation(54000), v2 = Ponderation(12000);
  std::ostringstream entree;
  std::vector<std::string> nous;
  // Places on Monday, Tuesday, Wednesday and Friday: the day decides which month receives a week
  // that straddles two months.
  for (uint32_t place : {0u, 20u, 45u, 99u}) {
    const uint32_t c = CoursT({.place = place, .placees = kAnnee, .ponderation = v1, .ponderationT2 = v2});
    RendreCourante(cours, c);
    TFixedArrayOfValeurHebdomadaire h1, h2;
    TFixedArrayOfValeurMensuelle m1, m2;
    RepartirMinutesCours(kAnnee, h1, h2, m1, m2);
    EXPECT_EQ(h1.GetValeur(1), 90);
    EXPECT_EQ(h2.GetValeur(52), 30);
    std::string ligne;
    // The 52 weeks from Monday 31 August 2026 end in late August 2027 and so touch thirteen
    // calendar months, one more than a year has.
    for (int m = 1; m <= 13; ++m) ligne += (m > 1 ? " " : "") + std::to_string(m1.GetValeur(m));
    nous.push_back(ligne);
    // The script gets the first Monday, the day counted from 0, the weekly value and the weeks. It
    // works out the months with its own calendar.
    entree << "2026 8 31 " << place / 20 << " 90 " << kAnnee.Bits << "\n";
  }
  // An unplaced mobile course: weekly values on its wished weeks, the first
  // ones one minute more, no monthly values.
  RendreCourante(cours, CoursT({.place = 100, .duree = 1, .etat = APoser, .souhaitees = SemainesTotaux({1, 2, 3, 4}),
                                .semaines = 5, .mobile = 1, .ponderation = v1, .ponderationT2 = v2}));
  TFixedArrayOfValeurHebdomadaire h1, h2;
  TFixedArrayOfValeurMensuelle m1, m2;
  RepartirMinutesCours(kAnnee, h1, h2, m1, m2);
  // Week 1 has one of the two extra minutes, 38 × 3/2 = 57; week 3 has 37, which gives 55.5 before
  // rounding.
  EXPECT_EQ(h1.GetValeur(1), MulDiv(38, 54000, 36000));
  EXPECT_EQ(h1.GetValeur(3), MulDiv(37, 54000, 36000));
  // The calls are nested in the order of the weightings: the second one starts from the first
  // value already rounded, not from the 37 minutes.
  EXPECT_EQ(h2.GetValeur(3), MulDiv(MulDiv(37, 54000, 36000), 12000, 36000));
  // The mask 0x3FFE has bits 1 to 13 set, one for each month printed above.
  EXPECT_EQ(m1.Somme(0x3FFE), 0);
  const std::vector<std::string> reference = LignesPython("totaux_occupation.py", "mois", entree.str(),
                                                          "model/tests/tools");
  EXPECT_EQ(nous, reference);
}

// ------------------------------------------------------------------ recounts

TEST_F(TotauxOccupation, ARecountSumsTheCoursesOfAResource) {
  const uint32_t prof = Ressource(GenreProfesseur, "Dupont");
  const uint32_t classe = Ressource(GenreClasse, "6A");
  const uint32_t demi = Ponderation(18000);
  // A placed course of 60 minutes on weeks 1-10, the teacher on weeks 1-4
  // only; a father course and its child; an unplaced course.
  const uint32_t a = CoursT({.place = 0, .placees = SemainesTotaux({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), .ponderation = demi});
  // The course runs over ten weeks but the teacher's link covers four. The load takes only the
  // shared weeks, 4 × 60 for the teacher, while the class linked for the year gets 10 × 60.
  Relation(prof, a, SemainesTotaux({1, 2, 3, 4}));
  Relation(classe, a, kAnnee);
  const uint32_t pere = CoursT({.place = 40, .placees = SemainesTotaux({1}), .parente = CoursPere});
  // The child lasts 4 places, 120 minutes, and the father 2 places, 60. The different lengths show
  // which one is counted: the totals hold 120 for the pair, so the father adds nothing although
  // the teacher is linked to both.
  const uint32_t fils = CoursT({.place = 40, .duree = 4, .placees = SemainesTotaux({1}), .parente = CoursFils});
  Fils(pere, fils);
  Relation(prof, pere, kAnnee);
  Relation(prof, fils, kAnnee);
  const uint32_t libre = CoursT({.place = 100, .duree = 1, .etat = APoser, .souhaitees = SemainesTotaux({1, 2}),
                                 .semaines = 2});
  Relation(prof, libre, kAnnee);
  // The user's weeks: 1 and 2; unplaced courses left out (Reglage40 is set
  // by default).
  Utilisateur().SetDomaineSemaines(SemainesTotaux({1, 2}));
  Utilisateur().SetReglage40(false);
  Recompter(prof);
  EXPECT_EQ(Lue(prof).CompteurA, 4u * 60 + 120);  // all weeks (the annual contribution)
  // The second counter keeps to the user's weeks 1 and 2: two weeks of course a, plus the child in
  // week 1.
  EXPECT_EQ(Lue(prof).CompteurB, 2u * 60 + 120);
  // The weighting of course a halves it; the child course has none (0).
  EXPECT_EQ(Lue(prof).Professeur.TotalPondereA, 120u);
  // Half of the 120 minutes that course a has in weeks 1 and 2.
  EXPECT_EQ(Lue(prof).Professeur.TotalPondereB, 60u);
  // Each recount raises the flag of its kind of resource; the classes and the rooms are checked
  // the same way below.
  EXPECT_EQ(TotauxOccupationCourants()->DrapeauxRecompte[DRProfesseurs], 1);
  // Unplaced courses count with Reglage40: 2 × 30 minutes over weeks 1-2.
  Utilisateur().SetReglage40(true);
  Recompter(prof);
  EXPECT_EQ(Lue(prof).CompteurA, 4u * 60 + 120 + 60);
  Utilisateur().SetReglage40(false);
  // Without the annual contribution the two counters swap.
  base->ParametresStatutProfesseur()->SetApportEnAnnuel(false);
  Recompter(prof);
  EXPECT_EQ(Lue(prof).CompteurA, 2u * 60 + 120);
  EXPECT_EQ(Lue(prof).CompteurB, 4u * 60 + 120);
  base->ParametresStatutProfesseur()->SetApportEnAnnuel(true);
  Recompter(classe);
  // Week 3 and later are outside the user's weeks and still count here: for a class the first
  // counter holds the whole year.
  EXPECT_EQ(Lue(classe).CompteurA, 10u * 60);
  EXPECT_EQ(TotauxOccupationCourants()->DrapeauxRecompte[DRClasses], 1);
  // Every resource at once; the cursors come back.
  RendreCourante(cours, libre);
  RendreCourante(ressources, classe);
  // The counter is wiped in the table so that only a real recount can bring 600 back.
  ressources->Courant()->CompteurA = 0;
  XiModifierCourant(ressources->GetXi());
  RecompterToutesRessources();
  EXPECT_EQ(Lue(classe).CompteurA, 10u * 60);
  // The full recount goes through the resources and their courses, so both cursors were set
  // beforehand to known records and must be found there again.
  EXPECT_EQ(Courant(ressources), classe);
  EXPECT_EQ(Courant(cours), libre);
}

TEST_F(TotauxOccupation, ARoomGroupCountsItsMostRoomsUsedAtOnce) {
  const uint32_t groupe = Ressource(GenreSalle, "Amphis", 2);
  const uint32_t a1 = Ressource(GenreSalle, "A1"), a2 = Ressource(GenreSalle, "A2");
  for (uint32_t r : {groupe, a1, a2}) Contenir(r, r);
  Contenir(groupe, a1);
  Contenir(groupe, a2);
  const uint32_t c1 = CoursT({.place = 0, .placees = SemainesTotaux({1, 2})});
  // This course covers places 1 and 2, and the other one places 0 and 1: they meet at place 1, in
  // week 2 only.
  const uint32_t c2 = CoursT({.place = 1, .placees = SemainesTotaux({2})});
  Relation(a1, c1, SemainesTotaux({1, 2}));
  Relation(a2, c2, SemainesTotaux({2}));
  Utilisateur().SetDomaineSemaines(SemainesTotaux({1}));
  Recompter(groupe);
  // The first counter looks at all weeks and finds both rooms in use at place 1 of week 2. The
  // second is limited to the user's week 1, where only A1 is taken.
  EXPECT_EQ(Lue(groupe).CompteurA, 2u);
  EXPECT_EQ(Lue(groupe).CompteurB, 1u);
  Recompter(a1);
  // A single room counts minutes like other resources, 2 weeks × 60, whereas its group counts
  // rooms.
  EXPECT_EQ(Lue(a1).CompteurA, 120u);
  EXPECT_EQ(TotauxOccupationCourants()->DrapeauxRecompte[DRSalles], 1);
}

// -------------------------------------------------------- list to recount

TEST_F(TotauxOccupation, TheListTakesPrincipalResourcesAndRecountsOnDemand) {
  ReinitialiserRessourcesARecompter();
  const uint32_t classe = Ressource(GenreClasse, "6A");
  const uint32_t td = Ressource(GenreTD, "6A1");
  const uint32_t groupe = Ressource(GenreSalle, "Amphis", 2);
  const uint32_t a1 = Ressource(GenreSalle, "A1");
  const uint32_t prof = Ressource(GenreProfesseur, "Dupont");
  Contenir(groupe, a1);
  TypePartitionMemoire p{};
  p.Classe = classe;
  uint32_t partition = 0;
  EXPECT_FALSE(Ref<IResultat>(base->ChercherTable("PARTITION")->CreerArticle(&p, partition)));
  // The partition can only be written once the group is current; without it the group would have
  // no class to bring onto the list.
  RendreCourante(ressources, td);
  ressources->Courant()->Partition = partition;
  XiModifierCourant(ressources->GetXi());
  // Creations put the resources on the list.
  for (uint32_t r : {classe, td, groupe, a1, prof}) EXPECT_TRUE(EstRessourceARecompter(r)) << r;
  ReinitialiserRessourcesARecompter();
  // A group brings its class through the partition, and a room brings the group that contains it.
  AjouterRessourceEtPrincipaleARecompter(td);
  AjouterRessourceEtPrincipaleARecompter(a1);
  EXPECT_TRUE(EstRessourceARecompter(td) && EstRessourceARecompter(classe));
  EXPECT_TRUE(EstRessourceARecompter(a1) && EstRessourceARecompter(groupe));
  EXPECT_FALSE(EstRessourceARecompter(prof));
  ReinitialiserRessourcesARecompter();
  RendreCourante(ressources, a1);
  AjouterRessourceCouranteARecompter();
  EXPECT_TRUE(EstRessourceARecompter(a1) && EstRessourceARecompter(groupe));
  // Adding the principal resource must not leave the cursor on it.
  EXPECT_EQ(Courant(ressources), a1);
  RetirerRessourceCouranteARecompter();
  EXPECT_FALSE(EstRessourceARecompter(a1));

  // A teacher off the list is not recounted; on it, it is, and leaves it.
  const uint32_t c = CoursT({.place = 0, .placees = SemainesTotaux({1})});
  Relation(prof, c, kAnnee);  // puts the teacher on the list
  EXPECT_TRUE(EstRessourceARecompter(prof));
  RendreCourante(ressources, prof);
  RetirerRessourceCouranteARecompter();
  // Taken off the list by hand, the teacher is considered up to date, so the counter stays at 0
  // although a course is now linked.
  MettreAJourRessourceCourante();
  EXPECT_EQ(Lue(prof).CompteurA, 0u);
  AjouterRessourceARecompter(prof);
  // Asking for the text recounts a listed resource first. The text is zero because the course has
  // no weighting; the plain counter checked next shows that the recount took place.
  EXPECT_EQ(TextePonderationRessourceCourante(false, true, ""), " 0.00");
  EXPECT_EQ(Lue(prof).CompteurA, 60u);
  EXPECT_FALSE(EstRessourceARecompter(prof));
  LibererRessourcesARecompter();
  // After the list is released, asking about a resource must still work and answer no.
  EXPECT_FALSE(EstRessourceARecompter(prof));
  // The forms on a base act on that base's list.
  AjouterRessourceARecompter(prof);
  ReinitialiserRessourcesARecompter(base);
  EXPECT_FALSE(EstRessourceARecompter(prof));
  AjouterRessourceARecompter(prof);
  // The cast selects the overload taking a TNetBase.
  LibererRessourcesARecompter(static_cast<TNetBase*>(base));
  EXPECT_FALSE(EstRessourceARecompter(prof));
  // A null base must be accepted; the test only asks that the call return.
  ReinitialiserRessourcesARecompter(nullptr);
}

// No recount is asked for here: the first text triggers it, because creating the relation put the
// teacher on the list.
TEST_F(TotauxOccupation, TheServiceTotalIsTheWeightedLoadRecountedFirst) {
  const uint32_t prof = Ressource(GenreProfesseur, "Dupont");
  const uint32_t c = CoursT({.place = 0, .duree = 3, .placees = SemainesTotaux({1, 2, 3}), .ponderation = Ponderation(45000)});
  Relation(prof, c, kAnnee);
  RendreCourante(ressources, prof);
  // 3 × 90 minutes × 5/4 = 337.5, rounded away from zero.
  EXPECT_EQ(TextePonderationRessourceCourante(false, true, ""), " 5.38");
  // The weighting applies to the whole sum: 337.5 becomes 338 minutes, 5 h 38. Rounding each
  // week's 112.5 to 113 first would give 339.
  EXPECT_EQ(TextePonderationRessourceCourante(false, false, "h"), "5h38");
  // The same 338 minutes in decimal hours: 338 / 60 = 5.63.
  EXPECT_EQ(TextePonderationRessourceCourante(true, false, ""), "5,63");
}

TEST_F(TotauxOccupation, ChangesOfTheTablesPutTheirResourcesOnTheList) {
  const uint32_t prof = Ressource(GenreProfesseur, "Dupont");
  const uint32_t autre = Ressource(GenreProfesseur, "Martin");
  const uint32_t c = CoursT({.place = 0, .placees = SemainesTotaux({1})});
  // The record number is kept because one of the cases deletes this relation.
  const uint32_t relation = Relation(prof, c, kAnnee);
  const uint32_t groupe = Ressource(GenreSalle, "Amphis", 2), salle = Ressource(GenreSalle, "A1");
  Contenir(groupe, salle);
  const uint32_t c2 = CoursT({.place = 10, .placees = SemainesTotaux({1})});
  Relation(autre, c2, kAnnee);
  Relation(salle, c2, kAnnee);
  // Returns true only so that it can stand in an assertion.
  const auto vide = [] {
    ReinitialiserRessourcesARecompter();
    return true;
  };
  struct TCas {
    const char* nom;
    std::function<void()> changer;
    std::vector<uint32_t> attendues;
  };
  // The cases run in this order on the same tables, and each keeps the changes made before it.
  // When the holiday is created, the first teacher has lost the link to its course and is still
  // expected on the list.
  const std::vector<TCas> cas = {
      {"availability created", [&] { DisponibiliteRessource(autre, GRDisponibilite, 0, 1, kAnnee); }, {autre}},
      {"course relation deleted",
       [&] { EXPECT_FALSE(Ref<IResultat>(relations->SupprimerArticle(relation))); },
       {prof}},
      {"course modified (its resources and their principal resources)",
       [&] {
         // The record is read into a copy and handed back through ModifierArticle, the call whose
         // reaction is tested.
         TypeCoursMemoire x{};
         ASSERT_TRUE(cours->GetArticle(c2, &x));
         x.Duree = 3;
         EXPECT_FALSE(Ref<IResultat>(cours->ModifierArticle(c2, &x)));
       },
       {autre, salle, groupe}},
      {"holiday created", [&] { Ferie(EncoderDate(2026, 9, 8), EncoderDate(2026, 9, 8)); }, {prof, autre}},
      {"resource modified",
       [&] {
         // A copy, so that the new cap reaches the table only through ModifierArticle.
         TypeRessourceMemoire r = Lue(autre);
         r.MaxHeuresJour = 3;
         EXPECT_FALSE(Ref<IResultat>(ressources->ModifierArticle(autre, &r)));
       },
       {autre}},
  };
  for (const TCas& x : cas) {
    ASSERT_TRUE(vide());
    x.changer();
    // Only the expected resources are checked; others may be on the list too. The next test is the
    // one that requires an empty list.
    for (uint32_t r : x.attendues) EXPECT_TRUE(EstRessourceARecompter(r)) << x.nom << " " << r;
  }
}

// A course change puts the course's resources on the list when it touches
// what their totals count; what the course only shows (its colour, its
// memo, who changed it last) leaves the list as it was.
TEST_F(TotauxOccupation, ACourseChangeListsItsResourcesOnlyWhenItTouchesTheirTotals) {
  const uint32_t prof = Ressource(GenreProfesseur, "Dupont");
  const uint32_t groupe = Ressource(GenreSalle, "Amphis", 2), salle = Ressource(GenreSalle, "A1");
  // The course is linked to the room alone; the group can come onto the list only as the room's
  // principal resource.
  Contenir(groupe, salle);
  const uint32_t c = CoursT({.place = 10, .placees = SemainesTotaux({1})});
  Relation(prof, c, kAnnee);
  Relation(salle, c, kAnnee);
  struct TCas {
    const char* nom;
    std::function<void(TypeCoursMemoire&)> changer;
    // Holds for all three resources together: either the teacher, the room and its group are
    // listed, or none of them.
    bool listees;
  };
  // Each case starts from the record the previous one left, so each change must really differ from
  // the stored value: the week sets are not the initial week 1, and the flags are toggled. An
  // unchanged value would behave like the "nothing" case.
  const std::vector<TCas> cas = {
      {"colour", [](TypeCoursMemoire& x) { x.Couleur += 7; }, false},
      {"memo", [](TypeCoursMemoire& x) { x.Memo += 1; }, false},
      {"date of the last change", [](TypeCoursMemoire& x) { x.DateModif += 1.5; }, false},
      {"kind of the last change", [](TypeCoursMemoire& x) { x.DerniereModif += 1; }, false},
      {"export status", [](TypeCoursMemoire& x) { x.StatusExportation ^= 1; }, false},
      {"nothing", [](TypeCoursMemoire&) {}, false},
      {"wished weeks", [](TypeCoursMemoire& x) { x.DomainePotentiel = SemainesTotaux({1, 3}); }, true},
      {"number of weeks", [](TypeCoursMemoire& x) { x.NombreSemaines += 1; }, true},
      {"students", [](TypeCoursMemoire& x) { x.Effectif += 3; }, true},
      {"mobility", [](TypeCoursMemoire& x) { x.Mobile ^= 1; }, true},
      {"duration", [](TypeCoursMemoire& x) { x.Duree += 1; }, true},
      {"place", [](TypeCoursMemoire& x) { x.Place += 1; }, true},
      {"placed weeks", [](TypeCoursMemoire& x) { x.DomaineCours = SemainesTotaux({1, 2}); }, true},
      {"state", [](TypeCoursMemoire& x) { x.Etat = x.Etat == 0 ? 1 : 0; }, true},
      {"colour and duration", [](TypeCoursMemoire& x) { x.Couleur += 1, x.Duree += 1; }, true},
  };
  for (const TCas& k : cas) {
    // Emptied before each case, since the creations and the previous case have filled the list.
    ReinitialiserRessourcesARecompter();
    TypeCoursMemoire x{};
    ASSERT_TRUE(cours->GetArticle(c, &x));
    k.changer(x);
    EXPECT_FALSE(Ref<IResultat>(cours->ModifierArticle(c, &x))) << k.nom;
    for (uint32_t r : {prof, salle, groupe}) EXPECT_EQ(EstRessourceARecompter(r), k.listees) << k.nom << " " << r;
  }
}

// ---------------------------------------------------- settings and places

TEST_F(TotauxOccupation, TheNineSettingsAreReadUntilTheFirstBlockThatFails) {
  // A reference to the live settings: the reads and resets below are seen through it at once.
  TTotauxOccupation& e = *TotauxOccupationCourants();
  EXPECT_EQ(e.Reglages[13], 3);
  EXPECT_EQ(e.Reglages[21], 14);
  // This setting has a default but lies outside 13 to 21, the nine that are written to the stream.
  EXPECT_EQ(e.Reglages[23], 2);
  // Written and read back.
  for (int i = 13; i <= 21; ++i) e.Reglages[i] = static_cast<uint8_t>(100 + i);
  TMemoryStream flux;
  ASSERT_TRUE(EcrireReglagesOccupation(&flux));
  // Each setting is a block of its own: 4 bytes of length and 1 byte of value.
  EXPECT_EQ(flux.Size(), 9 * 5);
  // Back to the defaults first, so that the values checked after reading can only come from the
  // stream.
  InitialiserReglagesOccupation();
  flux.SetPosition(0);
  ASSERT_TRUE(LireReglagesOccupation(&flux));
  for (int i = 13; i <= 21; ++i) EXPECT_EQ(e.Reglages[i], 100 + i);
  // The fifth block holds 2 bytes: the four before are read, the rest keep
  // their values; the defaults then put all back.
  InitialiserReglagesOccupation();
  TMemoryStream abime;
  for (int i = 0; i < 9; ++i) {
    const uint8_t octets[2] = {static_cast<uint8_t>(50 + i), 0};
    // Index 4 corresponds to setting 17; its block is sound in itself but has 2 bytes where 1 is
    // expected.
    TWZStream::EcrireBloc(&abime, octets, i == 4 ? 2 : 1);
  }
  abime.SetPosition(0);
  EXPECT_FALSE(LireReglagesOccupation(&abime));
  EXPECT_EQ(e.Reglages[13], 50);
  EXPECT_EQ(e.Reglages[16], 53);
  // Still the default, not the 54 held in the faulty block. Reading stops there, and the blocks
  // after it are not used even though their size is right.
  EXPECT_EQ(e.Reglages[17], 1);
  InitialiserReglagesOccupation();
  EXPECT_EQ(e.Reglages[16], 2);
  EXPECT_EQ(e.Reglages[23], 2);
}

TEST_F(TotauxOccupation, ExcludedPlacesAreStoredOneBytePerPlace) {
  ExclurePlace(0, true);
  ExclurePlace(37, true);
  ExclurePlace(99, true);
  TMemoryStream flux;
  ASSERT_TRUE(EcrirePlacesExclues(&flux));
  // The block has a fixed size, 4 bytes of length and 1008 of places, although the grid has only
  // 100.
  ASSERT_EQ(flux.Size(), 4 + 1008);
  const auto* octets = reinterpret_cast<const uint8_t*>(flux.Memory());
  // The length is stored low byte first: 1008 is 0x3F0, so F0 then 03, as in the hand-made blocks
  // below.
  EXPECT_EQ(octets[0] | octets[1] << 8, 1008);
  EXPECT_EQ(octets[4 + 37], 1);
  EXPECT_EQ(octets[4 + 38], 0);
  // The set is released, not just emptied, so reading has to build it again.
  LibererPlacesExclues();
  flux.SetPosition(0);
  ASSERT_TRUE(LirePlacesExclues(&flux));
  for (int32_t p = 0; p < 100; ++p) EXPECT_EQ(EstPlaceExclue(p), p == 0 || p == 37 || p == 99) << p;
  // A short block changes nothing.
  {
    // Announces 1008 bytes and holds a single one. The length is the right one, so the block is
    // refused only for being cut short, and the present set is kept.
    const std::vector<uint8_t> bloc{0xF0, 3, 0, 0, 1};
    TMemoryStream autre;
    autre.Write(bloc.data(), static_cast<int32_t>(bloc.size()));
    autre.SetPosition(0);
    EXPECT_FALSE(LirePlacesExclues(&autre));
    EXPECT_TRUE(EstPlaceExclue(37));
    EXPECT_FALSE(EstPlaceExclue(1));
  }
  // A block of another size is passed over and empties the set.
  for (const std::vector<uint8_t>& bloc : {std::vector<uint8_t>{3, 0, 0, 0, 1, 1, 1, 9}, std::vector<uint8_t>{0xEF, 3, 0, 0, 1, 1}}) {
    // Excluded again on each pass, because the previous block emptied the set.
    ExclurePlace(37, true);
    TMemoryStream autre;
    autre.Write(bloc.data(), static_cast<int32_t>(bloc.size()));
    autre.SetPosition(0);
    EXPECT_FALSE(LirePlacesExclues(&autre));
    // The first block announces 3 bytes, so reading stops at 4 + 3 = 7 and leaves the trailing 9
    // for whoever reads next. The second announces 1007 but the stream has 6 bytes in all, and the
    // position stops at its end.
    EXPECT_EQ(autre.Position(), std::min<int64_t>(7, autre.GetSize()));
    EXPECT_FALSE(EstPlaceExclue(37));
    EXPECT_FALSE(EstPlaceExclue(1));
  }
}

}  // namespace
}  // namespace tq
