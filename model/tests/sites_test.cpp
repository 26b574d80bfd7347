// The site table and the sites of a base: journey constraints against the
// Python reference, the stored records of both layouts against the Python
// codec, the default site after a load, the sites' answers on the rules.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/site.h"
#include "model/entities/sites.h"
#include "model/tests/modele_essai.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;

// A few hand-picked durations are checked first, then 3000 generated pairs whose answers must
// equal those of the Python script line by line.
TEST(Sites, JourneyConstraintsMatchTheReference) {
  struct Cas {
    // A positive duration is rounded up to whole slots: 25 at 2 per hour is 25 * 2 / 60 = 0.83,
    // hence 1, and 60 at 12 per hour gives 12. Negative values give kind 2 with their magnitude,
    // except -255, -254 and -253, which give kind 3 with 1, 2 and 4. INT32_MIN has no positive
    // counterpart, so its value is held at INT32_MAX.
    int32_t duree, parHeure;
    uint8_t genre;
    int32_t valeur;
  } cas[] = {{25, 2, 1, 1},  {90, 2, 1, 3},    {0, 2, 0, 0},  {-1, 2, 2, 1},  {-255, 2, 3, 1},
             {-254, 2, 3, 2}, {-253, 2, 3, 4}, {-256, 2, 2, 256}, {60, 12, 1, 12}, {INT32_MIN, 4, 2, INT32_MAX}};
  for (const Cas& c : cas) {
    const TContrainteTrajet t = ContrainteDeDureeTrajet(c.duree, c.parHeure);
    EXPECT_EQ(t.Genre, c.genre) << c.duree;
    EXPECT_EQ(t.Valeur, c.valeur) << c.duree;
  }
  // The fixed seed gives the same pairs on each run, so a mismatch reported by index can be
  // reproduced.
  std::mt19937 alea(38);
  std::string requetes;
  std::vector<std::string> nous;
  for (int i = 0; i < 3000; ++i) {
    // One draw in three spans the whole 32-bit range; the others stay within -1000 to 1000, where
    // the rounding and the special negative values lie.
    const int32_t d = i % 3 == 0 ? static_cast<int32_t>(alea()) : static_cast<int32_t>(alea() % 2001) - 1000;
    const int32_t h = 1 + static_cast<int32_t>(alea() % 12);
    requetes += std::to_string(d) + " " + std::to_string(h) + "\n";
    const TContrainteTrajet t = ContrainteDeDureeTrajet(d, h);
    nous.push_back(std::to_string(t.Genre) + " " + std::to_string(t.Valeur));
  }
  const std::vector<std::string> reference = LignesPython("trajets.py", "", requetes, "model/tests/tools");
  // The sizes must agree before the loop indexes the reference: a script that stopped early would
  // otherwise be read past its end.
  ASSERT_EQ(reference.size(), nous.size());
  for (size_t i = 0; i < nous.size(); ++i) ASSERT_EQ(nous[i], reference[i]) << i;

  // The stricter of two: the higher kind, then the larger value.
  TContrainteTrajet c{1, 5};
  FusionnerContrainteTrajet(c, {1, 3});
  EXPECT_EQ(c.Valeur, 5);
  // Kind 2 wins although its value 1 is below the 5 already held; values are compared only between
  // equal kinds.
  FusionnerContrainteTrajet(c, {2, 1});
  EXPECT_EQ(c.Genre, 2);
  EXPECT_EQ(c.Valeur, 1);
  FusionnerContrainteTrajet(c, {2, 4});
  EXPECT_EQ(c.Valeur, 4);
  // Kind 0 is the lowest, so even 99 leaves {2, 4} in place.
  FusionnerContrainteTrajet(c, {0, 99});
  EXPECT_EQ(c.Genre, 2);
}

TEST(Sites, StoredRecordsOfBothLayouts) {
  TBaseModeleConnectee b;
  // The site set and the base's table number 17 must be the same object, and the cast gives access
  // to the version and file methods of the concrete table.
  auto* table = dynamic_cast<TNetSite*>(SitesDe(b.base.get()).GetTableSites());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table, b.base->TableModele(17));
  EXPECT_EQ(table->GetTailleEnregistrement(), kTailleSiteStocke);
  EXPECT_EQ(table->VersionDonnee().Majeur, 5u);

  TypeSiteMemoire s{};
  InitialiserSite(s);
  SetNomSite(s, "Annexe du Lycée, bâtiment B et C (nord)");  // cut to 30
  // The decoded record shows this colour in decimal: 0x123456 is 1193046.
  s.Couleur = 0x00123456;
  uint32_t article = 0;
  ASSERT_EQ(Ref<IResultat>(table->CreerArticle(&s, article)).get(), nullptr);
  std::vector<uint8_t> stocke(kTailleSiteStocke);
  // Read back so that the bytes encoded below come from the table's own record. The cut name ends
  // at "B et", 30 characters with each accented letter counted as one.
  table->GetArticle(article, &s);
  Ref<IResultat>(table->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&s), stocke.data(), 0, article));
  const std::string decode = LignePythonModele(
      "parametres_modele.py", "decode SITE39 7.0.7",
      ChaineEnHexa(std::string(stocke.begin(), stocke.end())) + "\n");
  EXPECT_EQ(decode, "{\"sites\": [[1, \"Annexe du Lyc\\u00e9e, b\\u00e2timent B et\", 1193046]]}");
  TStructureTable t;
  ASSERT_TRUE(table->DecrireStructureSQL({}, t));
  EXPECT_EQ(t.Nom(), "TVQ_SITE");
  ASSERT_NE(t.ContraintePK(), nullptr);
  EXPECT_EQ(t.ContraintePK()->Nom(), "PK_TVQ_SITE");
  ASSERT_EQ(t.Index().size(), 1u);
  EXPECT_EQ(t.Index()[0]->Nom(), "IX_TVQ_SITE");
  EXPECT_TRUE(t.Index()[0]->Unique());
  // The SQL row is filled from the stored bytes, not from the memory record. Its first 8
  // characters cover the identifier 1 and the start of the quoted name, stopping before any
  // accented letter.
  table->RemplirLigneSQL(t, stocke.data());
  std::string v, ligne;
  for (int32_t i = 0; i < t.NombreChamps(); ++i) {
    t.Champ(i)->GetValeurSQL(v);
    ligne += (i ? "|" : "") + v;
  }
  EXPECT_EQ(ligne.substr(0, 8), "1|'Annex");

  // A base below 6.0.99: 40 bytes, a name of 31 characters cut to 30, the
  // IDENT kept.
  TBaseModeleConnectee vieille(VersionModeleEssai(6, 0, 5, 0));
  auto* ancienne = dynamic_cast<TNetSite*>(vieille.base->TableModele(17));
  ASSERT_NE(ancienne, nullptr);
  EXPECT_EQ(ancienne->GetTailleEnregistrement(), kTailleSiteStockeAvant7);
  EXPECT_EQ(ancienne->Fichier()->GetExtension(), ".SIT");
  const std::string octets = HexaEnChaine(LignePythonModele(
      "parametres_modele.py", "encode SITE40 6.0.5", "{\"sites\": [[77, \"abcdefghijklmnopqrstuvwxyz01234\", -5]]}"));
  ASSERT_EQ(octets.size(), 40u);
  TypeSiteMemoire lu{};
  // A null result and a result that is not an error are both accepted here.
  Ref<IResultat> r(ancienne->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                               reinterpret_cast<uint8_t*>(&lu), 0));
  EXPECT_FALSE(r && r->EstErreur());
  EXPECT_EQ(lu.Ident, 77u);
  EXPECT_EQ(NomSite(lu), "abcdefghijklmnopqrstuvwxyz0123");
  EXPECT_EQ(lu.Couleur, -5);
}

TEST(Sites, TheDefaultSiteAfterALoad) {
  TBaseModeleConnectee b;
  TSites& sites = SitesDe(b.base.get());
  TNetXi* table = sites.GetTableSites();
  TypeSiteMemoire s{};
  SetNomSite(s, "Annexe");
  s.Couleur = 7;
  uint32_t annexe = 0;
  ASSERT_EQ(Ref<IResultat>(table->CreerArticle(&s, annexe)).get(), nullptr);
  SetNomSite(s, "ANNEXE");  // the name is unique ignoring case
  uint32_t autre = 0;
  Ref<IResultat> refus(table->CreerArticle(&s, autre));
  EXPECT_NE(refus.get(), nullptr);
  // Zero stands for no default site: creating a site by hand does not make it the default.
  EXPECT_EQ(sites.GetSiteParDefaut(0), 0u);

  table->ApresChargement();
  table->ApresChargement();  // once only
  // The 99 shows that the list is replaced and not appended to, since the first entry must be the
  // site created above.
  std::vector<uint32_t> liste{99};
  ASSERT_EQ(ListerSites(table, liste), 2);
  EXPECT_EQ(liste[0], annexe);
  const uint32_t defaut = liste[1];
  TypeSiteMemoire d{};
  ASSERT_TRUE(table->GetArticle(defaut, &d));
  EXPECT_EQ(NomSite(d), "Site principal");
  // Compared as unsigned because 0xFF00000F does not fit a positive int32_t.
  EXPECT_EQ(static_cast<uint32_t>(d.Couleur), 0xFF00000Fu);
  EXPECT_TRUE(table->EstArticleParDefaut(defaut));
  EXPECT_FALSE(table->EstArticleParDefaut(annexe));
  EXPECT_TRUE(EstNomSiteParDefaut("Site principal"));
  EXPECT_FALSE(EstNomSiteParDefaut("site principal"));  // exact comparison
  EXPECT_EQ(sites.GetSiteParDefaut(0), defaut);
  EXPECT_EQ(sites.GetSiteParDefaut(5), defaut);
  EXPECT_EQ(sites.GetSiteParDefaut(1), 0u);  // a group has none
  // The cursor is first put on the other site, otherwise a search that moved it to the default
  // would go unnoticed. The first function gives it back where it was; the second leaves it on the
  // site found.
  XiLire(table->GetXi(), annexe);
  EXPECT_EQ(GetArticleSiteParDefaut(table), defaut);
  EXPECT_EQ(XiArticleCourant(table->GetXi()), annexe);  // the cursor kept
  EXPECT_TRUE(ChercherSiteParDefaut(table));
  EXPECT_EQ(XiArticleCourant(table->GetXi()), defaut);

  // Written and read again from the data server's stream: both sites.
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<IResultat>(b.base->Ecrire(&f, nullptr));
  // Writing leaves the position at the end of the stream, so it must be rewound before the second
  // base reads.
  flux.SetPosition(0);
  TBaseModeleConnectee lue;
  TBinaryFormatter g(&flux, false, nullptr);
  Ref<IResultat> r(lue.base->Relire(&g, nullptr));
  // Two and not three: the default site that was written is recognised, and no second one is
  // added.
  EXPECT_EQ(SitesDe(lue.base.get()).GetTableSites()->NombreArticles(), 2u);
}

TEST(Sites, RulesThroughTheSiteSetAndTheService) {
  TBaseModeleConnectee b;
  TSites& sites = SitesDe(b.base.get());
  ASSERT_NE(sites.ParametresSite(), nullptr);
  EXPECT_EQ(sites.ParametresSite(), b.base->Parametres()->Chercher("SIT"));
  sites.InitialiserParametres();
  EXPECT_EQ(sites.GetActivation(), Aucune);
  EXPECT_FALSE(sites.EstActivationActive());
  struct Cas {
    uint8_t genre;
    int32_t maximum;
  } cas[] = {{0, 3}, {1, 3}, {4, 3}, {5, 20}, {9, 20}};
  // Kinds 0 to 4 have a maximum, 3 at first; a kind outside them answers 20.
  for (const Cas& c : cas) EXPECT_EQ(sites.GetMaxChangements(c.genre), c.maximum) << int(c.genre);
  EXPECT_EQ(sites.GetPositionPause(2), 10);
  EXPECT_EQ(sites.GetPositionPause(4), 19);
  EXPECT_FALSE(sites.EstPauseActive(0));

  EXPECT_TRUE(sites.SetActivation(SurPauses, true));
  EXPECT_TRUE(sites.EstActivationSurPauses());
  EXPECT_TRUE(sites.SetPauseActive(3, true, true));
  EXPECT_TRUE(sites.SetPauseActive(4, true, true));  // another number: nothing, true
  EXPECT_TRUE(sites.GetActivationPause(3));
  EXPECT_TRUE(sites.SetPositionPause(1, 4, true));
  EXPECT_EQ(sites.GetPositionPause(1), 4);
  EXPECT_TRUE(sites.SetMaxChangements(2, 6, true));
  // Kinds 2 and 3 share one maximum, so setting 2 changes what 3 answers, while kind 0 keeps its
  // 3.
  EXPECT_EQ(sites.GetMaxChangements(3), 6);
  EXPECT_EQ(sites.GetMaxChangements(0), 3);

  // Not local: the site service, false while none is installed.
  EXPECT_FALSE(sites.SetActivation(ToutMoment, false));
  std::vector<std::string> appels;
  TRoutinesParService& client = CrochetsModele().Client;
  client.ModifierActivationSite = [&](uint8_t a) { appels.push_back("A" + std::to_string(a)); return true; };
  // The refusal is deliberate: it shows that the service's answer is handed back to the caller,
  // even though the call was made and recorded.
  client.ModifierPositionPauseSite = [&](int32_t p, int32_t x) {
    appels.push_back("P" + std::to_string(p) + "," + std::to_string(x));
    return false;
  };
  client.ModifierMaxChangementsElevesSite = [&](uint32_t m) { appels.push_back("E" + std::to_string(m)); return true; };
  EXPECT_TRUE(sites.ModifierActivation(ToutMoment, false));
  EXPECT_FALSE(sites.ModifierPositionPause(2, 9, false));
  EXPECT_TRUE(sites.ModifierMaxChangements(4, 2, false));
  EXPECT_FALSE(sites.ModifierMaxChangements(5, 2, false));  // no such genre
  // The hooks are global and hold references to the local list, so they are emptied before the
  // test ends. The list then shows three calls: kind 4 went to the students' hook, and kind 5 was
  // refused without reaching a hook.
  client = {};
  EXPECT_EQ(appels, (std::vector<std::string>{"A1", "P2,9", "E2"}));
  EXPECT_EQ(sites.GetActivation(), SurPauses);  // the service's answer comes as a change

  // No journey between these sites.
  TContrainteTrajet c{3, 3};
  // The constraint starts at {3, 3} so that the reset to kind 0 can be seen.
  sites.GetContrainteTrajet(1, 2, c);
  EXPECT_EQ(c.Genre, 0);
  EXPECT_FALSE(sites.ExisteTrajetLong());
  // Once the parameters are released the set still answers, with fallbacks: no activation, and 20
  // even for kind 0, which answered 3 before.
  b.base->LibererParametresBase();
  EXPECT_EQ(sites.ParametresSite(), nullptr);
  EXPECT_EQ(sites.GetActivation(), Aucune);
  EXPECT_EQ(sites.GetMaxChangements(0), 20);
}

}  // namespace
}  // namespace tq
