// The subjects and subject relations tables: the stored layouts against the
// Python codec, the default subject, the flags' verifier, the SQL
// descriptions, the incompatibilities, and the operations on the current
// base's subjects.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "base/application/application_quorv.h"
#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/text/conversion.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/cours.h"
#include "model/entities/matiere.h"
#include "model/entities/relation_matieres.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// Positions of the two tables in the model, passed to TableModele by TBaseMatieres, which then
// casts each result to its class.
constexpr int kLigneMatieres = 12;
constexpr int kLigneRelationsMatieres = 13;

std::string HexaMat(const std::vector<uint8_t>& o) { return ChaineEnHexa(std::string(o.begin(), o.end())); }

// Inverse of HexaMat, used to feed the codec's output to a table's read.
std::vector<uint8_t> OctetsMat(const std::string& hexa) {
  const std::string s = HexaEnChaine(hexa);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// The codec prints the owner's identifier in lower case, so the hexadecimal text is lowered before
// the comparison.
std::string HexaMinusculeMat(const TypeIdentifiantCrypte& i) {
  std::string h = ChaineEnHexa(std::string(reinterpret_cast<const char*>(i.data()), i.size()));
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return h;
}

// User ABC (7) in the client's user base, and a base of that version with
// its subjects and relations tables.
struct TBaseMatieres {
  // The user is added before the base is made, so that owner references to ABC can be resolved to
  // number 7. The version decides which table classes and layouts the base gets, and each test of
  // an older layout passes its own.
  explicit TBaseMatieres(TypeVersion version = VersionModeleEssai(7, 0, 7, 5))
      : base(std::make_unique<TBaseModeleEssai>()) {
    TypeUtilisateur u;
    InitialiserEnregistrementUtilisateur(u);
    u.Numero = 7;
    u.Nom = Type_ChaineCourte32::DepuisTexte("ABC");
    u.Identifiant = CrypterIdentifiant("ABC");
    EXPECT_TRUE(BaseUtilisateurs().AjouterUtilisateur(u));
    base->SetVersionBase(version, true);
    base->CreerParametresBase();
    // The classes for older versions derive from these two, so one pointer type serves for them
    // all. A table of another class would give null, which the registration test checks.
    matieres = dynamic_cast<TNetMatiere*>(base->TableModele(kLigneMatieres));
    relations = dynamic_cast<TNetRelationMatieres*>(base->TableModele(kLigneRelationsMatieres));
  }
  // The user base is shared between tests and outlives this object. Without the removal, the next
  // TBaseMatieres would find user 7 already there, and several tests build one per loop turn.
  ~TBaseMatieres() {
    // The search makes the user found current, and the deletion acts on the current user.
    if (BaseUtilisateurs().ChercherUtilisateur(7)) BaseUtilisateurs().SupprimerUtilisateurCourant();
  }
  // A creation failure is reported with the label, since several subjects may be made in one test.
  // The tests that need a known Numero pass one, as the older relations refer to it.
  uint32_t Matiere(const std::string& code, const std::string& libelle, uint32_t maxJour = 0, int32_t numero = 0) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    m.Numero = numero;
    SetCodeMatiere(m, code);
    SetLibelleMatiere(m, libelle);
    m.MaxHeuresJour = maxJour;
    uint32_t article = 0;
    Ref<IResultat> echec(matieres->CreerArticle(&m, article));
    EXPECT_EQ(echec.get(), nullptr) << libelle;
    return article;
  }
  // The two articles are not checked here, so a test can create a relation to a missing subject on
  // purpose.
  uint32_t Relation(uint32_t a, uint32_t b) {
    TypeRelationMatieresMemoire r;
    InitialiserRelationMatieres(r);
    r.Matiere1 = a;
    r.Matiere2 = b;
    uint32_t article = 0;
    Ref<IResultat> echec(relations->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  uint32_t Ident(TNetXi* t, uint32_t article) {
    uint32_t ident = 0;
    t->GetIdentArticle(article, ident);
    return ident;
  }
  template <class Memoire>
  std::vector<uint8_t> Stocker(TNetXi* t, uint32_t article) {
    // Memoire must be the memory record of table t, because GetArticle writes into it through an
    // untyped pointer.
    Memoire m{};
    t->GetArticle(article, &m);
    // The size is asked of the table because it changes with the version. Bytes the writer forgets
    // stay at 0xEE and upset the codec's comparison.
    std::vector<uint8_t> s(static_cast<size_t>(t->TailleEnregistrementStocke()), 0xEE);
    Ref<IResultat> r(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&m), s.data(), 0, article));
    EXPECT_EQ(r.get(), nullptr) << (r ? r->GetMessage() : "");
    return s;
  }
  // Reads stored bytes as a file read does (genre 0); the errors' text.
  template <class Memoire>
  std::string Lire(TNetXi* t, const std::vector<uint8_t>& stocke, Memoire& m, int genre = 0) {
    // A file read starts from a zeroed record. With another genre the record keeps what the caller
    // put in it, which is how the test of modification orders sees which fields survive.
    if (genre == 0) std::memset(static_cast<void*>(&m), 0, sizeof m);
    Ref<IResultat> r(t->LireEnregistrement(stocke.data(), reinterpret_cast<uint8_t*>(&m), genre));
    // An empty text therefore means that the read succeeded.
    return r ? TexteResultatDetaille(r.get()) : std::string();
  }

  // Members are destroyed in reverse order, so the translator is still there while the base is
  // being destroyed.
  TTraducteurModeleEssai traducteur;
  std::unique_ptr<TBaseModeleEssai> base;
  // Both pointers belong to the base and are valid as long as it lives.
  TNetMatiere* matieres = nullptr;
  TNetRelationMatieres* relations = nullptr;
};

TEST(Matieres, RegisteredByVersionInPlaceOfTheStandIns) {
  // Each older version sits just below a change of layout, for example 4.0.8 for the class
  // Avant4_0_9. Equal sizes do not mean equal classes: 4.0.8 and 4.0.6 both store 152 bytes but
  // use different ones. The relations change less often, with three classes over the seven
  // versions.
  struct Cas {
    TypeVersion version;
    int32_t taille;
    const char* classe;
    int32_t tailleRelation;
    const char* classeRelation;
  } cas[] = {
      {VersionModeleEssai(7, 0, 7, 5), 253, "TNetMatiere", 12, "TNetRelationMatieres"},
      {VersionModeleEssai(6, 0, 98, 0), 228, "TNetMatiereAvant7_0_0", 8, "TNetRelationMatieresAvant7_0_0"},
      {VersionModeleEssai(5, 0, 98, 0), 228, "TNetMatiereAvant5_0_99", 8, "TNetRelationMatieresAvant7_0_0"},
      {VersionModeleEssai(4, 0, 98, 0), 232, "TNetMatiereAvant4_0_99", 8, "TNetRelationMatieresAvant4_0_99"},
      {VersionModeleEssai(4, 0, 8, 0), 152, "TNetMatiereAvant4_0_9", 8, "TNetRelationMatieresAvant4_0_99"},
      {VersionModeleEssai(4, 0, 6, 0), 152, "TNetMatiereAvant4_0_6", 8, "TNetRelationMatieresAvant4_0_99"},
      {VersionModeleEssai(4, 0, 5, 0), 148, "TNetMatiereAvant4_0_5", 8, "TNetRelationMatieresAvant4_0_99"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.classe);
    // One base per row: its destructor removes user ABC before the next row adds it again.
    TBaseMatieres b(c.version);
    ASSERT_NE(b.matieres, nullptr);
    ASSERT_NE(b.relations, nullptr);
    EXPECT_EQ(b.matieres->GetTailleEnregistrement(), c.taille);
    EXPECT_EQ(b.matieres->NomClasse(), c.classe);
    EXPECT_EQ(b.matieres->Nom(), "MATIERE");
    EXPECT_EQ(b.relations->GetTailleEnregistrement(), c.tailleRelation);
    EXPECT_EQ(b.relations->NomClasse(), c.classeRelation);
  }
}

TEST(Matieres, CurrentLayoutAgainstTheCodec) {
  TBaseMatieres b;
  TypeMatiereMemoire m;
  InitialiserMatiere(m);
  // The three flags start at 1, not 0, so a record that is merely zeroed is not equivalent to an
  // initialised one.
  EXPECT_EQ(m.EstPublie, 1);
  EXPECT_EQ(m.Extrait, 1);
  EXPECT_EQ(m.Travail, 1);
  EXPECT_EQ(m.Couleur, kCouleurMatiereParDefaut);
  SetCodeMatiere(m, "MATHS-ET-PHYSIQUE-APPLIQUEES");  // cut to 16
  SetLibelleMatiere(m, "Mathématiques");
  // These fields hold a length byte followed by the characters: 5 + 1 = 6 bytes. The literal is
  // split because E is a hexadecimal digit and would otherwise be taken into the \x05 escape.
  std::memcpy(m.Identifiant, "\x05" "EXT-9", 6);
  // The length 0x0D is 13 characters, 14 bytes with the length itself. This count holds if é takes
  // a single byte, as in the Windows-1252 code page.
  std::memcpy(m.NomComplet, "\x0D" "Mathématiques", 14);
  m.Coefficient = 150;
  m.MaxHeuresJour = 3;
  m.MaxHeuresHebdo = 12;
  m.Couleur = -77;
  m.NonImprimable = 1;
  m.ValeurTravail = 42;
  AffecterReferenceUtilisateurParNom(m.Proprietaire, "ABC");
  uint32_t article = 0;
  ASSERT_EQ(Ref<IResultat>(b.matieres->CreerArticle(&m, article)).get(), nullptr);
  const std::vector<uint8_t> s = b.Stocker<TypeMatiereMemoire>(b.matieres, article);
  TypeMatiereMemoire ecrit;
  // The record is read back from the table so that the expected owner identifier is the one really
  // kept there.
  b.matieres->LireMatiere(article, ecrit);
  // The codec prints the fields in alphabetical order. ValeurTravail, Extrait and Travail are set
  // in memory but do not appear in this line.
  const std::string attendu = "code=MATHS-ET-PHYSIQU coefficient=150 colour=-77 daily=3 ident=" +
                              std::to_string(b.Ident(b.matieres, article)) +
                              " identifier=EXT-9 label=Mathématiques name=Mathématiques notprintable=1 owner=" +
                              HexaMinusculeMat(ecrit.Proprietaire.Identifiant) + " published=1 weekly=12";
  // The expected text is in Windows-1252 and the codec answers in UTF-8, hence the conversion.
  EXPECT_EQ(LignePythonModele("matieres.py", "decode", HexaMat(s) + "\n"), Cp1252VersUtf8(attendu));

  // Read as a file read: the working fields and the extraction reset, the owner's number looked up.
  TypeMatiereMemoire lu;
  EXPECT_EQ(b.Lire(b.matieres, s, lu), "");
  EXPECT_EQ(lu.Ident, b.Ident(b.matieres, article));
  EXPECT_EQ(CodeMatiere(lu), "MATHS-ET-PHYSIQU");
  EXPECT_EQ(LibelleMatiere(lu), "Mathématiques");
  EXPECT_EQ(lu.Coefficient, 150u);
  // The article was created with 42 here, so the 0 shows that the read does not bring the working
  // value back.
  EXPECT_EQ(lu.ValeurTravail, 0);
  EXPECT_EQ(lu.Extrait, 0);
  EXPECT_EQ(lu.Travail, 1);
  EXPECT_EQ(lu.Proprietaire.Numero, 7u);
  // A modification order keeps both flags.
  lu.Extrait = 1;
  lu.Travail = 0;
  EXPECT_EQ(b.Lire(b.matieres, s, lu, 1), "");
  EXPECT_EQ(lu.Extrait, 1);
  EXPECT_EQ(lu.Travail, 0);
}

TEST(Matieres, OlderLayoutsFromTheCodec) {
  // The same stored coefficient 2 reads differently by version: 0 at 4.0.5, 200 at 4.0.6
  // (multiplied by 100) and 2 from 4.0.8 on. The identifier stays empty up to 4.0.8. The published
  // flag is 1 except at 6.0.98, where the stored 0 is read.
  struct Cas {
    TypeVersion version;
    const char* avant;
    uint32_t coefficient;  // stored 2
    const char* identifiant;
    uint8_t publie;  // stored 0 where it exists
  } cas[] = {
      {VersionModeleEssai(4, 0, 5, 0), "4.0.6", 0, "", 1},
      {VersionModeleEssai(4, 0, 6, 0), "4.0.7", 200, "", 1},
      {VersionModeleEssai(4, 0, 8, 0), "4.0.9", 2, "", 1},
      {VersionModeleEssai(4, 0, 98, 0), "4.0.99", 2, "ID-7", 1},
      {VersionModeleEssai(5, 0, 98, 0), "5.0.99", 2, "ID-7", 1},
      {VersionModeleEssai(6, 0, 98, 0), "6.0.99", 2, "ID-7", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.avant);
    TBaseMatieres b(c.version);
    const std::string json =
        "{\"code\": \"FR\", \"identifier\": \"ID-7\", \"label\": \"Fran\\u00e7ais\", \"name\": \"Langue\", "
        "\"colour\": -16777201, \"coefficient\": 2, \"daily\": 4, \"weekly\": 9, \"published\": 0, "
        "\"notprintable\": 1, \"owner\": \"ABC\", \"ident\": 321}\n";
    const std::vector<uint8_t> s =
        OctetsMat(LignePythonModele("matieres.py", "encode " + std::string(c.avant), json));
    // The size is asserted before the read because the table receives just a pointer and could not
    // tell that the buffer is too short.
    ASSERT_EQ(s.size(), static_cast<size_t>(b.matieres->GetTailleEnregistrement()));
    TypeMatiereMemoire lu;
    EXPECT_EQ(b.Lire(b.matieres, s, lu), "");
    EXPECT_EQ(lu.Ident, 321u);  // as stored
    EXPECT_EQ(CodeMatiere(lu), "FR");
    EXPECT_EQ(LibelleMatiere(lu), "Français");
    // The first byte is the length, and the text starts at the second.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(lu.NomComplet + 1), lu.NomComplet[0]), "Langue");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(lu.Identifiant + 1), lu.Identifiant[0]), c.identifiant);
    EXPECT_EQ(lu.Couleur, -16777201);
    EXPECT_EQ(lu.Coefficient, c.coefficient);
    EXPECT_EQ(lu.MaxHeuresJour, 4u);
    EXPECT_EQ(lu.MaxHeuresHebdo, 9u);
    EXPECT_EQ(lu.EstPublie, c.publie);
    EXPECT_EQ(lu.NonImprimable, 1);
    // The owner was given as a name and is resolved to the number of the user added by
    // TBaseMatieres.
    EXPECT_EQ(lu.Proprietaire.Numero, 7u);
    EXPECT_EQ(lu.Extrait, 0);
    EXPECT_EQ(lu.Travail, 1);
  }
}

TEST(Matieres, DefaultSubjectMadeOnceAfterALoad) {
  TBaseMatieres b;
  const uint32_t maths = b.Matiere("", "Maths");
  // The default subject is added when the load ends, so the count goes from 1 to 2.
  b.matieres->ApresChargement();
  EXPECT_EQ(XiNombreArticles(b.matieres->GetXi()), 2u);
  const uint32_t vide = b.matieres->NumeroMatiereVide();
  ASSERT_NE(vide, 0u);
  EXPECT_NE(vide, maths);
  EXPECT_TRUE(b.matieres->EstArticleParDefaut(vide));
  EXPECT_FALSE(b.matieres->EstArticleParDefaut(maths));
  // A second call finds the default subject already there and adds nothing.
  b.matieres->ApresChargement();
  EXPECT_EQ(XiNombreArticles(b.matieres->GetXi()), 2u);
  // Label and code together are unique: a label may repeat with another code.
  b.Matiere("M2", "Maths");
  TypeMatiereMemoire m;
  InitialiserMatiere(m);
  // No code is set, so this clashes with the first "Maths", created with an empty code. The
  // comparison ignores case.
  SetLibelleMatiere(m, "MATHS");
  uint32_t article = 0;
  EXPECT_NE(Ref<IResultat>(b.matieres->CreerArticle(&m, article)).get(), nullptr);
  // Without their translations, the built-in labels.
  EXPECT_EQ(GetLibelleMatiereAPreciser(), "Matière à preciser");
  EXPECT_EQ(GetLibelleReservationSalles(), "Réservation de salles");
}

TEST(Matieres, BooleanFlagsVerifiedAndCorrected) {
  TBaseMatieres b;
  const uint32_t bonne = b.Matiere("", "Bonne");
  const uint32_t fautive = b.Matiere("", "Fautive");
  TypeMatiereMemoire m;
  b.matieres->LireMatiere(fautive, m);
  // Two flags get values outside 0 and 1. EstPublie gets a valid 0, which the correction must
  // leave alone.
  m.NonImprimable = 2;
  m.Extrait = 0xFF;
  m.EstPublie = 0;
  // The table accepts the bad values, so finding them is left to the verifier.
  ASSERT_EQ(Ref<IResultat>(b.matieres->ModifierArticle(fautive, &m)).get(), nullptr);

  b.matieres->DeclarerVerificateurs();
  // With the correction option, an invalid flag becomes 1, whether it held 2 or 0xFF.
  TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
  Ref<IResultat> erreurs(b.matieres->Verifier(&options));
  ASSERT_TRUE(erreurs);
  const std::string texte = TexteResultatDetaille(erreurs.get());
  EXPECT_NE(texte.find("La matière n°" + std::to_string(fautive) +
                       " a un champ de type booléen dont l'ORD ne vaut ni 0 ni 1. (Table TNetMatiere"),
            std::string::npos)
      << texte;
  // The trailing space matters: without it, number 2 would also match a message about number 21.
  EXPECT_EQ(texte.find("n°" + std::to_string(bonne) + " "), std::string::npos) << texte;
  b.matieres->LireMatiere(fautive, m);
  EXPECT_EQ(m.NonImprimable, 1);
  EXPECT_EQ(m.Extrait, 1);
  EXPECT_EQ(m.EstPublie, 0);
  EXPECT_EQ(m.Travail, 1);
  // Nothing is returned the second time, which shows that the corrected values were written to the
  // table.
  Ref<IResultat> apres(b.matieres->Verifier(&options));
  EXPECT_FALSE(apres);
}

// Marks each column that refuses nulls with an exclamation mark, so that one string checks names,
// order and nullability together.
std::string ColonnesMat(TStructureTable& t) {
  std::string colonnes;
  for (const auto& c : t.Champs()) colonnes += c->Nom() + (c->NonNul() ? "! " : " ");
  return colonnes;
}

// The column must exist in the table, since the field found is used directly.
std::string ValeurMat(TStructureTable& t, const char* colonne) {
  std::string v;
  t.ChercherChamp(colonne)->GetValeurSQL(v);
  return v;
}

TEST(Matieres, SqlDescriptionsAndRows) {
  TBaseMatieres b;
  TStructureTable t;
  ASSERT_TRUE(b.matieres->DecrireStructureSQL({}, t));
  EXPECT_EQ(t.Nom(), "TVQ_MATIERE");
  EXPECT_EQ(ColonnesMat(t),
            "IDENT! CODEMATIERE IDENTIFIANT LIBELLE NOMCOMPLET COULEURMATIERE COEFFCCCA MAXHEURESJOUR "
            "MAXHEURESHEBDO ESTPUBLIE NONIMPRIMABLE ");
  ASSERT_NE(t.ContraintePK(), nullptr);
  EXPECT_EQ(t.ContraintePK()->Nom(), "PK_TVQ_MATIERE");
  ASSERT_EQ(t.Index().size(), 1u);
  EXPECT_EQ(t.Index()[0]->Nom(), "IX_TVQ_MATIERE");
  const uint32_t a = b.Matiere("C1", "Chimie", 2);
  // The row is filled from the stored form of the record, not from the memory record.
  const std::vector<uint8_t> s = b.Stocker<TypeMatiereMemoire>(b.matieres, a);
  b.matieres->RemplirLigneSQL(t, s.data());
  // Texts come out quoted and numbers bare, ready to be put in an SQL statement.
  EXPECT_EQ(ValeurMat(t, "CODEMATIERE"), "'C1'");
  EXPECT_EQ(ValeurMat(t, "LIBELLE"), "'Chimie'");
  EXPECT_EQ(ValeurMat(t, "MAXHEURESJOUR"), "2");
  EXPECT_EQ(ValeurMat(t, "IDENT"), std::to_string(b.Ident(b.matieres, a)));

  // The relations' foreign keys only towards a described subjects table.
  TStructureTable r;
  ASSERT_TRUE(b.relations->DecrireStructureSQL({}, r));
  EXPECT_EQ(ColonnesMat(r), "IDENT! IDENTMATIERE1! IDENTMATIERE2! ");
  // No other described table was given, so there is nothing for a foreign key to refer to.
  EXPECT_TRUE(r.ContraintesFK().empty());
  TStructureTable r2;
  // The map gives the tables already described, by SQL name. With TVQ_MATIERE present, each of the
  // two subject columns gets its foreign key.
  ASSERT_TRUE(b.relations->DecrireStructureSQL({{"TVQ_MATIERE", &t}}, r2));
  EXPECT_EQ(r2.Nom(), "TVQ_RELATIONMATIERES");
  ASSERT_EQ(r2.ContraintesFK().size(), 2u);
  EXPECT_EQ(r2.ContraintesFK()[0]->Nom(), "FK_RELATIONMATIERESMATIERE1");
  EXPECT_EQ(r2.ContraintesFK()[1]->Nom(), "FK_RELATIONMATIERESMATIERE2");
  ASSERT_EQ(r2.Index().size(), 1u);
  EXPECT_EQ(r2.Index()[0]->Nom(), "IX_TVQ_RELATIONMATIERES");
}

TEST(RelationsMatieres, LayoutsAgainstTheCodec) {
  {
    TBaseMatieres b;
    const uint32_t x = b.Matiere("", "X"), y = b.Matiere("", "Y");
    const uint32_t r = b.Relation(x, y);
    const std::vector<uint8_t> s = b.Stocker<TypeRelationMatieresMemoire>(b.relations, r);
    // The codec prints the relation's own Ident, then those of the first and second subjects.
    EXPECT_EQ(LignePythonModele("matieres.py", "decode-relation", HexaMat(s) + "\n"),
              std::to_string(b.Ident(b.relations, r)) + " " + std::to_string(b.Ident(b.matieres, x)) + " " +
                  std::to_string(b.Ident(b.matieres, y)));
    TypeRelationMatieresMemoire lu;
    EXPECT_EQ(b.Lire(b.relations, s, lu), "");
    EXPECT_EQ(lu.Matiere1, x);
    EXPECT_EQ(lu.Matiere2, y);
    // A missing subject: none and the error.
    std::vector<uint8_t> absente = s;
    // The 12 bytes are three numbers of four bytes, so byte 8 begins the second subject's Ident.
    // Changing it gives an Ident that no subject has.
    absente[8] = 0x77;
    EXPECT_NE(b.Lire(b.relations, absente, lu), "");
    EXPECT_EQ(lu.Matiere2, 0u);
  }
  // Before 6.0.99 the Numeros are resolved; before 4.0.99 kept as stored.
  for (bool avant4 : {false, true}) {
    SCOPED_TRACE(avant4);
    TBaseMatieres b(avant4 ? VersionModeleEssai(4, 0, 98, 0) : VersionModeleEssai(6, 0, 98, 0));
    // The Numeros 1000 and 2000 are far from the article numbers x and y, so a resolved reference
    // can't be mistaken for a raw one.
    const uint32_t x = b.Matiere("", "X", 0, 1000), y = b.Matiere("", "Y", 0, 2000);
    const std::vector<std::string> hexa =
        LignesPython("matieres.py", "encode-relation", "1000 2000\n2000 999\n", "model/tests/tools");
    ASSERT_EQ(hexa.size(), 2u);
    TypeRelationMatieresMemoire lu;
    EXPECT_EQ(b.Lire(b.relations, OctetsMat(hexa[0]), lu), "");
    // The older layouts store no Ident for a relation, so the read assigns one. It is kept here to
    // check that the next record gets the following number.
    const uint32_t ident = lu.Ident;
    EXPECT_NE(ident, 0u);  // a new one
    EXPECT_EQ(lu.Matiere1, avant4 ? 1000u : x);
    EXPECT_EQ(lu.Matiere2, avant4 ? 2000u : y);
    const std::string erreurs = b.Lire(b.relations, OctetsMat(hexa[1]), lu);
    EXPECT_EQ(lu.Ident, ident + 1);  // in reading order
    // No subject has the Numero 999. The later layout resolves it, reports an error and leaves 0,
    // while the earlier one keeps 999 and has nothing to report.
    EXPECT_EQ(erreurs.empty(), avant4) << erreurs;
    EXPECT_EQ(lu.Matiere2, avant4 ? 999u : 0u);
  }
}

TEST(RelationsMatieres, VerifiersDeleteRelationsToMissingSubjects) {
  TBaseMatieres b;
  const uint32_t x = b.Matiere("", "X"), y = b.Matiere("", "Y");
  const uint32_t bonne = b.Relation(x, y);
  // The articles 555 and 556 do not exist. Each faulty relation breaks one side, so that each
  // message can be matched to its own check.
  const uint32_t sansSeconde = b.Relation(x, 555);
  const uint32_t sansPremiere = b.Relation(556, y);
  b.relations->DeclarerVerificateurs();
  TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
  Ref<IResultat> erreurs(b.relations->Verifier(&options));
  ASSERT_TRUE(erreurs);
  const std::string texte = TexteResultatDetaille(erreurs.get());
  // The message names the faulty side and the relation's article, which proves that the right
  // relation was blamed for the right reason.
  EXPECT_NE(texte.find("NumeroMatiere2 incorrect (Table TNetRelationMatieres ArticleNumero " +
                       std::to_string(sansSeconde) + ")"),
            std::string::npos)
      << texte;
  EXPECT_NE(texte.find("NumeroMatiere1 incorrect (Table TNetRelationMatieres ArticleNumero " +
                       std::to_string(sansPremiere) + ")"),
            std::string::npos)
      << texte;
  EXPECT_TRUE(b.relations->ExisteArticle(bonne));
  EXPECT_FALSE(b.relations->ExisteArticle(sansSeconde));
  EXPECT_FALSE(b.relations->ExisteArticle(sansPremiere));
}

// ------------------------------------------------------- the current base

class MatieresBaseCourante : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // After a fatal failure in the parent's SetUp the current base may be missing, so the tables
    // must not be fetched.
    if (HasFatalFailure()) return;
    matieres = TableMatiereCourante();
    relations = TableRelationMatieresCourante();
    cours = TableCoursCourante();
    ASSERT_NE(matieres, nullptr);
    ASSERT_NE(relations, nullptr);
    ASSERT_NE(cours, nullptr);
    // This creates the default subject. Each test of this fixture therefore starts with one
    // subject, and counts have to allow for it.
    matieres->ApresChargement();
    vide = NumeroMatiereVide();
    ASSERT_NE(vide, 0u);
  }
  void TearDown() override {
    // The hook is global, and the one set by the creation test captures local variables by
    // reference. They are gone once the test body ends, so the hook must not stay in place.
    CrochetsModele().Client.CreerMatiere = nullptr;
    EssaiBaseCouranteModele::TearDown();
  }
  uint32_t Ajouter(const std::string& code, const std::string& libelle, uint32_t maxJour = 0) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetCodeMatiere(m, code);
    SetLibelleMatiere(m, libelle);
    m.MaxHeuresJour = maxJour;
    uint32_t article = 0;
    Ref<IResultat> echec(matieres->CreerArticle(&m, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // The pair is stored in the order given, so (b, a) does not create (a, b). The function returns
  // nothing because ASSERT_EQ can be used only in a void function.
  void Relier(uint32_t a, uint32_t b) {
    TypeRelationMatieresMemoire r{};
    r.Matiere1 = a;
    r.Matiere2 = b;
    uint32_t article = 0;
    ASSERT_EQ(Ref<IResultat>(relations->CreerArticle(&r, article)).get(), nullptr);
  }
  // Creates a simple course whose sole purpose is to make the subject count as used.
  uint32_t Cours(uint32_t matiere) {
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    c.Matiere = matiere;
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(cours->CreerArticle(&c, article)).get(), nullptr);
    return article;
  }
  uint32_t Courante() const { return XiArticleCourant(matieres->GetXi()); }

  TTraducteurModeleEssai traducteur;
  TNetMatiere* matieres = nullptr;
  TNetRelationMatieres* relations = nullptr;
  TNetCours* cours = nullptr;
  uint32_t vide = 0;
};

struct TVisiteMatieres {
  std::vector<std::string> libelles;
  std::string arret;       // answers true on this label
  bool supprimer = false;  // deletes each subject it sees
};

// Called once per subject with that subject current. Returning true stops the walk. With arret
// left empty, a subject that has a label does not stop it.
bool VisiterMatiere(void* argument) {
  auto* v = static_cast<TVisiteMatieres*>(argument);
  TNetMatiere* t = TableMatiereCourante();
  // The label is copied before the possible deletion, because the current record can't be relied
  // on afterwards.
  const std::string libelle = LibelleMatiere(*t->Courant());
  v->libelles.push_back(libelle);
  if (v->supprimer) Ref<IResultat>(t->SupprimerArticleCourant());
  return libelle == v->arret;
}

TEST_F(MatieresBaseCourante, WalkOfTheSubjects) {
  TVisiteMatieres seule;
  // The default subject is in the table but the walk skips it, so nothing is seen.
  EXPECT_FALSE(PourChaqueMatiere(&VisiterMatiere, &seule));
  EXPECT_TRUE(seule.libelles.empty());

  const uint32_t b = Ajouter("", "Biologie");
  Ajouter("Z", "algèbre");
  Ajouter("A", "Algèbre");
  // The cursor is placed on a chosen subject to check that the walk puts it back.
  XiLire(matieres->GetXi(), b);
  TVisiteMatieres toutes;
  EXPECT_FALSE(PourChaqueMatiere(&VisiterMatiere, &toutes));
  // The labels are ordered without regard to case, and the code decides between equals: code A
  // comes before code Z, although Z was created first.
  EXPECT_EQ(toutes.libelles, (std::vector<std::string>{"Algèbre", "algèbre", "Biologie"}));
  EXPECT_EQ(Courante(), b);  // the cursor is kept

  TVisiteMatieres arretee;
  arretee.arret = "algèbre";
  EXPECT_TRUE(PourChaqueMatiere(&VisiterMatiere, &arretee));
  // The walk stops on the second label, "algèbre", and Biologie is not visited.
  EXPECT_EQ(arretee.libelles.size(), 2u);

  // The routine may delete what it sees: the walk goes on.
  TVisiteMatieres suppression;
  suppression.supprimer = true;
  EXPECT_FALSE(PourChaqueMatiere(&VisiterMatiere, &suppression));
  EXPECT_EQ(suppression.libelles.size(), 3u);
  // The three subjects seen are gone, and the default one, which the walk does not show, remains.
  EXPECT_EQ(XiNombreArticles(matieres->GetXi()), 1u);
  EXPECT_TRUE(matieres->ExisteArticle(vide));
}

// Returning false keeps the walk going, so the counter reaches the number of courses.
bool CompterCoursVus(void* argument) {
  ++*static_cast<int*>(argument);
  return false;
}

TEST_F(MatieresBaseCourante, UsageSearchesAndCourses) {
  const uint32_t histoire = Ajouter("H", "Histoire");
  const uint32_t libre = Ajouter("", "Libre");
  Cours(histoire);
  Cours(histoire);
  Cours(vide);
  // The cursor is put on the unused subject. The searches by article that follow must leave it
  // there.
  XiLire(matieres->GetXi(), libre);
  EXPECT_TRUE(EstMatiereUtilisee(vide));
  EXPECT_TRUE(EstMatiereUtilisee(histoire));
  EXPECT_FALSE(EstMatiereUtilisee(libre));
  // An article that does not exist is simply not used.
  EXPECT_FALSE(EstMatiereUtilisee(9999));
  EXPECT_FALSE(EstMatiereCouranteUtilisee());
  EXPECT_EQ(Courante(), libre);

  int vus = 0;
  // This variant and the walk of courses take the current subject, so the cursor has to be moved
  // first.
  XiLire(matieres->GetXi(), histoire);
  EXPECT_TRUE(EstMatiereCouranteUtilisee());
  EXPECT_FALSE(PourChaqueCoursDeMatiere(&CompterCoursVus, &vus));
  EXPECT_EQ(vus, 2);

  // The code comes first and the label second, and both are compared without regard to case. On
  // success the subject found becomes current.
  EXPECT_TRUE(ChercherMatiereParLibelleEtCode("h", "HISTOIRE"));
  EXPECT_EQ(Courante(), histoire);
  XiLire(matieres->GetXi(), libre);
  // The label exists but with another code, so the search fails and the cursor does not move.
  EXPECT_FALSE(ChercherMatiereParLibelleEtCode("X", "Histoire"));
  EXPECT_EQ(Courante(), libre);
  EXPECT_TRUE(ChercherMatiereVide());
  EXPECT_EQ(Courante(), vide);

  TypeMatiereMemoire m;
  EXPECT_TRUE(TMatiere::Lire(histoire, m));
  EXPECT_EQ(CodeMatiere(m), "H");
  EXPECT_FALSE(TMatiere::Lire(9999, m));
  // The record still held Histoire from the read above. A failed read clears it instead of leaving
  // the old values.
  EXPECT_EQ(m.Ident, 0u);
}

TEST_F(MatieresBaseCourante, SearchOrCreateThroughTheService) {
  // A number that no subject has, so that getting it back can only mean that the default was used.
  const uint32_t defaut = 4242;
  int appels = 0;
  bool refuser = false;
  // Stands for the creation service. It answers true with the new subject current, and false on
  // refusal, and it counts its calls.
  CrochetsModele().Client.CreerMatiere = [&](const std::string& code, const std::string& libelle) {
    ++appels;
    if (refuser) return false;
    const uint32_t a = Ajouter(code, libelle);
    return a && XiLire(matieres->GetXi(), a);
  };
  // An empty label gives the default without asking the service.
  EXPECT_EQ(ChercherOuCreerMatiere("", defaut), defaut);
  EXPECT_EQ(appels, 0);
  const uint32_t existante = Ajouter("", "Dessin");
  Ajouter("D", "Danse");
  // Found without regard to case among the subjects with an empty code, so nothing is created.
  EXPECT_EQ(ChercherOuCreerMatiere("DESSIN", defaut), existante);
  EXPECT_EQ(appels, 0);
  // "Danse" exists only with a code: made with an empty one.
  const uint32_t creee = ChercherOuCreerMatiere("Danse", defaut);
  EXPECT_EQ(appels, 1);
  ASSERT_NE(creee, defaut);
  TypeMatiereMemoire m;
  ASSERT_TRUE(TMatiere::Lire(creee, m));
  EXPECT_EQ(CodeMatiere(m), "");
  EXPECT_EQ(LibelleMatiere(m), "Danse");
  refuser = true;
  // When the service refuses, the caller gets its default back, and the second call shows that
  // creation was attempted.
  EXPECT_EQ(ChercherOuCreerMatiere("Chant", defaut), defaut);
  EXPECT_EQ(appels, 2);
}

TEST_F(MatieresBaseCourante, Incompatibilities) {
  // The third argument is the daily maximum: A has 3, B and C have none. It decides whether a
  // subject related to itself is incompatible with itself.
  const uint32_t a = Ajouter("", "A", 3);
  const uint32_t b = Ajouter("", "B", 0);
  const uint32_t c = Ajouter("", "C", 0);
  Relier(a, a);
  Relier(b, b);
  Relier(b, c);
  Relier(b, a);
  Relier(c, a);
  EXPECT_FALSE(SontMatieresIncompatibles(a, a));  // a has a daily maximum
  // B has no daily maximum, so its relation to itself does make it incompatible with itself.
  EXPECT_TRUE(SontMatieresIncompatibles(b, b));
  EXPECT_TRUE(SontMatieresIncompatibles(b, c));
  EXPECT_FALSE(SontMatieresIncompatibles(a, b));  // only (b, a)
  EXPECT_TRUE(SontMatieresIncompatibles(b, a));
  // The only relation that starts from A is (a, a), which its daily maximum sets aside.
  EXPECT_EQ(TMatiere::ListerMatieresIncompatibles(a), std::vector<uint32_t>{});
  EXPECT_EQ(TMatiere::ListerMatieresIncompatibles(b), (std::vector<uint32_t>{a, b, c}));  // index 3 order
  EXPECT_EQ(TMatiere::ListerMatieresIncompatibles(c), std::vector<uint32_t>{a});
  std::vector<uint32_t> liste{99};
  // The list starts with a stray 99, and the result is the number of relations that start from the
  // subject: (b, b), (b, c) and (b, a).
  EXPECT_EQ(ListerRelationsMatieresDeMatiere(b, liste), 3);
  // Here (a, a) is counted, unlike in the list of incompatibilities. The relations (b, a) and (c,
  // a) are not, since A is their second subject.
  EXPECT_EQ(ListerRelationsMatieresDeMatiere(a, liste), 1);
  uint32_t relation = 0;
  EXPECT_TRUE(ChercherRelationMatieres(c, a, relation));
  // The direction matters: just (c, a) was created. The failed search also puts back to 0 the
  // article that the previous one had filled in.
  EXPECT_FALSE(ChercherRelationMatieres(a, c, relation));
  EXPECT_EQ(relation, 0u);
}

}  // namespace
}  // namespace tq
