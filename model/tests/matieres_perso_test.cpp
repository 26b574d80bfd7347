// The personal subjects of resources: both stored layouts against the
// Python codec, one relation per genre, resource and subject, the lookups
// (the genre part of every key), the subject walk's routine, the verifier
// and the SQL row.
#include <gtest/gtest.h>

#include <cstring>

#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/matiere.h"
#include "model/entities/relation_ressource_matiere.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;
using ListePerso = std::vector<uint32_t>;

// Each test starts from a current base holding one professor (Numero 300), one class (301) and
// four subjects MAT0 to MAT3 (310 to 313). The fixture keeps their article numbers, which the
// records in memory use to point at each other, while stored bytes and SQL rows carry Idents.
// Relation creates the link under test, Stocker turns it into stored bytes, and Ident translates
// an article into the number expected there.
class MatieresPerso : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal failure in the parent's SetUp returns from that function alone, so without this
    // check the next lines would run on a base that is not ready.
    if (HasFatalFailure()) return;
    table = TableRelationsRessourceMatiereCourante();
    ASSERT_NE(table, nullptr);
    prof = Ressource(GenreProfesseur, "DUPONT", 300);
    classe = Ressource(GenreClasse, "6A", 301);
    for (int i = 0; i < 4; ++i) matieres[i] = Matiere("MAT" + std::to_string(i), 310 + i);
  }
  // The value returned is the article number given by the table, not the Numero passed in.
  uint32_t Ressource(uint8_t genre, const std::string& nom, int32_t numero) {
    TypeRessourceMemoire r{};
    r.Numero = numero;
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    uint32_t article = 0;
    // CreerArticle answers a null result on success, so a Ref that converts to false means the
    // record was created.
    EXPECT_FALSE(Ref<IResultat>(base->ChercherTable("RESSOURCE")->CreerArticle(&r, article)));
    return article;
  }
  // The code doubles as the label, which keeps the four subjects distinct in a table where label
  // and code together are unique.
  uint32_t Matiere(const std::string& code, int32_t numero) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    m.Numero = numero;
    SetCodeMatiere(m, code);
    SetLibelleMatiere(m, code);
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(base->ChercherTable("MATIERE")->CreerArticle(&m, article)));
    return article;
  }
  // The article; 0 when refused.
  uint32_t Relation(uint8_t genre, uint32_t ressource, uint32_t matiere, uint32_t perso) {
    TypeRelationRessourceMatiereMemoire r;
    // The record is declared without an initialiser, so it has to be emptied before the fields are
    // set.
    ViderEnregistrementRelationRessourceMatiere(r);
    r.Genre = genre;
    r.Ressource = ressource;
    r.Matiere = matiere;
    r.MatierePerso = perso;
    uint32_t article = 0;
    // A refusal is not reported as a test failure here: the duplicate test expects one and
    // recognises it by the 0 returned.
    Ref<IResultat> echec(table->CreerArticle(&r, article));
    return echec ? 0 : article;
  }
  uint32_t Ident(const char* t, uint32_t article) {
    uint32_t ident = 0;
    base->ChercherTable(t)->GetIdentArticle(article, ident);
    return ident;
  }
  // Reads the article into memory and has the table write its stored form, returned as hexadecimal
  // for the codec or for reading back.
  std::string Stocker(uint32_t article) {
    TypeRelationRessourceMatiereMemoire r{};
    table->GetArticle(article, &r);
    // The 0xEE filling makes any byte the writer leaves untouched show up in the comparison.
    std::vector<uint8_t> s(kTailleRelationRessourceMatiereStockee, 0xEE);
    Ref<IResultat> e(table->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&r), s.data(), 0, article));
    EXPECT_FALSE(e) << TexteResultatDetaille(e.get());
    return ChaineEnHexa(std::string(s.begin(), s.end()));
  }

  TNetRelationRessourceMatiere* table = nullptr;
  uint32_t prof = 0, classe = 0, matieres[4] = {};
};

TEST_F(MatieresPerso, CurrentLayoutThroughTheCodecAndTheSqlRow) {
  const uint32_t r = Relation(GenreProfesseur, prof, matieres[0], matieres[1]);
  const uint32_t sansPerso = Relation(GenreClasse, classe, matieres[0], 0);
  ASSERT_TRUE(r && sansPerso);
  const std::string s = Stocker(r);
  // The codec prints its keys in alphabetical order. Genre 0 is the professor's, and the four
  // other numbers are Idents, not article numbers.
  EXPECT_EQ(LignePythonModele("cursus_modules.py", "decode perso", s + "\n"),
            "{\"genre\": 0, \"ident\": " + std::to_string(Ident("RELATIONRESSOURCEMATIERE", r)) +
                ", \"personal\": " + std::to_string(Ident("MATIERE", matieres[1])) +
                ", \"resource\": " + std::to_string(Ident("RESSOURCE", prof)) +
                ", \"subject\": " + std::to_string(Ident("MATIERE", matieres[0])) + "}");
  // No personal subject: 0, read back without error.
  const std::string s0 = Stocker(sansPerso);
  // 26 hexadecimal digits skip 13 bytes. The 8 digits left are the four bytes of the personal
  // subject, which closes the 17-byte record.
  EXPECT_EQ(s0.substr(26), "00000000");
  TypeRelationRessourceMatiereMemoire lu{};
  // The temporary string made by HexaEnChaine lives until the end of this full expression, so its
  // bytes remain valid during the read.
  Ref<IResultat> e(table->LireEnregistrement(reinterpret_cast<const uint8_t*>(HexaEnChaine(s0).data()),
                                             reinterpret_cast<uint8_t*>(&lu), 0));
  EXPECT_EQ(e.get(), nullptr);
  EXPECT_EQ(lu.Genre, GenreClasse);
  // The read turns the stored Ident back into the article number.
  EXPECT_EQ(lu.Ressource, classe);
  EXPECT_EQ(lu.MatierePerso, 0u);
  // A relation exists here with personal subject 0, so 0 comes back even though the default is
  // asked for. The default replaces a missing relation, not an empty one.
  EXPECT_EQ(TRelationRessourceMatiere::GetMatierePerso(classe, matieres[0], true), 0u);

  TStructureTable t;
  ASSERT_TRUE(table->DecrireStructureSQL({}, t));
  EXPECT_EQ(t.Nom(), "TVQ_RELATIONRESSOURCEMATIERE");
  // The key and index names shorten RESSOURCE to RESS, so they can't be derived from the table's
  // name.
  EXPECT_EQ(t.ContraintePK()->Nom(), "PK_TVQ_RELATIONRESSMATIERE");
  ASSERT_EQ(t.Index().size(), 1u);
  EXPECT_EQ(t.Index()[0]->Nom(), "IX_TVQ_RELATIONRESSMATIERE");
  // The bytes are kept in a named string so that they outlive both the filling of the row and the
  // reading of its values below.
  const std::string octets = HexaEnChaine(s);
  table->RemplirLigneSQL(t, reinterpret_cast<const uint8_t*>(octets.data()));
  std::string colonnes, valeurs, v;
  for (int32_t i = 0; i < t.NombreChamps(); ++i) {
    t.Champ(i)->GetValeurSQL(v);
    colonnes += (i ? "|" : "") + t.Champ(i)->Nom();
    valeurs += (i ? "|" : "") + v;
  }
  EXPECT_EQ(colonnes, "IDENT|GENRERESSOURCE|IDENTRESSOURCE|IDENTMATIERE|IDENTMATIEREPERSO");
  // The genre comes out as quoted text, the references as bare Idents.
  EXPECT_EQ(valeurs, std::to_string(Ident("RELATIONRESSOURCEMATIERE", r)) + "|'Professeur'|" +
                         std::to_string(Ident("RESSOURCE", prof)) + "|" + std::to_string(Ident("MATIERE", matieres[0])) +
                         "|" + std::to_string(Ident("MATIERE", matieres[1])));
}

TEST(MatieresPersoAnciennes, OlderLayoutFromTheCodec) {
  TBaseModeleEssai base;
  // The version is set before the parameters are created and the table is fetched. The record size
  // and class name checked below depend on it.
  base.SetVersionBase(VersionModeleEssai(6, 0, 3, 0), true);
  base.CreerParametresBase();
  auto* t = TableRelationsRessourceMatiereDe(&base);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetTailleEnregistrement(), kTailleRelationRessourceMatiereStockeeAvant7_0_0);
  EXPECT_EQ(t->NomClasse(), "TNetRelationRessourceMatiereAvant7_0_0");
  TypeRessourceMemoire r{};
  // The codec's records below refer to the Numeros 50 and 60, and the read has to turn them into
  // the article numbers salle and matiere.
  r.Numero = 50;
  r.Genre = GenreSalle;
  uint32_t salle = 0, matiere = 0;
  ASSERT_FALSE(Ref<IResultat>(base.ChercherTable("RESSOURCE")->CreerArticle(&r, salle)));
  TypeMatiereMemoire m;
  InitialiserMatiere(m);
  m.Numero = 60;
  ASSERT_FALSE(Ref<IResultat>(base.ChercherTable("MATIERE")->CreerArticle(&m, matiere)));
  // Both records name room 50 under genre 5. Subject 60 exists and 61 does not, so the first must
  // be read cleanly and the second must fail.
  const std::vector<std::string> hexa =
      LignesPython("cursus_modules.py", "encode perso 12",
                   "{\"genre\": 5, \"resource\": 50, \"subject\": 60}\n{\"genre\": 5, \"resource\": 50, \"subject\": 61}\n",
                   "model/tests/tools");
  ASSERT_EQ(hexa.size(), 2u);
  TypeRelationRessourceMatiereMemoire lu{};
  // This layout has no personal subject. The 77 planted here shows that the read resets the field
  // to 0 rather than leaving it alone.
  lu.MatierePerso = 77;
  const std::string o = HexaEnChaine(hexa[0]);
  EXPECT_EQ(Ref<IResultat>(t->LireEnregistrement(reinterpret_cast<const uint8_t*>(o.data()),
                                                 reinterpret_cast<uint8_t*>(&lu), 0))
                .get(),
            nullptr);
  EXPECT_EQ(lu.Genre, GenreSalle);
  EXPECT_EQ(lu.Ressource, salle);
  EXPECT_EQ(lu.Matiere, matiere);
  EXPECT_EQ(lu.MatierePerso, 0u);
  // The encoded record gives no ident, so the read has to supply one.
  EXPECT_NE(lu.Ident, 0u);
  // An unknown subject is an error of the read.
  const std::string o2 = HexaEnChaine(hexa[1]);
  EXPECT_TRUE(Ref<IResultat>(t->LireEnregistrement(reinterpret_cast<const uint8_t*>(o2.data()),
                                                   reinterpret_cast<uint8_t*>(&lu), 0)));
}

TEST_F(MatieresPerso, OneRelationPerGenreResourceAndSubject) {
  EXPECT_NE(Relation(GenreProfesseur, prof, matieres[0], matieres[1]), 0u);
  // Refused although the personal subject differs: that field is not part of the key.
  EXPECT_EQ(Relation(GenreProfesseur, prof, matieres[0], matieres[2]), 0u);
  // The same article number under another genre is another key.
  EXPECT_NE(Relation(GenreClasse, prof, matieres[0], matieres[2]), 0u);
  EXPECT_NE(Relation(GenreProfesseur, prof, matieres[1], matieres[2]), 0u);
}

TEST_F(MatieresPerso, Lookups) {
  // For the professor, MAT0 becomes MAT1 and MAT2 has an empty relation. For the class, MAT0
  // becomes MAT3.
  const uint32_t r01 = Relation(GenreProfesseur, prof, matieres[0], matieres[1]);
  const uint32_t r02 = Relation(GenreProfesseur, prof, matieres[2], 0);
  const uint32_t c0 = Relation(GenreClasse, classe, matieres[0], matieres[3]);
  // Under another genre than the professor's own: never found for him.
  const uint32_t autreGenre = Relation(GenreClasse, prof, matieres[3], matieres[2]);
  ASSERT_TRUE(r01 && r02 && c0 && autreGenre);
  // The professor's MAT3 exists only under the class genre, so it counts as missing: MAT3 itself
  // with the default, 0 without. Resource 999 does not exist and also falls back to the subject
  // asked for.
  struct Cas {
    uint32_t ressource, matiere;
    bool parDefaut;
    uint32_t attendue;
  } cas[] = {{prof, matieres[0], false, matieres[1]}, {prof, matieres[0], true, matieres[1]},
             {prof, matieres[2], true, 0},            {prof, matieres[3], true, matieres[3]},
             {prof, matieres[3], false, 0},           {classe, matieres[0], false, matieres[3]},
             {999, matieres[0], true, matieres[0]}};
  // No genre is passed: it comes from the resource itself, which is why autreGenre is not found
  // for the professor.
  for (const Cas& c : cas)
    EXPECT_EQ(TRelationRessourceMatiere::GetMatierePerso(c.ressource, c.matiere, c.parDefaut), c.attendue)
        << c.ressource << " " << c.matiere << " " << c.parDefaut;
  // The class has no relation for MAT1, so the subject itself is returned.
  EXPECT_EQ(GetArticleProtectionCours(classe, matieres[1], true), matieres[1]);

  TypeRelationRessourceMatiereMemoire e;
  EXPECT_EQ(ChercherRelationRessourceMatiere(GenreClasse, classe, matieres[0], e), c0);
  EXPECT_EQ(e.MatierePerso, matieres[3]);
  EXPECT_EQ(ChercherRelationRessourceMatiere(GenreProfesseur, classe, matieres[0], e), 0u);

  // The 5 already in the list shows that the search empties it before filling it.
  ListePerso l{5};
  GetRelationsDeRessource(prof, l);
  // autreGenre also points at prof but is left out because its genre is not his.
  EXPECT_EQ(l, (ListePerso{r01, r02}));
  GetRelationsDeMatiere(matieres[0], l);
  EXPECT_EQ(l, (ListePerso{r01, c0}));
  GetRelationsDeMatiere(matieres[1], l);
  // MAT1 appears in r01 as the personal subject, which this search does not look at.
  EXPECT_TRUE(l.empty());

  EXPECT_TRUE(EstMatierePersoDeRessource(matieres[1], prof));
  EXPECT_FALSE(EstMatierePersoDeRessource(matieres[2], prof));  // only under the class genre
  EXPECT_TRUE(EstMatierePersoDeRessource(matieres[3], classe));
  // The cursor starts on a known relation. A successful search moves it to the one found, and the
  // failed search further down leaves it there.
  ASSERT_TRUE(XiLire(table->GetXi(), r02));
  EXPECT_TRUE(ChercherRelationParMatierePerso(matieres[2], GenreClasse, prof));
  EXPECT_EQ(XiArticleCourant(table->GetXi()), autreGenre);
  EXPECT_FALSE(ChercherRelationParMatierePerso(matieres[2], GenreProfesseur, prof));
  EXPECT_EQ(XiArticleCourant(table->GetXi()), autreGenre);
  EXPECT_EQ(table->Courant()->Ressource, prof);
}

TEST_F(MatieresPerso, SubjectWalkKeepsThePersonalisedSubjects) {
  Relation(GenreProfesseur, prof, matieres[0], matieres[1]);
  Relation(GenreProfesseur, prof, matieres[2], 0);
  Relation(GenreProfesseur, prof, matieres[3], matieres[3]);  // itself: not personalised
  // AjouterMatiereSiPersonnalisee receives just the list. It takes the resource and the subject
  // from the cursors of their tables, so both must be placed first.
  ASSERT_TRUE(XiLire(base->ChercherTable("RESSOURCE")->GetXi(), prof));
  ListePerso liste;
  TNetXi* t = base->ChercherTable("MATIERE");
  // MAT2 comes before MAT0, and MAT0 comes twice, to show that the list is put in order and holds
  // no duplicate.
  for (uint32_t m : {matieres[2], matieres[0], matieres[1], matieres[3], matieres[0]}) {
    ASSERT_TRUE(XiLire(t->GetXi(), m));
    // False lets a walk go on, as true would stop it.
    EXPECT_FALSE(AjouterMatiereSiPersonnalisee(liste));
  }
  // MAT2 counts although its personal subject is 0. MAT1 has no relation as a subject, and MAT3
  // points to itself.
  EXPECT_EQ(liste, (ListePerso{matieres[0], matieres[2]}));
}

TEST_F(MatieresPerso, VerifierDeletesRelationsWithoutSubjectOrResource) {
  const uint32_t bonne = Relation(GenreProfesseur, prof, matieres[0], 999);  // the personal subject is not checked
  // Creation accepts article numbers that match nothing, which lets the test plant broken
  // relations for the verifier.
  const uint32_t sansMatiere = Relation(GenreProfesseur, prof, 888, 0);
  const uint32_t sansRessource = Relation(GenreProfesseur, 777, matieres[0], 0);
  const uint32_t sansLesDeux = Relation(GenreClasse, 776, 887, 0);
  ASSERT_TRUE(bonne && sansMatiere && sansRessource && sansLesDeux);
  // The checks have to be declared before Verifier can run them.
  table->DeclarerVerificateurs();
  // The correction option is what lets the verifier delete the broken relations.
  TOptionsVerification options(false, OV_Globale, TypeOptionsVerification{OV_AvecCorrection});
  Ref<IResultat> erreurs(table->Verifier(&options));
  // The errors are returned even though they have been corrected.
  ASSERT_TRUE(erreurs);
  const std::string texte = TexteResultatDetaille(erreurs.get());
  EXPECT_NE(texte.find("NumeroMatiere incorrect"), std::string::npos) << texte;
  EXPECT_NE(texte.find("NumeroRessource incorrect"), std::string::npos) << texte;
  EXPECT_TRUE(table->ExisteArticle(bonne));
  for (uint32_t a : {sansMatiere, sansRessource, sansLesDeux}) EXPECT_FALSE(table->ExisteArticle(a)) << a;
}

}  // namespace
}  // namespace tq
