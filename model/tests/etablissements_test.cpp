// The establishment kinds and the establishments: their stored layouts
// against the Python codec, the default kinds and principal establishment
// made after a load, the principal's name, the kind verifier with its
// correction and the SQL descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/verification/verifiable.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/etablissements.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/enregistrements_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// The command joins an action and a record kind, as in "decode eta". Decoding takes the record in
// hexadecimal and gives its fields as name=value; encoding takes JSON and gives hexadecimal. The
// codec reads whole lines, hence the added line end.
std::string CodecEtablissements(const std::string& commande, const std::string& ligne) {
  return LignePythonModele("courriers_sms.py", commande, ligne + "\n");
}

TEST(Etablissements, RegisteredUnderTheirNamesWithLayout7) {
  // The layout does not follow the version of the base: both bases must give the same record sizes
  // and the same table version.
  for (TypeVersion version : {VersionModeleEssai(7, 0, 7, 5), VersionModeleEssai(6, 0, 5, 0)}) {
    auto b = std::make_unique<TBaseModeleEssai>();
    b->SetVersionBase(version, true);
    b->CreerParametresBase();
    auto* genres = TableGenresEtablissementDe(b.get());
    auto* etablissements = TableEtablissementsDe(b.get());
    ASSERT_TRUE(genres && etablissements);
    // Four bytes of ident and a string of 25 with its length byte: 4 + 26 = 30.
    EXPECT_EQ(genres->GetTailleEnregistrement(), 30);
    // The strings take one length byte each: 3 * 256 for name, address and export folder, 9 for
    // the RNE number, 6 for the postcode, 31 for the town and 2 * 21 for the telephones, 856 in
    // all. Ident, rank and kind add 12 and the two one-byte fields 2, which makes 870.
    EXPECT_EQ(etablissements->GetTailleEnregistrement(), 870);
    EXPECT_EQ(genres->NomClasse(), "TNetGenreEtablissement");
    EXPECT_EQ(etablissements->NomClasse(), "TNetEtablissement");
    // The element type is written out because the two pointers have different classes and no
    // common type would be deduced.
    for (TNetXiTQ* t : std::initializer_list<TNetXiTQ*>{genres, etablissements}) {
      const TypeVersion& v = t->VersionDonnee();
      EXPECT_EQ(std::vector<uint32_t>({v.Majeur, v.Mineur, v.Release, v.Build}), std::vector<uint32_t>({7, 0, 0, 0}));
    }
  }
  EXPECT_STREQ(TNetGenreEtablissement::Description().Fichier, "GENREETABLISSEMENT");
  EXPECT_STREQ(TNetEtablissement::Description().Fichier, "ETABLISSEMENT");
}

class EtablissementsCourants : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it is tested here before the
    // tables of the current base are used.
    if (HasFatalFailure()) return;
    genres = TableGenresEtablissementCourante();
    etablissements = TableEtablissementsCourante();
    // The cast gives null if the set has another type, and the assertion below then stops the
    // test.
    configuration = dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
    ASSERT_TRUE(genres && etablissements && configuration);
  }
  // Returns the article number of the new kind, or 0 when the table refuses it; a result object
  // that is not null is the refusal. Tests use the 0 to check uniqueness.
  uint32_t Genre(const std::string& libelle) {
    TypeGenreEtablissementMemoire g;
    TGenreEtablissement::Initialiser(g);
    g.Libelle = Type_ChaineCourte25::DepuisTexte(libelle);
    uint32_t article = 0;
    Ref<IResultat> echec(genres->CreerArticle(&g, article));
    return echec ? 0 : article;
  }
  // genre is the article number of a kind, not its ident; 0 means no kind. A refused establishment
  // gives 0, as in Genre.
  uint32_t Etablissement(const std::string& nom, uint32_t rang, const std::string& rne, uint32_t genre = 0) {
    TypeEtablissementMemoire e;
    // Must come before the fields are set: it fills in defaults, among them the establishment name
    // of the configuration.
    TEtablissement::Initialiser(e);
    e.Nom = Type_ChaineCourte255::DepuisTexte(nom);
    e.Rang = rang;
    e.NumeroRNE = Type_ChaineCourte8::DepuisTexte(rne);
    e.Genre = genre;
    uint32_t article = 0;
    Ref<IResultat> echec(etablissements->CreerArticle(&e, article));
    return echec ? 0 : article;
  }
  // Gives the labels in the order the iterator meets the records. The same g is filled at each
  // step, so its text is taken out before the next one.
  std::vector<std::string> Libelles() {
    std::vector<std::string> l;
    TypeIterateurXi it;
    XiIterateurDepuisDebut(it, genres->GetXi(), 0);
    TypeGenreEtablissementMemoire g;
    while (XiIterateurSuivantDans(it, &g)) l.push_back(g.Libelle.Texte());
    return l;
  }

  TNetGenreEtablissement* genres = nullptr;
  TNetEtablissement* etablissements = nullptr;
  TParametresConfiguration* configuration = nullptr;
};

TEST_F(EtablissementsCourants, StoredRecordsAsTheCodecReadsThem) {
  // Accented letters are stored as one byte each: the é given here is shown by the codec as \xe9,
  // and the É of the address below as \xc9.
  const uint32_t genre = Genre("Lycée agricole");
  ASSERT_NE(genre, 0u);
  EXPECT_EQ(CodecEtablissements("decode get", StockerArticleEnHexa(genres, genre)),
            "ident=" + std::to_string(IdentArticleEssai(genres, genre)) + R"( label=Lyc\xe9e agricole tail=)");

  TypeEtablissementMemoire e;
  TEtablissement::Initialiser(e);
  e.Nom = Type_ChaineCourte255::DepuisTexte("Lycée Jean Moulin");
  e.Rang = kRangEtablissementSecondaire;
  e.Adresse = Type_ChaineCourte255::DepuisTexte("1 rue de l'École");
  // In memory the kind is an article number. The stored record has the ident of the kind instead,
  // which the codec shows as kind=, and reading the record back turns it into the article number
  // again.
  e.Genre = genre;
  e.NumeroRNE = Type_ChaineCourte8::DepuisTexte("0750001A2");  // cut to 8
  e.CodePostal = Type_ChaineCourte5::DepuisTexte("75001");
  e.Ville = Type_ChaineCourte30::DepuisTexte("Paris");
  e.TelSecretariat = Type_ChaineCourte20::DepuisTexte("01 02 03 04 05");
  e.Fax = Type_ChaineCourte20::DepuisTexte("01 02 03 04 06");
  e.Sensible = 1;
  e.OrigineConstruction = 1;
  e.CheminExportation = Type_ChaineCourte255::DepuisTexte("/srv/export");
  uint32_t article = 0;
  ASSERT_EQ(Ref<IResultat>(etablissements->CreerArticle(&e, article)).get(), nullptr);
  const std::string stocke = StockerArticleEnHexa(etablissements, article);
  EXPECT_EQ(CodecEtablissements("decode eta", stocke),
            R"(address=1 rue de l'\xc9cole export_folder=/srv/export fax=01 02 03 04 06 ident=)" +
                std::to_string(IdentArticleEssai(etablissements, article)) +
                " kind=" + std::to_string(IdentArticleEssai(genres, genre)) +
                R"( name=Lyc\xe9e Jean Moulin origin=1 postcode=75001 rank=1 rne=0750001A sensitive=1 tail= )"
                "telephone=01 02 03 04 05 town=Paris");
  TypeEtablissementMemoire lu;
  // The helper returns the text of the errors, so an empty text means the record was read without
  // any.
  EXPECT_EQ(LireEnregistrementEssai(etablissements, stocke, lu), "");
  EXPECT_EQ(lu.Genre, genre);
  EXPECT_EQ(lu.Nom.Texte(), "Lycée Jean Moulin");
  EXPECT_EQ(lu.CheminExportation.Texte(), "/srv/export");

  // Kind 0: none, without an error; a kind that is not there: an error.
  TypeEtablissementMemoire sansGenre;
  EXPECT_EQ(LireEnregistrementEssai(etablissements, CodecEtablissements("encode eta", R"({"ident": 9, "kind": 0})"), sansGenre),
            "");
  EXPECT_EQ(sansGenre.Genre, 0u);
  const std::string erreurs =
      LireEnregistrementEssai(etablissements, CodecEtablissements("encode eta", R"({"ident": 9, "kind": 777})"), sansGenre);
  // No kind has the ident 777. The error names the table, and the kind is left at 0, as for a
  // record that has none.
  EXPECT_NE(erreurs.find("ETABLISSEMENT"), std::string::npos) << erreurs;
  EXPECT_EQ(sansGenre.Genre, 0u);
}

TEST_F(EtablissementsCourants, FourKindsAndAPrincipalEstablishmentAfterALoad) {
  // The kinds come first: the principal establishment made by the next call takes the kind of
  // empty label, which this call creates.
  genres->ApresChargement();
  etablissements->ApresChargement();
  EXPECT_EQ(Libelles(), std::vector<std::string>({"", "Centre de formation", "Université", "Lycée"}));
  const uint32_t vide = NumeroGenreEtablissementVide();
  // The empty label is the first one created, so it has article 1.
  EXPECT_EQ(vide, 1u);
  ASSERT_EQ(etablissements->NombreArticles(), 1u);
  uint32_t principal = 0;
  ASSERT_TRUE(TEtablissement::ChercherPrincipal(principal));
  TypeEtablissementMemoire e;
  ASSERT_TRUE(TEtablissement::Lire(principal, e));
  EXPECT_TRUE(TEtablissement::EstPrincipal(e));
  EXPECT_EQ(e.Nom.Texte(), "Établissement");
  EXPECT_EQ(e.Genre, vide);
  EXPECT_EQ(e.NumeroRNE.Longueur(), 0);
  EXPECT_EQ(e.Sensible, 0);
  EXPECT_EQ(e.OrigineConstruction, 0);
  EXPECT_EQ(TEtablissement::GetNomPrincipal(), "Établissement");

  // Loaded again: nothing more; "lycée" in another case counts as there.
  genres->ApresChargement();
  etablissements->ApresChargement();
  // The second load finds the four labels and an establishment with an empty RNE number, so both
  // counts stay as they were.
  EXPECT_EQ(genres->NombreArticles(), 4u);
  EXPECT_EQ(etablissements->NombreArticles(), 1u);
  // The label is refused as a duplicate of "Lycée"; the comparison ignores the case of É as well.
  EXPECT_EQ(Genre("LYCÉE"), 0u);

  // When every establishment has an RNE number, one more with the
  // configuration's name.
  TypeEtablissementMemoire rne = e;
  rne.NumeroRNE = Type_ChaineCourte8::DepuisTexte("0750001A");
  // From here no establishment has an empty RNE number, which is what makes the next load add one.
  ASSERT_EQ(Ref<IResultat>(etablissements->ModifierArticle(principal, &rne)).get(), nullptr);
  configuration->SetNomEtablissementSPR("Université de Test");
  etablissements->ApresChargement();
  ASSERT_EQ(etablissements->NombreArticles(), 2u);
  TEtablissement::Initialiser(e);
  // The name is read from a newly initialised record, not from the second establishment:
  // Initialiser takes the configured name as its default.
  EXPECT_EQ(e.Nom.Texte(), "Université de Test");
  EXPECT_EQ(Etablissement("Autre", 1, "0750001a"), 0u) << "RNE numbers unique ignoring case";
  // The establishment just added already has the empty RNE number, and the uniqueness rule counts
  // empty as a value like any other.
  EXPECT_EQ(Etablissement("Autre", 1, ""), 0u) << "one empty RNE number";
}

TEST_F(EtablissementsCourants, ThePrincipalsNameOrTheBuiltInOne) {
  // ApresChargement is not called in this test, so no default kind or establishment is there and
  // each step adds just what it needs.
  ASSERT_FALSE(ChercherGenreEtablissementVide());
  EXPECT_EQ(TEtablissement::GetNomPrincipal(), "Établissement") << "no establishment";
  const uint32_t secondaire = Etablissement("Annexe", kRangEtablissementSecondaire, "A");
  // Starts at 99 so that the 0 below shows the search clears its result when it finds nothing.
  uint32_t principal = 99;
  EXPECT_FALSE(TEtablissement::ChercherPrincipal(principal));
  EXPECT_EQ(principal, 0u);
  EXPECT_EQ(TEtablissement::GetNomPrincipal(), "Établissement") << "the lowest rank is secondary";
  // Rank 0 goes before the rank 1 of the first establishment, so this one is found although it was
  // created later.
  const uint32_t sansNom = Etablissement("", kRangEtablissementPrincipal, "B");
  EXPECT_TRUE(TEtablissement::ChercherPrincipal(principal));
  EXPECT_EQ(principal, sansNom);
  EXPECT_EQ(TEtablissement::GetNomPrincipal(), "Établissement") << "its name is empty";
  TypeEtablissementMemoire e;
  ASSERT_TRUE(TEtablissement::Lire(sansNom, e));
  e.Nom = Type_ChaineCourte255::DepuisTexte("Collège Victor Hugo");
  ASSERT_EQ(Ref<IResultat>(etablissements->ModifierArticle(sansNom, &e)).get(), nullptr);
  EXPECT_EQ(TEtablissement::GetNomPrincipal(), "Collège Victor Hugo");
  EXPECT_FALSE(TEtablissement::Lire(999, e));
  EXPECT_NE(secondaire, 0u);

  // The kind of empty label: found, made current, known.
  const uint32_t lycee = Genre("Lycée"), vide = Genre("");
  // Puts the cursor on another kind, so that the two lookups can be told apart:
  // NumeroGenreEtablissementVide gives the number and leaves the current article alone, while
  // ChercherGenreEtablissementVide moves to the kind it finds.
  ASSERT_TRUE(XiLire(genres->GetXi(), lycee));
  EXPECT_EQ(NumeroGenreEtablissementVide(), vide);
  EXPECT_EQ(XiArticleCourant(genres->GetXi()), lycee);
  EXPECT_TRUE(ChercherGenreEtablissementVide());
  EXPECT_EQ(XiArticleCourant(genres->GetXi()), vide);
  EXPECT_TRUE(ExisteGenreEtablissement(lycee));
  EXPECT_FALSE(ExisteGenreEtablissement(0));
  EXPECT_FALSE(ExisteGenreEtablissement(999));

  // A rank without a text, such as 2, gives an empty text and no error; an unknown origin does the
  // same.
  const std::pair<uint32_t, const char*> rangs[] = {{0, "Principal"}, {1, "Secondaire"}, {2, ""}};
  for (const auto& [rang, texte] : rangs) EXPECT_EQ(TEtablissement::TexteRang(rang), texte);
  const std::pair<uint8_t, const char*> origines[] = {{0, "NouvelleBase"}, {1, "Autre"}, {7, ""}};
  for (const auto& [origine, texte] : origines) EXPECT_EQ(TEtablissement::TexteOrigineConstruction(origine), texte);
}

TEST_F(EtablissementsCourants, AnEstablishmentWithoutItsKindGetsTheEmptyOne) {
  const uint32_t vide = Genre(""), parti = Genre("Parti"), reste = Genre("Reste");
  // The RNE numbers "1", "2" and "3" differ because the table would refuse a second establishment
  // with the same one.
  const uint32_t sansGenre = Etablissement("Sans", 0, "1", 0);
  const uint32_t genreParti = Etablissement("Parti", 1, "2", parti);
  const uint32_t bon = Etablissement("Bon", 1, "3", reste);
  // The kind goes while an establishment still refers to it, which leaves that record with the
  // number of a kind that is gone.
  Ref<IResultat>(genres->SupprimerArticle(parti));
  // The verifiers are declared before Verifier is called.
  etablissements->DeclarerVerificateurs();
  TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
  Ref<IResultat> erreurs(etablissements->Verifier(&options));
  const std::string texte = erreurs ? TexteResultatDetaille(erreurs.get()) : std::string();
  // Both forms are reported and corrected: a kind of 0 and a kind that was deleted. Reading a
  // stored record accepts kind 0 without an error; the verifier does not.
  for (uint32_t a : {sansGenre, genreParti}) {
    EXPECT_NE(texte.find("NumeroGenreEtablissement incorrect (Table TNetEtablissement ArticleNumero " +
                         std::to_string(a) + ")"),
              std::string::npos)
        << texte;
    TypeEtablissementMemoire e;
    ASSERT_TRUE(TEtablissement::Lire(a, e));
    EXPECT_EQ(e.Genre, vide);
  }
  // The closing parenthesis belongs to the text looked for; without it article 1 would also match
  // article 12.
  EXPECT_EQ(texte.find("ArticleNumero " + std::to_string(bon) + ")"), std::string::npos) << texte;
}

TEST_F(EtablissementsCourants, SqlDescriptionsAndRows) {
  TStructureTable sqlGenres;
  ASSERT_TRUE(genres->DecrireStructureSQL({}, sqlGenres));
  std::string type;
  std::string colonnes;
  for (int32_t i = 0; i < sqlGenres.NombreChamps(); ++i) {
    sqlGenres.Champ(i)->GetTypeSQL(type);
    colonnes += sqlGenres.Champ(i)->Nom() + " " + type + ";";
  }
  EXPECT_EQ(sqlGenres.Nom(), "TVQ_GENREETABLISSEMENT");
  EXPECT_EQ(colonnes, "IDENT INTEGER NOT NULL;LIBELLE VARCHAR (25);");
  ASSERT_EQ(sqlGenres.Index().size(), 1u);
  EXPECT_EQ(sqlGenres.Index()[0]->Nom(), "IX_TVQ_LIBELLE");
  EXPECT_TRUE(sqlGenres.Index()[0]->Unique());

  TStructureTable sql;
  // The structure of the kinds is passed under its table name so that the foreign key can refer to
  // it; the rows below are described without it.
  ASSERT_TRUE(etablissements->DecrireStructureSQL({{sqlGenres.Nom(), &sqlGenres}}, sql));
  colonnes.clear();
  for (int32_t i = 0; i < sql.NombreChamps(); ++i) {
    sql.Champ(i)->GetTypeSQL(type);
    colonnes += sql.Champ(i)->Nom() + " " + type + ";";
  }
  // Rank, origin and the sensitive flag are character columns because their texts are written, not
  // their numbers: 'Principal', 'NouvelleBase', 'oui'.
  EXPECT_EQ(colonnes,
            "IDENT INTEGER NOT NULL;NOM VARCHAR (255);RANGETABLISSEMENT VARCHAR (50);ADRESSE VARCHAR (255);"
            "IDENTGENREETABLISSEMENT INTEGER;NUMERORNE VARCHAR (8);CP VARCHAR (5);VILLE VARCHAR (30);"
            "TELSECRETARIAT VARCHAR (20);FAX VARCHAR (20);SENSIBLE VARCHAR (3);ORIGINECONSTRUCTION VARCHAR (50);"
            "CHEMINEXPORTATIONVORNEXA VARCHAR (255);");
  ASSERT_EQ(sql.ContraintesFK().size(), 1u);
  EXPECT_EQ(sql.ContraintesFK()[0]->Nom(), "FK_ETABLISSEMENTGENREETABL");
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_NUMERORNE");

  struct Cas {
    // In these raw strings the escapes reach the JSON reader as they are, so the double backslash
    // of the folder is a single one in the record, like the one in the expected row.
    const char* json;
    // The expected values in column order. A kind of 0 becomes NULL while empty strings stay '',
    // an apostrophe is doubled, and a rank or origin without a text gives ''.
    const char* ligne;
  } cas[] = {
      {R"({"ident": 4, "name": "Lyc\u00e9e d'Arc", "rank": 0, "kind": 2, "rne": "0750001A", "sensitive": 1, "origin": 0})",
       "4|'Lycée d''Arc'|'Principal'|''|2|'0750001A'|''|''|''|''|'oui'|'NouvelleBase'|''"},
      {R"({"ident": 5, "rank": 1, "origin": 1, "town": "Lyon", "export_folder": "C:\\VORNEXA"})",
       "5|''|'Secondaire'|''|NULL|''|''|'Lyon'|''|''|'non'|'Autre'|'C:\\VORNEXA'"},
      {R"({"ident": 6, "rank": 9, "origin": 4})", "6|''|''|''|NULL|''|''|''|''|''|'non'|''|''"},
  };
  for (const Cas& c : cas) {
    // A new structure for each case, so that no value of the row before can remain in a column.
    TStructureTable ligne;
    ASSERT_TRUE(etablissements->DecrireStructureSQL({}, ligne));
    // The codec's hexadecimal is turned into the raw bytes of the record; s has to live until
    // RemplirLigneSQL has read them through the pointer.
    const std::string s = HexaEnChaine(CodecEtablissements("encode eta", c.json));
    etablissements->RemplirLigneSQL(ligne, reinterpret_cast<const uint8_t*>(s.data()));
    std::string valeurs, v;
    for (int32_t i = 0; i < ligne.NombreChamps(); ++i) {
      ligne.Champ(i)->GetValeurSQL(v);
      valeurs += (i ? "|" : "") + v;
    }
    EXPECT_EQ(valeurs, c.ligne) << c.json;
  }
}

}  // namespace
}  // namespace tq
