// The weekly grid and the working days.
#include <gtest/gtest.h>

#include "base/core/exception.h"
#include "replica/base/application_netlib.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"
#include "replica/tests/entites_essai.h"

namespace tq::essai {
namespace {

// Day j becomes bit j, so {1, 2, 4, 5} gives 2 + 4 + 16 + 32 = 54. The shift works on int, hence
// the cast back to the set's type.
constexpr TypeEnsembleJours kJoursGrille(std::initializer_list<int> jours) {
  TypeEnsembleJours e = 0;
  for (int j : jours) e = static_cast<TypeEnsembleJours>(e | 1 << j);
  return e;
}

TEST(Grille, ValeursDeriveesSelonLesJoursOuvres) {
  struct Cas {
    int32_t places, heures;
    TypeEnsembleJours jours;
    int32_t parHeure, derniereJour, parSemaine, derniereSemaine, mots;
  };
  // Each row holds places, hours and days, then the derived values. Places per hour is a whole
  // quotient, so 24 places over 10 hours give 2. The week is places times working days, and its
  // last place is one less, hence -1 with no working day. The words follow week div 32 plus 1: 80
  // places give 3, and 32 already give 2.
  const Cas cas[] = {
      {20, 10, TJoursOuvres::kLundiASamedi, 2, 19, 120, 119, 4},
      {20, 10, kJoursGrille({1, 2, 4, 5}), 2, 19, 80, 79, 3},
      {20, 10, 0, 2, 19, 0, -1, 1},
      {24, 10, kJoursGrille({1, 2, 3, 4, 5}), 2, 23, 120, 119, 4},
      {144, 1, kJoursGrille({1, 2, 3, 4, 5, 6, 7}), 144, 143, 1008, 1007, 32},
      {1, 1, kJoursGrille({3}), 1, 0, 1, 0, 1},
      {32, 32, kJoursGrille({1}), 1, 31, 32, 31, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.places << " places, " << c.heures << " heures, jours " << int(c.jours));
    TJoursOuvres jours;
    jours.SetJoursOuvres(c.jours);
    TGrille g;
    // Places go in before hours because they bound them: 32 hours pass on 32 places, while 21 are
    // refused on the default 20.
    g.SetNbPlacesParJour(c.places);
    g.SetNbHeuresParJour(c.heures);
    g.RecalculerGrille(jours.GetNombreJoursOuvres());
    EXPECT_EQ(g.NbPlacesParHeure(), c.parHeure);
    EXPECT_EQ(g.DernierePlaceJour(), c.derniereJour);
    EXPECT_EQ(g.NbPlacesParSemaine(), c.parSemaine);
    EXPECT_EQ(g.DernierePlaceSemaine(), c.derniereSemaine);
    EXPECT_EQ(g.NbMotsPlaces(), c.mots);
  }
}

TEST(Grille, RefusDesDimensionsHorsBornes) {
  TGrille g;
  for (int32_t places : {0, -1, 145, 1000}) EXPECT_THROW(g.SetNbPlacesParJour(places), ERangeError) << places;
  EXPECT_EQ(g.NbPlacesParJour(), 20);
  for (int32_t heures : {0, -3, 21}) EXPECT_THROW(g.SetNbHeuresParJour(heures), ERangeError) << heures;
  EXPECT_EQ(g.NbHeuresParJour(), 10);
  for (int32_t parHeure : {0, 21}) EXPECT_THROW(g.SetNbPlacesParHeure(parHeure), ERangeError) << parHeure;
  EXPECT_EQ(g.NbPlacesParHeure(), 2);

  // Places lowered below the hours: the derived values stay as they were,
  // none of them 0.
  g.SetNbPlacesParJour(8);
  // 8 places over 10 hours would give 0 places per hour. The setter accepted the 8, so it is the
  // recalculation that refuses the pair.
  EXPECT_THROW(g.RecalculerGrille(6), ERangeError);
  EXPECT_EQ(g.NbPlacesParHeure(), 2);
  EXPECT_EQ(g.NbPlacesParSemaine(), 120);
  // With 4 hours the grid is valid again: 8 / 4 = 2 places per hour and 8 * 6 = 48 a week.
  g.SetNbHeuresParJour(4);
  g.RecalculerGrille(6);
  EXPECT_EQ(g.NbPlacesParHeure(), 2);
  EXPECT_EQ(g.NbPlacesParSemaine(), 48);

  try {
    g.SetNbPlacesParJour(145);
    ADD_FAILURE() << "145 places accepted";
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), "Nombre de places par jour incorrect : 145 (de 1 à 144)");
  }
}

TEST(JoursOuvres, IndicesJoursEtPlaces) {
  TJoursOuvres j;
  EXPECT_EQ(j.GetJoursOuvres(), 126);
  EXPECT_EQ(j.GetNombreJoursOuvres(), 6);
  EXPECT_FALSE(j.EstJourOuvre(0));
  EXPECT_FALSE(j.EstJourOuvre(7));
  EXPECT_FALSE(j.EstJourOuvre(8));
  EXPECT_TRUE(j.EstJourOuvre(6));
  EXPECT_TRUE(j.EstJourOuvreDate(EncoderDate(2024, 9, 2)));   // a Monday
  EXPECT_FALSE(j.EstJourOuvreDate(EncoderDate(2024, 9, 8)));  // a Sunday

  j.SetJoursOuvres(kJoursGrille({1, 2, 4, 5}));
  EXPECT_EQ(j.GetNombreJoursOuvres(), 4);
  // Indices count working days from 0, starting at the day given second: from Monday, Thursday
  // follows Monday and Tuesday, so its index is 2.
  EXPECT_EQ(j.GetIndiceJourOuvre(4, 1), 2);
  EXPECT_EQ(j.GetJourOuvreDIndice(2), 4);
  EXPECT_EQ(j.GetJourOuvreDIndice(4), 1);
  EXPECT_EQ(j.GetJourOuvreDIndice(-1), 1);
  EXPECT_EQ(j.GetPremierJourOuvre(), 1);
  EXPECT_EQ(j.GetDernierJourOuvre(), 5);
  EXPECT_EQ(j.GetIndiceJourOuvre(5, 2), 2);  // Tuesday, Thursday, Friday

  // A place lies on the day whose index among the working days is place div
  // places per day (20 without a base), Monday off or not.
  j.SetJoursOuvres(kJoursGrille({2, 3, 5, 6}));
  for (int jour = 1; jour <= 7; ++jour) {
    if (!j.EstJourOuvre(jour)) continue;
    // An offset below 20 stays within the day: Friday has index 2 here, so its place is 47, and 47
    // div 20 leads back to 2.
    const int32_t place = 7 + j.GetIndiceJourOuvre(jour, 1) * 20;
    EXPECT_EQ(j.GetJourDePlace(place), jour) << jour;
  }
  // 80 div 20 = 4 is past the last index, 3, and the answer is day 1 although Monday is off in
  // this set.
  EXPECT_EQ(j.GetJourDePlace(80), 1);             // beyond the week
  EXPECT_EQ(j.GetJourDePlaceDepuis(20, 3), 5);    // counted from Wednesday
  EXPECT_EQ(j.GetJourDePlaceDepuis(0, 4), 5);

  j.SetJoursOuvres(0);
  EXPECT_EQ(j.GetNombreJoursOuvres(), 0);
  // With no working day the first and the last both come out as 1, so only the count tells this
  // from a week with Monday alone.
  EXPECT_EQ(j.GetPremierJourOuvre(), 1);
  EXPECT_EQ(j.GetDernierJourOuvre(), 1);
  EXPECT_EQ(j.GetJourOuvreDIndice(0), 1);
  // Bit 0 is no day.
  j.SetJoursOuvres(1);
  EXPECT_EQ(j.GetNombreJoursOuvres(), 0);
}

struct TTraducteurJoursGrille : ITraducteur {
  bool TraduireRessource(const TChaineRessource&, std::string&) override { return false; }
  bool TraduireCle(std::string_view cle, std::string& t) override {
    static const std::pair<const char*, const char*> noms[] = {
        {"SupConstLundi", "lundi"}, {"SupConstMardi", "mardi"}, {"SupConstJeudi", "jeudi"},
        {"SupConstSamedi", "samedi"}};
    for (const auto& [k, v] : noms) {
      if (cle != k) continue;
      t = v;
      return true;
    }
    return false;
  }
};

TEST(JoursOuvres, LibelleDesJoursOuvres) {
  TTraducteurJoursGrille traducteur;
  // The translator is a local object installed by address, so the previous one must be put back
  // before the test returns.
  ITraducteur* avant = InstallerTraducteur(&traducteur);
  TJoursOuvres j;
  j.SetJoursOuvres(kJoursGrille({1, 2, 4, 6}));
  EXPECT_EQ(j.GetLibelleJoursOuvres(), "lundi, mardi, jeudi, samedi");
  j.SetJoursOuvres(0);
  EXPECT_EQ(j.GetLibelleJoursOuvres(), "");
  InstallerTraducteur(avant);
}

TEST(Grille, TextesEtPlages) {
  EXPECT_EQ(TexteGenreDisponibiliteRessource(0), "GRVoeu");
  EXPECT_EQ(TexteGenreDisponibiliteRessource(1), "GRDisponibilite");
  EXPECT_EQ(TexteGenreDisponibiliteRessource(2), "");
  EXPECT_EQ(TexteGenreDisponibiliteRessource(-1), "");

  // Without a base: the default grid, 120 places.
  struct Cas {
    int32_t premiere, derniere;
    bool reste;
    int32_t premiereAjustee, derniereAjustee;
  };
  const Cas cas[] = {{0, 119, true, 0, 119}, {100, 200, true, 100, 119}, {-5, 3, true, 0, 3},
                     {119, 119, true, 119, 119}, {120, 130, false, 120, 119}, {10, 5, false, 10, 5}};
  // p and d are adjusted in place to 0..119, and the result tells whether a place is left: 120-130
  // becomes 120-119, which is empty. The reversed range 10-5 is unchanged.
  for (const Cas& c : cas) {
    int32_t p = c.premiere, d = c.derniere;
    EXPECT_EQ(AjusterPlagePlacesJoursOuvres(p, d), c.reste) << c.premiere << "-" << c.derniere;
    EXPECT_EQ(p, c.premiereAjustee);
    EXPECT_EQ(d, c.derniereAjustee);
  }
}

// Time parameters reduced to their working days.
class TTempsGrilleEssai : public TObject, public TPorteurJoursOuvres {
 public:
  TJoursOuvres& JoursOuvresPortes() override { return jours; }
  TJoursOuvres jours;
};

class TApplicationGrilleEssai : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationGrilleEssai, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t index) override { return BaseOuverte(index).release(); }
};

TEST(Grille, ChaqueBaseASaGrilleEtLaBaseCouranteLaDonne) {
  EXPECT_THROW(SetNbPlacesParJour(30), ERangeError);  // no base
  // Reading without a base falls back on the default grid, 20 * 6 = 120 places, whereas setting
  // throws.
  EXPECT_EQ(NombrePlacesParSemaine(), 120);
  ASSERT_TRUE(DefinirClasseApplication(TApplicationGrilleEssai::ClasseStatique()));
  ASSERT_NE(dynamic_cast<TApplicationGrilleEssai*>(GetApplicationQuorv()), nullptr);
  TNetBase* b0 = GetNetBaseApplication(0);
  TNetBase* b1 = GetNetBaseApplication(1);
  ASSERT_NE(b0, nullptr);
  // The parameters of base 1 take ownership below; the raw pointer is kept to compare addresses
  // and change the days later.
  auto* temps = new TTempsGrilleEssai;
  temps->jours.SetJoursOuvres(kJoursGrille({1, 2, 3, 4, 5}));
  b1->Parametres()->Ajouter("TPS", std::unique_ptr<TObject>(temps));
  EXPECT_EQ(JoursOuvresDe(b1), &temps->jours);
  EXPECT_EQ(JoursOuvresDe(b0), nullptr);
  // Made on first use from the base's working days.
  EXPECT_EQ(GrilleDe(b1)->NbPlacesParSemaine(), 100);

  // Base 0 is current, so these calls change its grid alone: 30 / 15 = 2 places per hour and 30 *
  // 6 = 180 a week.
  SetNbPlacesParJour(30);
  SetNbHeuresParJour(15);
  RecalculerGrille();
  EXPECT_EQ(NombrePlacesParJour(), 30);
  EXPECT_EQ(NombrePlacesParSemaine(), 180);  // base 0, Monday to Saturday

  SetIndexBaseCourante(1);
  EXPECT_EQ(NombrePlacesParJour(), 20);
  EXPECT_EQ(JoursOuvresCourants().GetNombreJoursOuvres(), 5);
  temps->jours.SetJoursOuvres(kJoursGrille({1, 2, 3}));
  InitialiserGrille();
  EXPECT_EQ(NombrePlacesParSemaine(), 60);
  EXPECT_EQ(NombreMotsPlaces(), 2);
  // Base 0 kept its 30 places while base 1 was current, hence a last place of 180 - 1.
  SetIndexBaseCourante(0);
  EXPECT_EQ(NombrePlacesParHeure(), 2);
  EXPECT_EQ(DernierePlaceSemaine(), 179);

  // New parameters, new grid.
  b0->CreerParametresBase();
  EXPECT_EQ(NombrePlacesParJour(), 20);
  // Once the parameters are freed the base has no grid: recalculating throws and reading gives the
  // default 120, as before there was a base.
  b0->LibererParametresBase();
  EXPECT_THROW(RecalculerGrille(), ERangeError);
  EXPECT_EQ(NombrePlacesParSemaine(), 120);
  // The application class is shared by the whole process, so the instance is ended and the usual
  // class restored for the tests that follow.
  TInstanceApplicationQuorv::Finaliser();
  DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
}

}  // namespace
}  // namespace tq::essai
