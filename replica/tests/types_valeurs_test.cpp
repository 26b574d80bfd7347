// The value types of the timetable model: week and month arrays (months
// checked against the Python reference), bit sets, resource genres, the
// domain list and array, and the days of the week.
#include <gtest/gtest.h>

#include <sstream>

#include "base/core/ressources.h"
#include "base/tests/reference_python.h"
#include "replica/parameters/jour_tq.h"
#include "replica/parameters/types_valeurs.h"

namespace tq {
namespace {

// Weeks 0 and 53 to 55 as domains may carry them (Inclure keeps only 1 to 52).
TypeDomaineHebdomadaire AvecSemainesHorsAnnee(TypeDomaineHebdomadaire d) {
  // Week n is bit n % 8 of byte n / 8: bit 0 of byte 0 is week 0, and 0xE0 in byte 6 sets weeks 48
  // + 5 to 48 + 7, that is 53 to 55.
  d.Octets[0] |= 1;
  d.Octets[6] |= 0xE0;
  return d;
}

const TypeDomaineHebdomadaire kSemaines3Et7 = Int64VersDomaine(int64_t{1} << 3 | int64_t{1} << 7);

// A fill replaces the whole array: weeks of the domain take the value and the others become 0,
// which is how week 10 loses its 99.
TEST(ValeursHebdomadaires, RemplirSommeEtDomaineNonNul) {
  TFixedArrayOfValeurHebdomadaire t;
  t.SetValeur(10, 99);
  t.Remplir(5, AvecSemainesHorsAnnee(kSemaines3Et7));
  EXPECT_EQ(t.GetValeur(3), 5);
  EXPECT_EQ(t.GetValeur(7), 5);
  EXPECT_EQ(t.GetValeur(10), 0);
  EXPECT_EQ(t.Somme(DOMAINE_COMPLET), 10);
  EXPECT_TRUE(DomainesEgaux(t.GetDomaineNonNul(DOMAINE_COMPLET), kSemaines3Et7));
  // Negative values count as none.
  t.SetValeur(20, -4);
  EXPECT_TRUE(DomainesEgaux(t.GetDomaineNonNul(DOMAINE_COMPLET), kSemaines3Et7));
  // Negative values still count in a sum: 5 + 5 - 4 = 6, though week 20 is left out of the
  // non-zero domain.
  EXPECT_EQ(t.Somme(DOMAINE_COMPLET), 6);
  EXPECT_EQ(t.Somme(Int64VersDomaine(int64_t{1} << 7 | int64_t{1} << 20)), 1);

  TFixedArrayOfValeurHebdomadaire u;
  u.Copier(t);
  // Adds for the chosen weeks alone: week 3 becomes 5 + 5 and week 20 becomes -4 - 4, while week 7
  // keeps the copied 5.
  u.Ajouter(t, Int64VersDomaine(int64_t{1} << 3 | int64_t{1} << 20));
  EXPECT_EQ(u.GetValeur(3), 10);
  EXPECT_EQ(u.GetValeur(7), 5);
  EXPECT_EQ(u.GetValeur(20), -8);
  u.Vider();
  EXPECT_EQ(u.Somme(DOMAINE_COMPLET), 0);
}

// Valid weeks are 1 to 52. Others are ignored on writing, read as 0, and add nothing when a domain
// carries them.
TEST(ValeursHebdomadaires, SemainesHorsDuTableauIgnorees) {
  TFixedArrayOfValeurHebdomadaire t;
  for (int s : {0, 53, 55, -1, 1000}) {
    t.SetValeur(s, 7);
    EXPECT_EQ(t.GetValeur(s), 0) << s;
  }
  TypeDomaineHebdomadaire horsAnnee = AvecSemainesHorsAnnee(DOMAINE_VIDE);
  t.Remplir(3, horsAnnee);
  EXPECT_EQ(t.Somme(horsAnnee), 0);
  EXPECT_EQ(t.Somme(AvecSemainesHorsAnnee(DOMAINE_COMPLET)), 0);
  t.SetValeur(52, 1);
  EXPECT_EQ(DomaineVersInt64(t.GetDomaineNonNul(AvecSemainesHorsAnnee(DOMAINE_COMPLET))), int64_t{1} << 52);
}

TEST(ValeursMensuelles, MasquesEtMoisHorsDuTableau) {
  TFixedArrayOfValeurMensuelle m;
  // Months 0, 14 and 15 are dropped, so months 1 to 13 each hold their own number and the full sum
  // is 13 * 14 / 2 = 91.
  for (int mois = 0; mois <= 15; ++mois) m.SetValeur(mois, mois);
  EXPECT_EQ(m.GetValeur(0), 0);
  EXPECT_EQ(m.GetValeur(14), 0);
  EXPECT_EQ(m.GetValeur(13), 13);
  // Bits 0, 14 and 15 of a mask select nothing.
  EXPECT_EQ(m.Somme(0xFFFF), 91);
  EXPECT_EQ(m.Somme((1 << 2) | (1 << 13)), 15);
  TFixedArrayOfValeurMensuelle n;
  n.Copier(m);
  // 0xC001 is bits 0, 14 and 15, so month 4 alone is added: it goes from 4 to 8, and the sum from
  // 91 to 95.
  n.Ajouter(m, 0xC001 | (1 << 4));
  EXPECT_EQ(n.GetValeur(4), 8);
  EXPECT_EQ(n.Somme(0xFFFF), 95);
  n.Vider();
  EXPECT_EQ(n.Somme(0xFFFF), 0);
}

// Counts, month by month, the dates that fall on one weekday in the chosen weeks, times a value.
// Month 1 is the month of the start date, and month 13 takes weeks that run past a full year.
TEST(ValeursMensuelles, RemplirSelonSemainesCommeLaReference) {
  struct Cas {
    // indice is the weekday counted from Monday = 0; -1 selects no day.
    int valeur, indice;
    int annee, mois, jour;
    const char* semaines;
  };
  const Cas cas[] = {
      {1, 0, 2024, 9, 2, "tous"},     // Monday 2 September 2024
      {3, 4, 2024, 9, 2, "tous"},     // its Fridays
      {1, 6, 2023, 8, 28, "tous"},    // Sundays, from the last days of August
      {2, 0, 2024, 1, 29, "1,5,9,52"},
      {1, 2, 2025, 12, 29, "1,2,3,50,51,52"},  // across New Year
      {1, 0, 2024, 2, 26, "1,2,3,4,5,6"},      // leap day
      {5, -1, 2024, 9, 2, "tous"},    // no day: every month 0
      {-2, 3, 2019, 1, 31, "tous"},   // a year whose week 52 reaches month 13
  };
  // The cases go to the script as one line each, such as "1 0 2024-09-02 tous", with month and day
  // padded to two digits.
  std::ostringstream entree;
  for (const Cas& c : cas)
    entree << c.valeur << ' ' << c.indice << ' ' << c.annee << '-' << (c.mois < 10 ? "0" : "") << c.mois << '-'
           << (c.jour < 10 ? "0" : "") << c.jour << ' ' << c.semaines << '\n';
  const auto attendu = LignesPython("mois_semaines.py", "", entree.str(), "replica/tests/tools");
  // Must stop the test on a mismatch, because the lines are then read by index.
  ASSERT_EQ(attendu.size(), std::size(cas));
  for (size_t i = 0; i < std::size(cas); ++i) {
    const Cas& c = cas[i];
    TypeDomaineHebdomadaire domaine;
    if (std::string(c.semaines) == "tous") {
      domaine = AvecSemainesHorsAnnee(DOMAINE_COMPLET);
    } else {
      std::istringstream liste(c.semaines);
      for (std::string s; std::getline(liste, s, ',');) domaine.Inclure(std::stoi(s));
    }
    TFixedArrayOfValeurMensuelle m;
    // A leftover value in month 1 shows whether the fill clears the array before counting.
    m.SetValeur(1, 1000);
    m.RemplirSelonSemaines(c.valeur, domaine, c.indice, EncoderDate(c.annee, c.mois, c.jour));
    // Written as the script prints it, 13 numbers with spaces between. In the first case September
    // 2024 has Mondays on 2, 9, 16, 23 and 30, hence 5, and October has 4; week 52 starts on 25
    // August 2025, so month 13 stays 0.
    std::string obtenu;
    for (int mois = 1; mois <= 13; ++mois) obtenu += (mois > 1 ? " " : "") + std::to_string(m.GetValeur(mois));
    EXPECT_EQ(obtenu, attendu[i]) << "case " << i;
  }
  // The case of the text, written out.
  EXPECT_EQ(attendu[0], "5 4 4 5 4 4 5 4 4 5 4 4 0");
}

// Here the day is given as 1 to 7, so Sunday, 7, must match index 6.
TEST(ValeursMensuelles, RemplirSelonLeJourDeLaSemaine) {
  const TDateTime lundi = EncoderDate(2024, 9, 2);
  TFixedArrayOfValeurMensuelle parIndice;
  parIndice.RemplirSelonSemaines(1, DOMAINE_COMPLET, 6, lundi);
  TFixedArrayOfValeurMensuelleTQ m;
  m.RemplirSelonSemaines(1, DOMAINE_COMPLET, false, 7, lundi);  // Sunday: index 6
  for (int mois = 1; mois <= 13; ++mois) EXPECT_EQ(m.GetValeur(mois), parIndice.GetValeur(mois)) << mois;
  // With the flag set no day is counted, and the values of the previous fill are cleared.
  m.RemplirSelonSemaines(1, DOMAINE_COMPLET, true, 7, lundi);
  EXPECT_EQ(m.Somme(0xFFFF), 0);
}

// Bit 33 is bit 1 of the second word, hence the value 2. Bits past the array are neither written
// nor read, and test as absent.
TEST(BitSet, MotsEtBitsAuDela) {
  uint32_t mots[2] = {};
  TMethodesBitSet::Inclure(0, mots);
  TMethodesBitSet::Inclure(33, mots);
  TMethodesBitSet::Inclure(64, mots);  // beyond the words: nothing
  EXPECT_EQ(mots[0], 1u);
  EXPECT_EQ(mots[1], 2u);
  EXPECT_TRUE(TMethodesBitSet::Contient(33, mots));
  EXPECT_FALSE(TMethodesBitSet::Contient(32, mots));
  EXPECT_FALSE(TMethodesBitSet::Contient(65535, mots));
  TMethodesBitSet::Exclure(33, mots);
  TMethodesBitSet::Exclure(64, mots);
  EXPECT_EQ(mots[1], 0u);
}

TEST(GenresRessources, OctetEtEntier) {
  const TypeListeGenreRessource genres = (1 << static_cast<int>(TypeGenreRessource::Professeur)) |
                                         (1 << static_cast<int>(TypeGenreRessource::Salle));
  EXPECT_EQ(TMethodesListeGenreRessource::EnsembleVersEntier(genres), 0x21);
  // Bits 9 and 12 of 0x1221 are dropped on the way back, which leaves bits 0 and 5.
  EXPECT_EQ(TMethodesListeGenreRessource::EntierVersEnsemble(0x1221), 0x21);
}

// Records the capacity each time it changes over 32 additions: 20 at first, then 20 + 10 + 1 = 31,
// then 31 + 15 + 1 = 47 for the 32nd element.
TEST(ListeDomaines, CroissanceEtTableau) {
  TListeDomaines liste;
  std::vector<int32_t> capacites;
  for (uint64_t i = 0; i < 32; ++i) {
    AjouterDomaineDansListe(liste, TypeDomaine{i << 1});
    if (capacites.empty() || capacites.back() != liste.Capacite()) capacites.push_back(liste.Capacite());
  }
  EXPECT_EQ(capacites, (std::vector<int32_t>{20, 31, 47}));
  // A copy shares the storage until one side writes.
  TListeDomaines copie = liste;
  // Writing to the copy must not reach the original, which keeps its 32 elements.
  AjouterDomaineDansListe(copie, TypeDomaine{2});
  EXPECT_EQ(liste.Nombre(), 32);
  EXPECT_EQ(copie.Nombre(), 33);
  std::vector<TypeDomaine> tableau;
  ListeDomainesVersTableau(liste, tableau);
  ASSERT_EQ(tableau.size(), 32u);
  EXPECT_EQ(tableau[5].Bits, 10u);
  liste.Vider();
  EXPECT_EQ(liste.Nombre(), 0);
  // Emptying removes the elements but keeps the storage.
  EXPECT_EQ(liste.Capacite(), 47);
}

// Valid indices run from 0 to the count minus one and others throw; a negative count gives an
// empty array.
TEST(TableauDomaine, CreationRemplissageEtIndices) {
  TTableauDomaine t(3);
  ASSERT_EQ(t.Nombre(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.GetDomaine(i).Bits, 0u);
  t.SetDomaine(1, TypeDomaine{0x6});
  EXPECT_EQ(t.GetDomaine(1).Bits, 6u);
  t.Remplir(TypeDomaine{0x8});
  EXPECT_EQ(t.GetDomaine(0).Bits, 8u);
  EXPECT_EQ(t.GetDomaine(2).Bits, 8u);
  EXPECT_THROW(t.GetDomaine(3), ERangeError);
  EXPECT_THROW(t.SetDomaine(-1, TypeDomaine{}), ERangeError);
  EXPECT_EQ(TTableauDomaine(-2).Nombre(), 0);
}

// ---- days of the week

struct TTraducteurJours : ITraducteur {
  bool TraduireRessource(const TChaineRessource&, std::string&) override { return false; }
  // Knows just the keys these checks ask for and returns false for the rest.
  bool TraduireCle(std::string_view cle, std::string& t) override {
    if (cle == "SupConstLundi") t = "lundi";
    else if (cle == "SupConstDimanche") t = "dimanche";
    else if (cle == "SupConstMer.4") t = "mer.";
    else if (cle == "SupConstVendredi") t = "\xE9vendredi";  // a lower-case accented first letter
    else return false;
    return true;
  }
};

TEST(JourTQ, NomsDesJours) {
  TTraducteurJours traducteur;
  // The translator is a local object, so the previous one is kept and put back at the end;
  // otherwise a pointer to a dead object would stay installed.
  ITraducteur* avant = InstallerTraducteur(&traducteur);
  EXPECT_EQ(TJourTQ::GetNomJour(1), "lundi");
  EXPECT_EQ(TJourTQ::GetNomJour(7, true, true, false), "Dimanche");
  EXPECT_EQ(TJourTQ::GetNomJour(7, true, false, true), "DIMANCHE");
  EXPECT_EQ(TJourTQ::GetNomJour(3, false), "mer.");
  // Capitalising must handle an accented letter in the single-byte encoding: 0xE9 becomes 0xC9.
  EXPECT_EQ(TJourTQ::GetNomJour(5, true, true, false), "\xC9vendredi");
  // Days outside 1 to 7 give an empty name.
  EXPECT_EQ(TJourTQ::GetNomJour(0), "");
  EXPECT_EQ(TJourTQ::GetNomJour(8), "");
  InstallerTraducteur(avant);
}

TEST(JourTQ, JoursEtDates) {
  EXPECT_EQ(TJourTQ::GetIndiceJour(1), 0);
  EXPECT_EQ(TJourTQ::GetIndiceJour(7), 6);
  EXPECT_EQ(TJourTQ::EnsembleVersEntier(0x3E), 0x3E);
  // Bit 8 lies outside the days and is dropped.
  EXPECT_EQ(TJourTQ::EntierVersEnsemble(0x13E), 0x3E);
  // Day 0 of TDateTime was a Saturday, hence 6.
  EXPECT_EQ(TJourTQ::GetJourSemaine(0.0), 6);  // 30 December 1899
  EXPECT_EQ(TJourTQ::GetJourSemaine(EncoderDate(2024, 9, 2) + 0.75), 1);
  const TDateTime mercredi = EncoderDate(2024, 9, 4) + 0.5;
  // The time of day is kept: from Wednesday noon to Monday noon.
  EXPECT_EQ(TJourTQ::GetDateJourMemeSemaine(1, mercredi), EncoderDate(2024, 9, 2) + 0.5);
  // Weeks start on Monday, so Sunday is the 8th, after the Wednesday, and not the 1st.
  EXPECT_EQ(TJourTQ::GetDateJourMemeSemaine(7, mercredi), EncoderDate(2024, 9, 8) + 0.5);
  EXPECT_EQ(TJourTQ::GetDateJourSemaine(5, 1, EncoderDate(2024, 9, 2)), EncoderDate(2024, 9, 6));
  // The reference date is a Sunday, which belongs to the week of Monday 2 September 2024. Week 52
  // is 51 * 7 = 357 days after that Monday.
  EXPECT_EQ(TJourTQ::GetDateJourSemaine(1, 52, EncoderDate(2024, 9, 8)), EncoderDate(2025, 8, 25));
}

}  // namespace
}  // namespace tq
