// The sub-families: both stored layouts against the Python codec (names of
// 15 characters, new IDENTs, families by Numero, an absent family), the
// unique index and the SQL description, the family verifier, the lists,
// walks, counts and ranks, and the CFA periods after a load.
#include <gtest/gtest.h>

#include <cstring>

#include "base/application/application_quorv.h"
#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/text/conversion.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/famille.h"
#include "model/entities/sous_famille.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// Creates a room family and returns its article number. A refusal only records a non-fatal
// failure, so the caller goes on with whatever number it got. The Numero matters only to the older
// layout, whose records name their family by it.
uint32_t FamillePourSousFamilles(TNetBase* base, const std::string& nom, int32_t numero = 0) {
  TypeFamilleMemoire f;
  InitialiserFamille(f);
  SetNomFamille(f, nom);
  f.Numero = numero;
  f.Genres = GenresFamilles(GF_Salles);
  uint32_t article = 0;
  Ref<IResultat> echec(base->ChercherTable("FAMILLE")->CreerArticle(&f, article));
  EXPECT_EQ(echec.get(), nullptr);
  return article;
}

// Returns 0 when the table refuses the record, so a test can expect a refusal as easily as a
// success. A null result from CreerArticle means success, and the Ref takes charge of the result
// object otherwise.
uint32_t NouvelleSousFamille(TNetSousFamille* t, uint32_t famille, const std::string& nom) {
  TypeSousFamilleMemoire s;
  InitialiserSousFamille(s);
  s.Famille = famille;
  s.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&s, article));
  return echec ? 0 : article;
}

TEST(SousFamilles, LayoutsUniqueIndexAndSql) {
  TBaseModeleConnectee b;
  TNetSousFamille* t = TableSousFamillesDe(b.base.get());
  ASSERT_NE(t, nullptr);
  // The sizes pin the stored format: 39 bytes here, against 20 in the older layout tested below.
  EXPECT_EQ(t->GetTailleEnregistrement(), 39);
  EXPECT_EQ(t->NomClasse(), "TNetSousFamille");
  const uint32_t salles = FamillePourSousFamilles(b.base.get(), "Équipements");
  const uint32_t autres = FamillePourSousFamilles(b.base.get(), "Bâtiments");
  const uint32_t s = NouvelleSousFamille(t, salles, "Vidéoprojecteur");
  ASSERT_NE(s, 0u);
  // Uniqueness covers the family and the name together. The same name in other capitals is refused
  // in the same family, while the next line shows that another family may reuse it.
  EXPECT_EQ(NouvelleSousFamille(t, salles, "VIDÉOPROJECTEUR"), 0u);
  EXPECT_NE(NouvelleSousFamille(t, autres, "Vidéoprojecteur"), 0u);

  TypeSousFamilleMemoire m{};
  // Read back from the table rather than rebuilt by hand, so that the record carries the IDENT
  // given at creation.
  ASSERT_TRUE(t->GetArticle(s, &m));
  // Filled with 0xEE and not zeros, so that a field the writer forgot would decode as garbage
  // instead of a plausible zero.
  std::vector<uint8_t> o(kTailleSousFamilleStockee, 0xEE);
  ASSERT_EQ(Ref<IResultat>(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&m), o.data(), 0, s)).get(),
            nullptr);
  // In memory a sub-family holds its family's article number, but the stored bytes hold the
  // family's IDENT. Both IDENTs are therefore looked up to build the line expected from the codec.
  uint32_t ident = 0, identFamille = 0;
  t->GetIdentArticle(s, ident);
  b.base->ChercherTable("FAMILLE")->GetIdentArticle(salles, identFamille);
  EXPECT_EQ(LignePythonModele("partitions_familles.py", "decode", ChaineEnHexa(std::string(o.begin(), o.end())) + "\n"),
            Cp1252VersUtf8("family=" + std::to_string(identFamille) + " ident=" + std::to_string(ident) +
                           " name=Vidéoprojecteur"));
  TypeSousFamilleMemoire lu{};
  EXPECT_FALSE(Ref<IResultat>(t->LireEnregistrement(o.data(), reinterpret_cast<uint8_t*>(&lu), 0)));
  // Reading turns the stored family IDENT back into the article number, which closes the round
  // trip.
  EXPECT_EQ(lu.Famille, salles);
  EXPECT_EQ(lu.Ident, ident);
  EXPECT_EQ(lu.Nom.Texte(), m.Nom.Texte());

  // The family structure has to be described first: it is handed to the sub-family description
  // under the name TVQ_FAMILLE.
  TStructureTable familles, sql;
  ASSERT_TRUE(dynamic_cast<TNetFamille*>(b.base->ChercherTable("FAMILLE"))->DecrireStructureSQL({}, familles));
  ASSERT_TRUE(t->DecrireStructureSQL({{"TVQ_FAMILLE", &familles}}, sql));
  EXPECT_EQ(sql.Nom(), "TVQ_SOUSFAMILLE");
  ASSERT_EQ(sql.Champs().size(), 3u);
  EXPECT_TRUE(sql.ChercherChamp("NOM")->NonNul());
  EXPECT_TRUE(sql.ChercherChamp("IDENTFAMILLE")->NonNul());
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_SOUSFAMILLE");
  // The row is filled from the stored bytes in o, not from the memory record, so IDENTFAMILLE
  // comes out as the family's IDENT and not its article number.
  t->RemplirLigneSQL(sql, o.data());
  std::string v;
  sql.ChercherChamp("IDENTFAMILLE")->GetValeurSQL(v);
  EXPECT_EQ(v, std::to_string(identFamille));
  sql.ChercherChamp("NOM")->GetValeurSQL(v);
  EXPECT_EQ(v, "'Vidéoprojecteur'");
}

TEST(SousFamilles, OlderLayoutFromTheCodec) {
  TBaseModeleConnectee b(VersionModeleEssai(6, 0, 12, 0));
  TNetSousFamille* t = TableSousFamillesDe(b.base.get());
  ASSERT_EQ(t->NomClasse(), "TNetSousFamilleAvant7_0_0");
  ASSERT_EQ(t->GetTailleEnregistrement(), 20);
  // The family needs Numero 300 because the encoded records below refer to it by that number. No
  // family has 301 or 0, which gives the two error cases.
  const uint32_t famille = FamillePourSousFamilles(b.base.get(), "Salles", 300);
  // The name sent, the name expected after reading, the family number, and a piece of the expected
  // error ("" for none). "Quinze lettres!" has exactly 15 characters and survives whole; "Seize
  // lettres ici" has 17 and loses its last two.
  struct Cas {
    std::string nom, lu;
    uint32_t numeroFamille;
    const char* erreur;
  } cas[] = {{"Quinze lettres!", "Quinze lettres!", 300, ""},
             {"Seize lettres ici", "Seize lettres i", 300, ""},
             {"T1", "T1", 301, "Position = 301"},
             {"T2", "T2", 0, "Position = 0"}};
  uint32_t identPrecedent = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string h = LignePythonModele("partitions_familles.py", "encode sfm 20",
                                            "{\"family\": " + std::to_string(c.numeroFamille) + ", \"name\": \"" +
                                                c.nom + "\"}\n");
    const std::string octets = HexaEnChaine(h);
    ASSERT_EQ(octets.size(), 20u);
    TypeSousFamilleMemoire m{};
    // A record with an unknown family yields an error, yet its name and a new IDENT are still
    // filled in, which is why both are checked for every case before the error is looked at.
    Ref<IResultat> e(t->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                           reinterpret_cast<uint8_t*>(&m), 0));
    const std::string erreurs = e ? TexteResultatDetaille(e.get()) : "";
    EXPECT_EQ(m.Nom.Texte(), c.lu);
    // A new IDENT each time.
    EXPECT_NE(m.Ident, 0u);
    EXPECT_NE(m.Ident, identPrecedent);
    // Kept for the next turn, so each reading is compared with the one just before it.
    identPrecedent = m.Ident;
    if (*c.erreur) {
      EXPECT_NE(erreurs.find(c.erreur), std::string::npos) << erreurs;
    } else {
      EXPECT_EQ(erreurs, "");
      EXPECT_EQ(m.Famille, famille);
    }
  }
}

// Families "Équipements" (sub-families "Wifi", "Tableau", "son") and
// "Vide" (none) on the current base.
class SousFamillesBaseCourante : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the lines below would run on a base that was not set up.
    if (HasFatalFailure()) return;
    t = TableSousFamillesCourante();
    familles = TableFamilleCourante();
    ASSERT_TRUE(t && familles);
    equipements = FamillePourSousFamilles(base, "Équipements");
    vide = FamillePourSousFamilles(base, "Vide");
    // The creation order is the reverse of the expected one, and "son" is in lower case: listing
    // by creation, or by a comparison that minds capitals (Tableau, Wifi, son), would both give a
    // wrong order.
    wifi = NouvelleSousFamille(t, equipements, "Wifi");
    tableau = NouvelleSousFamille(t, equipements, "Tableau");
    son = NouvelleSousFamille(t, equipements, "son");
    ASSERT_TRUE(wifi && tableau && son);
  }
  // Sets the CFA switch of the base's "CFG" parameters. The table consults it at each call, so
  // changing it takes effect without another load.
  void ActiverCFAsf(bool valeur) {
    dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres("CFG"))->SetActivationCFA(valeur);
  }
  // Gives the names in the order of the list, so a comparison checks the sorting as well as the
  // content.
  std::vector<std::string> NomsDe(uint32_t famille) {
    std::vector<uint32_t> l;
    ListerSousFamillesDeFamille(famille, l);
    std::vector<std::string> noms;
    for (uint32_t s : l) noms.push_back(t->Adresse(s)->Nom.Texte());
    return noms;
  }

  TNetSousFamille* t = nullptr;
  TNetFamille* familles = nullptr;
  uint32_t equipements = 0, vide = 0, wifi = 0, tableau = 0, son = 0;
};

// State handed to the walk through its untyped pointer: the articles seen, and the one to stop at.
// With arret at 0 the walk is never stopped, since created articles are not 0.
struct TNoteSousFamilles {
  std::vector<uint32_t> vues;
  uint32_t arret = 0;
};

// The walk passes no article number: it places the table's cursor on each sub-family first, and
// the routine reads it there. Returning true stops the walk.
bool NoterSousFamille(void* donnees) {
  auto* n = static_cast<TNoteSousFamilles*>(donnees);
  const uint32_t courante = XiArticleCourant(TableSousFamillesCourante()->GetXi());
  n->vues.push_back(courante);
  return courante == n->arret;
}

TEST_F(SousFamillesBaseCourante, ListsWalksCountsAndRanks) {
  std::vector<uint32_t> l;
  EXPECT_EQ(ListerSousFamillesDeFamille(equipements, l), 3);
  EXPECT_EQ(l, (std::vector<uint32_t>{son, tableau, wifi}));  // by name ignoring case
  EXPECT_EQ(ListerSousFamillesDeFamille(vide, l), 0);
  EXPECT_EQ(ChercherSousFamilleParNom("tableau", equipements), tableau);
  EXPECT_EQ(ChercherSousFamilleParNom("Tableau", vide), 0u);
  // Ranks start at 1, and 0 stands for an unknown sub-family. The overall rank and the rank within
  // the family agree here only because a single family has sub-families.
  struct Cas {
    uint32_t sousFamille, rang;
  } rangs[] = {{son, 1}, {tableau, 2}, {wifi, 3}, {9999, 0}};
  for (const Cas& c : rangs) {
    EXPECT_EQ(RangSousFamille(c.sousFamille), c.rang) << c.sousFamille;
    EXPECT_EQ(RangSousFamilleDansFamille(c.sousFamille), c.rang);
  }
  EXPECT_EQ(GetFamilleDeSousFamille(wifi), equipements);
  EXPECT_EQ(GetFamilleDeSousFamille(0), 0u);
  EXPECT_EQ(NombreSousFamillesDeFamille(equipements), 3u);
  EXPECT_EQ(CompterSousFamillesDeFamille(vide), 0u);
  EXPECT_EQ(NombreSousFamillesDeFamille(9999), 0u);
  // The form without an argument works on the family under the cursor, so the cursor is placed
  // first; counting must leave it there.
  ASSERT_TRUE(XiLire(familles->GetXi(), equipements));
  EXPECT_EQ(NombreSousFamillesDeFamilleCourante(), 3u);
  EXPECT_EQ(XiArticleCourant(familles->GetXi()), equipements);

  // The walks: to the end, stopped with the cursor kept or left on the
  // sub-family that answered true.
  ASSERT_TRUE(XiLire(t->GetXi(), wifi));
  TNoteSousFamilles n;
  // The last argument asks for the cursor to be put back. The walk visits all three, never hears
  // true, returns false and leaves the cursor on wifi as before.
  EXPECT_FALSE(PourChaqueSousFamilleDeFamilleCourante(&NoterSousFamille, &n, true));
  EXPECT_EQ(n.vues, (std::vector<uint32_t>{son, tableau, wifi}));
  EXPECT_EQ(XiArticleCourant(t->GetXi()), wifi);
  // Stopping at tableau means wifi, third in order, is never visited, and the walk returns true.
  // The cursor is still put back on wifi.
  n = {{}, tableau};
  EXPECT_TRUE(PourChaqueSousFamilleDeFamille(equipements, &NoterSousFamille, &n, true));
  EXPECT_EQ(n.vues, (std::vector<uint32_t>{son, tableau}));
  EXPECT_EQ(XiArticleCourant(t->GetXi()), wifi);
  n = {{}, tableau};
  // With false as last argument the cursor stays on the sub-family that stopped the walk, so a
  // caller can use it as a search.
  EXPECT_TRUE(PourChaqueSousFamilleDeFamille(equipements, &NoterSousFamille, &n, false));
  EXPECT_EQ(XiArticleCourant(t->GetXi()), tableau);
  EXPECT_FALSE(PourChaqueSousFamilleDeFamille(vide, &NoterSousFamille, &n, false));
}

TEST_F(SousFamillesBaseCourante, TheFamilyVerifier) {
  // Deleting the family leaves its sub-families behind, pointing to an article that no longer
  // exists. These are what the verifier has to find.
  ASSERT_EQ(Ref<IResultat>(familles->SupprimerArticle(equipements)).get(), nullptr);
  const uint32_t gardee = NouvelleSousFamille(t, vide, "Gardée");
  // The verifiers have to be declared before Verifier is called.
  t->DeclarerVerificateurs();
  TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
  Ref<IResultat> erreurs(t->Verifier(&options));
  ASSERT_TRUE(erreurs);
  EXPECT_NE(TexteResultatDetaille(erreurs.get()).find("NumeroFamille incorrect"), std::string::npos);
  // Of the four sub-families, the three of the deleted family are removed because correction is
  // on. The one in "Vide" stays. The errors are reported even though they were corrected.
  EXPECT_EQ(t->NombreArticles(), 1u);
  EXPECT_TRUE(t->ExisteArticle(gardee));
}

TEST_F(SousFamillesBaseCourante, TheCFAPeriodsAfterALoad) {
  const uint32_t cfa = FamillePourSousFamilles(base, "CFA");
  const uint32_t t1 = NouvelleSousFamille(t, cfa, "T1");
  // Same name but in another family, to show later that the family counts as well as the name.
  const uint32_t autreT1 = NouvelleSousFamille(t, equipements, "T1");
  // Off: nothing made, "T1" is an ordinary sub-family.
  t->ApresChargement();
  EXPECT_EQ(NomsDe(cfa), std::vector<std::string>{"T1"});
  EXPECT_FALSE(t->EstArticleParDefaut(t1));

  // On: the four missing periods, once; only periods of "CFA" are defaults.
  ActiverCFAsf(true);
  t->ApresChargement();
  t->ApresChargement();
  EXPECT_EQ(NomsDe(cfa), (std::vector<std::string>{"A1", "A2", "T1", "T2", "T3"}));
  // Three from SetUp, the "T1" of the other family, and the five periods of "CFA": nine. The
  // second load added nothing.
  EXPECT_EQ(t->NombreArticles(), 9u);
  EXPECT_TRUE(t->EstArticleParDefaut(t1));
  EXPECT_TRUE(t->EstArticleParDefaut(ChercherSousFamilleParNom("A2", cfa)));
  EXPECT_FALSE(t->EstArticleParDefaut(autreT1));
  EXPECT_FALSE(t->EstArticleParDefaut(9999));
  // Being in "CFA" is not enough: "T4" is not one of the five periods.
  const uint32_t t4 = NouvelleSousFamille(t, cfa, "T4");
  EXPECT_FALSE(t->EstArticleParDefaut(t4));
  // The name must be exactly a period's.
  TypeSousFamilleMemoire minuscule = *t->Adresse(t1);
  // Only a copy in memory is changed; the table is untouched. The check on a record lets a name be
  // tried without storing it.
  minuscule.Nom = Type_ChaineCourte30::DepuisTexte("t1");
  EXPECT_FALSE(t->EstEnregistrementParDefaut(&minuscule));
  ActiverCFAsf(false);
  EXPECT_FALSE(t->EstArticleParDefaut(t1));

  // Without a "CFA" family nothing is made.
  ActiverCFAsf(true);
  // The switch is on again, so the missing family is the only reason left for making nothing.
  ASSERT_EQ(Ref<IResultat>(familles->SupprimerArticle(cfa)).get(), nullptr);
  const uint32_t avant = t->NombreArticles();
  t->ApresChargement();
  EXPECT_EQ(t->NombreArticles(), avant);
}

}  // namespace
}  // namespace tq
