// The CFA period counters: the realised T2 minutes week by week against the
// threshold and the quota, the four totals and their texts, the periods of
// the previous call kept without reinitialisation, the totals emptied when
// nothing is computed, and the civility labels.
#include <gtest/gtest.h>

#include <string>

#include "base/xi/curseur_xi.h"
#include "model/entities/civilite.h"
#include "model/entities/famille.h"
#include "model/entities/quotites_professeur.h"
#include "model/entities/ressource.h"
#include "model/entities/sous_famille.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "model/walks/compteurs_cfa.h"
#include "model/walks/compteurs_familles.h"
#include "replica/parameters/parametres_statut_professeur.h"

namespace tq {
namespace {

using namespace essai;

// One week of a teacher: minutes of the periods and of the whole family,
// the quota in hundredths of an hour, the realised T2 minutes expected.
struct TSemaineCFA {
  int semaine;
  int32_t t1, t2, t3, a1, a2, cfa;
  int32_t quota;
  int32_t realise;
};

class CompteursCFA : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    if (HasFatalFailure()) return;
    Configuration().SetActivationCFA(true);
    TypeFamilleMemoire f;
    InitialiserFamille(f);
    SetNomFamille(f, kNomFamilleCFA);
    f.Genres = GenresFamilles(GF_Matieres);
    ASSERT_EQ(Ref<IResultat>(TableFamilleCourante()->CreerArticle(&f, cfa)).get(), nullptr);
    for (int p = 0; p < 5; ++p) {
      TypeSousFamilleMemoire s;
      InitialiserSousFamille(s);
      s.Famille = cfa;
      s.Nom = Type_ChaineCourte30::DepuisTexte(kPeriodesCFA[p]);
      ASSERT_EQ(Ref<IResultat>(TableSousFamillesCourante()->CreerArticle(&s, periodes[p])).get(), nullptr);
    }
    professeur = Ressource(GenreProfesseur, "Dupont");
    salle = Ressource(GenreSalle, "B12");
    CreerCompteursFamille();
  }
  void TearDown() override {
    LibererCompteursFamille();
    EssaiBaseCouranteModele::TearDown();
  }
  TParametresConfiguration& Configuration() {
    return *dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  }
  uint32_t Ressource(uint8_t genre, const std::string& nom) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(TableRessourcesCourante()->CreerArticle(&r, article)).get(), nullptr);
    return article;
  }
  // The family hour counters of the teacher for one period (0 to 4) or the
  // whole family (5).
  TFixedArrayOfValeurHebdomadaire& Cumul(int periode) {
    bool cree = false;
    const uint32_t sousFamille = periode < 5 ? periodes[periode] : 0;
    return CompteursFamilleDe(base)->Obtenir({kCompteurProfesseur, professeur, cfa, sousFamille}, cree).HebdomadaireA;
  }
  void Remplir(const std::vector<TSemaineCFA>& semaines) {
    TFixedArrayOfValeurHebdomadaire quotas;
    for (const TSemaineCFA& s : semaines) {
      const int32_t valeurs[6] = {s.t1, s.t2, s.t3, s.a1, s.a2, s.cfa};
      for (int p = 0; p < 6; ++p) Cumul(p).SetValeur(s.semaine, valeurs[p]);
      quotas.SetValeur(s.semaine, s.quota);
    }
    TypeQuotitesProfesseurMemoire q{};
    q.Professeur = professeur;
    q.Quotites = &quotas;
    uint32_t article = 0;
    ASSERT_EQ(Ref<IResultat>(TableQuotitesProfesseurCourante()->CreerArticle(&q, article)).get(), nullptr);
  }
  void Courant(uint32_t ressource) { ASSERT_TRUE(XiLire(TableRessourcesCourante()->GetXi(), ressource)); }
  std::vector<std::string> Textes() {
    std::vector<std::string> t(4);
    TexteCompteurCFAT1(t[0]);
    TexteCompteurCFAT2Conv(t[1]);
    TexteCompteurCFAT2Real(t[2]);
    TexteCompteurCFAT3(t[3]);
    return t;
  }
  std::vector<int32_t> Totaux() { return {GetTotalT1CFA(), GetTotalT2ConvCFA(), GetTotalT2RealCFA(), GetTotalT3CFA()}; }

  uint32_t cfa = 0, professeur = 0, salle = 0;
  uint32_t periodes[5] = {};
};

// Threshold 35 h (2,100 minutes); a quota of 3600 hundredths is 2,160 minutes.
const std::vector<TSemaineCFA> kSemainesCFA = {
    {1, 1200, 360, 600, 0, 0, 100, 3600, 0},      // 20 + 6 + 10 h: above the threshold
    {2, 1200, 300, 600, 0, 60, 100, 3600, 300},   // 35 h: the quota less 30 h less A2
    {3, 1200, 300, 600, 0, 0, 100, 2000, 0},      // the quota below 30 h: never below 0
    {4, 0, 0, 0, 120, 0, 100, 600, 240},          // 6 h less A1
    {52, 30, 0, 0, 0, 0, 0, 0, 0},                // no quota
};

TEST_F(CompteursCFA, TheRealisedT2WeekByWeek) {
  Remplir(kSemainesCFA);
  Courant(professeur);
  RecalculerCompteursCFA(true);
  const TCompteursCFA* c = CompteursCFADe(base);
  ASSERT_NE(c, nullptr);
  for (const TSemaineCFA& s : kSemainesCFA) EXPECT_EQ(c->T2Realise.GetValeur(s.semaine), s.realise) << s.semaine;
  EXPECT_EQ(Totaux(), (std::vector<int32_t>{3630, 400, 540, 1800}));
  EXPECT_EQ(Textes(), (std::vector<std::string>{"60.30", "6.40", "9.00", "30.00"}));

  // A lower threshold (30 h): week 2 goes above it.
  base->ParametresStatutProfesseur()->SetSeuilHSS(3000);
  RecalculerCompteursCFA(true);
  EXPECT_EQ(GetTotalT2RealCFA(), 240);
}

TEST_F(CompteursCFA, WithoutReinitialisationThePeriodsOfTheLastCallServe) {
  Remplir(kSemainesCFA);
  Courant(professeur);
  RecalculerCompteursCFA(true);
  Cumul(0).SetValeur(5, 600);
  Cumul(5).SetValeur(5, 50);
  RecalculerCompteursCFA(false);
  // The whole family is read again, the periods are not.
  EXPECT_EQ(Totaux(), (std::vector<int32_t>{3630, 450, 540, 1800}));
  RecalculerCompteursCFA(true);
  EXPECT_EQ(GetTotalT1CFA(), 4230);
}

TEST_F(CompteursCFA, NothingComputedGivesEmptyTotals) {
  Remplir(kSemainesCFA);
  EXPECT_EQ(Totaux(), (std::vector<int32_t>(4, 0)));
  EXPECT_EQ(Textes(), (std::vector<std::string>(4)));
  Courant(professeur);
  RecalculerCompteursCFA(true);
  ASSERT_EQ(GetTotalT1CFA(), 3630);
  // A room, then a teacher without the CFA counters: no total stays the
  // last teacher's.
  Courant(salle);
  RecalculerCompteursCFA(true);
  EXPECT_EQ(Totaux(), (std::vector<int32_t>(4, 0)));
  Courant(professeur);
  RecalculerCompteursCFA(true);
  Configuration().SetActivationCFA(false);
  RecalculerCompteursCFA(true);
  EXPECT_EQ(Totaux(), (std::vector<int32_t>(4, 0)));
  EXPECT_EQ(Textes(), (std::vector<std::string>(4)));
}

TEST_F(CompteursCFA, ATeacherWithoutQuotaRealisesNothing) {
  for (int u = 1; u <= 52; ++u) Cumul(1).SetValeur(u, 60);
  Courant(professeur);
  RecalculerCompteursCFA(true);
  EXPECT_EQ(GetTotalT2RealCFA(), 0);
  // Freed, the counters are made again by the next computation.
  LibererCompteursCFA();
  EXPECT_EQ(CompteursCFADe(base), nullptr);
  EXPECT_EQ(GetTotalT1CFA(), 0);
  RecalculerCompteursCFA(true);
  ASSERT_NE(CompteursCFADe(base), nullptr);
  InitialiserCompteursCFA();
  EXPECT_EQ(CompteursCFADe(base)->T2Realise.GetValeur(1), 0);
}

TEST_F(CompteursCFA, TheShortNameOfACivility) {
  TypeCiviliteMemoire c{};
  SetNomCivilite(c, "Dr");
  uint32_t docteur = 0;
  ASSERT_EQ(Ref<IResultat>(TableCiviliteCourante()->CreerArticle(&c, docteur)).get(), nullptr);
  SetNomCivilite(c, "Pr");
  uint32_t professeurCivilite = 0;
  ASSERT_EQ(Ref<IResultat>(TableCiviliteCourante()->CreerArticle(&c, professeurCivilite)).get(), nullptr);
  ASSERT_TRUE(XiLire(TableCiviliteCourante()->GetXi(), professeurCivilite));
  std::string libelle = "x";
  LibelleCiviliteArticle(docteur, libelle);
  EXPECT_EQ(libelle, "Dr");
  LibelleCiviliteArticle(9999, libelle);
  EXPECT_EQ(libelle, "");
  LibelleCiviliteArticle(0, libelle);
  EXPECT_EQ(libelle, "");
  EXPECT_EQ(XiArticleCourant(TableCiviliteCourante()->GetXi()), professeurCivilite);
}

}  // namespace
}  // namespace tq
