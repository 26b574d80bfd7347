// The detail of placed sessions on the generated planning (22 places a day,
// labels from 08h00 by half hours): one session per week of the domain,
// the resources of that week, and dates against the reference of
// soap/tests/tools/semaines.py, with working days from Monday and from
// Tuesday.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/reference_python.h"
#include "base/temps/date_heure.h"
#include "model/entities/relation_cours.h"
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

// The courses and their links are written straight into the tables, without going through a
// service, so a test can set states and places freely and then read them back through the port.
class SeancesCoursVrex : public essai::EssaiPlanningVrex {
 protected:
  // The weeks go into both domains, and one session is expected for each bit set, whatever
  // NombreSemaines says. The place counts half hours from the start of the first working day, 22
  // to a day. The length of 3 places is 1 h 30, which the port gives as 0.0625 of a day.
  uint32_t CoursPlace(uint8_t parente, uint8_t etat, uint32_t place, uint64_t semaines) {
    TypeCoursMemoire c{};
    c.Parente = parente;
    c.Etat = etat;
    c.DomaineCours.Bits = c.DomainePotentiel.Bits = semaines;
    c.Place = place;
    c.Duree = 3;
    c.NombreSemaines = 3;
    c.Matiere = articles["physique"];
    c.Ponderation = c.PonderationT2 = articles["septieme"];
    c.Typologie = articles["td"];
    uint32_t cours = 0;
    // CreerArticle answers null on success and puts the new number in cours.
    EXPECT_EQ(Ref<IResultat>(TableCoursCourante()->CreerArticle(&c, cours)).get(), nullptr);
    return cours;
  }
  // The weeks belong to the link and may be fewer than the course's own, which is how a room can
  // be present in one session and absent from the next.
  void Relier(uint32_t cours, uint32_t ressource, uint64_t semaines) {
    TypeRelationCoursMemoire r{};
    r.Cours = cours;
    r.Ressource = ressource;
    r.Semaines.Bits = semaines;
    uint32_t numero = 0;
    EXPECT_EQ(Ref<IResultat>(TableRelationsCoursCourante()->CreerArticle(&r, numero)).get(), nullptr);
  }
  // The father's sessions are found through these links, so a son without one would not appear in
  // his detail.
  void Fils(uint32_t pere, uint32_t fils) {
    TypeRelationParenteCoursMemoire lien{};
    lien.CoursPere = pere;
    lien.CoursFils = fils;
    uint32_t numero = 0;
    EXPECT_EQ(Ref<IResultat>(TableRelationsParenteCoursCourante()->CreerArticle(&lien, numero)).get(), nullptr);
  }
};

// Positions start at 1 and nameless records are skipped. The answer 0 means there is no such
// group, and the caller must check for it before using the number.
uint32_t PremiereTD() {
  TNetRessource* ressources = TableRessourcesCourante();
  for (uint32_t p = 1; p <= XiNombreArticles(ressources->GetXi()); ++p) {
    TypeRessourceMemoire r;
    const uint32_t a = XiArticleALaPosition(ressources->GetXi(), p, 0);
    if (XiLireDans(ressources->GetXi(), a, &r) && r.Genre == GenreTD && r.Nom.Longueur() != 0) return a;
  }
  return 0;
}

// Week s is bit s, so weeks 2, 3 and 4 give 4 + 8 + 16 = 28. The 1 is widened to 64 bits first,
// because shifting a 32-bit one by 32 or more, as late weeks need, is undefined.
constexpr uint64_t Semaines(std::initializer_list<int> w) {
  uint64_t b = 0;
  for (int s : w) b |= uint64_t{1} << s;
  return b;
}

// Writes the date in the form the reference script prints, so that the two can be compared as
// text; milliseconds are dropped.
std::string DateHeureVrex(TDateTime d) {
  int a = 0, m = 0, j = 0, h = 0, mi = 0, se = 0, ms = 0;
  DecoderDate(d, a, m, j);
  DecoderTemps(d, h, mi, se, ms);
  char texte[32];
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02dT%02d:%02d:%02d", a, m, j, h, mi, se);
  return texte;
}

template <class E>
std::vector<uint32_t> Numeros(const std::vector<E>& cles) {
  return NumerosVrex(cles);
}

TEST_F(SeancesCoursVrex, OneSessionPerWeekWithThatWeeksResourcesAndDates) {
  const TDateTime premiere = EncoderDate(2026, 9, 2);  // a Wednesday
  base->ParametresTemps()->SetPremiereDate(premiere);
  const uint32_t classe = articles["classe"];
  const uint32_t td = PremiereTD();
  ASSERT_NE(td, 0u);
  // A simple course on Tuesday's fifth slot over weeks 2 to 4; a father
  // whose placed sons are listed and whose son to place is not.
  const uint32_t simple = CoursPlace(CoursSimple, Pose, 22 + 4, Semaines({2, 3, 4}));
  // The links differ on purpose: the teacher and the class come every week, the room in week 3
  // only and the TD group in week 4 only. Each session can thus be told from its neighbours by its
  // resources.
  Relier(simple, articles["prof_libre"], Semaines({2, 3, 4}));
  Relier(simple, articles["salle_libre"], Semaines({3}));
  Relier(simple, classe, Semaines({2, 3, 4}));
  Relier(simple, td, Semaines({4}));
  const uint32_t pere = CoursPlace(CoursPere, Pose, 0, Semaines({5, 6}));
  // Place 2 * 22 + 21 = 65 is the last half hour of the third working day: 8 h plus 21 half hours
  // is 18 h 30.
  const uint32_t fils1 = CoursPlace(CoursFils, Impose, 2 * 22 + 21, Semaines({5}));
  // Places run from 0, so the number of places in a week is one past the last, and stands here for
  // a course not yet placed.
  const uint32_t fils2 = CoursPlace(CoursFils, APoser, static_cast<uint32_t>(NombrePlacesParSemaine()), Semaines({6}));
  const uint32_t fils3 = CoursPlace(CoursFils, Pose, 0, Semaines({6}));
  for (uint32_t f : {fils1, fils2, fils3}) Fils(pere, f);
  struct Attendu {
    uint32_t Cours;
    int Indice;  // of the working day
    int Minutes;
    int Semaine;
  };
  // The order is part of the check: the simple course by rising week, then the father's placed
  // sons. Place 22 + 4 is the second working day, index 1, at 8 h plus 4 half hours, 10 h.
  const std::vector<Attendu> attendus = {
      {simple, 1, 8 * 60 + 2 * 60, 2}, {simple, 1, 10 * 60, 3}, {simple, 1, 10 * 60, 4},
      {fils1, 2, 8 * 60 + 21 * 30, 5}, {fils3, 0, 8 * 60, 6}};
  TVrexCours port;
  for (const TypeEnsembleJours jours : {TypeEnsembleJours(0x3E), TypeEnsembleJours(0x7C)}) {
    base->ParametresTemps()->JoursOuvres().SetJoursOuvres(jours);
    SCOPED_TRACE(static_cast<int>(jours));
    // The expected rows count days from the first working day, so adding this number makes the
    // same rows serve both working weeks.
    const int premierJour = JoursOuvresCourants().GetPremierJourOuvre();
    std::ostringstream entree;
    for (const Attendu& a : attendus)
      entree << "seance 2026-09-02 " << premierJour + a.Indice << " " << a.Semaine << " " << a.Minutes << "\n";
    const std::vector<std::string> dates = LignesPython("semaines.py", "", entree.str(), "soap/tests/tools");
    ASSERT_EQ(dates.size(), attendus.size());
    // Puts the course table on a known record, so that the check after the two calls can show that
    // reading the details leaves the current record where it was.
    XiAllerAPosition(TableCoursCourante()->GetXi(), 0, 1);
    const uint32_t avant = XiArticleCourant(TableCoursCourante()->GetXi());
    ArrayOfTTqVrexTypeSeance seances = port.DetailDesSeancesPlaceesDuCours(static_cast<TTqVrexCleCours>(simple));
    const ArrayOfTTqVrexTypeSeance famille = port.DetailDesSeancesPlaceesDuCours(static_cast<TTqVrexCleCours>(pere));
    EXPECT_EQ(XiArticleCourant(TableCoursCourante()->GetXi()), avant);
    seances.insert(seances.end(), famille.begin(), famille.end());
    ASSERT_EQ(seances.size(), attendus.size());
    for (size_t i = 0; i < seances.size(); ++i) {
      EXPECT_EQ(DateHeureVrex(seances[i].JourEtHeureDebut), dates[i]) << i;
      EXPECT_EQ(static_cast<uint32_t>(seances[i].Matiere), articles["physique"]);
      EXPECT_EQ(seances[i].Duree, 0.0625);
      EXPECT_EQ(static_cast<uint32_t>(seances[i].Ponderation), articles["septieme"]);
      EXPECT_EQ(seances[i].TypeCours, "TD essai");
    }
    // The resources of each week; a class is a promotion, a TD group a part.
    using V = std::vector<uint32_t>;
    // Sessions 0, 1 and 2 are weeks 2, 3 and 4 of the simple course, and session 3 is the first
    // son, which has no link and so no teacher.
    EXPECT_EQ(Numeros(seances[0].TableauEnseignant), V{articles["prof_libre"]});
    EXPECT_EQ(Numeros(seances[0].TableauSalle), V{});
    EXPECT_EQ(Numeros(seances[1].TableauSalle), V{articles["salle_libre"]});
    EXPECT_EQ(Numeros(seances[0].TableauPromotion), V{classe});
    EXPECT_EQ(Numeros(seances[0].TableauTDOption), V{});
    EXPECT_EQ(Numeros(seances[2].TableauTDOption), V{td});
    EXPECT_EQ(Numeros(seances[3].TableauEnseignant), V{});
  }
  // A key that matches no course gives an empty list, while an existing course that is not placed
  // is a fault.
  EXPECT_TRUE(port.DetailDesSeancesPlaceesDuCours(static_cast<TTqVrexCleCours>(99999)).empty());
  EXPECT_EQ(FauteVrex([&] { port.DetailDesSeancesPlaceesDuCours(static_cast<TTqVrexCleCours>(fils2)); }),
            "Échec de la lecture des détails du cours " + std::to_string(fils2) +
                ".\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.");
}

// A week that starts on a Wednesday runs to the Tuesday after: week 1's
// Monday and Tuesday sessions come after the calendar's first day.
TEST_F(SeancesCoursVrex, AMidweekStartKeepsWeekOneSessionsInTheCalendar) {
  const TDateTime premiere = EncoderDate(2026, 9, 2);  // a Wednesday
  base->ParametresTemps()->SetPremiereDate(premiere);
  base->ParametresTemps()->JoursOuvres().SetJoursOuvres(TypeEnsembleJours(0x3E));
  const int lundi = JoursOuvresCourants().GetPremierJourOuvre();
  TVrexCours port;
  std::ostringstream entree;
  std::vector<uint32_t> cours;
  // The multiple of 22 puts each course on the first slot of its day, 480 minutes after midnight.
  // With a start on Wednesday 2 September, index 2 falls on that very day, while index 0 falls on
  // Monday 7.
  for (const int indice : {0, 1, 2, 4}) {
    cours.push_back(CoursPlace(CoursSimple, Pose, static_cast<uint32_t>(indice * 22), Semaines({1})));
    entree << "seance 2026-09-02 " << lundi + indice << " 1 480\n";
  }
  const std::vector<std::string> dates = LignesPython("semaines.py", "", entree.str(), "soap/tests/tools");
  ASSERT_EQ(dates.size(), cours.size());
  for (size_t i = 0; i < cours.size(); ++i) {
    const ArrayOfTTqVrexTypeSeance seances = port.DetailDesSeancesPlaceesDuCours(static_cast<TTqVrexCleCours>(cours[i]));
    ASSERT_EQ(seances.size(), 1u) << i;
    EXPECT_EQ(DateHeureVrex(seances[0].JourEtHeureDebut), dates[i]) << i;
    // The time is cut off so that whole days are compared.
    EXPECT_GE(std::floor(seances[0].JourEtHeureDebut.Valeur), premiere) << i;
  }
}

}  // namespace
}  // namespace tq
