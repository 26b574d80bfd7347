// The attached documents with their links to programme contents, and the
// programmes with their contents and resource links: stored layouts against
// the Python codec (both ways), the references read and their errors, the
// document paths, the lists and searches, the positions of contents
// renumbered through the content service, the verifiers of the links, the
// SQL descriptions and a base written and read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/core/exception.h"
#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/verification/verifiable.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/document_joint.h"
#include "model/entities/fichier_externe.h"
#include "model/entities/matiere.h"
#include "model/entities/programme.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/enregistrements_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// Adds the newline itself, so callers pass a bare line. The command is "decode" or "encode"
// followed by a record code: decoding takes hexadecimal and gives key=value pairs, encoding takes
// JSON and gives hexadecimal.
std::string CodecDocuments(const std::string& commande, const std::string& ligne) {
  return LignePythonModele("documents_programmes.py", commande, ligne + "\n");
}

std::string IdentDocuments(TNetXi* t, uint32_t article) { return std::to_string(IdentArticleEssai(t, article)); }

// Builds the row straight from stored bytes without creating a record, so the idents in it may
// refer to nothing in the base. Values are joined by bars in column order, without their names.
std::string LigneDocuments(TNetXiTQ* t, const std::string& hexa) {
  TStructureTable sql;
  // The description creates the fields that the next call fills, so it has to come first.
  EXPECT_TRUE(t->DecrireStructureSQL({}, sql));
  const std::string s = HexaEnChaine(hexa);
  t->RemplirLigneSQL(sql, reinterpret_cast<const uint8_t*>(s.data()));
  std::string valeurs, v;
  for (int32_t i = 0; i < sql.NombreChamps(); ++i) {
    sql.Champ(i)->GetValeurSQL(v);
    valeurs += (i ? "|" : "") + v;
  }
  return valeurs;
}

TEST(DocumentsProgrammes, RegisteredWithLayout7WhateverTheVersion) {
  struct Cas {
    const char* table;
    const char* classe;
    int32_t taille;
  } cas[] = {{"PRO", "TNetProgramme", 60},
             {"CTN", "TNetProgrammeContenu", 120},
             {"RELATIONPROGRAMMERESSOURCE", "TNetRelationProgrammeRessource", 12},
             {"DOJ", "TNetDocumentJoint", 268},
             {"RDJ", "TNetRelationDocumentJoint", 12}};
  for (TypeVersion version : {VersionModeleEssai(7, 0, 7, 5), VersionModeleEssai(6, 0, 5, 0)}) {
    // A new base for each version, which is set before the tables are created.
    auto b = std::make_unique<TBaseModeleEssai>();
    b->SetVersionBase(version, true);
    b->CreerParametresBase();
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.table);
      // The cast gives null for a missing table as well as for one of another type, so a single
      // assertion covers both.
      auto* t = dynamic_cast<TNetXiTQ*>(b->ChercherTable(c.table));
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->NomClasse(), c.classe);
      EXPECT_EQ(t->GetTailleEnregistrement(), c.taille);
      const TypeVersion& v = t->VersionDonnee();
      EXPECT_EQ(std::vector<uint32_t>({v.Majeur, v.Mineur, v.Release, v.Build}), std::vector<uint32_t>({7, 0, 0, 0}));
    }
  }
  // The file extension is short, unlike the table's name RELATIONPROGRAMMERESSOURCE.
  EXPECT_STREQ(TNetRelationProgrammeRessource::Description().Fichier, ".RPR");
}

// ------------------------------------------------------- the current base

class DocumentsProgrammesCourants : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal failure in the parent's SetUp merely returns from that function. Without this test
    // the lines below would go on with a base that may not be ready.
    if (HasFatalFailure()) return;
    documents = TableDocumentsJointsCourante();
    liens = TableRelationsDocumentsJointsCourante();
    programmes = TableProgrammesCourante();
    contenus = TableProgrammesContenusCourante();
    relations = TableRelationsProgrammeRessourceCourante();
    // These three tables serve to create the records the others refer to, for which the general
    // table type is enough.
    fichiers = base->ChercherTable("FICHIEREXTERNE");
    ressources = base->ChercherTable("RESSOURCE");
    matieres = base->ChercherTable("MATIERE");
    ASSERT_TRUE(documents && liens && programmes && contenus && relations && fichiers && ressources && matieres);
  }
  // One test installs a hook that captures its local variables by reference. It is removed here
  // because those variables no longer exist once the test body has ended.
  void TearDown() override {
    CrochetsModele().Client.ModifierNoOrdreProgrammeContenuCourant = nullptr;
    EssaiBaseCouranteModele::TearDown();
  }
  // Returns the new article, or 0 when the table refuses the record. Tests rely on both:
  // ASSERT_TRUE on the articles they need, and an expected 0 for a duplicate.
  template <class M>
  static uint32_t Creer(TNetXi* t, M m) {
    uint32_t article = 0;
    Ref<IResultat> echec(t->CreerArticle(&m, article));
    return echec ? 0 : article;
  }
  // The same text serves as name and code, so it should fit the shorter of the two, the code.
  uint32_t Ressource(const std::string& nom, uint8_t genre = GenreProfesseur) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(nom);
    return Creer(ressources, r);
  }
  // The code is a string with its length in front: "PC" is stored as 2, 'P', 'C', with no final
  // zero. The copy does not check the length, so the text must fit in the field.
  uint32_t Matiere(const std::string& code) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    m.Code[0] = static_cast<uint8_t>(code.size());
    std::memcpy(m.Code + 1, code.data(), code.size());
    return Creer(matieres, m);
  }
  // The genre marks the file as an attached document; the path is just text here and no file is
  // created on disk.
  uint32_t Fichier(const std::string& chemin) {
    TypeFichierExterneMemoire f{};
    f.Genre = kGenreDocumentJoint;
    f.CheminRelatif = TChaineCourte<255>::DepuisTexte(chemin);
    return Creer(fichiers, f);
  }
  // Takes the articles of the teacher and of the external file. The client path has a default for
  // the tests that don't look at it.
  uint32_t Document(uint32_t professeur, uint32_t fichier, const std::string& chemin = "C:\\Cours\\a.pdf") {
    TypeDocumentJointMemoire d;
    ViderEnregistrementDocumentJoint(d);
    d.Professeur = professeur;
    d.FichierExterne = fichier;
    d.CheminOriginalSurClient = Type_ChaineCourte255::DepuisTexte(chemin);
    return Creer(documents, d);
  }
  // Joins a programme content to a document, content first. A pair already joined gives 0.
  uint32_t Lien(uint32_t contenu, uint32_t document) {
    TypeRelationDocumentJointMemoire l;
    ViderEnregistrementRelationDocumentJoint(l);
    l.ProgrammeContenu = contenu;
    l.DocumentJoint = document;
    return Creer(liens, l);
  }
  // A subject of 0 means a programme without one, which is accepted; the resource has no such
  // default.
  uint32_t Programme(const std::string& nom, uint32_t ressource, uint32_t matiere = 0) {
    TypeProgrammeMemoire p;
    ViderEnregistrementProgramme(p);
    p.Nom = Type_ChaineCourte40::DepuisTexte(nom);
    p.Ressource = ressource;
    p.Matiere = matiere;
    return Creer(programmes, p);
  }
  // The position is the caller's choice, which lets tests leave gaps or create contents out of
  // order. The number of sessions is fixed at 2.
  uint32_t Contenu(uint32_t programme, const std::string& nom, int32_t position) {
    TypeProgrammeContenuMemoire c;
    ViderEnregistrementContenu(c);
    c.Programme = programme;
    c.Nom = Type_ChaineCourte20::DepuisTexte(nom);
    c.NoOrdre = position;
    c.NbSeance = 2;
    return Creer(contenus, c);
  }
  uint32_t Relation(uint32_t programme, uint32_t ressource) {
    TypeRelationProgrammeRessourceMemoire r;
    ViderEnregistrementRelationProgrammeRessource(r);
    r.Programme = programme;
    r.Ressource = ressource;
    return Creer(relations, r);
  }
  // Gives the positions in the order of the articles asked for, whatever the table's order, so
  // they can be compared with a plain list.
  std::vector<int32_t> Positions(const std::vector<uint32_t>& articles) {
    std::vector<int32_t> p;
    for (uint32_t a : articles) p.push_back(contenus->GetNoOrdreContenu(a));
    return p;
  }
  // Runs with correction, so it may change the table as well as report: check what remains after
  // the call. An empty text means that nothing was reported.
  std::string Verifier(TNetXiTQ* t) {
    t->DeclarerVerificateurs();
    TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
    Ref<IResultat> erreurs(t->Verifier(&options));
    return erreurs ? TexteResultatDetaille(erreurs.get()) : std::string();
  }

  // Set by SetUp for each test and owned by the base: the fixture does not free them.
  TNetDocumentJoint* documents = nullptr;
  TNetRelationDocumentJoint* liens = nullptr;
  TNetProgramme* programmes = nullptr;
  TNetProgrammeContenu* contenus = nullptr;
  TNetRelationProgrammeRessource* relations = nullptr;
  TNetXi* fichiers = nullptr;
  TNetXi* ressources = nullptr;
  TNetXi* matieres = nullptr;
};

// Each of the five tables writes one record that the codec decodes, then reads its own bytes back.
// The accents check the text conversion: "é" must be stored as the single byte 0xE9.
TEST_F(DocumentsProgrammesCourants, StoredRecordsAsTheCodecReadsThem) {
  const uint32_t professeur = Ressource("DUPONT"), fichier = Fichier("12\\Séance 1.pdf");
  const uint32_t matiere = Matiere("MATHS");
  const uint32_t programme = Programme("Algèbre de première année", professeur, matiere);
  const uint32_t contenu = Contenu(programme, "Équations", 3);
  const uint32_t document = Document(professeur, fichier, "C:\\Mes cours\\Séance 1.pdf");
  const uint32_t lien = Lien(contenu, document);
  const uint32_t classe = Ressource("6A", GenreClasse);
  const uint32_t relation = Relation(programme, classe);
  ASSERT_TRUE(professeur && fichier && matiere && programme && contenu && document && lien && relation);
  // Zeroed: the record's padding is compared below with the table's.
  TypeProgrammeMemoire deploye{};
  // The whole record is read before one field is changed, because ModifierArticle receives a
  // complete record: name, resource and subject must go back unchanged.
  ASSERT_TRUE(programmes->LireProgramme(programme, deploye));
  deploye.EstDeploye = 1;
  ASSERT_EQ(Ref<IResultat>(programmes->ModifierArticle(programme, &deploye)).get(), nullptr);
  TypeProgrammeContenuMemoire decrit{};
  ASSERT_TRUE(contenus->LireContenu(contenu, decrit));
  decrit.Description = Type_ChaineCourte80::DepuisTexte("Du premier degré");
  // A negative count shows that the field is stored and decoded with its sign.
  decrit.NbSeance = -4;
  ASSERT_EQ(Ref<IResultat>(contenus->ModifierArticle(contenu, &decrit)).get(), nullptr);

  // The keys of an expected line are in alphabetical order. In the raw strings \xe9 is four
  // characters of text, the way the codec prints the byte, and a double backslash stands for one
  // in the path.
  struct Cas {
    TNetXiTQ* table;
    const char* codec;
    uint32_t article;
    std::string attendu;
  } cas[] = {
      {documents, "doj", document,
       R"(client_path=C:\\Mes cours\\S\xe9ance 1.pdf file=)" + IdentDocuments(fichiers, fichier) +
           " ident=" + IdentDocuments(documents, document) + " tail= teacher=" + IdentDocuments(ressources, professeur)},
      {liens, "rdj", lien,
       "content=" + IdentDocuments(contenus, contenu) + " document=" + IdentDocuments(documents, document) +
           " ident=" + IdentDocuments(liens, lien) + " tail="},
      {programmes, "pro", programme,
       "deployed=1 ident=" + IdentDocuments(programmes, programme) +
           R"( name=Alg\xe8bre de premi\xe8re ann\xe9e resource=)" + IdentDocuments(ressources, professeur) +
           " subject=" + IdentDocuments(matieres, matiere) + " tail="},
      {contenus, "ctn", contenu,
       R"(description=Du premier degr\xe9 ident=)" + IdentDocuments(contenus, contenu) +
           R"( name=\xc9quations position=3 programme=)" + IdentDocuments(programmes, programme) +
           " sessions=-4 tail="},
      {relations, "rpr", relation,
       "ident=" + IdentDocuments(relations, relation) + " programme=" + IdentDocuments(programmes, programme) +
           " resource=" + IdentDocuments(ressources, classe) + " tail="},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.codec);
    const std::string stocke = StockerArticleEnHexa(c.table, c.article);
    EXPECT_EQ(CodecDocuments(std::string("decode ") + c.codec, stocke), c.attendu);
    // Read back: the same memory record.
    std::vector<uint8_t> lu(static_cast<size_t>(XiTailleArticle(c.table->GetXi()))), attendu(lu.size());
    // Both buffers start at zero, so bytes that neither reading touches are equal.
    ASSERT_TRUE(c.table->GetArticle(c.article, attendu.data()));
    const std::string s = HexaEnChaine(stocke);
    Ref<IResultat> r(c.table->LireEnregistrement(reinterpret_cast<const uint8_t*>(s.data()), lu.data(), 0));
    EXPECT_FALSE(r) << TexteResultatDetaille(r.get());
    // The first four bytes of the memory record are left out of the comparison; everything after
    // them must match, padding included.
    EXPECT_EQ(std::vector<uint8_t>(lu.begin() + 4, lu.end()), std::vector<uint8_t>(attendu.begin() + 4, attendu.end()));
  }
}

// Here the codec writes and the tables read. What matters is which missing references make a
// reading fail, and which table the error names.
TEST_F(DocumentsProgrammesCourants, RecordsWrittenByTheCodecAndTheirMissingReferences) {
  const uint32_t professeur = Ressource("MARTIN"), fichier = Fichier("1\\a.pdf");
  const uint32_t programme = Programme("Histoire", professeur);
  const uint32_t contenu = Contenu(programme, "Rome", 1);
  const uint32_t document = Document(professeur, fichier);
  const std::string res = IdentDocuments(ressources, professeur), fic = IdentDocuments(fichiers, fichier),
                    pro = IdentDocuments(programmes, programme), ctn = IdentDocuments(contenus, contenu),
                    doj = IdentDocuments(documents, document);
  // Idents such as 777 or 999 belong to no record. An ident of 0 is an error as well, except for a
  // programme's subject, where it means none; a subject of 888 is still an error. Each faulty case
  // has one bad reference, so the table named is unambiguous.
  struct Cas {
    TNetXiTQ* table;
    const char* codec;
    std::string json;
    const char* erreur;  // the table of the reference not found, none when it reads
  } cas[] = {
      {documents, "doj", R"({"ident": 50, "teacher": )" + res + R"(, "file": )" + fic + R"(, "client_path": "D:\\x"})",
       nullptr},
      {documents, "doj", R"({"ident": 51, "teacher": 777, "file": )" + fic + "}", "RESSOURCE"},
      {documents, "doj", R"({"ident": 52, "teacher": )" + res + R"(, "file": 0})", "FICHIEREXTERNE"},
      {liens, "rdj", R"({"ident": 53, "content": )" + ctn + R"(, "document": )" + doj + "}", nullptr},
      {liens, "rdj", R"({"ident": 54, "content": 0, "document": )" + doj + "}", "CTN"},
      {liens, "rdj", R"({"ident": 55, "content": )" + ctn + R"(, "document": 999})", "DOJ"},
      // No subject: none, without an error.
      {programmes, "pro", R"({"ident": 56, "name": "G\u00e9o", "resource": )" + res + R"(, "subject": 0})", nullptr},
      {programmes, "pro", R"({"ident": 57, "name": "G", "resource": )" + res + R"(, "subject": 888})", "MATIERE"},
      {programmes, "pro", R"({"ident": 58, "name": "G", "resource": 0})", "RESSOURCE"},
      {contenus, "ctn", R"({"ident": 59, "programme": )" + pro + R"(, "name": "N", "position": 7, "sessions": 3})",
       nullptr},
      {contenus, "ctn", R"({"ident": 60, "programme": 4242, "name": "N"})", "PRO"},
      {relations, "rpr", R"({"ident": 61, "programme": )" + pro + R"(, "resource": )" + res + "}", nullptr},
      {relations, "rpr", R"({"ident": 62, "programme": )" + pro + R"(, "resource": 0})", "RESSOURCE"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.json);
    // The buffer takes its size from the table, the memory records of the five tables being of
    // different lengths.
    std::vector<uint8_t> m(static_cast<size_t>(XiTailleArticle(c.table->GetXi())));
    const std::string s = HexaEnChaine(CodecDocuments(std::string("encode ") + c.codec, c.json));
    Ref<IResultat> r(c.table->LireEnregistrement(reinterpret_cast<const uint8_t*>(s.data()), m.data(), 0));
    const std::string texte = r ? TexteResultatDetaille(r.get()) : std::string();
    // The bracket after the table's name makes the match end exactly there. The number that
    // follows it is not checked.
    if (c.erreur) EXPECT_NE(texte.find(std::string("Article inexistant ") + c.erreur + " ("), std::string::npos) << texte;
    else EXPECT_EQ(texte, "");
  }
  TypeDocumentJointMemoire d;
  // The loop looked only at errors. Two of its records are read again here to check that each
  // value lands in its field.
  LireEnregistrementEssai(documents, CodecDocuments("encode doj", R"({"ident": 50, "teacher": )" + res + R"(, "file": )" + fic +
                                                            R"(, "client_path": "D:\\x"})"),
                d);
  EXPECT_EQ(d.Professeur, professeur);
  EXPECT_EQ(d.FichierExterne, fichier);
  // Both spellings mean D:\x: JSON undoes the doubled backslash of the raw string, and C++ that of
  // the expected text.
  EXPECT_EQ(d.CheminOriginalSurClient.Texte(), "D:\\x");
  TypeProgrammeContenuMemoire c;
  LireEnregistrementEssai(contenus, CodecDocuments("encode ctn", R"({"ident": 59, "programme": )" + pro +
                                                           R"(, "name": "N", "position": 7, "sessions": 3})"),
                c);
  EXPECT_EQ(c.Programme, programme);
  EXPECT_EQ(c.NoOrdre, 7);
  EXPECT_EQ(c.NbSeance, 3);
}

// The path is the teacher's ident, a backslash and the file name. Since the name becomes part of a
// path, one that could lead elsewhere is refused by an exception.
TEST_F(DocumentsProgrammesCourants, TheDocumentPathIsTheTeachersIdentAndASafeName) {
  const uint32_t professeur = Ressource("DURAND");
  const std::string ident = IdentDocuments(ressources, professeur);
  std::string chemin;
  documents->CheminRelatifRessource(professeur, "Séance 1.pdf", chemin);
  EXPECT_EQ(chemin, ident + "\\Séance 1.pdf");
  // A leading dot is accepted; two dots in a row are not, even in the middle of a name, as "x..y"
  // shows below.
  documents->CheminRelatifRessource(professeur, ".profile", chemin);
  EXPECT_EQ(chemin, ident + "\\.profile");
  // The length is given for the name with a zero byte: without it the string would stop at "a", an
  // acceptable name, and the case would test nothing.
  const std::string refuses[] = {"", "a/b.pdf", "a\\b.pdf", "..", "x..y", "C:cours.pdf", std::string("a\0b", 3),
                                 "/etc/passwd"};
  for (const std::string& nom : refuses) {
    // A value is put in beforehand to show that a refusal empties the output instead of leaving
    // the previous path there.
    chemin = "avant";
    EXPECT_THROW(documents->CheminRelatifRessource(professeur, nom, chemin), EResultat) << nom;
    EXPECT_EQ(chemin, "") << nom;
  }
  // The error here is the teacher's, the file name being a valid one: first an article that does
  // not exist, then 0.
  EXPECT_THROW(documents->CheminRelatifRessource(professeur + 50, "a.pdf", chemin), EResultat) << "no such teacher";
  EXPECT_THROW(documents->CheminRelatifRessource(0, "a.pdf", chemin), EResultat);
}

// Two teachers, three documents and three links: d1 is linked to both contents, d3 to the first,
// d2 to none. Each list is read through the table and mostly again through the free functions,
// which must agree.
TEST_F(DocumentsProgrammesCourants, ListsAndSearchesOfDocumentsAndLinks) {
  const uint32_t a = Ressource("A"), b = Ressource("B");
  const uint32_t programme = Programme("P", a);
  const uint32_t c1 = Contenu(programme, "C1", 1), c2 = Contenu(programme, "C2", 2);
  const uint32_t d1 = Document(a, Fichier("x\\1")), d2 = Document(b, Fichier("x\\2")), d3 = Document(a, Fichier("x\\3"));
  const uint32_t l11 = Lien(c1, d1), l21 = Lien(c2, d1), l13 = Lien(c1, d3);
  ASSERT_TRUE(l11 && l21 && l13 && d2);
  EXPECT_EQ(Lien(c1, d1), 0u) << "a second link between the same document and content";
  // The refused link left no record behind.
  EXPECT_EQ(liens->NombreArticles(), 3u);

  // Starts with a foreign value, so a list that is added to instead of replaced would show.
  std::vector<uint32_t> l{99};
  documents->GetDocumentsProfesseur(a, l);
  EXPECT_EQ(l, std::vector<uint32_t>({d1, d3}));
  TDocumentJoint::ListerDocumentsDeProfesseur(b, l);
  EXPECT_EQ(l, std::vector<uint32_t>({d2}));
  documents->GetDocumentsProfesseur(Ressource("C"), l);
  EXPECT_TRUE(l.empty());

  liens->GetContenusDocument(d1, l);
  EXPECT_EQ(l, std::vector<uint32_t>({c1, c2}));
  // The document exists but has no link, and the list still held two contents from the call
  // before.
  ListerProgrammesContenusDocumentJoint(d2, l);
  EXPECT_TRUE(l.empty());
  liens->GetDocumentsContenu(c1, l);
  EXPECT_EQ(l, std::vector<uint32_t>({d1, d3}));
  ListerDocumentsJointsProgrammeContenu(c2, l);
  EXPECT_EQ(l, std::vector<uint32_t>({d1}));
  // The contents table gives the same answer as the links table asked above.
  contenus->GetDocumentsContenu(c1, l);
  EXPECT_EQ(l, std::vector<uint32_t>({d1, d3}));

  TypeRelationDocumentJointMemoire r;
  // The answer is the link's article, and the record of the link is copied into r.
  EXPECT_EQ(liens->ChercherRelation(c2, d1, r), l21);
  EXPECT_EQ(r.ProgrammeContenu, c2);
  EXPECT_EQ(r.DocumentJoint, d1);
  EXPECT_EQ(ChercherRelationDocumentJoint(c1, d3, r), l13);
  // Content and document both exist and have links, though not with each other. The record must
  // come back cleared, not holding the pair found just before.
  EXPECT_EQ(liens->ChercherRelation(c2, d3, r), 0u) << "a pair without link";
  EXPECT_EQ(r.DocumentJoint, 0u);
  EXPECT_EQ(ChercherRelationDocumentJoint(0, d1, r), 0u);
}

// Covers the order of each list as well as its members, so names, positions and creation order are
// chosen to disagree.
TEST_F(DocumentsProgrammesCourants, ListsOfProgrammesContentsAndLinks) {
  const uint32_t prof = Ressource("PROF"), autre = Ressource("AUTRE"), classe = Ressource("6B", GenreClasse);
  const uint32_t maths = Matiere("MATHS");
  const uint32_t p1 = Programme("Géométrie", prof, maths), p2 = Programme("Algèbre", prof), p3 = Programme("X", autre);
  ASSERT_TRUE(p1 && p2 && p3);
  // Upper and lower case count as equal, accented letters included. The next line shows that the
  // name has to be unique within one resource, not in the whole table.
  EXPECT_EQ(Programme("GÉOMÉTRIE", prof), 0u) << "one resource, two programmes of one name";
  EXPECT_NE(Programme("Géométrie", autre), 0u);
  // By name the order is alpha, Bêta, Zêta; by position it is the reverse. The two indexes can
  // therefore not be mistaken for one another.
  const uint32_t zeta = Contenu(p1, "Zêta", 1), alpha = Contenu(p1, "alpha", 3), beta = Contenu(p1, "Bêta", 2);
  ASSERT_TRUE(zeta && alpha && beta);
  EXPECT_EQ(Contenu(p1, "ALPHA", 4), 0u) << "one programme, two contents differing only in case";
  EXPECT_NE(Contenu(p2, "alpha", 1), 0u);

  std::vector<uint32_t> l{99};
  // The count is returned and the articles go into the list, here sorted by name without regard to
  // case.
  EXPECT_EQ(programmes->GetContenusProgramme(p1, l), 3);
  EXPECT_EQ(l, std::vector<uint32_t>({alpha, beta, zeta}));
  EXPECT_EQ(ListerContenusDeProgramme(p1, l), 3);
  EXPECT_EQ(l, std::vector<uint32_t>({alpha, beta, zeta}));
  EXPECT_EQ(programmes->GetContenusProgrammeSelonIndex(p1, l, TNetProgrammeContenu::kIndexProgrammeNoOrdre), 3);
  EXPECT_EQ(l, std::vector<uint32_t>({zeta, beta, alpha}));
  EXPECT_EQ(programmes->GetContenusProgramme(p3, l), 0);
  EXPECT_TRUE(l.empty());
  EXPECT_EQ(programmes->GetProgrammesRessource(prof, l), 2);
  // Not in order of name, which would put "Algèbre" first.
  EXPECT_EQ(l, std::vector<uint32_t>({p1, p2}));
  EXPECT_EQ(programmes->GetProgrammesMatiere(maths, l), 1);
  EXPECT_EQ(l, std::vector<uint32_t>({p1}));

  EXPECT_EQ(contenus->ChercherContenuParNoOrdre(p1, 2), beta);
  // The free function takes the position first and then the programme, the reverse of the method
  // above. Both are plain integers, so an exchange would still compile.
  EXPECT_EQ(ChercherProgrammeContenuParNoOrdre(3, p1), alpha);
  // Position 4 was asked for by the refused "ALPHA", so it must be empty.
  EXPECT_EQ(contenus->ChercherContenuParNoOrdre(p1, 4), 0u);
  EXPECT_EQ(contenus->ChercherContenuParNoOrdre(p3, 1), 0u);
  EXPECT_EQ(contenus->GetProgrammeContenu(beta), p1);
  EXPECT_EQ(contenus->GetNoOrdreContenu(alpha), 3);
  // An article that does not exist gives 0, without an exception.
  EXPECT_EQ(contenus->GetProgrammeContenu(999), 0u);

  const uint32_t r1 = Relation(p1, classe), r2 = Relation(p3, classe), r3 = Relation(p1, autre);
  ASSERT_TRUE(r1 && r2 && r3);
  EXPECT_EQ(Relation(p1, classe), 0u) << "a second link of the pair";
  // The flag states whether the resource is a teacher, and it has to agree with the resource's
  // genre for links to be listed.
  EXPECT_EQ(relations->GetProgrammesLiesRessource(classe, false, l), 2);
  EXPECT_EQ(l, std::vector<uint32_t>({p1, p3}));
  EXPECT_EQ(ListerProgrammesDeRessource(classe, l), 2);
  EXPECT_EQ(relations->GetProgrammesLiesRessource(classe, true, l), 0) << "a class with the teacher flag";
  EXPECT_TRUE(l.empty());
  // Just the programme joined by a link is listed. The two programmes whose own resource is this
  // teacher are not.
  EXPECT_EQ(ListerProgrammesDeProfesseur(autre, l), 1);
  EXPECT_EQ(l, std::vector<uint32_t>({p1}));
  // The same teacher asked for as an ordinary resource gives nothing, though the link exists.
  EXPECT_EQ(ListerProgrammesDeRessource(autre, l), 0);
  EXPECT_EQ(relations->GetRelationsProgramme(p1, l), 2);
  EXPECT_EQ(l, std::vector<uint32_t>({r3, r1})) << "index 3: programme, then resource (autre before classe)";
}

// The positions 5, 1, 2 leave a gap and differ from the creation order, which separates the
// highest position from the count, and article order from position order.
TEST_F(DocumentsProgrammesCourants, NextPositionAndTheWalkOverContents) {
  const uint32_t prof = Ressource("PROF");
  const uint32_t vide = Programme("Vide", prof), p = Programme("P", prof);
  EXPECT_EQ(contenus->GetProchainNoOrdre(vide), 1);
  EXPECT_EQ(ProchainNoOrdreProgrammeContenu(vide), 1);
  // Created out of order: the walk goes by article.
  const uint32_t cinq = Contenu(p, "E", 5), un = Contenu(p, "A", 1), deux = Contenu(p, "B", 2);
  ASSERT_TRUE(cinq && un && deux);
  // One more than the highest position, 5: the free places 3 and 4 are not reused, and the number
  // of contents plays no part.
  EXPECT_EQ(contenus->GetProchainNoOrdre(p), 6);
  EXPECT_EQ(ProchainNoOrdreProgrammeContenu(p), 6);

  struct Visite {
    TNetProgrammeContenu* t;
    std::vector<uint32_t> vus;
    // Articles are never 0 here, so this default stops no walk.
    uint32_t arret = 0;
  } visite{contenus, {}};
  // Captures nothing, so that it can be passed as a plain function; what it needs comes through
  // the untyped pointer.
  auto routine = [](void* d) {
    auto& v = *static_cast<Visite*>(d);
    v.vus.push_back(XiArticleCourant(v.t->GetXi()));
    return v.vus.back() == v.arret;
  };
  // Puts the cursor on a content that is neither first nor, later, the stopping point, so the
  // check below can see it moved back.
  ASSERT_TRUE(XiLire(contenus->GetXi(), deux));
  EXPECT_FALSE(contenus->PourChaqueContenuProgramme(p, 0, routine, &visite));
  EXPECT_EQ(visite.vus, std::vector<uint32_t>({cinq, un, deux}));
  EXPECT_EQ(XiArticleCourant(contenus->GetXi()), deux) << "the table's position is kept";
  visite.vus.clear();
  // The limit is exclusive: the content at 5 is left out. The 0 of the walk above means no limit,
  // since it met all three.
  EXPECT_FALSE(contenus->PourChaqueContenuProgramme(p, 5, routine, &visite)) << "positions below 5";
  EXPECT_EQ(visite.vus, std::vector<uint32_t>({un, deux}));
  visite.vus.clear();
  // The walk must stop on the second article, giving true and leaving out the third.
  visite.arret = un;
  EXPECT_TRUE(contenus->PourChaqueContenuProgramme(p, 0, routine, &visite));
  EXPECT_EQ(visite.vus, std::vector<uint32_t>({cinq, un}));
}

// The table chooses which contents move and where to, but leaves the change itself to the service
// hook. The calls are recorded so that their order and arguments can be checked.
TEST_F(DocumentsProgrammesCourants, ContentsAboveARemovedPositionMoveDownThroughTheService) {
  const uint32_t prof = Ressource("PROF");
  const uint32_t p = Programme("P", prof), autre = Programme("Autre", prof);
  const uint32_t c1 = Contenu(p, "A", 1), c2 = Contenu(p, "B", 2), c3 = Contenu(p, "C", 3), c4 = Contenu(p, "D", 4);
  const uint32_t ailleurs = Contenu(autre, "A", 3);
  ASSERT_TRUE(c1 && c2 && c3 && c4 && ailleurs);
  // The service renumbers the current content as the server would.
  struct Appel {
    uint32_t contenu;
    int32_t position;
    bool inversion;
    // Lets whole lists of calls be compared at once.
    bool operator==(const Appel&) const = default;
  };
  std::vector<Appel> appels;
  // The hook receives a position and no article, so whoever calls it must first make the content
  // current. It answers true when the modification returned no result object, that is, no error.
  CrochetsModele().Client.ModifierNoOrdreProgrammeContenuCourant = [&](int32_t position, bool inversion) {
    const uint32_t courant = XiArticleCourant(contenus->GetXi());
    appels.push_back({courant, position, inversion});
    TypeProgrammeContenuMemoire c;
    contenus->LireContenu(courant, c);
    c.NoOrdre = position;
    return !Ref<IResultat>(contenus->ModifierArticle(courant, &c));
  };
  // Deleting by itself renumbers nothing: the positions left are 1, 3 and 4.
  ASSERT_EQ(Ref<IResultat>(contenus->SupprimerArticle(c2)).get(), nullptr);
  contenus->DecalerNoOrdreContenus(p, 2);
  // From the lowest up: C takes the freed 2, then D takes the 3 that C has just left. The other
  // way round, two contents would share position 3 for a moment.
  EXPECT_EQ(appels, std::vector<Appel>({{c3, 2, false}, {c4, 3, false}}));
  // The content at position 3 of the other programme has not moved.
  EXPECT_EQ(Positions({c1, c3, c4, ailleurs}), std::vector<int32_t>({1, 2, 3, 3}));
  EXPECT_EQ(contenus->GetProchainNoOrdre(p), 4);

  // Nothing above the position: no call; the alias does the same.
  appels.clear();
  DecalerNoOrdresProgrammeContenus(p, 3);
  EXPECT_TRUE(appels.empty());
  // Everything above 0 moves, including the first content, so 1, 2, 3 become 0, 1, 2. The shift
  // does not stop at 1.
  DecalerNoOrdresProgrammeContenus(p, 0);
  EXPECT_EQ(appels.size(), 3u);
  EXPECT_EQ(Positions({c1, c3, c4}), std::vector<int32_t>({0, 1, 2}));
}

// Each link table gets one good link and two broken ones, one for each side. The verification must
// report and delete the broken ones and leave the good one alone.
TEST_F(DocumentsProgrammesCourants, LinkVerifiersDeleteWhatTheyReport) {
  const uint32_t prof = Ressource("PROF"), classe = Ressource("5C", GenreClasse), partie = Ressource("PARTIE");
  const uint32_t p = Programme("P", prof), perdu = Programme("Perdu", prof);
  const uint32_t c1 = Contenu(p, "A", 1), c2 = Contenu(p, "B", 2);
  const uint32_t d1 = Document(prof, Fichier("x\\1")), d2 = Document(prof, Fichier("x\\2"));
  const uint32_t bon = Lien(c1, d1), sansContenu = Lien(c2, d1), sansDocument = Lien(c1, d2);
  const uint32_t relationBonne = Relation(p, classe), sansProgramme = Relation(perdu, classe),
                 sansRessource = Relation(p, partie);
  ASSERT_TRUE(bon && sansContenu && sansDocument && relationBonne && sansProgramme && sansRessource);
  // The records are deleted after being linked, and the links stay behind pointing at articles
  // that no longer exist, which is the state to be verified.
  Ref<IResultat>(contenus->SupprimerArticle(c2));
  Ref<IResultat>(documents->SupprimerArticle(d2));
  Ref<IResultat>(programmes->SupprimerArticle(perdu));
  Ref<IResultat>(ressources->SupprimerArticle(partie));

  const std::string texte = Verifier(liens);
  // The report gives the missing article first, then the table and the link's own article.
  EXPECT_NE(texte.find(std::to_string(c2) + " (Table TNetRelationDocumentJoint ArticleNumero " +
                       std::to_string(sansContenu) + ")"),
            std::string::npos)
      << texte;
  EXPECT_NE(texte.find(std::to_string(d2) + " (Table TNetRelationDocumentJoint ArticleNumero " +
                       std::to_string(sansDocument) + ")"),
            std::string::npos)
      << texte;
  EXPECT_EQ(texte.find("Suppression"), std::string::npos) << "no line for the correction: " << texte;
  // The closing bracket is part of the search: without it, article 1 would also match 12.
  EXPECT_EQ(texte.find("ArticleNumero " + std::to_string(bon) + ")"), std::string::npos);
  EXPECT_FALSE(liens->ExisteArticle(sansContenu));
  EXPECT_FALSE(liens->ExisteArticle(sansDocument));
  EXPECT_TRUE(liens->ExisteArticle(bon));

  const std::string relationsTexte = Verifier(relations);
  // Looks for message and article together, so that an error reported for the other broken
  // relation does not count.
  auto signale = [&](const char* message, uint32_t article) {
    return relationsTexte.find(std::string(message) + " (Table TNetRelationProgrammeRessource ArticleNumero " +
                               std::to_string(article) + ")") != std::string::npos;
  };
  EXPECT_TRUE(signale("NumeroProgramme incorrect", sansProgramme)) << relationsTexte;
  EXPECT_TRUE(signale("NumeroRessource incorrect", sansRessource)) << relationsTexte;
  // This table adds a line for the deletion, whereas the document links above delete without
  // saying so.
  EXPECT_TRUE(signale("Suppression article effectuée", sansRessource)) << relationsTexte;
  EXPECT_FALSE(relations->ExisteArticle(sansProgramme));
  EXPECT_FALSE(relations->ExisteArticle(sansRessource));
  EXPECT_TRUE(relations->ExisteArticle(relationBonne));
  // Documents, programmes and contents have no verifier of their own.
  EXPECT_EQ(Verifier(documents), "");
  EXPECT_EQ(Verifier(contenus), "");
}

// Checks the table descriptions and then rows filled from codec records. Both depend on column
// order, so a column added or moved changes the two sets of expected texts.
TEST_F(DocumentsProgrammesCourants, SqlDescriptionsAndRows) {
  TStructureTable sqlRessources, sqlMatieres, sqlFichiers, sqlProgrammes, sqlContenus, sqlDocuments;
  // The three tables held under the general type have to be cast to reach their SQL description.
  ASSERT_TRUE(dynamic_cast<TNetXiTQ*>(ressources)->DecrireStructureSQL({}, sqlRessources));
  ASSERT_TRUE(dynamic_cast<TNetXiTQ*>(matieres)->DecrireStructureSQL({}, sqlMatieres));
  ASSERT_TRUE(dynamic_cast<TNetXiTQ*>(fichiers)->DecrireStructureSQL({}, sqlFichiers));
  ASSERT_TRUE(programmes->DecrireStructureSQL({}, sqlProgrammes));
  ASSERT_TRUE(contenus->DecrireStructureSQL({}, sqlContenus));
  ASSERT_TRUE(documents->DecrireStructureSQL({}, sqlDocuments));
  // Foreign keys name their target table, so the six tables that are referred to are described
  // beforehand. The map holds pointers to the local structures, which must outlive its use.
  const TStructuresParNom decrites{{sqlRessources.Nom(), &sqlRessources}, {sqlMatieres.Nom(), &sqlMatieres},
                                   {sqlFichiers.Nom(), &sqlFichiers},     {sqlProgrammes.Nom(), &sqlProgrammes},
                                   {sqlContenus.Nom(), &sqlContenus},     {sqlDocuments.Nom(), &sqlDocuments}};
  // Constraint names cannot be deduced from the table name: the keys of
  // TVQ_RELATIONPROGRAMMERESSOURCE use a shortened RELPROGRAMMERESSOURCE.
  struct Cas {
    TNetXiTQ* table;
    const char* description;
  } cas[] = {
      {documents,
       "TVQ_DOCUMENTJOINT: IDENT INTEGER NOT NULL; IDENTPROFESSEUR INTEGER NOT NULL; IDENTFICHIEREXTERNE INTEGER NOT "
       "NULL; PATHORIGINALSURCLIENT VARCHAR (255); PK PK_TVQ_DOCUMENTJOINT(IDENT) FK "
       "FK_DOCUMENTJOINTPROFESSEUR(IDENTPROFESSEUR>TVQ_RESSOURCE) FK "
       "FK_DOCUMENTJOINTFICHIEREXT(IDENTFICHIEREXTERNE>TVQ_FICHIEREXTERNE)"},
      {liens,
       "TVQ_RELATIONDOCUMENTJOINT: IDENT INTEGER NOT NULL; IDENTPROGRAMMECONTENU INTEGER NOT NULL; IDENTDOCUMENTJOINT "
       "INTEGER NOT NULL; PK PK_TVQ_RELATIONDOCUMENTJOINT(IDENT) IXU "
       "IX_TVQ_RELATIONDOCUMENTJOINT(IDENTPROGRAMMECONTENU,IDENTDOCUMENTJOINT) FK "
       "FK_RELDOCJOINTPROGRCONT(IDENTPROGRAMMECONTENU>TVQ_PROGRAMMECONTENU) FK "
       "FK_RELDOCJOINTDOCJOINT(IDENTDOCUMENTJOINT>TVQ_DOCUMENTJOINT)"},
      {programmes,
       "TVQ_PROGRAMME: IDENT INTEGER NOT NULL; NOM VARCHAR (40) NOT NULL; IDENTRESSOURCE INTEGER NOT NULL; "
       "IDENTMATIERE INTEGER; ESTDEPLOYE VARCHAR (3); PK PK_TVQ_PROGRAMME(IDENT) IXU "
       "IX_TVQ_PROGRAMME(NOM,IDENTRESSOURCE) FK FK_PROGRAMMERESSOURCE(IDENTRESSOURCE>TVQ_RESSOURCE) FK "
       "FK_PROGRAMMEMATIERE(IDENTMATIERE>TVQ_MATIERE)"},
      {contenus,
       "TVQ_PROGRAMMECONTENU: IDENT INTEGER NOT NULL; IDENTPROGRAMME INTEGER NOT NULL; NOM VARCHAR (20) NOT NULL; "
       "DESCRIPTION VARCHAR (80); NBSEANCE INTEGER; NOORDRE INTEGER; PK PK_TVQ_PROGRAMMECONTENU(IDENT) IXU "
       "IX_TVQ_PROGRAMMECONTENU(NOM,IDENTPROGRAMME) FK FK_PROGRAMMECONTENUPROGRAMME(IDENTPROGRAMME>TVQ_PROGRAMME)"},
      {relations,
       "TVQ_RELATIONPROGRAMMERESSOURCE: IDENT INTEGER NOT NULL; IDENTPROGRAMME INTEGER NOT NULL; IDENTRESSOURCE "
       "INTEGER NOT NULL; PK PK_TVQ_RELPROGRAMMERESSOURCE(IDENT) IXU "
       "IX_TVQ_RELPROGRAMMERESSOURCE(IDENTPROGRAMME,IDENTRESSOURCE) FK "
       "FK_RELPROGRAMMERESSPROGRAMME(IDENTPROGRAMME>TVQ_PROGRAMME) FK "
       "FK_RELPROGRAMMERESSRESSOURCE(IDENTRESSOURCE>TVQ_RESSOURCE)"},
  };
  for (const Cas& c : cas) EXPECT_EQ(DescriptionSQLEssai(c.table, decrites), c.description);

  // The rows show the special values: an apostrophe is doubled, a subject of 0 becomes NULL, an
  // empty description stays '' and a deployed programme gives 'oui'. Idents are printed as stored,
  // though none of these records exists in the base.
  struct Ligne {
    TNetXiTQ* table;
    const char* codec;
    const char* json;
    const char* ligne;
  } lignes[] = {
      {documents, "doj", R"({"ident": 4, "teacher": 7, "file": 8, "client_path": "C:\\l'\u00e9t\u00e9.doc"})",
       "4|7|8|'C:\\l''été.doc'"},
      {liens, "rdj", R"({"ident": 5, "content": 9, "document": 4})", "5|9|4"},
      {programmes, "pro", R"({"ident": 6, "name": "Latin", "resource": 7, "subject": 0, "deployed": 1})",
       "6|'Latin'|7|NULL|'oui'"},
      {contenus, "ctn",
       R"({"ident": 9, "programme": 6, "name": "Cic\u00e9ron", "description": "", "sessions": 3, "position": 2})",
       "9|6|'Cicéron'|''|3|2"},
      {relations, "rpr", R"({"ident": 10, "programme": 6, "resource": 11})", "10|6|11"},
  };
  for (const Ligne& l : lignes)
    EXPECT_EQ(LigneDocuments(l.table, CodecDocuments(std::string("encode ") + l.codec, l.json)), l.ligne) << l.json;
}

// Fills all five tables, has the written base checked by a script, reads it into a second base and
// writes it again.
TEST_F(DocumentsProgrammesCourants, ABaseWithThemWrittenAndReadBack) {
  const uint32_t prof = Ressource("PROF"), classe = Ressource("4D", GenreClasse);
  const uint32_t p = Programme("Physique", prof, Matiere("PC"));
  const uint32_t c1 = Contenu(p, "Optique", 1), c2 = Contenu(p, "Mécanique", 2);
  const uint32_t d = Document(prof, Fichier("1\\optique.pdf"));
  ASSERT_TRUE(Lien(c1, d) && Lien(c2, d) && Relation(p, classe));

  const std::string valeur = EcrireBaseModele(*base);
  // The process number keeps two runs at the same time from sharing the file.
  const std::string fichier = ::testing::TempDir() + "documents_programmes_" + std::to_string(getpid()) + ".tvq";
  // The first four bytes of the value are left out of the file, while the reading below takes the
  // value whole. The stream is a temporary, closed at the end of the statement, so the file is
  // complete before the script opens it.
  std::ofstream(fichier, std::ios::binary) << valeur.substr(4);
  // The script gets each table with its record size, the same sizes as in the registration test.
  auto blocs = LignesPython("blocs_base.py", fichier + " PRO=60,CTN=120,RELATIONPROGRAMMERESSOURCE=12,DOJ=268,RDJ=12",
                            "", "model/tests/tools");
  // Removed before the assertions, so a failing check leaves no file behind.
  std::remove(fichier.c_str());
  ASSERT_FALSE(blocs.empty());
  EXPECT_EQ(blocs.back(), "ok");

  TBaseModeleEssai lue(1);
  Ref<IResultat> r = RelireBaseModele(lue, valeur);
  // A result may be present without being an error, so its presence alone does not fail the test.
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  const std::pair<const char*, uint32_t> nombres[] = {
      {"PRO", 1}, {"CTN", 2}, {"RELATIONPROGRAMMERESSOURCE", 1}, {"DOJ", 1}, {"RDJ", 2}};
  for (const auto& [table, nombre] : nombres) EXPECT_EQ(lue.ChercherTable(table)->NombreArticles(), nombre) << table;
  // The strictest check: a field lost or changed by the reading, or records put in another order,
  // would alter the bytes.
  EXPECT_EQ(EcrireBaseModele(lue), valeur) << "written back byte for byte";
}

}  // namespace
}  // namespace tq
