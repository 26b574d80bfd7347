// The countries, places and admission modalities: their layouts against the
// students' Python codec, new IDENTs below 6.0.99, the unique names, the
// lists and texts, and their SQL descriptions.
#include <gtest/gtest.h>

#include "base/xi/curseur_xi.h"
#include "model/entities/lieu.h"
#include "model/entities/modalite_admission.h"
#include "model/entities/pays.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/eleves_essai.h"
#include "model/tests/enregistrements_essai.h"
#include "model/tests/modele_essai.h"

namespace tq {
namespace {

using namespace essai;

// Returns the new article number, or 0 when CreerArticle hands back a result object, its way of
// reporting a failure. The tests rely on this: comparing the return value with 0 tells whether a
// duplicate was refused. The two helpers below work the same way.
uint32_t AjouterPaysEssai(TNetPays* t, const std::string& code, const std::string& nom, const std::string& nat) {
  TypePaysMemoire p;
  InitialiserPays(p);
  p.Code = ChaineVersCodePays(code);
  p.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  p.Nationalite = Type_ChaineCourte30::DepuisTexte(nat);
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&p, article));
  return echec ? 0 : article;
}

// The country is passed as its article number in the base, not as its IDENT; 0 means a place
// without a country.
uint32_t AjouterLieuEssai(TNetLieu* t, const std::string& libelle, uint32_t pays) {
  TypeLieuMemoire l;
  InitialiserLieu(l);
  l.Libelle = Type_ChaineCourte30::DepuisTexte(libelle);
  l.Pays = pays;
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&l, article));
  return echec ? 0 : article;
}

// Unlike the names of countries and places, this label goes into a 60-character string type.
uint32_t AjouterModaliteEssai(TNetModaliteAdmission* t, const std::string& libelle) {
  TypeModaliteAdmissionMemoire m;
  InitialiserModaliteAdmission(m);
  m.Libelle = Type_ChaineCourte60::DepuisTexte(libelle);
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&m, article));
  return echec ? 0 : article;
}

// Each row opens a base of one version, looks the table up by name and checks which class answered
// and how long its record is. The two PAYS rows at 6.0.98 and 6.0.99 pin the switch of layout: 66
// bytes below it, 70 from 6.0.99 on, even though the older class carries 7_0_0 in its name.
TEST(PaysLieux, RegisteredByVersionWithTheirLayouts) {
  struct Cas {
    TypeVersion version;
    const char* table;
    int32_t taille;
    const char* classe;
  } cas[] = {
      {VersionModeleEssai(7, 0, 7, 5), "PAYS", 70, "TNetPays"},
      {VersionModeleEssai(6, 0, 99, 0), "PAYS", 70, "TNetPays"},
      {VersionModeleEssai(6, 0, 98, 0), "PAYS", 66, "TNetPaysAvant7_0_0"},
      {VersionModeleEssai(7, 0, 7, 5), "LIEU", 39, "TNetLieu"},
      {VersionModeleEssai(6, 0, 5, 0), "LIEU", 36, "TNetLieuAvant7_0_0"},
      {VersionModeleEssai(7, 0, 7, 5), "MODALITEADMISSION", 65, "TNetModaliteAdmission"},
      {VersionModeleEssai(4, 0, 6, 0), "MODALITEADMISSION", 61, "TNetModaliteAdmissionAvant7_0_0"},
  };
  for (const Cas& c : cas) {
    // Names the row in the failure messages, since the checks below are shared by the whole table.
    SCOPED_TRACE(std::string(c.table) + " " + c.classe);
    TBaseModeleConnectee b(c.version);
    // The pointer is null both for a table that is not found and for one of another type, so the
    // assertion has to come before the first use.
    auto* t = dynamic_cast<TNetXiTQ*>(b.base->ChercherTable(c.table));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTailleEnregistrement(), c.taille);
    EXPECT_EQ(t->NomClasse(), c.classe);
  }
  TBaseModeleConnectee b;
  const TDescriptionTable& d = TNetModaliteAdmission::Description();
  // The table description holds its version as four numbers; they match the oldest
  // MODALITEADMISSION row above, which must already find the table.
  EXPECT_EQ(std::vector<uint32_t>(d.Version, d.Version + 4), (std::vector<uint32_t>{4, 0, 6, 0}));
  // Registered before the students, in this order.
  EXPECT_EQ(b.base->TableModele(5)->Nom(), "MODALITEADMISSION");
  // These positions are absolute: a table registered ahead of the three shifts them and breaks the
  // checks.
  EXPECT_EQ(b.base->TableModele(6)->Nom(), "PAYS");
  EXPECT_EQ(b.base->TableModele(7)->Nom(), "LIEU");
}

// The C++ side stores the records and the Python codec turns them back into JSON, which is
// compared as whole text, so key order and the escaping of accents count too. The IDENTs are given
// at creation, so the expected texts are built from the values read back.
TEST(PaysLieux, CurrentLayoutsDecodedByTheCodec) {
  TBaseModeleConnectee b;
  TNetPays* pays = TablePaysDe(b.base.get());
  TNetLieu* lieux = TableLieuxDe(b.base.get());
  TNetModaliteAdmission* modalites = TableModalitesAdmissionDe(b.base.get());
  // The code is one character too long on purpose: three are kept, and the decoded record shows
  // FRA.
  const uint32_t fr = AjouterPaysEssai(pays, "FRAX", "France", "Française");
  const uint32_t lyon = AjouterLieuEssai(lieux, "Lyon", fr);
  const uint32_t sans = AjouterLieuEssai(lieux, "Nulle part", 0);
  const uint32_t m = AjouterModaliteEssai(modalites, "Sur dossier");
  // In memory a place holds its country's article number, but the stored record holds the IDENT.
  // The same text f is therefore expected as the ident of the country and as the pays of Lyon.
  const std::string f = std::to_string(IdentArticleEssai(pays, fr));
  EXPECT_EQ(DecoderEleveEssai("pays", StockerEleveEssai(pays, fr)),
            "{\"code\": \"FRA\", \"ident\": " + f + ", \"nationalite\": \"Fran\\u00e7aise\", \"nom\": \"France\"}");
  EXPECT_EQ(DecoderEleveEssai("lieu", StockerEleveEssai(lieux, lyon)),
            "{\"ident\": " + std::to_string(IdentArticleEssai(lieux, lyon)) + ", \"libelle\": \"Lyon\", \"pays\": " + f + "}");
  EXPECT_EQ(DecoderEleveEssai("lieu", StockerEleveEssai(lieux, sans)),
            "{\"ident\": " + std::to_string(IdentArticleEssai(lieux, sans)) + ", \"libelle\": \"Nulle part\", \"pays\": 0}");
  EXPECT_EQ(DecoderEleveEssai("modalite", StockerEleveEssai(modalites, m)),
            "{\"ident\": " + std::to_string(IdentArticleEssai(modalites, m)) + ", \"libelle\": \"Sur dossier\"}");
}

// A place whose country is gone reads without one, and the result says so.
TEST(PaysLieux, PlacesWithAMissingCountryAndReadersOfOldBases) {
  // The opposite direction to the test above: the codec writes the records and the C++ readers
  // turn the country's IDENT back into an article number.
  TBaseModeleConnectee b;
  TNetPays* pays = TablePaysDe(b.base.get());
  TNetLieu* lieux = TableLieuxDe(b.base.get());
  const uint32_t it = AjouterPaysEssai(pays, "ITA", "Italie", "Italienne");
  const std::string ident = std::to_string(IdentArticleEssai(pays, it));
  // One JSON object per line gives one encoded record each: a known country, an IDENT that matches
  // none, and no country at all.
  const std::vector<std::string> lignes = EncoderEleveEssai(
      "lieu", "current",
      "{\"ident\": 40, \"pays\": " + ident + ", \"libelle\": \"Rome\"}\n{\"ident\": 41, \"pays\": 999, \"libelle\": \"X\"}\n"
      "{\"ident\": 42, \"pays\": 0, \"libelle\": \"Y\"}\n");
  ASSERT_EQ(lignes.size(), 3u);
  struct Cas {
    uint32_t pays;
    bool erreur;
  } cas[] = {{it, false}, {0, true}, {0, false}};
  // The last two records both end with Pays at 0, so the returned text is what tells a lost
  // country (999) from one that was never given (0). The place's own IDENT is kept as stored: 40,
  // 41, 42.
  for (size_t i = 0; i < 3; ++i) {
    TypeLieuMemoire l{};
    const std::string erreur = LireEleveEssai(lieux, lignes[i], &l);
    EXPECT_EQ(l.Pays, cas[i].pays) << i;
    EXPECT_EQ(l.Ident, 40 + i);
    EXPECT_EQ(erreur.find("IDENT = 999") != std::string::npos, cas[i].erreur) << erreur;
  }

  // 6.0.5: every record gets a new IDENT, the country found by its Numero.
  TBaseModeleConnectee ancienne(VersionModeleEssai(6, 0, 5, 0));
  TNetPays* ap = TablePaysDe(ancienne.base.get());
  TNetLieu* al = TableLieuxDe(ancienne.base.get());
  TNetModaliteAdmission* am = TableModalitesAdmissionDe(ancienne.base.get());
  TypePaysMemoire p{};
  // The old layout is given no ident here. The filler gets a non-zero value to show that it does
  // not disturb the fields around it.
  EXPECT_EQ(LireEleveEssai(ap, EncoderUnEleveEssai("pays", "6", "{\"code\": \"DEU\", \"nom\": \"Allemagne\", "
                                                                 "\"nationalite\": \"Allemande\", \"filler\": 204}\n"),
                           &p),
            "");
  EXPECT_EQ(p.Code.Texte(), "DEU");
  EXPECT_EQ(p.Nom.Texte(), "Allemagne");
  EXPECT_EQ(p.Nationalite.Texte(), "Allemande");
  uint32_t article = 0;
  // The Numero is set by hand before the country is created, because the old place records further
  // down refer to their country by this number and not by an IDENT.
  p.Numero = 1234;
  ASSERT_EQ(Ref<IResultat>(ap->CreerArticle(&p, article)).get(), nullptr);
  TypeModaliteAdmissionMemoire m1{}, m2{};
  const std::vector<std::string> mods =
      EncoderEleveEssai("modalite", "6", "{\"libelle\": \"Concours\"}\n{\"libelle\": \"Dossier\"}\n");
  ASSERT_EQ(mods.size(), 2u);
  LireEleveEssai(am, mods[0], &m1);
  LireEleveEssai(am, mods[1], &m2);
  EXPECT_EQ(m2.Libelle.Texte(), "Dossier");
  // New IDENTs are non-zero and grow from one record read to the next, so records of one table
  // read in turn cannot collide.
  EXPECT_GT(m2.Ident, m1.Ident);
  EXPECT_GT(m1.Ident, 0u);
  // Berlin names 1234, the Numero given above, and must resolve to that country's article. The
  // second record names 77, which no country carries.
  const std::vector<std::string> vieux = EncoderEleveEssai(
      "lieu", "6", "{\"libelle\": \"Berlin\", \"pays\": 1234, \"filler\": 204}\n{\"libelle\": \"Z\", \"pays\": 77}\n");
  ASSERT_EQ(vieux.size(), 2u);
  TypeLieuMemoire l1{}, l2{};
  EXPECT_EQ(LireEleveEssai(al, vieux[0], &l1), "");
  EXPECT_EQ(l1.Pays, article);
  EXPECT_EQ(l1.Libelle.Texte(), "Berlin");
  // An old record reports the missing country by position, where the current layout reports an
  // IDENT. The place is still read: its country becomes 0 and it gets a fresh IDENT.
  EXPECT_NE(LireEleveEssai(al, vieux[1], &l2).find("Position = 77"), std::string::npos);
  EXPECT_EQ(l2.Pays, 0u);
  EXPECT_GT(l2.Ident, l1.Ident);
}

// The list and text functions tested here take no base as argument, so the test runs on the
// fixture that provides a current one.
class PaysLieuxCourants : public EssaiBaseCouranteModele {};

TEST_F(PaysLieuxCourants, UniqueNamesListsAndTexts) {
  TNetPays* pays = TablePaysDe(base);
  TNetLieu* lieux = TableLieuxDe(base);
  TNetModaliteAdmission* modalites = TableModalitesAdmissionDe(base);
  const uint32_t fr = AjouterPaysEssai(pays, "FRA", "France", "Française");
  const uint32_t be = AjouterPaysEssai(pays, "BEL", "Belgique", "Belge");
  ASSERT_NE(fr, 0u);
  // Names and nationalities are unique ignoring case; codes are not.
  EXPECT_EQ(AjouterPaysEssai(pays, "FRX", "FRANCE", "Autre"), 0u);
  // Each refused row repeats one value and has the other new. The next line then creates Autre for
  // both name and nationality, which can succeed only if the two refused records left nothing
  // behind.
  EXPECT_EQ(AjouterPaysEssai(pays, "FRY", "Autre", "française"), 0u);
  EXPECT_NE(AjouterPaysEssai(pays, "FRA", "Autre", "Autre"), 0u);
  const uint32_t lyon = AjouterLieuEssai(lieux, "Lyon", fr);
  const uint32_t lille = AjouterLieuEssai(lieux, "Lille", fr);
  AjouterLieuEssai(lieux, "Liège", be);
  // A place name is unique over the whole table: LYON is refused for Belgium although the existing
  // Lyon lies in France.
  EXPECT_EQ(AjouterLieuEssai(lieux, "LYON", be), 0u);
  const uint32_t m = AjouterModaliteEssai(modalites, "Sur titre");
  EXPECT_EQ(AjouterModaliteEssai(modalites, "SUR TITRE"), 0u);

  // The list starts with a stale 99 to show that it is replaced, not appended to. The places come
  // in creation order, Lyon before Lille, not in alphabetical order.
  std::vector<uint32_t> liste{99};
  EXPECT_EQ(ListerLieuxDePays(fr, liste), 2);
  EXPECT_EQ(liste, (std::vector<uint32_t>{lyon, lille}));
  // An unknown country returns 0 and also empties the list, which still held two places.
  EXPECT_EQ(ListerLieuxDuPays(9999, liste), 0);
  EXPECT_TRUE(liste.empty());

  // The cursors are put on records other than those looked up by number below, so a look-up that
  // moved one would show in the checks at the end.
  ASSERT_TRUE(XiLire(pays->GetXi(), be));
  ASSERT_TRUE(XiLire(lieux->GetXi(), lille));
  EXPECT_EQ(GetNationalitePays(fr), "Française");
  EXPECT_EQ(TexteNationalitePays(0), "");
  EXPECT_EQ(GetNationalitePaysCourant(), "Belge");
  Type_ChaineCourte30 libelle = Type_ChaineCourte30::DepuisTexte("x");
  GetLibelleLieu(lyon, libelle);
  EXPECT_EQ(libelle.Texte(), "Lyon");
  // An unknown place clears the text; otherwise Lyon from the call before would remain.
  GetLibelleLieu(12345, libelle);
  EXPECT_EQ(libelle.Texte(), "");
  GetLibelleLieuCourant(libelle);
  EXPECT_EQ(libelle.Texte(), "Lille");
  EXPECT_EQ(GetNomLieu(lyon), "Lyon");
  EXPECT_EQ(GetLibelleModaliteAdmission(m), "Sur titre");
  EXPECT_EQ(TexteModaliteAdmission(m + 1), "");
  ASSERT_TRUE(XiLire(modalites->GetXi(), m));
  EXPECT_EQ(GetLibelleModaliteAdmissionCourante(), "Sur titre");
  // The look-ups keep the cursors.
  EXPECT_EQ(XiArticleCourant(pays->GetXi()), be);
  EXPECT_EQ(XiArticleCourant(lieux->GetXi()), lille);
  EXPECT_EQ(GetPaysParDefaut(), 0u);
  EXPECT_EQ(GetLieuParDefaut(), 0u);
  EXPECT_EQ(GetModaliteAdmissionParDefaut(), 0u);
  // The cursor is moved to France between the two calls, so the restore has something to undo.
  SauverPositionPays();
  XiLire(pays->GetXi(), fr);
  RestaurerPositionPays();
  EXPECT_EQ(XiArticleCourant(pays->GetXi()), be);
}

// The cut counts characters, not UTF-8 bytes: the kept text has 25 with é and è as one each.
// Copying from the 30-character type cuts in the same way, so a 26-character source gives an equal
// short name. Unlike the uniqueness of the tables, this comparison heeds case.
TEST(PaysLieux, ShortNamesAndCountryCodes) {
  const Type_ChaineCourte25 nom = ChaineVersNomCourt("Marie-Hélène de la Tour du Pin");
  EXPECT_EQ(NomCourtVersChaine(nom), "Marie-Hélène de la Tour d");
  EXPECT_TRUE(EstMemeNomCourt(nom, CopierNomCourt(Type_ChaineCourte30::DepuisTexte("Marie-Hélène de la Tour du"))));
  EXPECT_FALSE(EstMemeNomCourt(ChaineVersNomCourt("abc"), ChaineVersNomCourt("ABC")));
  const Type_ChaineCourte3 code = ChaineVersCodePays("ESPA");
  EXPECT_EQ(CodePaysVersChaine(code), "ESP");
  // One length byte and three characters: Octets[0] holds 3 after ESPA is cut to ESP. A shorter
  // code such as PO keeps its own length.
  EXPECT_EQ(sizeof code, 4u);
  EXPECT_EQ(code.Octets[0], 3);
  EXPECT_EQ(CodePaysVersChaine(CopierCodePays(Type_ChaineCourte30::DepuisTexte("PO"))), "PO");
}

TEST(PaysLieux, SqlDescriptionsAndRows) {
  TBaseModeleConnectee b;
  TStructureTable tp, tl, tm;
  TNetPays* pays = TablePaysDe(b.base.get());
  TNetLieu* lieux = TableLieuxDe(b.base.get());
  TNetModaliteAdmission* modalites = TableModalitesAdmissionDe(b.base.get());
  ASSERT_TRUE(pays->DecrireStructureSQL({}, tp));
  // The countries must be described first, because the place table needs their structure, passed
  // here under its SQL name, for its foreign key.
  ASSERT_TRUE(lieux->DecrireStructureSQL({{"TVQ_PAYS", &tp}}, tl));
  ASSERT_TRUE(modalites->DecrireStructureSQL({}, tm));
  EXPECT_EQ(tp.Nom(), "TVQ_PAYS");
  EXPECT_EQ(ColonnesSqlEssai(tp), "IDENT! CODE! NOM! NATIONALITE! ");
  EXPECT_EQ(tp.ContraintePK()->Nom(), "PK_TVQ_PAYS");
  ASSERT_EQ(tp.Index().size(), 2u);
  EXPECT_EQ(tp.Index()[0]->Nom(), "IX_TVQ_PAYS_NOM");
  EXPECT_EQ(tp.Index()[1]->Nom(), "IX_TVQ_PAYS_NATIONALITE");
  EXPECT_EQ(tl.Nom(), "TVQ_LIEU");
  // IDENTPAYS is the one column listed without the mark, and also the one that a row below fills
  // with NULL.
  EXPECT_EQ(ColonnesSqlEssai(tl), "IDENT! LIBELLE! IDENTPAYS ");
  EXPECT_EQ(tl.ContraintePK()->Nom(), "PK_TVQ_LIEU");
  ASSERT_EQ(tl.ContraintesFK().size(), 1u);
  EXPECT_EQ(tl.ContraintesFK()[0]->Nom(), "FK_LIEUPAYS");
  ASSERT_EQ(tl.Index().size(), 1u);
  EXPECT_EQ(tl.Index()[0]->Nom(), "IX_TVQ_LIEU");
  EXPECT_EQ(tm.Nom(), "TVQ_MODALITEADMISSION");
  EXPECT_EQ(ColonnesSqlEssai(tm), "IDENT! LIBELLE! ");
  EXPECT_EQ(tm.Index()[0]->Nom(), "IX_TVQ_MODALITEADMISSION");

  // The quote inside the code must come out doubled, so F'R is written as 'F''R'.
  EXPECT_EQ(LigneSqlEssai(pays, tp,
                          EncoderUnEleveEssai("pays", "current",
                                            "{\"ident\": 3, \"code\": \"F'R\", \"nom\": \"France\", \"nationalite\": "
                                            "\"Fran\\u00e7aise\"}\n")),
            "3|'F''R'|'France'|'Française'");
  // The test creates no country, yet the row holds 3: the stored IDENT is written as it stands.
  EXPECT_EQ(LigneSqlEssai(lieux, tl, EncoderUnEleveEssai("lieu", "current", "{\"ident\": 4, \"pays\": 3, \"libelle\": \"Lyon\"}\n")),
            "4|'Lyon'|3");
  // A record without a country gives NULL rather than 0, which would point the foreign key at a
  // country that does not exist.
  EXPECT_EQ(LigneSqlEssai(lieux, tl, EncoderUnEleveEssai("lieu", "current", "{\"ident\": 5, \"libelle\": \"Lyon\"}\n")),
            "5|'Lyon'|NULL");
  EXPECT_EQ(LigneSqlEssai(modalites, tm, EncoderUnEleveEssai("modalite", "current", "{\"ident\": 6, \"libelle\": \"A\"}\n")),
            "6|'A'");
}

}  // namespace
}  // namespace tq
