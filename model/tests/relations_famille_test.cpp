// The family memberships: both stored layouts against the Python codec (the
// element found in its genre's table, each genre deduction of the older
// layout), the SQL description and the genre texts, the three verifiers,
// the lookups and walks, the resources that a subject's membership reaches,
// and the rooms compatible with the sub-families a request asks for.
#include <gtest/gtest.h>

#include <cstring>

#include "base/application/application_quorv.h"
#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/cours.h"
#include "model/entities/famille.h"
#include "model/entities/matiere.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_famille.h"
#include "model/entities/ressource.h"
#include "model/entities/sous_famille.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;
using ListeRF = std::vector<uint32_t>;

// Turns the hexadecimal text printed by the Python codec into unsigned bytes, the form that
// LireEnregistrement and RemplirLigneSQL take.
std::vector<uint8_t> OctetsRF(const std::string& hexa) {
  const std::string s = HexaEnChaine(hexa);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// An article of the table of base with that Numero (its first 4 bytes),
// the rest zero.
uint32_t ArticleRF(TNetBase* base, const char* table, int32_t numero, uint8_t genreRessource = 0) {
  TNetXi* t = base->ChercherTable(table);
  // The record's size is asked of the table itself, so one helper serves tables of different
  // structures. Zero filling leaves each field not set below at 0, references included.
  std::vector<uint8_t> r(static_cast<size_t>(XiTailleArticle(t->GetXi())), 0);
  // The Numero is copied blindly over the first 4 bytes, so a table may be passed here only if its
  // memory record begins with that field.
  std::memcpy(r.data(), &numero, 4);
  // The comparison goes through std::string because table is a char pointer, and == on two
  // pointers would compare addresses. Only this table needs more than a Numero here: its genre and
  // a name taken from the Numero, such as "500".
  if (std::string(table) == "RESSOURCE") {
    reinterpret_cast<TypeRessourceMemoire*>(r.data())->Genre = genreRessource;
    reinterpret_cast<TypeRessourceMemoire*>(r.data())->Nom = Type_ChaineCourte30::DepuisTexte(std::to_string(numero));
  }
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(r.data(), article));
  // EXPECT does not stop the test: after a refusal the helper still returns the article variable,
  // and the failure is reported under the table's name.
  EXPECT_EQ(echec.get(), nullptr) << table;
  return article;
}

// Creates a family that accepts the genres of the given set and returns its article. The Numero
// can stay 0 on the current layout, whose records name families by IDENT; the older layout looks
// families up by Numero, so there each one needs its own.
uint32_t FamilleRF(TNetBase* base, const std::string& nom, TypeGenresFamilles genres, int32_t numero = 0) {
  TypeFamilleMemoire f;
  // The structure is declared without a value, so it must be initialised before the name, the
  // Numero and the genres are put in.
  InitialiserFamille(f);
  SetNomFamille(f, nom);
  f.Numero = numero;
  f.Genres = genres;
  uint32_t article = 0;
  Ref<IResultat> echec(base->ChercherTable("FAMILLE")->CreerArticle(&f, article));
  EXPECT_EQ(echec.get(), nullptr) << nom;
  return article;
}

// The parent is given as the family's article, the value that FamilleRF returns, and not as its
// Numero or its IDENT.
uint32_t SousFamilleRF(TNetBase* base, uint32_t famille, const std::string& nom, int32_t numero = 0) {
  TypeSousFamilleMemoire s;
  InitialiserSousFamille(s);
  s.Numero = numero;
  s.Famille = famille;
  s.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  uint32_t article = 0;
  Ref<IResultat> echec(TableSousFamillesDe(base)->CreerArticle(&s, article));
  EXPECT_EQ(echec.get(), nullptr) << nom;
  return article;
}

// The membership's article; 0 when refused.
uint32_t AppartenanceRF(TNetBase* base, uint32_t element, uint8_t genre, uint32_t famille, uint32_t sousFamille) {
  // Zeroing the record leaves its Ident at 0; only the four fields of the key are filled in. The
  // element, the family and the sub-family are articles, not IDENTs.
  TypeRelationFamilleMemoire r{};
  r.Element = element;
  r.Genre = genre;
  r.Famille = famille;
  r.SousFamille = sousFamille;
  uint32_t article = 0;
  Ref<IResultat> echec(TableRelationsFamilleDe(base)->CreerArticle(&r, article));
  // A refusal is not a test failure here, because some callers expect one. They compare the result
  // with 0 to tell the two outcomes apart.
  return echec ? 0 : article;
}

// Memory records refer to each other by article, while the current stored layout carries IDENTs.
// This gives the IDENT of an article, so that a decoded record can be compared with what was
// created.
uint32_t IdentRF(TNetBase* base, const char* table, uint32_t article) {
  uint32_t ident = 0;
  base->ChercherTable(table)->GetIdentArticle(article, ident);
  return ident;
}

// For a room and for a student, a membership goes from memory to stored bytes, through the Python
// decoder, and back into memory. The same bytes are then read with a wrong genre. Duplicates, a
// missing element and the SQL description follow on the same base.
TEST(RelationsFamille, CurrentLayoutByGenreAndSql) {
  TBaseModeleConnectee b;
  TNetBase* base = b.base.get();
  TNetRelationFamille* t = TableRelationsFamilleDe(base);
  ASSERT_NE(t, nullptr);
  // 17 bytes are four numbers of 4 bytes (IDENT, element, family, sub-family) and one byte for the
  // genre: 4 x 4 + 1.
  EXPECT_EQ(t->GetTailleEnregistrement(), 17);
  const uint32_t salle = ArticleRF(base, "RESSOURCE", 0, GenreSalle), eleve = ArticleRF(base, "ELEVE", 0);
  // 0x7F has its seven low bits set, as many as there are genres from 0 to 6, so the one family
  // can take the room and the student alike.
  const uint32_t famille = FamilleRF(base, "Tout", 0x7F), sf = SousFamilleRF(base, famille, "Rouge");
  struct Cas {
    uint8_t genre;
    const char* table;
    uint32_t element;
  } cas[] = {{GF_Salles, "RESSOURCE", salle}, {GF_Eleves, "ELEVE", eleve}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.table);
    const uint32_t m = AppartenanceRF(base, c.element, c.genre, famille, sf);
    ASSERT_NE(m, 0u);
    TypeRelationFamilleMemoire memoire{};
    ASSERT_TRUE(t->GetArticle(m, &memoire));
    // The 0xEE filling exposes a byte that the writer would leave untouched: it would show up in
    // the decoded values instead of passing for a zero.
    std::vector<uint8_t> s(kTailleRelationFamilleStockee, 0xEE);
    ASSERT_EQ(Ref<IResultat>(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&memoire), s.data(), 0, m)).get(),
              nullptr);
    // The decoder prints its fields in alphabetical order, not in stored order. The references
    // come out as IDENTs, which shows that writing translated the articles.
    EXPECT_EQ(LignePythonModele("partitions_familles.py", "decode", ChaineEnHexa(std::string(s.begin(), s.end())) + "\n"),
              "element=" + std::to_string(IdentRF(base, c.table, c.element)) +
                  " family=" + std::to_string(IdentRF(base, "FAMILLE", famille)) + " genre=" + std::to_string(c.genre) +
                  " ident=" + std::to_string(IdentRF(base, "RELATIONFAMILLE", m)) +
                  " subfamily=" + std::to_string(IdentRF(base, "SOUSFAMILLE", sf)));
    // Reading is the reverse path: the IDENTs must come back as the articles the membership was
    // created with.
    TypeRelationFamilleMemoire lu{};
    EXPECT_FALSE(Ref<IResultat>(t->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&lu), 0)));
    EXPECT_EQ(lu.Element, c.element);
    EXPECT_EQ(lu.Genre, c.genre);
    EXPECT_EQ(lu.Famille, famille);
    EXPECT_EQ(lu.SousFamille, sf);
    // An element unknown to its genre's table.
    s[8] = GF_Matieres;
    // The genre is byte 8, after the 4 bytes of the IDENT and the 4 of the element. With the genre
    // changed, the same element IDENT is looked up among the subjects, where this test created
    // none.
    Ref<IResultat> e(t->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&lu), 0));
    ASSERT_TRUE(e);
    EXPECT_NE(TexteResultatDetaille(e.get()).find("IDENT = " + std::to_string(IdentRF(base, c.table, c.element))),
              std::string::npos);
    // The structure still held the element of the previous successful read, so 0 shows that a
    // failed lookup clears the reference instead of leaving the old one.
    EXPECT_EQ(lu.Element, 0u);
  }
  // One membership per element, family, genre and sub-family.
  EXPECT_EQ(AppartenanceRF(base, salle, GF_Salles, famille, sf), 0u);
  // The same element, family and sub-family under another genre make a different key, so the
  // creation passes. That the element is a room and not a class is not checked at creation.
  EXPECT_NE(AppartenanceRF(base, salle, GF_Classes, famille, sf), 0u);
  // Written without its element.
  TypeRelationFamilleMemoire sans{};
  // The element stays 0 from the initialisation, so the writer has nothing to translate into an
  // IDENT and must return an error.
  sans.Genre = GF_Salles;
  sans.Famille = famille;
  sans.SousFamille = sf;
  std::vector<uint8_t> s(kTailleRelationFamilleStockee);
  Ref<IResultat> e(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&sans), s.data(), 0, 1));
  ASSERT_TRUE(e);
  EXPECT_NE(TexteResultatDetaille(e.get()).find("Numero = 0"), std::string::npos);

  // The structures are described from the referenced table to the referring one: families, then
  // sub-families, then memberships. Each call receives the earlier ones by pointer, so all three
  // must stay alive together.
  TStructureTable familles, sousFamilles, sql;
  ASSERT_TRUE(dynamic_cast<TNetFamille*>(base->ChercherTable("FAMILLE"))->DecrireStructureSQL({}, familles));
  ASSERT_TRUE(TableSousFamillesDe(base)->DecrireStructureSQL({{"TVQ_FAMILLE", &familles}}, sousFamilles));
  ASSERT_TRUE(t->DecrireStructureSQL({{"TVQ_FAMILLE", &familles}, {"TVQ_SOUSFAMILLE", &sousFamilles}}, sql));
  EXPECT_EQ(sql.Nom(), "TVQ_RELATIONFAMILLE");
  ASSERT_EQ(sql.Champs().size(), 5u);
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_RELATIONFAMILLE");
  // The single index covers four of the five fields, as many as the key tested above has: element,
  // genre, family and sub-family.
  EXPECT_EQ(sql.Index()[0]->Champs().size(), 4u);
  s = std::vector<uint8_t>(OctetsRF(LignePythonModele(
      "partitions_familles.py", "encode rfm 17",
      "{\"ident\": 9, \"element\": 8, \"genre\": 132, \"family\": 7, \"subfamily\": 6}\n")));
  // The row is filled from stored bytes, not from a memory record, and its values land in the
  // fields of the structure described above. The IDENT 6 read below is the one in the bytes.
  t->RemplirLigneSQL(sql, s.data());
  std::string v;
  sql.ChercherChamp("GENREFAMILLE")->GetValeurSQL(v);
  // The genre is written as its text, SQL quotes included, and not as a number.
  EXPECT_EQ(v, "'GF_Salles'");  // 132 is 4 with the top bit
  sql.ChercherChamp("IDENTSOUSFAMILLE")->GetValeurSQL(v);
  EXPECT_EQ(v, "6");
}

// The genre is judged on its low seven bits: 0x86 gives 6 and is known, 0x87 gives 7 and is not,
// and 255 gives 127, unknown too. For an unknown genre the function returns false and leaves the
// caller's text as it was.
TEST(RelationsFamille, GenreTexts) {
  struct Cas {
    uint8_t genre;
    bool connu;
    const char* texte;
  } cas[] = {{0, true, "GF_Matieres"}, {1, true, "GF_Professeurs"}, {2, true, "GF_Classes"}, {3, true, "GF_Eleves"},
             {4, true, "GF_Salles"},   {5, true, "GF_Cursus"},      {6, true, "GF_Modules"}, {0x86, true, "GF_Modules"},
             {7, false, "avant"},      {0x87, false, "avant"},      {255, false, "avant"}};
  for (const Cas& c : cas) {
    // Reset for each case, since the unknown genres are recognised by this text surviving the
    // call.
    std::string texte = "avant";
    // The unary plus turns the byte into an int, so that a failure prints a number and not a
    // character.
    EXPECT_EQ(TexteGenreFamille(c.genre, texte), c.connu) << +c.genre;
    EXPECT_EQ(texte, c.texte);
  }
}

// The older record holds neither a genre nor an IDENT. The reader finds the family by Numero,
// deduces the genre from the family's genres, and that genre decides the table in which the
// element's Numero is looked up.
TEST(RelationsFamille, OlderLayoutGenreDeducedFromTheFamily) {
  TBaseModeleConnectee b(VersionModeleEssai(6, 0, 50, 0));
  TNetBase* base = b.base.get();
  TNetRelationFamille* t = TableRelationsFamilleDe(base);
  ASSERT_EQ(t->NomClasse(), "TNetRelationFamilleAvant7_0_0");
  // 12 bytes are three Numeros of 4 bytes: the element, the family and the sub-family.
  ASSERT_EQ(t->GetTailleEnregistrement(), 12);
  // Numero 500 in every table of elements.
  const uint32_t matiere = ArticleRF(base, "MATIERE", 500), eleve = ArticleRF(base, "ELEVE", 500);
  const uint32_t cursus = ArticleRF(base, "CURSUS", 500), module = ArticleRF(base, "MODULE", 500);
  const uint32_t ressource = ArticleRF(base, "RESSOURCE", 500);
  // Builds a set of genres by joining the bit of each one; an empty list would give 0.
  auto g = [](std::initializer_list<TypeGenreFamilles> genres) {
    TypeGenresFamilles e = 0;
    for (TypeGenreFamilles x : genres) e |= GenresFamilles(x);
    return e;
  };
  // Each case pits the expected genre against others that must yield to it. Together they show
  // subjects before students, students before curricula, curricula before modules, modules before
  // classes, rooms before classes and classes before teachers. A family with no genre at all falls
  // back to the teachers.
  struct Cas {
    TypeGenresFamilles genres;
    TypeGenreFamilles attendu;
    uint32_t element;
  } cas[] = {
      {g({GF_Matieres, GF_Eleves, GF_Salles}), GF_Matieres, matiere},
      {g({GF_Eleves, GF_Cursus}), GF_Eleves, eleve},
      {g({GF_Cursus, GF_Modules, GF_Professeurs}), GF_Cursus, cursus},
      {g({GF_Modules, GF_Classes}), GF_Modules, module},
      {g({GF_Classes, GF_Salles}), GF_Salles, ressource},
      {g({GF_Professeurs, GF_Classes}), GF_Classes, ressource},
      {g({GF_Professeurs}), GF_Professeurs, ressource},
      {0, GF_Professeurs, ressource},
  };
  // Incremented before use, so the eight families get the Numeros 11 to 18 and their sub-families
  // 111 to 118. They have to differ, because the records below find them by Numero.
  int32_t numero = 10;
  for (const Cas& c : cas) {
    SCOPED_TRACE(+c.genres);
    ++numero;
    const uint32_t famille = FamilleRF(base, "F" + std::to_string(numero), c.genres, numero);
    const uint32_t sf = SousFamilleRF(base, famille, "S", numero + 100);
    // The deduction is checked on its own first, then through a whole read, so a failure tells
    // which of the two went wrong.
    EXPECT_EQ(DeduireGenreRelationFamille(c.genres), c.attendu);
    const std::vector<uint8_t> s = OctetsRF(LignePythonModele(
        "partitions_familles.py", "encode rfm 12",
        "{\"element\": 500, \"family\": " + std::to_string(numero) + ", \"subfamily\": " + std::to_string(numero + 100) +
            "}\n"));
    TypeRelationFamilleMemoire m{};
    Ref<IResultat> e(t->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&m), 0));
    EXPECT_EQ(e.get(), nullptr) << (e ? TexteResultatDetaille(e.get()) : "");
    EXPECT_EQ(m.Genre, c.attendu);
    EXPECT_EQ(m.Element, c.element);
    EXPECT_EQ(m.Famille, famille);
    EXPECT_EQ(m.SousFamille, sf);
    // The stored record has no IDENT, so the reader has to give one.
    EXPECT_NE(m.Ident, 0u);
    uint32_t article = 0;
    // The record just read is also created, which leaves eight memberships in the table for the
    // verifier below.
    EXPECT_EQ(Ref<IResultat>(t->CreerArticle(&m, article)).get(), nullptr);
  }
  // A family without genres accepts none: the teacher deduced is refused.
  t->DeclarerVerificateurs();
  // With the correction option, Verifier does more than report: it deletes the memberships it
  // finds wrong, as the count below shows.
  TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
  Ref<IResultat> refus(t->Verifier(&options));
  ASSERT_TRUE(refus);
  EXPECT_NE(TexteResultatDetaille(refus.get()).find("GenreFamille incorrect"), std::string::npos);
  // Seven of the eight memberships stay. The one removed belongs to the family whose set of genres
  // is 0, in which the deduced teacher is not found.
  EXPECT_EQ(t->NombreArticles(), std::size(cas) - 1);
  // Unknown Numeros: the element's, the family's and the sub-family's errors.
  const std::vector<uint8_t> s = OctetsRF(
      LignePythonModele("partitions_familles.py", "encode rfm 12", "{\"element\": 501, \"family\": 902, \"subfamily\": 903}\n"));
  TypeRelationFamilleMemoire m{};
  Ref<IResultat> e(t->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&m), 0));
  ASSERT_TRUE(e);
  const std::string texte = TexteResultatDetaille(e.get());
  // One read reports all three unknown Numeros, so it does not stop at the first bad reference.
  // None of 501, 902 and 903 was given to a record above.
  for (const char* attendu : {"Position = 501", "Position = 902", "Position = 903"})
    EXPECT_NE(texte.find(attendu), std::string::npos) << texte;
}

// On the current base: families "Salles" (rooms), "Disciplines" (subjects)
// and "Mixte" (subjects and teachers) with their sub-families; rooms, a
// teacher, a class, two subjects and courses.
class RelationsFamilleBaseCourante : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal failure in the parent's SetUp only leaves that function, so it has to be tested here
    // before the base is used.
    if (HasFatalFailure()) return;
    t = TableRelationsFamilleCourante();
    ASSERT_NE(t, nullptr);
    salles = FamilleRF(base, "Salles", GenresFamilles(GF_Salles));
    disciplines = FamilleRF(base, "Disciplines", GenresFamilles(GF_Matieres));
    // This family takes two genres, which lets the tests put a teacher in a family that could also
    // hold subjects.
    mixte = FamilleRF(base, "Mixte", GenresFamilles(GF_Matieres) | GenresFamilles(GF_Professeurs));
    wifi = SousFamilleRF(base, salles, "Wifi");
    video = SousFamilleRF(base, salles, "Vidéo");
    sciences = SousFamilleRF(base, disciplines, "Sciences");
    lettres = SousFamilleRF(base, disciplines, "Lettres");
    tousMixte = SousFamilleRF(base, mixte, "Tous");
    // The resources are created in this order, and the expected lists of resources below follow
    // the order of their articles: B12, B13, the teacher, the class.
    b12 = Ressource(GenreSalle, "B12");
    b13 = Ressource(GenreSalle, "B13");
    prof = Ressource(GenreProfesseur, "Durand");
    classe = Ressource(GenreClasse, "6A");
    maths = Matiere("MAT", "Mathématiques");
    physique = Matiere("PHY", "Physique");
  }
  uint32_t Ressource(uint8_t genre, const std::string& nom) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    // The number of rooms is set for a room only; the other genres keep the zero of the
    // initialisation.
    if (genre == GenreSalle) r.Salle.NombreSalles = 1;
    uint32_t article = 0;
    Ref<IResultat> echec(base->ChercherTable("RESSOURCE")->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr) << nom;
    return article;
  }
  uint32_t Matiere(const std::string& code, const std::string& libelle) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetCodeMatiere(m, code);
    SetLibelleMatiere(m, libelle);
    uint32_t article = 0;
    Ref<IResultat> echec(base->ChercherTable("MATIERE")->CreerArticle(&m, article));
    EXPECT_EQ(echec.get(), nullptr) << code;
    return article;
  }
  // A course of the subject with those resources.
  uint32_t Cours(uint32_t matiere, std::initializer_list<uint32_t> ressources) {
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    c.Matiere = matiere;
    // The same bits, 1 and 2, are used for the relations below, so each resource takes part in the
    // whole domain of its course.
    c.DomaineCours.Bits = 0x6;
    uint32_t article = 0;
    Ref<IResultat> echec(base->ChercherTable("COURS")->CreerArticle(&c, article));
    EXPECT_EQ(echec.get(), nullptr);
    // The course must exist first, since each relation refers to it by the article that its
    // creation returned.
    for (uint32_t r : ressources) {
      TypeRelationCoursMemoire rel{};
      rel.Ressource = r;
      rel.Cours = article;
      rel.Semaines.Bits = 0x6;
      uint32_t a = 0;
      Ref<IResultat> refus(base->ChercherTable("RELATIONCOURS")->CreerArticle(&rel, a));
      EXPECT_EQ(refus.get(), nullptr);
    }
    return article;
  }

  TNetRelationFamille* t = nullptr;
  // These are articles, filled by SetUp; the test framework builds a new fixture for each test, so
  // nothing is shared between them.
  uint32_t salles = 0, disciplines = 0, mixte = 0, wifi = 0, video = 0, sciences = 0, lettres = 0, tousMixte = 0;
  uint32_t b12 = 0, b13 = 0, prof = 0, classe = 0, maths = 0, physique = 0;
};

// Callback for the walks: it notes the relation that the walk has made current. Returning true
// stops the walk, which happens only when the list was seeded with a 0: the first relation seen
// then makes the size 2 with 0 in front. With an empty list it goes to the end.
bool NoterRelationFamille(void* donnees) {
  auto* vues = static_cast<ListeRF*>(donnees);
  vues->push_back(XiArticleCourant(TableRelationsFamilleCourante()->GetXi()));
  return vues->size() == 2 && vues->front() == 0;
}

TEST_F(RelationsFamilleBaseCourante, LookupsAndWalks) {
  // B12 enters Vidéo before B13 enters Wifi, so a list in creation order would differ from the
  // list by sub-family expected below.
  const uint32_t b12Wifi = AppartenanceRF(base, b12, GF_Salles, salles, wifi);
  const uint32_t b12Video = AppartenanceRF(base, b12, GF_Salles, salles, video);
  const uint32_t b13Wifi = AppartenanceRF(base, b13, GF_Salles, salles, wifi);
  const uint32_t mathsSciences = AppartenanceRF(base, maths, GF_Matieres, disciplines, sciences);
  const uint32_t profMixte = AppartenanceRF(base, prof, GF_Professeurs, mixte, tousMixte);
  const uint32_t mathsMixte = AppartenanceRF(base, maths, GF_Matieres, mixte, tousMixte);
  ASSERT_TRUE(b12Wifi && b12Video && b13Wifi && mathsSciences && profMixte && mathsMixte);

  ListeRF l;
  EXPECT_EQ(GetRelationsDeFamille(salles, l), 3);
  EXPECT_EQ(l, (ListeRF{b12Wifi, b13Wifi, b12Video}));  // by sub-family
  // An unknown family gives a count of 0 and no error.
  EXPECT_EQ(ListerRelationsFamille(9999, l), 0);
  // Mixte holds a teacher and a subject, so the genre has to filter one of them out.
  EXPECT_EQ(GetRelationsDeFamilleDuGenre(mixte, GF_Professeurs, l), 1);
  EXPECT_EQ(l, ListeRF{profMixte});
  EXPECT_EQ(ListerRelationsFamilleDuGenre(mixte, GF_Salles, l), 0);
  EXPECT_EQ(GetRelationsElementDansFamille(salles, b12, GF_Salles, l), 2);
  EXPECT_EQ(ListerRelationsFamilleElement(salles, b12, GF_Classes, l), 0);  // another genre
  EXPECT_EQ(GetRelationsDeSousFamille(wifi, l), 2);
  EXPECT_EQ(l, (ListeRF{b12Wifi, b13Wifi}));
  EXPECT_EQ(ListerRelationsFamilleDeSousFamille(9999, l), 0);

  // The result is made of sub-families here, not of memberships, and no family limits it: the
  // subject gets one from Disciplines and one from Mixte.
  GetSousFamillesElement(b12, GF_Salles, l);
  EXPECT_EQ(l, (ListeRF{wifi, video}));
  GetSousFamillesElement(maths, GF_Matieres, l);
  EXPECT_EQ(l, (ListeRF{sciences, tousMixte}));
  // The list still holds the two sub-families of the previous call, so finding it empty also shows
  // that the function clears it.
  GetSousFamillesElement(prof, GF_Salles, l);  // a member under another genre only
  EXPECT_TRUE(l.empty());

  // The search returns the membership's article, and 0 when there is none or when the sub-family
  // is unknown.
  EXPECT_EQ(ChercherRelationElementSousFamille(video, b12, GF_Salles), b12Video);
  EXPECT_EQ(ChercherRelationFamille(video, b13, GF_Salles), 0u);
  EXPECT_EQ(ChercherRelationFamille(9999, b12, GF_Salles), 0u);

  TNetFamille* familles = TableFamilleCourante();
  ASSERT_TRUE(XiLire(familles->GetXi(), salles));
  // Both cursors are placed beforehand on known records. The relation chosen is outside the family
  // walked, so a walk that failed to restore the cursor would be noticed.
  ASSERT_TRUE(XiLire(t->GetXi(), profMixte));
  ListeRF vues;
  // The walk takes the current family, set to Salles above. False means that the callback did not
  // stop it.
  EXPECT_FALSE(PourChaqueRelationDeFamilleCourante(&NoterRelationFamille, &vues));
  EXPECT_EQ(vues, (ListeRF{b12Wifi, b13Wifi, b12Video}));
  EXPECT_EQ(XiArticleCourant(t->GetXi()), profMixte);
  // The 0 asks the callback to stop at the first relation. Mixte has two memberships, but only the
  // teacher's is noted and the walk returns true.
  vues = {0};
  EXPECT_TRUE(PourChaqueRelationDeFamille(mixte, &NoterRelationFamille, &vues));
  EXPECT_EQ(vues, (ListeRF{0, profMixte}));
  EXPECT_EQ(XiArticleCourant(t->GetXi()), profMixte);
  // Here the family was given as an argument, so the cursor of the families still has to stand on
  // Salles, not on Mixte.
  EXPECT_EQ(XiArticleCourant(familles->GetXi()), salles);
}

TEST_F(RelationsFamilleBaseCourante, TheVerifiers) {
  // One good membership and six wrong ones: a genre the family does not take, a genre beyond 6,
  // then an unknown subject, room, sub-family and family. 9999 stands for an article that does not
  // exist.
  const uint32_t bonne = AppartenanceRF(base, b12, GF_Salles, salles, wifi);
  const uint32_t genreRefuse = AppartenanceRF(base, b12, GF_Classes, salles, wifi);
  const uint32_t genre7 = AppartenanceRF(base, b12, 7, salles, video);
  const uint32_t sansMatiere = AppartenanceRF(base, 9999, GF_Matieres, disciplines, sciences);
  const uint32_t sansSalle = AppartenanceRF(base, 9999, GF_Salles, salles, video);
  const uint32_t sansSousFamille = AppartenanceRF(base, b13, GF_Salles, salles, 9999);
  const uint32_t sansFamille = AppartenanceRF(base, maths, GF_Matieres, 9999, lettres);
  // The creations all succeed, which shows that they check neither the references nor the genre;
  // that is left to the verification.
  ASSERT_TRUE(bonne && genreRefuse && genre7 && sansMatiere && sansSalle && sansSousFamille && sansFamille);
  t->DeclarerVerificateurs();
  TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
  Ref<IResultat> erreurs(t->Verifier(&options));
  ASSERT_TRUE(erreurs);
  const std::string texte = TexteResultatDetaille(erreurs.get());
  // Two of the six wrong memberships concern the genre, so five distinct messages are enough to
  // cover them.
  for (const char* attendu : {"GenreFamille incorrect", "NumeroMatiere incorrect", "NumeroRessource incorrect",
                              "NumeroSousFamille incorrect", "NumeroFamille incorrect"})
    EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
  // Six of the seven memberships have been deleted by the correction, and the next line makes sure
  // that the right one was spared.
  EXPECT_EQ(t->NombreArticles(), 1u);
  EXPECT_TRUE(t->ExisteArticle(bonne));
}

TEST_F(RelationsFamilleBaseCourante, TheResourcesOfTheSubjectsCourses) {
  // B12 takes part in both mathematics courses and B13 only in the physics course, which tests the
  // removal of duplicates and the limit to the subject.
  const uint32_t c1 = Cours(maths, {prof, b12});
  Cours(maths, {classe, b12});
  Cours(physique, {b13});
  const uint32_t deMaths = AppartenanceRF(base, maths, GF_Matieres, disciplines, sciences);
  const uint32_t deProf = AppartenanceRF(base, prof, GF_Professeurs, mixte, tousMixte);
  const uint32_t deSalle = AppartenanceRF(base, b12, GF_Salles, salles, wifi);
  ListeRF r;
  // The path goes from the membership to its subject, to that subject's courses and to their
  // resources. B12 comes once for two courses, the list follows the articles, and B13 is absent.
  CollecterRessourcesApresRelationFamille(base, deMaths, r);
  EXPECT_EQ(r, (ListeRF{b12, prof, classe}));
  // A teacher's membership of a family that also holds subjects names no
  // subject; nor does a room's.
  CollecterRessourcesApresRelationFamille(base, deProf, r);
  EXPECT_TRUE(r.empty());
  CollecterRessourcesApresRelationFamille(base, deSalle, r);
  EXPECT_TRUE(r.empty());
  // The update keeps the resources' cursor and is made before a deletion:
  // once deleted, the membership reaches nothing.
  TNetXi* ressources = base->ChercherTable("RESSOURCE");
  // The cursor is put on B13, which the update does not reach, so that a cursor left on a resource
  // visited would show.
  ASSERT_TRUE(XiLire(ressources->GetXi(), b13));
  MettreAJourRessourcesApresRelationFamille(base, deMaths);
  EXPECT_EQ(XiArticleCourant(ressources->GetXi()), b13);
  ASSERT_EQ(Ref<IResultat>(t->SupprimerArticle(deMaths)).get(), nullptr);
  CollecterRessourcesApresRelationFamille(base, deMaths, r);
  EXPECT_TRUE(r.empty());
  // Deleting the membership leaves the courses of its subject in place.
  EXPECT_TRUE(base->ChercherTable("COURS")->ExisteArticle(c1));
}

TEST_F(RelationsFamilleBaseCourante, RoomsCompatibleWithTheSubFamiliesAsked) {
  AppartenanceRF(base, b12, GF_Salles, salles, wifi);
  AppartenanceRF(base, b12, GF_Salles, salles, video);
  AppartenanceRF(base, b13, GF_Salles, salles, wifi);
  // A class in the same sub-family is no room.
  AppartenanceRF(base, classe, GF_Classes, salles, video);
  // A room must belong to every sub-family asked for, not just to one: B13 has Wifi only, so it
  // passes for Wifi and fails for Wifi with Vidéo. An empty request accepts the room.
  struct Cas {
    uint32_t salle;
    ListeRF demandees;
    bool compatible;
  } cas[] = {{b12, {}, true},         {b12, {wifi}, true},          {b12, {wifi, video}, true},
             {b13, {wifi}, true},     {b13, {wifi, video}, false},  {b13, {sciences}, false},
             {classe, {video}, false}};
  for (const Cas& c : cas)
    EXPECT_EQ(EstSalleCompatible(c.salle, 0, 0, c.demandees), c.compatible) << c.salle << " " << c.demandees.size();
  ListeRF compatibles;
  // The class is in Vidéo as well, so a search that looked at the sub-family without the genre
  // would return it next to B12.
  ChercherSallesCompatibles(0, 0, {video}, compatibles);
  EXPECT_EQ(compatibles, ListeRF{b12});
  ChercherSallesCompatibles(0, 0, {wifi}, compatibles);
  EXPECT_EQ(compatibles, (ListeRF{b12, b13}));
}

}  // namespace
}  // namespace tq
