// The holidays: both stored layouts against the Python codec, the SQL row,
// the unique first day, and every computation against a brute-force Python
// model on sets of day numbers (random holidays and periods), with the
// cases that matter written out.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/digests/hexa.h"
#include "base/resultats/resultat.h"
#include "model/entities/jour_ferie.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jour_tq.h"
#include "replica/parameters/jours_ouvres.h"

namespace tq {
namespace {

using namespace essai;

// 1 September 2025, a Monday.
constexpr double kRentreeJF = 45901;

std::string CodecJF(const std::string& arguments, const std::string& entree) {
  return LignePythonModele("jours_feries.py", arguments, entree);
}

class JoursFeries : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    t = TableJoursFeriesCourante();
    ASSERT_NE(t, nullptr);
  }
  uint32_t Ferie(double debut, double fin) {
    TypeJourFerieMemoire j{};
    j.DateDebut = debut;
    j.DateFin = fin;
    uint32_t article = 0;
    Ref<IResultat> echec(t->CreerArticle(&j, article));
    EXPECT_EQ(echec.get(), nullptr) << debut;
    return article;
  }
  void Vider() {
    std::vector<uint32_t> tous;
    for (uint32_t a = 1; a <= 64; ++a)
      if (t->ExisteArticle(a)) tous.push_back(a);
    for (uint32_t a : tous) Ref<IResultat>(t->SupprimerArticle(a));
    ASSERT_EQ(t->NombreArticles(), 0u);
  }
  TNetJourFerie* t = nullptr;
};

std::string ListeJF(const std::vector<uint32_t>& numeros, const std::map<uint32_t, int>& rang) {
  std::string s;
  for (uint32_t n : numeros) s += (s.empty() ? "" : ",") + std::to_string(rang.at(n));
  return s;
}

std::string ModifsJF(const TypeListeModifsJours& modifs, const std::map<uint32_t, int>& rang) {
  std::string s;
  for (const TypeModifJour& m : modifs)
    s += (s.empty() ? "" : ",") + std::to_string(m.Article ? rang.at(m.Article) : 0) + ":" +
         std::to_string(static_cast<int>(m.Enregistrement.DateDebut)) + ":" +
         std::to_string(static_cast<int>(m.Enregistrement.DateFin));
  return s;
}

TEST_F(JoursFeries, TheComputationsAgreeWithABruteForceModel) {
  std::mt19937 aleas(45);
  auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(aleas); };
  std::string cas, attendu;
  std::vector<std::string> obtenus;
  for (int n = 0; n < 240; ++n) {
    Vider();
    // Holidays that never overlap (the service merges those), adjacent ones
    // allowed, within 20 weeks of the first date.
    std::vector<std::pair<int, int>> feries;
    int jour = static_cast<int>(kRentreeJF) - 10 + entre(0, 6);
    for (int k = entre(0, 7); k > 0 && jour < kRentreeJF + 140; --k) {
      const int longueur = entre(1, 9);
      feries.emplace_back(jour, jour + longueur - 1);
      jour += longueur + entre(0, 20);
    }
    std::map<uint32_t, int> rang;
    std::string jours;
    for (size_t i = 0; i < feries.size(); ++i) {
      rang[Ferie(feries[i].first, feries[i].second)] = static_cast<int>(i + 1);
      jours += " " + std::to_string(feries[i].first) + " " + std::to_string(feries[i].second);
    }
    const int f = static_cast<int>(kRentreeJF) - 15 + entre(0, 150), l = f + entre(0, 25);
    std::vector<uint32_t> numeros;
    TypeListeModifsJours modifs;
    std::ostringstream o;
    o.precision(10);
    switch (n % 7) {
      case 0: {
        double debut = 0, fin = 0;
        t->FusionnerPeriode(f, l, numeros, debut, fin);
        o << "fusion " << f << " " << l;
        obtenus.push_back(ListeJF(numeros, rang) + "; " + std::to_string(static_cast<int>(debut)) + " " +
                          std::to_string(static_cast<int>(fin)));
        break;
      }
      case 1:
        t->CalculerSuppressionPeriode(f, l, numeros, modifs);
        o << "suppression " << f << " " << l;
        obtenus.push_back(ListeJF(numeros, rang) + "; " + ModifsJF(modifs, rang));
        break;
      case 2: {
        const int e = f + entre(0, 120);
        t->CalculerSuppressionHorsDates(f, e, numeros, modifs);
        o << "horsdates " << f << " " << e;
        obtenus.push_back(ListeJF(numeros, rang) + "; " + ModifsJF(modifs, rang));
        break;
      }
      case 3: {
        const double d = f + entre(0, 3) * 0.25;
        o << "ferie " << d;
        obtenus.push_back(t->EstJourFerie(d) ? "1" : "0");
        break;
      }
      case 4: {
        const int j = entre(1, 7);
        const uint64_t w = (aleas() | (uint64_t{aleas()} << 32)) & 0x3FFFFFull << 1;
        o << "semaines " << j << " " << w << " " << f;
        obtenus.push_back(std::to_string(GetSemainesFeriees(j, TypeDomaine{w}, f).Bits));
        break;
      }
      case 5: {
        const int j = entre(1, 7);
        const uint64_t w = uint64_t{aleas()} << 1;
        const int k = entre(0, 255);
        o << "compter " << j << " " << w << " " << k << " " << f;
        obtenus.push_back(std::to_string(CompterSemainesFeriees(j, TypeDomaine{w}, static_cast<TypeEnsembleJours>(k), f)));
        break;
      }
      default: {
        const uint64_t w = n % 3 ? (uint64_t{aleas()} & 0xFFFFF) << 1 : (uint64_t{1} << entre(1, 20));
        const int b = static_cast<int>(kRentreeJF) - 3 + entre(0, 6), a = b + entre(0, 160);
        TJoursOuvres ouvres;
        ouvres.SetJoursOuvres(static_cast<TypeEnsembleJours>(entre(0, 127) << 1));
        o << "ouvres " << w << " " << b << " " << a << " " << static_cast<int>(ouvres.GetJoursOuvres());
        obtenus.push_back(std::to_string(t->CompterJoursFeriesOuvres(TypeDomaine{w}, b + 0.5, a + 0.75, ouvres)));
      }
    }
    cas += o.str() + " |" + jours + "\n";
  }
  const std::vector<std::string> modele = LignesPython("jours_feries.py", "model", cas, "model/tests/tools");
  ASSERT_EQ(modele.size(), obtenus.size());
  std::istringstream lignes(cas);
  std::string ligne;
  for (size_t i = 0; i < obtenus.size(); ++i) {
    std::getline(lignes, ligne);
    EXPECT_EQ(obtenus[i], modele[i]) << ligne;
  }
}

TEST_F(JoursFeries, TheCasesThatMatter) {
  const double mars = 45716;  // 1 March 2025
  const uint32_t a = Ferie(mars, mars + 8), b = Ferie(mars + 12, mars + 19);
  std::vector<uint32_t> numeros;
  double debut = 0, fin = 0;
  FusionnerPeriodeJoursFeries(mars + 9, mars + 11, numeros, debut, fin);
  EXPECT_EQ(numeros, (std::vector<uint32_t>{a, b}));
  EXPECT_EQ(debut, mars);
  EXPECT_EQ(fin, mars + 19);

  // EstJourFerie: the last day is one, the day after is not; a later first
  // day than every holiday's still finds the last holiday.
  EXPECT_TRUE(EstJourFerie(mars + 8));
  EXPECT_TRUE(EstJourFerie(mars + 8.9));
  EXPECT_FALSE(EstJourFerie(mars + 9));
  EXPECT_TRUE(EstJourFerie(mars + 19));
  EXPECT_FALSE(EstJourFerie(mars + 20));
  EXPECT_FALSE(EstJourFerie(mars - 1));

  // Removing 5 to 6 May from 1 to 10 May: 1 to 4 May and a new 7 to 10 May;
  // removing a period holding a holiday whole lists it and changes nothing.
  Vider();
  const double mai = 45778;
  const uint32_t m = Ferie(mai, mai + 9);
  TypeListeModifsJours modifs;
  CalculerSuppressionPeriode(mai + 4, mai + 5, numeros, modifs);
  EXPECT_TRUE(numeros.empty());
  ASSERT_EQ(modifs.size(), 2u);
  EXPECT_EQ(modifs[0].Article, m);
  EXPECT_EQ(modifs[0].Enregistrement.DateDebut, mai);
  EXPECT_EQ(modifs[0].Enregistrement.DateFin, mai + 3);
  EXPECT_EQ(modifs[1].Article, 0u);
  EXPECT_EQ(modifs[1].Enregistrement.DateDebut, mai + 6);
  EXPECT_EQ(modifs[1].Enregistrement.DateFin, mai + 9);
  CalculerSuppressionPeriode(mai - 1, mai + 10, numeros, modifs);
  EXPECT_EQ(numeros, std::vector<uint32_t>{m});
  EXPECT_TRUE(modifs.empty());

  // Outside the 52 weeks [F, E - 1]: a holiday across both ends is cut to
  // both (it used to end before it started); one starting on E goes.
  Vider();
  const double f = kRentreeJF, e = kRentreeJF + 364;
  const uint32_t large = Ferie(f - 5, e + 5), surE = Ferie(e, e + 3);
  CalculerSuppressionHorsDates(f, e, numeros, modifs);
  EXPECT_EQ(numeros, std::vector<uint32_t>{surE});
  ASSERT_EQ(modifs.size(), 1u);
  EXPECT_EQ(modifs[0].Article, large);
  EXPECT_EQ(modifs[0].Enregistrement.DateDebut, f);
  EXPECT_EQ(modifs[0].Enregistrement.DateFin, e - 1);
}

// The days of the holidays are kept as bits when they span few enough
// days, else searched: the same answers either way, and both made again
// when the holidays change.
TEST_F(JoursFeries, TheHolidayTestFarApartOrCloseAndAfterAChange) {
  const double r = kRentreeJF;
  struct Cas {
    double date;
    bool ferie;
  };
  const auto verifier = [&](const char* quand, std::initializer_list<Cas> cas) {
    for (const Cas& c : cas) EXPECT_EQ(EstJourFerie(c.date), c.ferie) << quand << " " << c.date - r;
  };
  Ferie(r, r + 2);
  const uint32_t loin = Ferie(r + 100000, r + 100001);
  verifier("far apart", {{r - 1, false}, {r, true}, {r + 2.5, true}, {r + 3, false}, {r + 99999, false},
                         {r + 100000, true}, {r + 100001.9, true}, {r + 100002, false}});
  Ferie(r + 50, r + 50);
  verifier("one added", {{r + 49, false}, {r + 50, true}, {r + 51, false}, {r + 100000, true}});
  Ref<IResultat>(t->SupprimerArticle(loin));
  verifier("the far one deleted", {{r + 1, true}, {r + 50, true}, {r + 100000, false}, {r + 100001, false}});
  // A first day with a time: its day is not a holiday, the next is; a
  // holiday ending before its first day holds only that day when whole.
  Vider();
  Ferie(r + 0.5, r + 1);
  Ferie(r + 10, r + 9);
  verifier("odd days", {{r, false}, {r + 1, true}, {r + 2, false}, {r + 9, false}, {r + 10, true}, {r + 11, false}});
  verifier("outside any day", {{std::nan(""), false}, {1e300, false}, {-1e300, false}});
}

TEST_F(JoursFeries, WeeksAndWorkingDays) {
  // The whole week 2 a holiday (Monday 8 to Sunday 14 September).
  Ferie(kRentreeJF + 7, kRentreeJF + 13);
  const TypeDomaine toutes{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
  // Not a day of the set: 0 whatever the holidays.
  EXPECT_EQ(CompterSemainesFeriees(3, toutes, static_cast<TypeEnsembleJours>(0b10110), kRentreeJF), 0);
  EXPECT_EQ(CompterSemainesFeriees(2, toutes, static_cast<TypeEnsembleJours>(0b10110), kRentreeJF), 1);
  EXPECT_EQ(GetSemainesFeriees(7, toutes, kRentreeJF + 3).Bits, uint64_t{1} << 2);
  // One week: every working day of it (the grid's, Monday to Saturday).
  EXPECT_EQ(CompterJoursFeriesOuvres(TypeDomaine{uint64_t{1} << 2}, kRentreeJF, kRentreeJF + 300),
            JoursOuvresCourants().GetNombreJoursOuvres());
  EXPECT_EQ(CompterJoursFeriesOuvres(TypeDomaine{uint64_t{1} << 3}, kRentreeJF, kRentreeJF + 300), 0);
  EXPECT_EQ(CompterJoursFeriesOuvres(TypeDomaine{}, kRentreeJF, kRentreeJF + 300), 0);
  // A holiday beginning the week before the first week of the set counts.
  Vider();
  Ferie(kRentreeJF + 5, kRentreeJF + 8);
  EXPECT_EQ(CompterJoursFeriesOuvres(TypeDomaine{uint64_t{1} << 2}, kRentreeJF, kRentreeJF + 300), 2);
}

TEST_F(JoursFeries, TheFirstDayIsUnique) {
  Ferie(kRentreeJF, kRentreeJF + 2);
  TypeJourFerieMemoire j{};
  j.DateDebut = kRentreeJF;
  j.DateFin = kRentreeJF + 5;
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&j, article));
  ASSERT_NE(echec.get(), nullptr);
  EXPECT_TRUE(echec->EstErreur());
  EXPECT_EQ(t->NombreArticles(), 1u);
}

TEST_F(JoursFeries, BothLayoutsAgainstThePythonCodecAndTheSqlRow) {
  const uint32_t a = Ferie(kRentreeJF + 1, kRentreeJF + 4);
  TypeJourFerieMemoire r{};
  ASSERT_TRUE(t->GetArticle(a, &r));
  std::string stocke(kTailleJourFerieStocke, '\xEE');
  Ref<IResultat>(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&r),
                                         reinterpret_cast<uint8_t*>(stocke.data()), 0, a));
  EXPECT_EQ(CodecJF("decode", ChaineEnHexa(stocke) + "\n"), std::to_string(r.Ident) + " 45902 45905");

  TypeJourFerieMemoire lu{};
  const std::string octets = HexaEnChaine(CodecJF("encode 20", "77 45910 45911.5\n"));
  EXPECT_EQ(Ref<IResultat>(t->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                                 reinterpret_cast<uint8_t*>(&lu), 0))
                .get(),
            nullptr);
  EXPECT_EQ(lu.Ident, 77u);
  EXPECT_EQ(lu.DateDebut, 45910);
  EXPECT_EQ(lu.DateFin, 45911.5);

  TStructureTable sql;
  ASSERT_TRUE(t->DecrireStructureSQL({}, sql));
  t->RemplirLigneSQL(sql, reinterpret_cast<const uint8_t*>(stocke.data()));
  std::string valeurs, v;
  for (int32_t i = 0; i < sql.NombreChamps(); ++i) {
    sql.Champ(i)->GetValeurSQL(v);
    valeurs += (i ? "|" : "") + sql.Champ(i)->Nom() + "=" + v;
  }
  EXPECT_EQ(valeurs, "IDENT=" + std::to_string(r.Ident) +
                         "|DATEDEBUT='2025-09-02 00:00:00'|DATEFIN='2025-09-05 00:00:00'");
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_JOURFERIE_DATEDEBUT");
  EXPECT_TRUE(sql.Index()[0]->Unique());
}

// Below 6.0.99: 16 bytes, no IDENT: each record gets a new one.
TEST(JoursFeriesAnciens, SixteenBytesWithFreshIdents) {
  TBaseModeleEssai ancienne;
  ancienne.SetVersionBase(VersionModeleEssai(6, 0, 50, 0), true);
  ancienne.CreerParametresBase();
  TNetJourFerie* vieille = TableJoursFeriesDe(&ancienne);
  ASSERT_NE(vieille, nullptr);
  ASSERT_EQ(vieille->GetTailleEnregistrement(), kTailleJourFerieStockeAvant7_0_0);
  const std::string seize = HexaEnChaine(CodecJF("encode 16", "45920 45921\n"));
  TypeJourFerieMemoire x{}, y{};
  Ref<IResultat>(vieille->LireEnregistrement(reinterpret_cast<const uint8_t*>(seize.data()),
                                             reinterpret_cast<uint8_t*>(&x), 0));
  Ref<IResultat>(vieille->LireEnregistrement(reinterpret_cast<const uint8_t*>(seize.data()),
                                             reinterpret_cast<uint8_t*>(&y), 0));
  EXPECT_EQ(x.DateDebut, 45920);
  EXPECT_EQ(x.DateFin, 45921);
  EXPECT_NE(x.Ident, 0u);
  EXPECT_NE(x.Ident, y.Ident);
}

}  // namespace
}  // namespace tq
