// The weightings, course typologies, course memos, course groupings and
// teacher-diploma links: every stored layout against the Python codec, the
// default articles through fake client routines, the typology lookups, the
// verifiers with their corrections and the SQL descriptions.
#include <gtest/gtest.h>

#include <cstring>

#include "base/digests/hexa.h"
#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/trace/traceur.h"
#include "base/verification/verifiable.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/cours.h"
#include "model/entities/memo_cours.h"
#include "model/entities/ponderation.h"
#include "model/entities/regroupement_cours.h"
#include "model/entities/relation_professeur_diplome.h"
#include "model/entities/ressource.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/enregistrements_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/parameters/grille.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// The code checks five small course tables in two settings: bases built at a chosen stored
// version, which exercise the record layouts, and one current base held by a fixture, which the
// global lookups reach. The fixture's makers create an article and return its number, or 0 where
// the table refuses it, and the tests chain those numbers into links, courses and contributions. A
// created article is turned into stored bytes in hexadecimal, which a Python script decodes, the
// table reads back or the SQL row is filled from. The client routines are state shared between
// tests, so a test installs its own and the fixture takes them away before the base goes.
std::vector<uint8_t> OctetsTablesCours(const std::string& hexa) {
  const std::string s = HexaEnChaine(hexa);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// The row of stored bytes, its values joined by "|".
std::string LigneTablesCours(TNetXiTQ* t, const std::string& hexa) {
  TStructureTable sql;
  // No other table is passed here, so a link table is described without its foreign keys; its
  // columns and their values are still complete.
  EXPECT_TRUE(t->DecrireStructureSQL({}, sql));
  const std::string s = HexaEnChaine(hexa);
  // Only a pointer goes in, with no size, so the hexadecimal text must hold a whole record, and
  // the string must live until the row is filled.
  t->RemplirLigneSQL(sql, reinterpret_cast<const uint8_t*>(s.data()));
  std::string valeurs, v;
  for (int32_t i = 0; i < sql.NombreChamps(); ++i) {
    sql.Champ(i)->GetValeurSQL(v);
    // The separator goes before each value but the first: two values 7 and 45000 give "7|45000".
    valeurs += (i ? "|" : "") + v;
  }
  return valeurs;
}

// The script reads one record per line, hence the newline, and answers with name=value pairs in
// alphabetical order of the names. Tests compare the whole line, so an extra, missing or changed
// field fails them.
std::string DecoderTablesCours(const std::string& table, const std::string& hexa) {
  return LignePythonModele("tables_cours.py", "decode " + table, hexa + "\n");
}

// A base of that stored version, tables and parameters made.
std::unique_ptr<TBaseModeleEssai> BaseTablesCours(TypeVersion version) {
  auto b = std::make_unique<TBaseModeleEssai>();
  // Setting the version is what makes the tables, in the layouts that this version stored, so a
  // different version needs a new call and cannot be chosen afterwards by table.
  b->SetVersionBase(version, true);
  b->CreerParametresBase();
  return b;
}

TEST(TablesCours, RegisteredByVersion) {
  struct Cas {
    TypeVersion version;
    const char* table;
    int32_t taille;
    const char* classe;
  } cas[] = {
      {VersionModeleEssai(7, 0, 7, 5), "PONDERATION", 8, "TNetPonderation"},
      {VersionModeleEssai(6, 0, 98, 0), "PONDERATION", 4, "TNetPonderationAvant7_0_0"},
      {VersionModeleEssai(7, 0, 7, 5), "TYPOLOGIECOURS", 27, "TNetTypologieCours"},
      {VersionModeleEssai(6, 0, 98, 0), "TYPOLOGIECOURS", 28, "TNetTypologieCoursAvant7_0_0"},
      {VersionModeleEssai(4, 0, 99, 0), "TYPOLOGIECOURS", 28, "TNetTypologieCoursAvant7_0_0"},
      {VersionModeleEssai(4, 0, 50, 0), "TYPOLOGIECOURS", 20, "TNetTypologieCoursAvant4_0_99"},
      {VersionModeleEssai(7, 0, 7, 5), "MEMOCOURS", 260, "TNetMemoCours"},
      {VersionModeleEssai(6, 0, 5, 0), "MEMOCOURS", 264, "TNetMemoCoursAvant7_0_0"},
      {VersionModeleEssai(7, 0, 7, 5), "REGROUPEMENTCOURS", 13, "TNetRegroupementCours"},
      {VersionModeleEssai(6, 0, 5, 0), "REGROUPEMENTCOURS", 9, "TNetRegroupementCoursAvant7_0_0"},
      {VersionModeleEssai(7, 0, 7, 5), "RELPROFDIPLOME", 16, "TNetRelationProfesseurDiplome"},
      {VersionModeleEssai(4, 0, 50, 0), "RELPROFDIPLOME", 16, "TNetRelationProfesseurDiplome"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.table) + " " + c.classe);
    auto b = BaseTablesCours(c.version);
    // The cast gives null both for an unknown table name and for a table of another class; the
    // assertion stops either case before the pointer is used.
    auto* t = dynamic_cast<TNetXiTQ*>(b->ChercherTable(c.table));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTailleEnregistrement(), c.taille);
    EXPECT_EQ(t->NomClasse(), c.classe);
  }
  auto b = BaseTablesCours(VersionModeleEssai(4, 0, 50, 0));
  const TypeVersion& v = dynamic_cast<TNetXiTQ*>(b->ChercherTable("RELPROFDIPLOME"))->VersionDonnee();
  EXPECT_EQ(std::vector<uint32_t>({v.Majeur, v.Mineur, v.Release, v.Build}), std::vector<uint32_t>({7, 0, 0, 0}));
}

// ------------------------------------------------------- the current base

class TablesCoursCourantes : public EssaiBaseCouranteModele {
 protected:
  // The parent's set-up comes first because the lookups below search the current base that it
  // makes.
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal failure in the parent only returns from the parent's function, so it has to be
    // tested here before the base is used.
    if (HasFatalFailure()) return;
    // These pointers are borrowed: the tables belong to the base and are valid only until the
    // parent's tear-down.
    ponderations = TablePonderationCourante();
    typologies = TableTypologieCoursCourante();
    memos = TableMemoCoursCourante();
    regroupements = TableRegroupementCoursCourante();
    liens = TableRelationProfesseurDiplomeCourante();
    cours = TableCoursCourante();
    ressources = base->ChercherTable("RESSOURCE");
    // A fatal failure during set-up makes the test framework skip the test body, so the tests can
    // use the seven tables without checking them again.
    ASSERT_TRUE(ponderations && typologies && memos && regroupements && liens && cours && ressources);
  }
  // The routines are removed before the base is torn down. They capture local variables of the
  // test body, which no longer exist at this point, and a later test counts on finding no routine
  // installed.
  void TearDown() override {
    CrochetsModele().Client.CreerPonderation = nullptr;
    CrochetsModele().Client.CreerTypologieCours = nullptr;
    EssaiBaseCouranteModele::TearDown();
  }
  // Gives the new article's number, or 0 when a weighting of the same value exists, since values
  // are unique.
  uint32_t Ponderation(uint32_t valeur) {
    TypePonderationMemoire p;
    ViderEnregistrementPonderation(p);
    p.Valeur = valeur;
    return CreerArticleEssai(ponderations, p);
  }
  // Colour and duration keep the defaults of the initialiser, the duration being one hour in
  // places of the base's grid. The structure is set in any case, so a typology made by name alone
  // has ST_Classe and not the initialiser's ST_Aucune. The result is 0 if the name, cut to 13
  // characters, exists in whatever case.
  uint32_t Typologie(const std::string& nom, uint8_t structure = ST_Classe) {
    TypeTypologieCoursMemoire t;
    InitialiserTypologie(t);
    t.Nom = ChaineCourte13DeTexte(nom);
    t.Structure = structure;
    return CreerArticleEssai(typologies, t);
  }
  // Two memos may have the same text, so a repeated call makes a second article where the other
  // makers would give 0.
  uint32_t Memo(const std::string& texte) {
    TypeMemoCoursMemoire m{};
    m.Texte = Type_ChaineCourte255::DepuisTexte(texte);
    return CreerArticleEssai(memos, m);
  }
  // The name is cut to 8 characters before it is stored, and the result is 0 when another grouping
  // has it, ignoring case.
  uint32_t Regroupement(const std::string& nom) {
    TypeRegroupementCoursMemoire r;
    InitialiserRegroupement(r);
    r.Nom = ChaineCourte8DeTexte(nom);
    return CreerArticleEssai(regroupements, r);
  }
  // Teachers and diplomas are both resources told apart by their kind; the tests use GenreClasse
  // for a diploma. The one text serves as name, up to 30 characters, and as code, up to 16.
  uint32_t Ressource(uint8_t genre, const std::string& nom) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(nom);
    return CreerArticleEssai(ressources, r);
  }
  // Both arguments are article numbers of the resource table, not IDENTs; the conversion happens
  // when the record is stored. A second link of the same pair gives 0.
  uint32_t Lien(uint32_t professeur, uint32_t diplome) {
    TypeRelationProfesseurDiplomeMemoire l;
    InitialiserRelationProfesseurDiplome(l);
    l.Professeur = professeur;
    l.Diplome = diplome;
    return CreerArticleEssai(liens, l);
  }
  // A memo of 0 makes a course without a memo. The fields other than state and memo stay zero.
  uint32_t CoursAvecMemo(uint32_t memo) {
    TypeCoursMemoire c{};
    c.Etat = APoser;
    c.Memo = memo;
    return CreerArticleEssai(cours, c);
  }
  // Every article deleted.
  static void Vider(TNetXi* t) {
    // The numbers are gathered before anything is deleted, so that no article disappears under the
    // iterator while it is moving.
    std::vector<uint32_t> articles;
    TypeIterateurXi it;
    XiIterateurDepuisDebut(it, t->GetXi(), 0);
    while (XiIterateurSuivant(it)) articles.push_back(it.Article);
    // The temporary reference takes charge of the returned result and releases it at once; success
    // is judged by the count below instead.
    for (uint32_t a : articles) Ref<IResultat>(t->SupprimerArticle(a));
    // A fatal assertion leaves this function only, not the test that called it, and is allowed
    // here because the function returns nothing.
    ASSERT_EQ(t->NombreArticles(), 0u);
  }
  // Runs the table's verifiers and gives the text of what they found, empty when there is nothing.
  // It also changes the table: with the correction option the faulty articles are deleted as well
  // as reported, so a second run should find none.
  std::string Verifier(TNetXiTQ* t) {
    t->DeclarerVerificateurs();
    TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
    Ref<IResultat> erreurs(t->Verifier(&options));
    return erreurs ? TexteResultatDetaille(erreurs.get()) : std::string();
  }

  // As a member it is built before the set-up and destroyed after the tear-down, so it covers the
  // whole life of the base.
  TTraducteurModeleEssai traducteur;
  TNetPonderation* ponderations = nullptr;
  TNetTypologieCours* typologies = nullptr;
  TNetMemoCours* memos = nullptr;
  TNetRegroupementCours* regroupements = nullptr;
  TNetRelationProfesseurDiplome* liens = nullptr;
  TNetCours* cours = nullptr;
  TNetXi* ressources = nullptr;
};

// One article of each table is stored and decoded by the script. The IDENTs are asked of the table
// because they are given at creation and cannot be written into the expected text.
TEST_F(TablesCoursCourantes, CurrentLayoutsAsTheCodecReadsThem) {
  const uint32_t p = Ponderation(27000);
  EXPECT_EQ(DecoderTablesCours("pon", StockerArticleEnHexa(ponderations, p)),
            "ident=" + std::to_string(IdentArticleEssai(ponderations, p)) + " value=27000");

  TypeTypologieCoursMemoire t;
  InitialiserTypologie(t);
  t.Nom = ChaineCourte13DeTexte("Travaux dirigés");  // cut to 13
  t.Couleur = 0x00A0B0C0;
  t.Duree = 3;
  t.Structure = ST_Td;
  const uint32_t typologie = CreerArticleEssai(typologies, t);
  ASSERT_NE(typologie, 0u);
  // "Travaux dirigés" has 15 characters, and the first 13 are "Travaux dirig". The empty tail
  // shows that the full-length name leaves no unused bytes.
  EXPECT_EQ(DecoderTablesCours("typ", StockerArticleEnHexa(typologies, typologie)),
            "colour=00A0B0C0 duration=3 ident=" + std::to_string(IdentArticleEssai(typologies, typologie)) +
                " name=Travaux dirig structure=2 tail=");

  const uint32_t memo = Memo("Salle équipée, à revoir");
  // The text takes 23 of the 255 characters, so 232 unused bytes follow, shown as 464 zero digits:
  // the rest of the field must be stored as zeros. The raw string keeps the backslashes, as the
  // script writes an accented letter as an escape of one byte.
  EXPECT_EQ(DecoderTablesCours("mcr", StockerArticleEnHexa(memos, memo)),
            "ident=" + std::to_string(IdentArticleEssai(memos, memo)) + " tail=" + std::string(2 * 232, '0') +
                R"( text=Salle \xe9quip\xe9e, \xe0 revoir)");

  const uint32_t regroupement = Regroupement("GROUPE-12");  // cut to 8
  EXPECT_EQ(DecoderTablesCours("rgc", StockerArticleEnHexa(regroupements, regroupement)),
            "ident=" + std::to_string(IdentArticleEssai(regroupements, regroupement)) + " name=GROUPE-1 tail=");

  const uint32_t professeur = Ressource(GenreProfesseur, "DUPONT"), diplome = Ressource(GenreClasse, "LICENCE");
  const uint32_t lien = Lien(professeur, diplome);
  // In memory the link holds article numbers; the stored record holds the IDENTs of the two
  // resources, which stay meaningful outside this table.
  EXPECT_EQ(DecoderTablesCours("rpd", StockerArticleEnHexa(liens, lien)),
            "diploma=" + std::to_string(IdentArticleEssai(ressources, diplome)) +
                " ident=" + std::to_string(IdentArticleEssai(liens, lien)) + " reserved=00000000 teacher=" +
                std::to_string(IdentArticleEssai(ressources, professeur)));
  // Read back through the resources' IDENTs.
  TypeRelationProfesseurDiplomeMemoire lu;
  // Reading turns the IDENTs back into article numbers, which needs both resources to be present.
  // The helper gives an error text, empty on success.
  EXPECT_EQ(LireEnregistrementEssai(liens, OctetsTablesCours(StockerArticleEnHexa(liens, lien)), lu), "");
  EXPECT_EQ(lu.Professeur, professeur);
  EXPECT_EQ(lu.Diplome, diplome);
}

// Records written by the script in old layouts are read one by one into today's memory form,
// without being added to the table.
TEST(TablesCours, OlderLayoutsFromTheCodec) {
  // Typologies of 4.0.50 and 6.0.5: 15-character names cut to 13, new IDENTs;
  // the oldest have a class structure and last one hour.
  for (int taille : {kTailleTypologieCoursStockeeAvant4_0_99, kTailleTypologieCoursStockeeAvant7}) {
    SCOPED_TRACE(taille);
    auto b = BaseTablesCours(taille == 20 ? VersionModeleEssai(4, 0, 50, 0) : VersionModeleEssai(6, 0, 5, 0));
    // Four places per hour differs from both encoded durations, 6 and 2, so the expected 4 below
    // can only come from the grid.
    GrilleDe(b.get())->SetNbPlacesParHeure(4);
    auto* t = TableTypologieCoursDe(b.get());
    // The script accepts the same fields for both sizes. The second colour, 4278190095, is
    // 0xFF00000F, the default colour, and must come through unchanged.
    const std::vector<std::string> hexa = LignesPython(
        "tables_cours.py", "encode typ " + std::to_string(taille),
        "{\"name\": \"Travaux pratiques\", \"colour\": 255, \"duration\": 6, \"structure\": 3}\n"
        "{\"name\": \"Cours\", \"colour\": 4278190095, \"duration\": 2, \"structure\": 0}\n",
        "model/tests/tools");
    ASSERT_EQ(hexa.size(), 2u);
    TypeTypologieCoursMemoire lu[2];
    for (int i = 0; i < 2; ++i) EXPECT_EQ(LireEnregistrementEssai(t, OctetsTablesCours(hexa[i]), lu[i]), "");
    // The name is cut twice: "Travaux pratiques" is stored as "Travaux pratiqu" in 15 characters,
    // then read as "Travaux prati" in 13.
    EXPECT_EQ(lu[0].Nom.Texte(), "Travaux prati");
    EXPECT_EQ(lu[0].Couleur, 255u);
    EXPECT_EQ(lu[1].Couleur, kCouleurTypologieParDefaut);
    EXPECT_NE(lu[0].Ident, 0u);
    // Neither record is in the table yet, so the IDENTs must differ without the help of stored
    // articles.
    EXPECT_NE(lu[0].Ident, lu[1].Ident);
    // The 20-byte record gives one hour, 4 places in this grid; the 28-byte record keeps its
    // stored 6.
    EXPECT_EQ(lu[0].Duree, taille == 20 ? 4 : 6);
    // The 28-byte layout carries the structure, 3 being ST_Option and 0 ST_Aucune; the 20-byte one
    // gives ST_Classe whatever was asked of the script.
    EXPECT_EQ(lu[0].Structure, taille == 20 ? ST_Classe : ST_Option);
    EXPECT_EQ(lu[1].Structure, taille == 20 ? ST_Classe : ST_Aucune);
  }

  auto b = BaseTablesCours(VersionModeleEssai(6, 0, 5, 0));
  // Memos keep their IDENT, the 4 first bytes are not read.
  TypeMemoCoursMemoire memo;
  // The old record is 264 bytes: 4 unread, 4 of IDENT, then a length byte and 255 characters.
  // Today's 260 bytes lack the first 4. The unread bytes are not zero here, so taking them for the
  // IDENT would be seen.
  EXPECT_EQ(LireEnregistrementEssai(TableMemoCoursDe(b.get()),
                            OctetsTablesCours(LignePythonModele(
                                "tables_cours.py", "encode mcr 264",
                                "{\"unused\": \"DEADBEEF\", \"ident\": 4242, \"text\": \"" + std::string(300, 'x') + "\"}\n")),
                            memo),
            "");
  EXPECT_EQ(memo.Ident, 4242u);
  // The 300 characters given are cut to what one length byte can count.
  EXPECT_EQ(memo.Texte.Texte(), std::string(255, 'x'));

  // Groupings and weightings get new IDENTs.
  TypeRegroupementCoursMemoire regroupement;
  // The 9 bytes are a length and 8 characters, with no room for an IDENT, so reading has to supply
  // one; today's 13 bytes add those 4.
  EXPECT_EQ(LireEnregistrementEssai(dynamic_cast<TNetXiTQ*>(b->ChercherTable("REGROUPEMENTCOURS")),
                            OctetsTablesCours(LignePythonModele("tables_cours.py", "encode rgc 9", "{\"name\": \"TP-A\"}\n")),
                            regroupement),
            "");
  EXPECT_EQ(regroupement.Nom.Texte(), "TP-A");
  EXPECT_NE(regroupement.Ident, 0u);
  TypePonderationMemoire ponderation;
  // The same holds here: the old record is the 4 bytes of the value alone, against 8 with the
  // IDENT.
  EXPECT_EQ(LireEnregistrementEssai(TablePonderationDe(b.get()),
                            OctetsTablesCours(LignePythonModele("tables_cours.py", "encode pon 4", "{\"value\": 45000}\n")),
                            ponderation),
            "");
  EXPECT_EQ(ponderation.Valeur, 45000u);
  EXPECT_NE(ponderation.Ident, 0u);
}

// The typology table of a 6.0.5 base read from its own file of records
// (the first record place unused); the errors' text.
std::string LireTypologiesAnciennes(TNetTypologieCours* t, const std::vector<std::string>& hexa) {
  TMemoryStream flux;
  // The unused place is as long as one record of this layout, not of today's. Its FF bytes would
  // show up as a strange typology if the reader took it for a record.
  const std::string entete(static_cast<size_t>(t->GetTailleEnregistrement()), '\xFF');
  flux.Write(entete.data(), static_cast<int32_t>(entete.size()));
  for (const std::string& h : hexa) {
    const std::string s = HexaEnChaine(h);
    flux.Write(s.data(), static_cast<int32_t>(s.size()));
  }
  // Writing left the position at the end, where nothing would be read.
  flux.SetPosition(0);
  TBinaryFormatter f(&flux, false, nullptr);
  try {
    t->Lire(&f);
  } catch (EResultat& e) {
    // Only the library's result exception becomes text; another exception passes through and fails
    // the test. Records accepted before the throw may remain in the table, as the caller checks.
    return TexteResultatDetaille(e.GetResultat().get());
  }
  return {};
}

// Both names are first stored in 15 characters, "Travaux dirigés" and "TRAVAUX DIRIGÉS", losing
// the A and B, then cut to "Travaux dirig" and "TRAVAUX DIRIG". Names are unique ignoring case, so
// the second is refused.
TEST(TablesCours, OldTypologyNamesThatMeetWhenCutAreRefused) {
  auto b = BaseTablesCours(VersionModeleEssai(6, 0, 5, 0));
  TNetTypologieCours* t = TableTypologieCoursDe(b.get());
  // The accented letters are written as JSON escapes, which keeps the script's input in plain
  // ASCII.
  const std::vector<std::string> hexa =
      LignesPython("tables_cours.py", "encode typ 28",
                   "{\"name\": \"Travaux dirig\\u00e9s A\", \"colour\": 1, \"duration\": 2, \"structure\": 2}\n"
                   "{\"name\": \"TRAVAUX DIRIG\\u00c9S B\", \"colour\": 1, \"duration\": 2, \"structure\": 2}\n",
                   "model/tests/tools");
  ASSERT_EQ(hexa.size(), 2u);
  const std::string erreurs = LireTypologiesAnciennes(t, hexa);
  EXPECT_NE(erreurs, "");
  // The message quotes the 15-character stored name as well as the cut one, so that a user can
  // recognise the typology. The S after the escape is not a hexadecimal digit, so the escape ends
  // before it.
  EXPECT_NE(erreurs.find("Typologie \"TRAVAUX DIRIG\xc9S\" : son nom coupé à 13 caractères, \"TRAVAUX DIRIG\", est "
                        "celui d'une autre typologie"),
            std::string::npos)
      << erreurs;
  EXPECT_NE(erreurs.find("TYPOLOGIECOURS"), std::string::npos) << erreurs;
  TypeTypologieCoursMemoire lue;
  // The lookup is given a third casing, and the name read back keeps the casing of the record that
  // was accepted.
  ASSERT_TRUE(t->LireTypologie(t->ArticleDeNom("travaux dirig"), lue));
  EXPECT_EQ(TexteDeChaineCourte(lue.Nom), "Travaux dirig") << "the first one kept";
  EXPECT_EQ(t->NombreArticles(), 1u);
}

// ---------------------------------------------------------------- defaults

TEST_F(TablesCoursCourantes, ThirteenWeightingsOnlyIntoAnEmptyTable) {
  std::vector<int32_t> demandees;
  // This plays the server: it notes the value asked for, creates the weighting and answers whether
  // that worked.
  CrochetsModele().Client.CreerPonderation = [&](int32_t valeur) {
    demandees.push_back(valeur);
    return Ponderation(static_cast<uint32_t>(valeur)) != 0;
  };
  ponderations->ApresChargement();
  // The comparison covers the order of the requests as well as the thirteen values.
  EXPECT_EQ(demandees, std::vector<int32_t>({0, 9000, 12000, 18000, 24000, 27000, 36000, 45000, 48000, 54000,
                                             60000, 63000, 72000}));
  EXPECT_EQ(ponderations->NombreArticles(), 13u);
  const uint32_t un = GetPonderationParDefaut();
  ASSERT_NE(un, 0u);
  EXPECT_TRUE(ponderations->EstArticleParDefaut(un));
  // Being one of the thirteen made by default is not enough: the default article is a single one,
  // and 18000 is not it.
  EXPECT_FALSE(ponderations->EstArticleParDefaut(ponderations->ArticleDeValeur(18000)));
  EXPECT_EQ(Ponderation(18000), 0u) << "one weighting per value";
  // Once there, nothing more is asked.
  demandees.clear();
  ponderations->ApresChargement();
  EXPECT_TRUE(demandees.empty());

  // A table with a single weighting of 18000 keeps it alone.
  Vider(ponderations);
  // One article of whatever value stops the creation, even if the default weighting itself is
  // missing.
  const uint32_t demi = Ponderation(18000);
  demandees.clear();
  ponderations->ApresChargement();
  EXPECT_TRUE(demandees.empty());
  // A table that is not empty can still lack a default; the getter then gives 0 and the search
  // gives false.
  EXPECT_EQ(GetPonderationParDefaut(), 0u);
  EXPECT_FALSE(ChercherPonderationParDefaut());
  Ponderation(kPonderationUnite);
  // The cursor is first put on the other weighting, so the check below proves that the search
  // moves it to the default.
  ASSERT_TRUE(XiLire(ponderations->GetXi(), demi));
  EXPECT_TRUE(ChercherPonderationParDefaut());
  EXPECT_EQ(XiArticleCourant(ponderations->GetXi()), GetPonderationParDefaut());

  // Creatable for a local base through a routine of the caller's.
  Vider(ponderations);
  int locales = 0;
  // The counter is raised before it is tested and so is never zero: the creation always runs, and
  // its article number becomes the answer.
  ponderations->CreerPonderationsParDefaut([&](int32_t valeur) { return ++locales && Ponderation(valeur); });
  EXPECT_EQ(locales, 13);
  EXPECT_EQ(ponderations->NombreArticles(), 13u);
}

// Neither routine is installed here, which relies on the fixture having cleared those of earlier
// tests.
TEST_F(TablesCoursCourantes, WithoutTheServicesNoDefaultIsMadeAndTheTraceSaysSoOnce) {
  TCustomTraceur* traceur = TTraceurParDefaut::GetTraceur();
  // The tracer is shared with the rest of the program, so the lines are counted from here and not
  // from zero.
  const int avant = traceur->NombreLignes();
  for (int i = 0; i < 3; ++i) {
    ponderations->ApresChargement();
    typologies->ApresChargement();
  }
  EXPECT_EQ(ponderations->NombreArticles(), 0u);
  EXPECT_EQ(typologies->NombreArticles(), 0u);
  // Three rounds over two tables add 2 lines and not 6: one for each table, the first time only.
  EXPECT_EQ(traceur->NombreLignes(), avant + 2);
}

TEST_F(TablesCoursCourantes, DefaultTypologiesAskedByNameIgnoringCase) {
  std::vector<std::string> demandees;
  bool refuser = false, lever = false;
  // The request is noted before the routine raises or refuses, so failed requests count too. The
  // flags are captured by reference, which lets the loop below change the behaviour without
  // installing another routine.
  CrochetsModele().Client.CreerTypologieCours = [&](const std::string& nom, int32_t structure) {
    demandees.push_back(nom + " " + std::to_string(structure));
    if (lever) throw Exception("service absent");
    return !refuser && Typologie(nom, static_cast<uint8_t>(structure)) != 0;
  };
  struct Cas {
    std::vector<std::string> existantes;
    std::vector<std::string> attendues;
  } cas[] = {
      {{}, {"Aucun 0", "Cours 1", "TD 2", "TP 2", "Option 3"}},
      // "TP" in another case asks nothing for it; "cours" stops "Cours".
      {{"tp", "cours"}, {"Aucun 0", "TD 2", "Option 3"}},
      {{"AUCUN", "Cours", "td", "Tp", "OPTION"}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.existantes.size());
    Vider(typologies);
    for (const std::string& nom : c.existantes) ASSERT_NE(Typologie(nom), 0u);
    demandees.clear();
    // "Autre" is no default name, so it stops no request; it shows that, unlike the weightings,
    // typologies are completed in a table that is not empty. Making it current gives the cursor
    // check below something to detect.
    XiLire(typologies->GetXi(), Typologie("Autre"));
    typologies->ApresChargement();
    EXPECT_EQ(demandees, c.attendues);
    EXPECT_EQ(XiArticleCourant(typologies->GetXi()), 0u) << "no typology left current";
  }
  // The defaults by their exact names only.
  EXPECT_TRUE(typologies->EstArticleParDefaut(ChercherTypologieParNom("Cours")));
  // "td" was enough to stop the request for "TD", yet it does not count as a default article: one
  // comparison ignores case, the other does not.
  EXPECT_FALSE(typologies->EstArticleParDefaut(ChercherTypologieParNom("td")));
  // A refusal or a raising service leaves the typology missing.
  for (bool leve : {false, true}) {
    Vider(typologies);
    refuser = !leve;
    lever = leve;
    demandees.clear();
    typologies->ApresChargement();
    // All five are requested although the first one fails, and an exception from the routine does
    // not leave the loading step.
    EXPECT_EQ(demandees.size(), 5u);
    EXPECT_EQ(typologies->NombreArticles(), 0u);
  }
}

// ------------------------------------------------------------- typologies

TEST_F(TablesCoursCourantes, TypologyLookups) {
  // Before "Aucun" exists, the lookups answer 0 or false and create nothing.
  EXPECT_EQ(ArticleTypologieAucun(), 0u);
  EXPECT_EQ(DureeTypologieAucun(), 0);
  EXPECT_FALSE(PositionnerTypologieAucun());
  const uint32_t aucun = Typologie("Aucun", ST_Aucune);
  const uint32_t coursT = Typologie("Cours");
  // Cut to 13 characters, this becomes "Enseignement " with its final space, which the cases below
  // depend on.
  const uint32_t long13 = Typologie("Enseignement dirigé");
  ASSERT_TRUE(aucun && coursT && long13);
  EXPECT_EQ(Typologie("COURS"), 0u) << "names unique ignoring case";

  ASSERT_TRUE(XiLire(typologies->GetXi(), coursT));
  // The name searched for is cut like the stored one, so "Enseignement d" finds the long typology.
  // Trailing spaces count: "Cours " finds nothing. An empty name finds nothing either.
  struct Cas {
    const char* nom;
    uint32_t attendu;
  } cas[] = {{"aucun", aucun}, {"cOURS", coursT}, {"ENSEIGNEMENT DIRIGÉ", long13}, {"Enseignement d", long13},
             {"Cours ", 0},    {"", 0},          {"TD", 0}};
  for (const Cas& c : cas) EXPECT_EQ(ChercherTypologieParNom(c.nom), c.attendu) << c.nom;
  EXPECT_EQ(XiArticleCourant(typologies->GetXi()), coursT) << "the cursor is kept";

  EXPECT_EQ(ArticleTypologieAucun(), aucun);
  EXPECT_EQ(ArticleTypologieCours(base), coursT);
  EXPECT_EQ(DureeTypologieAucun(), GrilleDe(base)->NbPlacesParHeure());
  // The positioning functions move the cursor, where the lookups above left it alone.
  EXPECT_TRUE(PositionnerTypologieAucun());
  EXPECT_EQ(XiArticleCourant(typologies->GetXi()), aucun);
  EXPECT_TRUE(PositionnerTypologieCours());
  EXPECT_EQ(XiArticleCourant(typologies->GetXi()), coursT);
  EXPECT_EQ(NomTypologie(long13), "Enseignement ");
  EXPECT_EQ(GetStructureTypologie(aucun), ST_Aucune);
  // The number is kept after the deletion to show what a stale one gives: ST_Classe and an empty
  // name, with no error. Number 0 has the same fallback for the structure.
  Ref<IResultat>(typologies->SupprimerArticle(long13));
  EXPECT_EQ(GetStructureTypologie(long13), ST_Classe);
  EXPECT_EQ(NomTypologie(long13), "");
  EXPECT_EQ(GetStructureTypologie(0), ST_Classe);

  // The index is the structure's number. Both 0, which is ST_Aucune, and 4, beyond the known
  // values, give an empty text.
  const std::string textes[] = {"", "ST_Classe", "ST_Td", "ST_Option", ""};
  for (uint8_t s = 0; s < 5; ++s) EXPECT_EQ(StructureTypologieEnTexte(s), textes[s]);

  // A typology that a contribution uses cannot lose its structure.
  TypeApportMatiereMemoire a;
  InitialiserApportMatiere(a);
  a.Typologie = coursT;
  ASSERT_NE(CreerArticleEssai(TableApportMatiereCourante(), a), 0u);
  // Only going to ST_Aucune is forbidden, and only while a contribution uses the typology: another
  // structure is accepted, as is ST_Aucune for an unused typology.
  EXPECT_TRUE(ModificationStructureInterdite(coursT, ST_Aucune));
  EXPECT_FALSE(ModificationStructureInterdite(coursT, ST_Td));
  EXPECT_FALSE(ModificationStructureInterdite(aucun, ST_Aucune));
}

TEST_F(TablesCoursCourantes, NameConversions) {
  const Type_ChaineCourte13 nom = ChaineCourte13DeTexte("Amphithéâtre central");
  EXPECT_EQ(TexteDeChaineCourte(nom), "Amphithéâtre ");
  // The first byte holds the length: 12 letters and the space make 13, each accented letter being
  // one byte.
  EXPECT_EQ(nom.Octets[0], 13);
  // Copying from a longer short string must cut at the same place as converting from text.
  const Type_ChaineCourte13 copie = CopierVersChaineCourte13(Type_ChaineCourte30::DepuisTexte("Amphithéâtre central"));
  EXPECT_TRUE(ChaineCourte13Egales(nom, copie));
  // This equality respects case, unlike the search of a typology by name.
  EXPECT_FALSE(ChaineCourte13Egales(nom, ChaineCourte13DeTexte("AMPHITHÉÂTRE ")));
  const Type_ChaineCourte8 court = ChaineCourte8DeTexte("Groupe 12");
  EXPECT_EQ(TexteDeChaineCourte(court), "Groupe 1");
  // A short string can be cut again into a smaller one, here from 13 characters to 8.
  EXPECT_EQ(TexteDeChaineCourte(CopierVersChaineCourte8(nom)), "Amphithé");
  TypeTypologieCoursMemoire t;
  InitialiserTypologie(t);
  // These are the values of a typology that no one has filled in: default colour, one hour in the
  // grid, no structure and a name of length 0.
  EXPECT_EQ(t.Couleur, 0xFF00000Fu);
  EXPECT_EQ(t.Duree, GrilleDe(base)->NbPlacesParHeure());
  EXPECT_EQ(t.Structure, ST_Aucune);
  EXPECT_EQ(t.Nom.Octets[0], 0);
}

// ----------------------------------------------------------------- memos

TEST_F(TablesCoursCourantes, MemosOfNoCourseAreReportedAndDeleted) {
  const uint32_t garde = Memo("Vidéoprojecteur");
  const uint32_t seul = Memo("Vidéoprojecteur");  // the same text: kept too
  const uint32_t perdu = Memo("Salle 12");
  const uint32_t dernier = Memo("Dernier");
  ASSERT_TRUE(garde && seul && perdu && dernier);
  // The courses cover a memo used once, a memo used twice and a course with no memo, whose 0 must
  // not be taken for an article.
  CoursAvecMemo(seul);
  CoursAvecMemo(garde);
  CoursAvecMemo(garde);
  CoursAvecMemo(0);
  EXPECT_TRUE(TMemoCours::Existe(perdu));
  EXPECT_EQ(TexteMemoCours(base, garde), "Vidéoprojecteur");

  // This call both reports the two unused memos and deletes them, so it must come before the
  // existence checks.
  const std::string texte = Verifier(memos);
  for (uint32_t m : {perdu, dernier})
    EXPECT_NE(texte.find("Le mémo cours n°" + std::to_string(m) + " n'a pas de cours associé."), std::string::npos)
        << texte;
  // The space after the number matters: without it, looking for memo 1 would also match a message
  // about memo 12.
  for (uint32_t m : {garde, seul}) EXPECT_EQ(texte.find("n°" + std::to_string(m) + " "), std::string::npos) << texte;
  EXPECT_TRUE(memos->ExisteArticle(garde));
  EXPECT_TRUE(memos->ExisteArticle(seul));
  EXPECT_FALSE(memos->ExisteArticle(perdu));
  EXPECT_FALSE(memos->ExisteArticle(dernier));
  EXPECT_FALSE(TMemoCours::Existe(perdu));
  EXPECT_EQ(TexteMemoCours(base, perdu), "");
  // A second run finds nothing, so the correction was complete and the kept memos are valid.
  EXPECT_EQ(Verifier(memos), "");
}

// ----------------------------------------------- groupings and their links

TEST_F(TablesCoursCourantes, GroupingNamesAndTeacherDiplomaLinksAreUnique) {
  ASSERT_NE(Regroupement("Amphi"), 0u);
  // Uniqueness ignores case but covers the whole name, so "Amphi 2" is accepted next to "Amphi".
  EXPECT_EQ(Regroupement("AMPHI"), 0u);
  EXPECT_NE(Regroupement("Amphi 2"), 0u);

  const uint32_t p1 = Ressource(GenreProfesseur, "P1"), p2 = Ressource(GenreProfesseur, "P2");
  const uint32_t d1 = Ressource(GenreClasse, "D1"), d2 = Ressource(GenreClasse, "D2");
  const uint32_t l11 = Lien(p1, d1);
  ASSERT_NE(l11, 0u);
  EXPECT_EQ(Lien(p1, d1), 0u) << "one link per teacher and diploma";
  // A teacher may have several diplomas and a diploma several teachers; only the pair is unique.
  ASSERT_NE(Lien(p1, d2), 0u);
  ASSERT_NE(Lien(p2, d1), 0u);
  std::vector<uint32_t> liste;
  DiplomesDuProfesseur(p1, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({d1, d2}));
  // The list held two diplomas from the previous call and is now empty: it is replaced, not added
  // to. A diploma passed as the teacher gives no link.
  DiplomesDuProfesseur(d1, liste);
  EXPECT_TRUE(liste.empty());
  ProfesseursDuDiplome(d1, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({p1, p2}));
  ProfesseursDuDiplome(d2, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({p1}));
  EXPECT_EQ(ChercherRelationProfesseurDiplome(p1, d1), l11);
  // Both resources have links, but not with each other, so the result is 0.
  EXPECT_EQ(ChercherRelationProfesseurDiplome(p2, d2), 0u);
}

// Four links cover the cases: both ends present, teacher missing, both missing, diploma missing.
// Deleting a resource leaves its links behind, which is what the verifier is there to find.
TEST_F(TablesCoursCourantes, LinksOfMissingResourcesAreReportedAndDeleted) {
  const uint32_t p1 = Ressource(GenreProfesseur, "P1"), p2 = Ressource(GenreProfesseur, "P2");
  const uint32_t p3 = Ressource(GenreProfesseur, "P3");
  const uint32_t d1 = Ressource(GenreClasse, "D1"), d2 = Ressource(GenreClasse, "D2");
  const uint32_t bon = Lien(p1, d1), sansProfesseur = Lien(p2, d1), sansLesDeux = Lien(p2, d2),
                 sansDiplome = Lien(p3, d2);
  for (uint32_t r : {p2, d2}) Ref<IResultat>(ressources->SupprimerArticle(r));
  const std::string texte = Verifier(liens);
  // Counts how often a piece of text occurs, searching on from one character after each match.
  auto fois = [&](const std::string& partie) {
    int n = 0;
    for (size_t p = texte.find(partie); p != std::string::npos; p = texte.find(partie, p + 1)) ++n;
    return n;
  };
  // The teacher first, even when the diploma is missing too.
  EXPECT_EQ(fois("LRelationProfesseurDiplome.NumeroProfesseur incorrect"), 2) << texte;
  // Only the link whose teacher exists is counted here; the one lacking both ends was already
  // reported for its teacher, so each faulty link gives one message.
  EXPECT_EQ(fois("LRelationProfesseurDiplome.NumeroDiplome incorrect"), 1) << texte;
  EXPECT_TRUE(liens->ExisteArticle(bon));
  for (uint32_t l : {sansProfesseur, sansLesDeux, sansDiplome}) EXPECT_FALSE(liens->ExisteArticle(l));
}

// -------------------------------------------------------------------- SQL

TEST_F(TablesCoursCourantes, SqlDescriptionsAndRows) {
  const uint32_t p = Ponderation(45000);
  // The unique index on the value is the SQL form of the rule that the table itself applies when
  // an article is created.
  EXPECT_EQ(DescriptionSQLEssai(ponderations),
            "TVQ_PONDERATION: IDENT INTEGER NOT NULL; VALEUR INTEGER NOT NULL; PK PK_TVQ_PONDERATION(IDENT) IXU "
            "IX_TVQ_PONDERATION(VALEUR)");
  EXPECT_EQ(LigneTablesCours(ponderations, StockerArticleEnHexa(ponderations, p)),
            std::to_string(IdentArticleEssai(ponderations, p)) + "|45000");

  // The default colour as the replica's fixed colour table gives it.
  const uint32_t t = Typologie("TP", ST_Td);
  EXPECT_EQ(DescriptionSQLEssai(typologies),
            "TVQ_TYPOLOGIECOURS: IDENT INTEGER NOT NULL; COULEUR INTEGER; NOM VARCHAR (13) NOT NULL; DUREE INTEGER; "
            "STRUCTURE VARCHAR (50); PK PK_TVQ_TYPOLOGIECOURS(IDENT) IXU IX_TVQ_TYPOLOGIECOURS(NOM)");
  // The stored default colour 0xFF00000F comes out as red, green and blue of 240 each, which makes
  // 15790320.
  EXPECT_EQ(LigneTablesCours(typologies, StockerArticleEnHexa(typologies, t)),
            std::to_string(IdentArticleEssai(typologies, t)) + "|" + std::to_string(240 | 240 << 8 | 240 << 16) +
                "|'TP'|" + std::to_string(GrilleDe(base)->NbPlacesParHeure()) + "|'ST_Td'");
  const uint32_t aucune = Typologie("Aucun", ST_Aucune);
  const std::string ligne = LigneTablesCours(typologies, StockerArticleEnHexa(typologies, aucune));
  // The structure is the last column, so the text from the last separator is its value: ST_Aucune
  // gives an empty quoted text, not a NULL.
  EXPECT_EQ(ligne.substr(ligne.rfind('|')), "|''");

  const uint32_t m = Memo("Câble d'O'Neil");
  // There is no unique index here, in keeping with memos being allowed to share a text.
  EXPECT_EQ(DescriptionSQLEssai(memos),
            "TVQ_MEMOCOURS: IDENT INTEGER NOT NULL; TEXTE VARCHAR (255) NOT NULL; PK PK_TVQ_MEMOCOURS(IDENT)");
  // Each apostrophe inside the text is doubled, as SQL requires within quotes.
  EXPECT_EQ(LigneTablesCours(memos, StockerArticleEnHexa(memos, m)),
            std::to_string(IdentArticleEssai(memos, m)) + "|'Câble d''O''Neil'");
  const uint32_t r = Regroupement("G1");
  EXPECT_EQ(DescriptionSQLEssai(regroupements),
            "TVQ_REGROUPEMENTCOURS: IDENT INTEGER NOT NULL; NOM VARCHAR (8) NOT NULL; PK PK_TVQ_REGROUPEMENTCOURS(IDENT) "
            "IXU IX_TVQ_REGROUPEMENTCOURS(NOM)");
  EXPECT_EQ(LigneTablesCours(regroupements, StockerArticleEnHexa(regroupements, r)),
            std::to_string(IdentArticleEssai(regroupements, r)) + "|'G1'");

  TStructureTable sqlRessources;
  ASSERT_TRUE(dynamic_cast<TNetXiTQ*>(ressources)->DecrireStructureSQL({}, sqlRessources));
  // The map holds a pointer to the resources' description, which must outlive it.
  const TStructuresParNom decrites{{sqlRessources.Nom(), &sqlRessources}};
  // Both foreign keys lead to the same table, since teachers and diplomas are both resources. The
  // unique index covers the pair, teacher first.
  EXPECT_EQ(DescriptionSQLEssai(liens, decrites),
            "TVQ_RELATIONPROFESSEURDIPLOME: IDENT INTEGER NOT NULL; IDENTNUMEROPROFESSEUR INTEGER NOT NULL; "
            "IDENTNUMERODIPLOME INTEGER NOT NULL; PK PK_TVQ_RELATIONPROFESSEURDIPL(IDENT) IXU "
            "IX_TVQ_RELATIONPROFESSEURDIPL(IDENTNUMEROPROFESSEUR,IDENTNUMERODIPLOME) FK "
            "FK_RELATIONPROFESSEURDIPLPROF(IDENTNUMEROPROFESSEUR>TVQ_RESSOURCE) FK "
            "FK_RELATIONPROFESSEURDIPLEDIPL(IDENTNUMERODIPLOME>TVQ_RESSOURCE)");
  // Without the resources described, no foreign key.
  EXPECT_EQ(DescriptionSQLEssai(liens).find(" FK "), std::string::npos);
  const uint32_t l = Lien(Ressource(GenreProfesseur, "P"), Ressource(GenreClasse, "D"));
  TypeRelationProfesseurDiplomeMemoire lu;
  // The two resources were created inside the call and their numbers not kept, so they are read
  // back from the link.
  liens->GetArticle(l, &lu);
  // The row carries the resources' IDENTs, as the column names say, and not the article numbers
  // held in memory.
  EXPECT_EQ(LigneTablesCours(liens, StockerArticleEnHexa(liens, l)),
            std::to_string(IdentArticleEssai(liens, l)) + "|" + std::to_string(IdentArticleEssai(ressources, lu.Professeur)) +
                "|" + std::to_string(IdentArticleEssai(ressources, lu.Diplome)));
}

}  // namespace
}  // namespace tq
