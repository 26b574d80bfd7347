// The conversions between the service's times and the grid's places on the
// generated planning (22 places a day, 2 an hour, labels from 08h00): every
// place reads as a time that writes back as itself, whichever day the
// working week starts on, and durations round halves to the even place.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include "base/tests/reference_python.h"
#include "base/temps/date_heure.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"
#include "replica/parameters/parametres_temps.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/ports/cours_vrex.h"
#include "soap/tests/faute_vrex_essai.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"

namespace tq {
namespace {

using essai::FauteVrex;

// The fixture adds nothing of its own. The conversions under test take no grid or calendar
// argument, so a test changes what they answer by setting parameters on the inherited base first.
class TempsCoursVrex : public essai::EssaiPlanningVrex {};

TEST_F(TempsCoursVrex, EveryPlaceReadsAsATimeThatWritesBackAsItself) {
  // Both sets have five bits, 1 to 5 and then 2 to 6, so the week keeps its 110 places while its
  // first day moves.
  for (const TypeEnsembleJours jours : {TypeEnsembleJours(0x3E), TypeEnsembleJours(0x7C)}) {
    base->ParametresTemps()->JoursOuvres().SetJoursOuvres(jours);
    SCOPED_TRACE(static_cast<int>(jours));
    // The number of places in the week is one past the last place, and the conversions also use it
    // to mean "no place".
    const uint32_t nonPlace = static_cast<uint32_t>(NombrePlacesParSemaine());
    ASSERT_EQ(nonPlace, 5u * 22u);
    for (uint32_t place = 0; place < nonPlace; ++place) {
      const double t = ConvertirPlaceEnDuree(place);
      EXPECT_EQ(ConvertirDureeEnPlace(t), place) << t;
    }
    // The first working day's first place starts at 8:00 on it.
    const int premier = JoursOuvresCourants().GetPremierJourOuvre();
    // Times are in days, the whole part being the day counted from 0, hence premier - 1.
    EXPECT_DOUBLE_EQ(ConvertirPlaceEnDuree(0), premier - 1 + 8.0 / 24);
    // Place 26 is 22 + 4, the fifth half hour of the second working day: 8:00 plus 2 hours, so
    // 10:00.
    EXPECT_DOUBLE_EQ(ConvertirPlaceEnDuree(22 + 4), premier + 10.0 / 24);
    // No place reads as 0.0, which is midnight and outside every slot, so it cannot be mistaken
    // for a real place. NaN is read as no place too, not refused.
    EXPECT_EQ(ConvertirPlaceEnDuree(nonPlace), 0.0);
    EXPECT_EQ(ConvertirDureeEnPlace(0.0), nonPlace);
    EXPECT_EQ(ConvertirDureeEnPlace(std::nan("")), nonPlace);
  }
}

TEST_F(TempsCoursVrex, TimesOutsideTheSlotsOfAWorkingDayAreRefused) {
  const std::string refus = "La place ne correspond à aucun créneau d'un jour ouvré de la grille.";
  // Before the first slot, at the end of the last (19:00), on Saturday,
  // outside the week.
  for (const double t : {7.5 / 24, 19.0 / 24, 5 + 9.0 / 24, -0.5, 7.2})
    EXPECT_EQ(FauteVrex([&] { ConvertirDureeEnPlace(t); }), refus) << t;
  // (18.5 - 8) * 2 = 21, the day's last place. On the next line, 8:45 is 1.5 places after 8:00 and
  // falls within place 1, so a time inside a slot gives the slot that holds it.
  EXPECT_EQ(ConvertirDureeEnPlace(18.5 / 24), 21u);
  EXPECT_EQ(ConvertirDureeEnPlace(1 + 8.75 / 24), 22u + 1u);
  // The sign tells where the given time stands against the label of the place: 0 on it, -1 before,
  // 1 after.
  EXPECT_EQ(ComparerHeureAuxLibellesPlace("08h00", 0), 0);
  EXPECT_EQ(ComparerHeureAuxLibellesPlace("07h59", 0), -1);
  EXPECT_EQ(ComparerHeureAuxLibellesPlace("08h30", 0), 1);
}

TEST_F(TempsCoursVrex, DurationsRoundToPlacesHalvesToEven) {
  // With 48 places to 24 hours, 0.0625 day is 3 places, 0.3 hour is 0.6 and rounds to 1, and 2.5
  // places is a tie that goes to the even 2.
  const struct {
    double Duree;
    int32_t Places;
  } cas[] = {{1.0 / 48, 1}, {0.0625, 3}, {0.3 / 24, 1}, {2.5 * (1.0 / 48), 2}, {11.0 / 24, 22}};
  for (const auto& c : cas) EXPECT_EQ(ConvertirDureeEnNombrePlaces(c.Duree), c.Places) << c.Duree;
  const std::string refus = "La durée doit être comprise entre 00:30:00 et 11:00:00.";
  // Half a place is accepted by the range but rounds to no place: refused.
  for (const double d : {0.5 * (1.0 / 48), 0.2 / 24, 11.25 / 24, 0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
    EXPECT_EQ(FauteVrex([&] { ConvertirDureeEnNombrePlaces(d); }), refus) << d;
  EXPECT_EQ(ConvertirNombrePlacesEnDuree(3), 0.0625);
}

TEST_F(TempsCoursVrex, WeekArraysAndSets) {
  // A repeated week counts once and the weeks come back in ascending order, whatever the order
  // given.
  const TypeDomaine d = ConvertirTableauSemainesEnDomaine({5, 5, 2});
  EXPECT_EQ(ConvertirDomaineEnTableauSemaines(d), (std::vector<uint16_t>{2, 5}));
  EXPECT_TRUE(ConvertirDomaineEnTableauSemaines(ConvertirTableauSemainesEnDomaine({})).empty());
  // One week out of range refuses the whole array, even beside a valid one.
  for (const uint16_t w : {0, 53})
    EXPECT_EQ(FauteVrex([&] { ConvertirTableauSemainesEnDomaine({1, w}); }),
              "Une semaine est comprise entre 1 et 52.");
}

TEST_F(TempsCoursVrex, WeightingsAreTakenOn64BitsAndReducedBy2_3And5) {
  // A weighting is num * 36000 / den with the fraction dropped: 36000 / 7 = 5142.86 gives 5142.
  EXPECT_EQ(ValeurPonderationVrex(1, 7), 5142u);
  EXPECT_EQ(ValeurPonderationVrex(2, 4), 18000u);
  // The largest whole weighting that fits: 119304 * 36000 = 4294944000 is below 2^32, while 119305
  // * 36000 = 4294980000 is above it and is refused below.
  EXPECT_EQ(ValeurPonderationVrex(119304, 1), 119304u * 36000u);
  uint32_t n = 0, d = 0;
  // 5142 / 36000 loses a common factor of 6, giving 857 / 6000; zero reduces to 0 / 1.
  ReduirePonderationVrex(5142, n, d);
  EXPECT_EQ(std::pair(n, d), std::pair(857u, 6000u));
  ReduirePonderationVrex(0, n, d);
  EXPECT_EQ(std::pair(n, d), std::pair(0u, 1u));
  for (const auto& [num, den] : {std::pair(1u, 0u), std::pair(119305u, 1u)})
    EXPECT_NE(FauteVrex([&] { ValeurPonderationVrex(num, den); }), "(nothing raised)");
}

// Places, weeks and weightings against the reference of
// soap/tests/tools/semaines.py, on calendars that start in a 53-week ISO
// year on a Monday and on a Wednesday.
TEST_F(TempsCoursVrex, ConversionsAgreeWithTheReference) {
  // One query a line and one answer a line: the checks further down must go through durations,
  // calendars and weightings in the order written here.
  std::ostringstream entree;
  std::vector<double> durees = {0.3 / 24, 0.2 / 24, 0.0625, 1.0 / 96, 11.25 / 24, 11.24 / 24};
  // Steps of 1/1200 day up to 12 hours. A half place is 12.5 steps, so the sweep misses every tie,
  // and ties such as 1/96 are listed by hand.
  for (int i = 0; i <= 600; ++i) durees.push_back(i / 1200.0);
  for (double d : durees) entree << "places " << std::setprecision(17) << d << " 2 22\n";
  const TDateTime calendriers[] = {EncoderDate(2026, 8, 31), EncoderDate(2026, 9, 2), EncoderDate(2025, 12, 31)};
  for (TDateTime c : calendriers) {
    for (int w = 1; w <= 52; ++w) entree << "semaine " << essai::DateXsdEssai(c) << " " << w << "\n";
    for (int w = 0; w <= 54; ++w) entree << "calendaire " << essai::DateXsdEssai(c) << " " << w << "\n";
  }
  const std::pair<uint32_t, uint32_t> ponderations[] = {{1, 7},      {1, 3},      {2, 4},         {1, 11},
                                                       {119304, 1}, {119305, 1}, {1, 0},         {0, 5},
                                                       {7, 360},    {35999, 36000}, {4294967295u, 4294967295u}};
  for (const auto& [n, d] : ponderations) entree << "ponderation " << n << " " << d << "\n";
  const std::vector<std::string> attendu = LignesPython("semaines.py", "", entree.str(), "soap/tests/tools");
  size_t i = 0;
  // Running out of answers yields a text that matches no result, so a short reference fails the
  // comparison without reading past the end.
  const auto suivant = [&] { return i < attendu.size() ? attendu[i++] : std::string("(none)"); };
  for (double d : durees) {
    std::string obtenu = "refus";
    if (FauteVrex([&] { obtenu = std::to_string(ConvertirDureeEnNombrePlaces(d)); }) != "(nothing raised)")
      obtenu = "refus";
    EXPECT_EQ(obtenu, suivant()) << d;
  }
  TVrexCours port;
  for (TDateTime c : calendriers) {
    base->ParametresTemps()->SetPremiereDate(c);
    SCOPED_TRACE(essai::DateXsdEssai(c));
    for (int w = 1; w <= 52; ++w)
      EXPECT_EQ(std::to_string(static_cast<int>(port.SemaineEnSemaineCalendaire(static_cast<TTqVrexSemaine>(w)))),
                suivant())
          << w;
    for (int w = 0; w <= 54; ++w) {
      std::string obtenu;
      if (FauteVrex([&] {
            obtenu = std::to_string(static_cast<int>(port.SemaineCalendaireEnSemaine(static_cast<TTqVrexSemaine>(w))));
          }) != "(nothing raised)")
        obtenu = "refus";
      EXPECT_EQ(obtenu, suivant()) << w;
    }
  }
  for (const auto& [n, d] : ponderations) {
    std::string obtenu = "refus";
    // The fault is dropped on purpose: obtenu is assigned last, so after a refusal it still holds
    // "refus".
    FauteVrex([&] {
      const uint32_t v = ValeurPonderationVrex(n, d);
      uint32_t num = 0, den = 0;
      ReduirePonderationVrex(v, num, den);
      obtenu = std::to_string(v) + " " + std::to_string(num) + " " + std::to_string(den);
    });
    EXPECT_EQ(obtenu, suivant()) << n << "/" << d;
  }
  // Answers left over would mean that queries and checks no longer line up.
  EXPECT_EQ(i, attendu.size());
}

}  // namespace
}  // namespace tq
