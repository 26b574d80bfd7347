// The family hour counters: nothing counted without the CFA counters, the
// sums per teacher, family and sub-family, the "T1" conversion into the
// family's total (halves to even), the readers by names and weeks or months,
// and the emptying of one teacher's counters.
#include <gtest/gtest.h>

#include "base/xi/curseur_xi.h"
#include "model/entities/famille.h"
#include "model/entities/matiere.h"
#include "model/entities/relation_famille.h"
#include "model/entities/ressource.h"
#include "model/entities/sous_famille.h"
#include "model/entities/statut_professeur.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "model/walks/compteurs_familles.h"

namespace tq {
namespace {

using namespace essai;
using THebdo = TFixedArrayOfValeurHebdomadaire;
using TMensuel = TFixedArrayOfValeurMensuelle;

// Adds the given weeks one at a time to a default-built domain, so a test can narrow a reader to,
// say, week 4 alone.
TypeDomaineHebdomadaire SemainesCompteurs(std::initializer_list<int> semaines) {
  TypeDomaineHebdomadaire d;
  for (int s : semaines) d.Inclure(s);
  return d;
}

// Element 0 of the result is week 1, so the third number of an expected list is week 3. The
// default of 6 covers the weeks 3 to 5 that the fixture fills, with empty weeks on both sides.
std::vector<int32_t> ValeursHebdo(const THebdo& a, int jusqua = 6) {
  std::vector<int32_t> v;
  for (int s = 1; s <= jusqua; ++s) v.push_back(a.GetValeur(s));
  return v;
}
// Element 0 is month 1. The default of 4 takes in months 2 and 3, which the fixture fills, and an
// empty month on each side.
std::vector<int32_t> ValeursMois(const TMensuel& a, int jusqua = 4) {
  std::vector<int32_t> v;
  for (int m = 1; m <= jusqua; ++m) v.push_back(a.GetValeur(m));
  return v;
}

// Holds one CFA family with its sub-families, three subjects and two teachers of the same status.
// The counters are not made here: a test calls CreerCompteursFamille, then ChercherFamillesCFA,
// then makes a teacher current before it adds anything.
class CompteursFamilles : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal failure in the parent's SetUp leaves only that function, so without this check the
    // lines below would go on with a base that may not be there.
    if (HasFatalFailure()) return;
    Configuration().SetActivationCFA(true);
    cfa = Famille(kNomFamilleCFA, GenresFamilles(GF_Matieres));
    t1 = SousFamille(cfa, "T1");
    t2 = SousFamille(cfa, "T2");
    // Coefficients count in ten-thousandths. 150 gives 0.015, below the 1.5 of the status, so the
    // status decides; 20000 gives 2, so the subject decides.
    maths = Matiere("MATH", 150);
    anglais = Matiere("ANG", 20000);
    histoire = Matiere("HIST", 0);
    Appartenance(maths, cfa, t1);
    Appartenance(anglais, cfa, t1);
    Appartenance(histoire, cfa, t2);
    // (1500 - 600) / 600 = 1.5
    TypeStatutProfesseurMemoire s{};
    SetNomStatut(s, "Certifié");
    s.QuotiteAnnuelle = 1500;
    s.T1 = 600;
    uint32_t statut = 0;
    ASSERT_EQ(Ref<IResultat>(TableStatutProfesseurCourante()->CreerArticle(&s, statut)).get(), nullptr);
    dupont = Professeur("Dupont", statut);
    durand = Professeur("Durand", statut);
    // Week 3: 10 and 5; week 4: 2 and 3; week 5: 0 and -5.
    h1.SetValeur(3, 10);
    h1.SetValeur(4, 2);
    h2.SetValeur(3, 5);
    h2.SetValeur(4, 3);
    // The negative value stands in the second series alone. Times 1.5 it gives -7.5, which tests
    // the rounding of a half below zero.
    h2.SetValeur(5, -5);
    m1.SetValeur(2, 7);
    m2.SetValeur(2, 1);
    m2.SetValeur(3, 5);
  }
  // The cast is dereferenced without a check: the base must hold a parameter set under "CFG" of
  // exactly this type.
  TParametresConfiguration& Configuration() {
    return *dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres("CFG"));
  }
  // Returns the article number of the new family. A null result from CreerArticle means success.
  // EXPECT is used because ASSERT returns without a value, which a function returning a number
  // does not allow.
  uint32_t Famille(const std::string& nom, TypeGenresFamilles genres) {
    TypeFamilleMemoire f;
    InitialiserFamille(f);
    SetNomFamille(f, nom);
    f.Genres = genres;
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(TableFamilleCourante()->CreerArticle(&f, article)).get(), nullptr);
    return article;
  }
  uint32_t SousFamille(uint32_t famille, const std::string& nom) {
    TypeSousFamilleMemoire s;
    InitialiserSousFamille(s);
    s.Famille = famille;
    s.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(TableSousFamillesCourante()->CreerArticle(&s, article)).get(), nullptr);
    return article;
  }
  // The code serves as the label too. The coefficient is stored as given, in ten-thousandths.
  uint32_t Matiere(const std::string& code, uint32_t coefficient) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetCodeMatiere(m, code);
    SetLibelleMatiere(m, code);
    m.Coefficient = coefficient;
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(TableMatiereCourante()->CreerArticle(&m, article)).get(), nullptr);
    return article;
  }
  // Ties a subject to one sub-family of a family. The conversion tests rely on maths and English
  // being under "T1" and history under "T2".
  void Appartenance(uint32_t matiere, uint32_t famille, uint32_t sousFamille) {
    TypeRelationFamilleMemoire r{};
    r.Element = matiere;
    r.Genre = GF_Matieres;
    r.Famille = famille;
    r.SousFamille = sousFamille;
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(TableRelationsFamilleCourante()->CreerArticle(&r, article)).get(), nullptr);
  }
  uint32_t Professeur(const std::string& nom, uint32_t statut) {
    TypeRessourceMemoire r{};
    r.Genre = GenreProfesseur;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Professeur.Statut = statut;
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(TableRessourcesCourante()->CreerArticle(&r, article)).get(), nullptr);
    return article;
  }
  // Moves the resource cursor. The additions and the readers by names take no teacher argument:
  // they work for the resource this cursor is on, so call it before them.
  void Courant(uint32_t professeur) { ASSERT_TRUE(XiLire(TableRessourcesCourante()->GetXi(), professeur)); }
  // Passes h1 and m1 as the A values, h2 and m2 as the B values, and four totals. A second call
  // with the same subject adds the same amounts again.
  void Ajouter(uint32_t matiere) { AjouterCompteursCours(matiere, h1, h2, m1, m2, {1, 2, 3, 4}); }
  // Without a sub-family the family's reader is used and b has no effect; with one, b chooses
  // between the B and the A reader.
  std::vector<int32_t> Hebdo(const std::string& famille, const std::string& sousFamille = "", bool b = false) {
    const TypeDomaineHebdomadaire toutes = DOMAINE_COMPLET;
    if (sousFamille.empty()) return ValeursHebdo(*GetHebdomadaireFamille(kCompteurProfesseur, toutes, famille));
    return ValeursHebdo(*(b ? GetHebdomadaireBSousFamille(toutes, famille, sousFamille)
                            : GetHebdomadaireSousFamille(toutes, famille, sousFamille)));
  }
  // Goes straight to a record by its key, without names or cursor. Sub-family 0 is the family's
  // total. The counters must exist, since their pointer is dereferenced here.
  const TCompteurFamille* Compteur(uint32_t professeur, uint32_t sousFamille) {
    return CompteursFamilleDe(base)->Chercher({kCompteurProfesseur, professeur, cfa, sousFamille});
  }

  TTraducteurModeleEssai traducteur;
  uint32_t cfa = 0, t1 = 0, t2 = 0, maths = 0, anglais = 0, histoire = 0, dupont = 0, durand = 0;
  THebdo h1, h2;
  TMensuel m1, m2;
};

// Goes through three obstacles in turn: no counters made, the activation switched off, and a
// family whose kinds leave out the subjects.
TEST_F(CompteursFamilles, NothingIsCountedWithoutTheCounters) {
  Courant(dupont);
  Ajouter(maths);  // no counters yet
  EXPECT_EQ(CompteursFamilleDe(base), nullptr);
  // Without counters the readers still return an array, filled with zeros, which Hebdo can
  // dereference.
  EXPECT_EQ(Hebdo("CFA"), std::vector<int32_t>(6, 0));

  Configuration().SetActivationCFA(false);
  CreerCompteursFamille();
  ChercherFamillesCFA();
  // With the activation off the search keeps no family, so the addition below has nothing to count
  // for.
  EXPECT_TRUE(CompteursFamilleDe(base)->FamillesCFA().empty());
  Ajouter(maths);
  EXPECT_TRUE(CompteursFamilleDe(base)->Compteurs().empty());

  // A family "CFA" that holds no subjects counts nothing either.
  Configuration().SetActivationCFA(true);
  // The list of families is not refreshed by the setting alone; the search has to run again after
  // the activation changes.
  ChercherFamillesCFA();
  EXPECT_EQ(CompteursFamilleDe(base)->FamillesCFA(), std::vector<uint32_t>{cfa});
  TypeFamilleMemoire f{};
  ASSERT_TRUE(TableFamilleCourante()->LireFamille(cfa, f));
  // The kinds change after the search, which is not run again: the family had been found, and
  // still nothing may be counted for it.
  f.Genres = GenresFamilles(GF_Salles);
  ASSERT_EQ(Ref<IResultat>(TableFamilleCourante()->ModifierArticle(cfa, &f)).get(), nullptr);
  Ajouter(maths);
  EXPECT_TRUE(CompteursFamilleDe(base)->Compteurs().empty());
  LibererCompteursFamille();
  EXPECT_EQ(CompteursFamilleDe(base), nullptr);
}

// One addition under "T1" feeds two records: the sub-family's own, unconverted, and the family's
// total under sub-family 0, where A receives the converted B values.
TEST_F(CompteursFamilles, SumsAndTheT1ConversionIntoTheFamilyTotal) {
  CreerCompteursFamille();
  ChercherFamillesCFA();
  Courant(dupont);
  Ajouter(maths);
  // The sub-family's record: the values as given, the totals.
  const TCompteurFamille* t1Dupont = Compteur(dupont, t1);
  ASSERT_NE(t1Dupont, nullptr);
  EXPECT_EQ(ValeursHebdo(t1Dupont->HebdomadaireA), (std::vector<int32_t>{0, 0, 10, 2, 0, 0}));
  EXPECT_EQ(ValeursHebdo(t1Dupont->HebdomadaireB), (std::vector<int32_t>{0, 0, 5, 3, -5, 0}));
  EXPECT_EQ(ValeursMois(t1Dupont->MensuelleA), (std::vector<int32_t>{0, 7, 0, 0}));
  EXPECT_EQ(t1Dupont->Totaux, (std::array<int32_t, 4>{1, 2, 3, 4}));
  // The family's total: the second values times 1.5 (the status, above
  // 150 / 10000), halves to even: 7.5 -> 8, 4.5 -> 4, -7.5 -> -8; B a copy.
  const TCompteurFamille* total = Compteur(dupont, 0);
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(ValeursHebdo(total->HebdomadaireA), (std::vector<int32_t>{0, 0, 8, 4, -8, 0}));
  EXPECT_EQ(ValeursHebdo(total->HebdomadaireB), (std::vector<int32_t>{0, 0, 5, 3, -5, 0}));
  // Months convert like weeks: 1 x 1.5 = 1.5 becomes 2 and 5 x 1.5 = 7.5 becomes 8. The 7 of m1
  // does not appear, because the conversion starts from the second series.
  EXPECT_EQ(ValeursMois(total->MensuelleA), (std::vector<int32_t>{0, 2, 8, 0}));
  EXPECT_EQ(ValeursMois(total->MensuelleB), (std::vector<int32_t>{0, 1, 5, 0}));
  EXPECT_EQ(total->Totaux, (std::array<int32_t, 4>{}));

  // English: a coefficient of 20000 gives 2 (above the status); only A of
  // the total grows.
  Ajouter(anglais);
  // The converted amounts add to what was there: 8 + 5 x 2 = 18, 4 + 3 x 2 = 10, and -8 - 5 x 2 =
  // -18.
  EXPECT_EQ(ValeursHebdo(total->HebdomadaireA), (std::vector<int32_t>{0, 0, 18, 10, -18, 0}));
  EXPECT_EQ(ValeursHebdo(total->HebdomadaireB), (std::vector<int32_t>{0, 0, 5, 3, -5, 0}));
  EXPECT_EQ(ValeursHebdo(t1Dupont->HebdomadaireA), (std::vector<int32_t>{0, 0, 20, 4, 0, 0}));
  EXPECT_EQ(t1Dupont->Totaux, (std::array<int32_t, 4>{2, 4, 6, 8}));

  // History in "T2": its own record, nothing converted.
  Ajouter(histoire);
  ASSERT_NE(Compteur(dupont, t2), nullptr);
  // The pointer was taken before the "T2" record was made and is still read here, so a record must
  // keep its address when others are added.
  EXPECT_EQ(ValeursHebdo(total->HebdomadaireA), (std::vector<int32_t>{0, 0, 18, 10, -18, 0}));
  EXPECT_EQ(CompteursFamilleDe(base)->Compteurs().size(), 3u);
}

TEST_F(CompteursFamilles, ReadersByNamesOnTheWeeksOrMonthsGiven) {
  CreerCompteursFamille();
  ChercherFamillesCFA();
  Courant(dupont);
  Ajouter(maths);
  // The series are swapped and go under kind 0, article 0. If a reader for the current teacher
  // picked them up, the "T2" case below would no longer be all zeros.
  AjouterCompteursFamilles(0, 0, histoire, h2, h1, m2, m1, {});
  // The readers run while this table is being built, so the results are all taken with Dupont
  // current. In the month masks bit n stands for month n: 0x000C is 4 + 8, months 2 and 3.
  struct Cas {
    const char* quoi;
    std::vector<int32_t> obtenu, attendu;
  } cas[] = {
      {"family, every week", Hebdo("CFA"), {0, 0, 8, 4, -8, 0}},
      {"family named in another case", Hebdo("cfa"), {0, 0, 8, 4, -8, 0}},
      {"family, week 4 only",
       ValeursHebdo(*GetHebdomadaireFamille(kCompteurProfesseur, SemainesCompteurs({4}), "CFA")),
       {0, 0, 0, 4, 0, 0}},
      {"sub-family A", Hebdo("CFA", "T1"), {0, 0, 10, 2, 0, 0}},
      {"sub-family B", Hebdo("CFA", "T1", true), {0, 0, 5, 3, -5, 0}},
      {"sub-family without record", Hebdo("CFA", "T2"), {0, 0, 0, 0, 0, 0}},
      {"unknown sub-family", Hebdo("CFA", "T9"), {0, 0, 0, 0, 0, 0}},
      {"unknown family", Hebdo("Apprentis", "T1"), {0, 0, 0, 0, 0, 0}},
      {"alias of the family", ValeursHebdo(*CumulFamilleHebdomadaire(DOMAINE_COMPLET, "CFA")), {0, 0, 8, 4, -8, 0}},
      {"alias of the sub-family", ValeursHebdo(*CumulSousFamilleHebdomadaire(DOMAINE_COMPLET, "CFA", "T1")),
       {0, 0, 10, 2, 0, 0}},
      {"family, months 2 and 3", ValeursMois(*GetMensuelleFamille(kCompteurProfesseur, 0x000C, "CFA")), {0, 2, 8, 0}},
      {"family, month 3", ValeursMois(*GetMensuelleFamille(kCompteurProfesseur, 0x0008, "CFA")), {0, 0, 8, 0}},
      {"sub-family months A", ValeursMois(*GetMensuelleSousFamille(kTousLesMois, "CFA", "T1")), {0, 7, 0, 0}},
      {"sub-family months B", ValeursMois(*GetMensuelleBSousFamille(kTousLesMois, "CFA", "T1")), {0, 1, 5, 0}},
      {"kind 0: no teacher", ValeursHebdo(*GetHebdomadaireFamille(0, DOMAINE_COMPLET, "CFA")), {0, 0, 0, 0, 0, 0}},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.obtenu, c.attendu) << c.quoi;
  // Kind 0 counted history under "T2": no family total (no conversion).
  EXPECT_NE(CompteursFamilleDe(base)->Chercher({0, 0, cfa, t2}), nullptr);
  // Another teacher reads nothing of Dupont's.
  Courant(durand);
  EXPECT_EQ(Hebdo("CFA", "T1"), std::vector<int32_t>(6, 0));
}

TEST_F(CompteursFamilles, RecordsOfOneSubFamilyByTheSecondIndex) {
  CreerCompteursFamille();
  ChercherFamillesCFA();
  // Durand goes first although his article number is higher, so that the order of the keys cannot
  // come from the order of the additions.
  Courant(durand);
  Ajouter(maths);
  Courant(dupont);
  Ajouter(maths);
  Ajouter(histoire);
  AjouterCompteursFamilles(0, 0, histoire, h2, h1, m2, m1, {});
  using C = TCompteursFamille::TCle;
  struct Cas {
    uint32_t sousFamille;
    std::vector<C> attendu;
  } cas[] = {
      // Teachers in article order, whatever the order of the additions.
      {t1, {C{kCompteurProfesseur, dupont, cfa, t1}, C{kCompteurProfesseur, durand, cfa, t1}}},
      {0, {C{kCompteurProfesseur, dupont, cfa, 0}, C{kCompteurProfesseur, durand, cfa, 0}}},
      // Kind 0 before kind 1.
      {t2, {C{0, 0, cfa, t2}, C{kCompteurProfesseur, dupont, cfa, t2}}},
      {9999, {}},
  };
  // Starts with a stray key, and the last case follows a filled list: ChercherParFamille must
  // replace the content, not append to it.
  std::vector<C> cles{C{}};
  for (const Cas& c : cas) {
    CompteursFamilleDe(base)->ChercherParFamille(cfa, c.sousFamille, cles);
    EXPECT_EQ(cles, c.attendu) << c.sousFamille;
    // A key found through the second index must lead to a record in the first one.
    for (const C& cle : cles) EXPECT_NE(CompteursFamilleDe(base)->Chercher(cle), nullptr);
  }
  // The expected lists above put Dupont first, which holds only if his article number is the
  // lower.
  ASSERT_LT(dupont, durand);
  // Emptied records stay in both indexes.
  ViderCompteursRessourceCourante();
  CompteursFamilleDe(base)->ChercherParFamille(cfa, t1, cles);
  EXPECT_EQ(cles.size(), 2u);
  // Made again: nothing by either index.
  CreerCompteursFamille();
  CompteursFamilleDe(base)->ChercherParFamille(cfa, t1, cles);
  EXPECT_TRUE(cles.empty());
}

TEST_F(CompteursFamilles, EmptyingOneTeacherLeavesTheOthers) {
  CreerCompteursFamille();
  ChercherFamillesCFA();
  Courant(dupont);
  Ajouter(maths);
  Ajouter(histoire);
  Courant(durand);
  Ajouter(maths);
  // The emptying acts on the current resource, and Durand was current for the last addition.
  Courant(dupont);
  ViderCompteursRessourceCourante();
  // The 0 needs its suffix: the braces must hold a single type, uint32_t, for the loop to compile.
  for (uint32_t sf : {t1, t2, 0u}) {
    const TCompteurFamille* c = Compteur(dupont, sf);
    // Emptying sets the values to zero but keeps the records.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ValeursHebdo(c->HebdomadaireA, 52), std::vector<int32_t>(52, 0));
    EXPECT_EQ(ValeursHebdo(c->HebdomadaireB, 52), std::vector<int32_t>(52, 0));
    EXPECT_EQ(ValeursMois(c->MensuelleB, 13), std::vector<int32_t>(13, 0));
    EXPECT_EQ(c->Totaux, (std::array<int32_t, 4>{}));
  }
  EXPECT_EQ(ValeursHebdo(Compteur(durand, t1)->HebdomadaireA), (std::vector<int32_t>{0, 0, 10, 2, 0, 0}));
  // Made again: empty.
  CreerCompteursFamille();
  EXPECT_TRUE(CompteursFamilleDe(base)->Compteurs().empty());
  // The list of families goes with the old counters, so ChercherFamillesCFA must run again before
  // anything can be counted.
  EXPECT_TRUE(CompteursFamilleDe(base)->FamillesCFA().empty());
}

}  // namespace
}  // namespace tq
