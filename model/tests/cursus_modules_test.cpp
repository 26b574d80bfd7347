// Curricula, modules and their links: every stored layout against the
// Python codec, the unique label and code pairs, the extraction flag on
// reading, the verifiers of the links, the lookups and walks, the classes of
// a curriculum, the contribution sums and the SQL descriptions.
#include <gtest/gtest.h>

#include <cstring>

#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/cursus_module.h"
#include "model/entities/matiere.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// A base of that stored version (own, or the current one) with its three tables.
struct TBaseCursus {
  // Works in two ways. Without a current base it creates and owns one of the given version; with
  // one it borrows it, and the version argument then has no effect.
  explicit TBaseCursus(TypeVersion version = VersionModeleEssai(7, 0, 7, 5), TSupNetBase* courante = nullptr)
      : propre(courante ? nullptr : std::make_unique<TBaseModeleEssai>()), base(courante ? courante : propre.get()) {
    if (propre) {
      propre->SetVersionBase(version, true);
      propre->CreerParametresBase();
    }
    // The tables are looked up after the version is set, since the version decides their classes.
    // All three pointers belong to the base.
    cursus = TableCursusDe(base);
    modules = TableModulesDe(base);
    liens = TableRelationsCursusModuleDe(base);
  }
  // The article; 0 when refused.
  uint32_t Element(TNetXi* t, const std::string& libelle, const std::string& code, int32_t numero = 0) {
    // The curriculum record also serves to create modules, so this relies on both memory records
    // having the same layout. The Numero matters for older links, which name their two ends by it.
    TypeCursusMemoire c;
    InitialiserCursus(c);
    c.Numero = numero;
    c.Libelle = Type_ChaineCourte50::DepuisTexte(libelle);
    c.Code = Type_ChaineCourte20::DepuisTexte(code);
    uint32_t article = 0;
    Ref<IResultat> echec(t->CreerArticle(&c, article));
    // Whatever error is returned counts as a refusal, and 0 is free to say so because the tests
    // take a created article to be nonzero.
    return echec ? 0 : article;
  }
  // Takes article numbers, curriculum first, and returns 0 when refused, for instance when the
  // pair is already linked.
  uint32_t Lien(uint32_t c, uint32_t m) {
    TypeRelationCursusModuleMemoire l;
    InitialiserRelationCursusModule(l);
    l.Cursus = c;
    l.Module = m;
    uint32_t article = 0;
    Ref<IResultat> echec(liens->CreerArticle(&l, article));
    return echec ? 0 : article;
  }
  // Gives the IDENT of an article, the number that current stored records use for references.
  uint32_t Ident(TNetXi* t, uint32_t article) {
    uint32_t ident = 0;
    t->GetIdentArticle(article, ident);
    return ident;
  }
  template <class T>
  std::string Stocker(TNetXiTQ* t, uint32_t article) {
    // T must be the memory record of table t: GetArticle fills it through an untyped pointer, so
    // the compiler cannot catch a mismatch.
    T m{};
    t->GetArticle(article, &m);
    // Filled with 0xEE so that a byte the writer leaves alone is visible. The size comes from the
    // table, so the same code serves the 76, 77 and 12 byte records.
    std::vector<uint8_t> s(static_cast<size_t>(t->GetTailleEnregistrement()), 0xEE);
    Ref<IResultat> r(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&m), s.data(), 0, article));
    EXPECT_FALSE(r) << TexteResultatDetaille(r.get());
    return ChaineEnHexa(std::string(s.begin(), s.end()));
  }
  // Stored bytes read as a file read (genre 0) or a modification order
  // (genre 1) does; the errors' text.
  template <class T>
  std::string Lire(TNetXiTQ* t, const std::string& hexa, T& m, int genre = 0) {
    // The record m is used as the caller left it, whatever the genre, so a test can put values in
    // it beforehand and see which ones a read clears or keeps.
    const std::string s = HexaEnChaine(hexa);
    EXPECT_EQ(s.size(), static_cast<size_t>(t->GetTailleEnregistrement()));
    Ref<IResultat> r(
        t->LireEnregistrement(reinterpret_cast<const uint8_t*>(s.data()), reinterpret_cast<uint8_t*>(&m), genre));
    return r ? TexteResultatDetaille(r.get()) : std::string();
  }

  // Declared before base because members are initialised in declaration order and base takes its
  // pointer from here. Stays null when the base is borrowed.
  std::unique_ptr<TBaseModeleEssai> propre;
  TSupNetBase* base;
  TNetCursus* cursus = nullptr;
  TNetModule* modules = nullptr;
  TNetRelationCursusModule* liens = nullptr;
};

// Builds the line exactly as the codec prints it, keys in alphabetical order. Nothing is escaped,
// so labels and codes must hold no quotation mark or backslash.
std::string JsonElementCursus(uint32_t ident, const std::string& libelle, const std::string& code) {
  return "{\"code\": \"" + code + "\", \"ident\": " + std::to_string(ident) + ", \"label\": \"" + libelle + "\"}";
}

// The three tables do not change layout at the same versions: at 4.0.5 curricula have a 31 byte
// record of their own, while modules and links already use the layout found at 6.0.98.
TEST(CursusModules, RegisteredByVersion) {
  struct Cas {
    TypeVersion version;
    int32_t cursus, module, lien;
    const char *classeCursus, *classeModule, *classeLien;
  } cas[] = {
      {VersionModeleEssai(7, 0, 7, 5), 76, 77, 12, "TNetCursus", "TNetModule", "TNetRelationCursusModule"},
      {VersionModeleEssai(6, 0, 98, 0), 52, 52, 8, "TNetCursusAvant7_0_0", "TNetModuleAvant7_0_0",
       "TNetRelationCursusModuleAvant7_0_0"},
      {VersionModeleEssai(4, 0, 5, 0), 31, 52, 8, "TNetCursusAvant4_0_99", "TNetModuleAvant7_0_0",
       "TNetRelationCursusModuleAvant7_0_0"},
  };
  for (const Cas& c : cas) {
    TBaseCursus b(c.version);
    ASSERT_TRUE(b.cursus && b.modules && b.liens);
    EXPECT_EQ(b.cursus->GetTailleEnregistrement(), c.cursus);
    EXPECT_EQ(b.cursus->NomClasse(), c.classeCursus);
    EXPECT_EQ(b.modules->GetTailleEnregistrement(), c.module);
    EXPECT_EQ(b.modules->NomClasse(), c.classeModule);
    EXPECT_EQ(b.liens->GetTailleEnregistrement(), c.lien);
    EXPECT_EQ(b.liens->NomClasse(), c.classeLien);
  }
}

// Writes one curriculum, one module and one link, has the codec decode the bytes, then reads the
// same bytes back in C++ and compares the records.
TEST(CursusModules, CurrentLayoutsThroughTheCodec) {
  TBaseCursus b;
  const uint32_t c = b.Element(b.cursus, "Licence d'histoire", "L-HIST");
  // 60 and 25 characters are more than the fields hold, to show that long texts are cut rather
  // than refused.
  const uint32_t m = b.Element(b.modules, std::string(60, 'M'), std::string(25, 'c'));
  ASSERT_TRUE(c && m);
  const std::string sc = b.Stocker<TypeCursusMemoire>(b.cursus, c);
  const std::string sm = b.Stocker<TypeModuleMemoire>(b.modules, m);
  EXPECT_EQ(LignePythonModele("cursus_modules.py", "decode element", sc + "\n"),
            JsonElementCursus(b.Ident(b.cursus, c), "Licence d'histoire", "L-HIST"));
  // Cut to 50 and 20 characters; the module's 77th byte is written 0.
  EXPECT_EQ(LignePythonModele("cursus_modules.py", "decode element", sm + "\n"),
            JsonElementCursus(b.Ident(b.modules, m), std::string(50, 'M'), std::string(20, 'c')));
  // Two hexadecimal digits per byte, so the 77th byte starts at digit 152. The 0xEE filling of
  // Stocker proves that the writer sets this byte.
  EXPECT_EQ(sm.substr(2 * 76), "00");

  const uint32_t l = b.Lien(c, m);
  ASSERT_NE(l, 0u);
  EXPECT_EQ(LignePythonModele("cursus_modules.py", "decode lien",
                              b.Stocker<TypeRelationCursusModuleMemoire>(b.liens, l) + "\n"),
            "{\"curriculum\": " + std::to_string(b.Ident(b.cursus, c)) + ", \"ident\": " +
                std::to_string(b.Ident(b.liens, l)) + ", \"module\": " + std::to_string(b.Ident(b.modules, m)) + "}");

  // Read back: the same record, not extracted as read from a file; a
  // modification order keeps the flag the record has.
  TypeCursusMemoire lu{}, ecrit{};
  // A newly created curriculum is marked as extracted. The flag is then set by hand before each
  // read, so that clearing it (genre 0) and keeping it (genre 1) can be told apart.
  b.cursus->GetArticle(c, &ecrit);
  EXPECT_EQ(ecrit.EstExtrait, 1);
  lu.EstExtrait = 1;
  EXPECT_EQ(b.Lire(b.cursus, sc, lu), "");
  EXPECT_EQ(lu.EstExtrait, 0);
  lu.EstExtrait = 1;
  EXPECT_EQ(b.Lire(b.cursus, sc, lu, 1), "");
  EXPECT_EQ(lu.EstExtrait, 1);
  // The Numero is not among the fields the codec decodes, so it is copied over before the two
  // records are compared byte for byte.
  lu.Numero = ecrit.Numero;
  EXPECT_EQ(std::memcmp(&lu, &ecrit, sizeof lu), 0);
  TypeRelationCursusModuleMemoire lien{};
  // The link is stored with the IDENTs of its two ends; reading must give back their article
  // numbers.
  EXPECT_EQ(b.Lire(b.liens, b.Stocker<TypeRelationCursusModuleMemoire>(b.liens, l), lien), "");
  EXPECT_EQ(lien.Cursus, c);
  EXPECT_EQ(lien.Module, m);
}

TEST(CursusModules, OlderLayoutsFromTheCodec) {
  // A curriculum of a 4.0.5 base: no code, a new IDENT.
  TBaseCursus v4(VersionModeleEssai(4, 0, 5, 0));
  const std::vector<std::string> anciens = LignesPython(
      "cursus_modules.py", "encode element 31", "{\"label\": \"BTS tourisme\"}\n{\"label\": \"Master 2\"}\n",
      "model/tests/tools");
  ASSERT_EQ(anciens.size(), 2u);
  TypeCursusMemoire a{}, a2{};
  // The 31 byte layout has no code. The text put here first shows that the reader clears the field
  // instead of leaving it alone.
  a.Code = Type_ChaineCourte20::DepuisTexte("reste");
  EXPECT_EQ(v4.Lire(v4.cursus, anciens[0], a), "");
  EXPECT_EQ(v4.Lire(v4.cursus, anciens[1], a2), "");
  EXPECT_EQ(LibelleCursus(a), "BTS tourisme");
  EXPECT_EQ(CodeCursus(a), "");
  EXPECT_NE(a.Ident, 0u);
  // The records bring no IDENT, so each read draws a new one, and the second is higher than the
  // first.
  EXPECT_GT(a2.Ident, a.Ident);

  // Before 6.0.99: curricula and modules in 52 bytes; links by Numero.
  TBaseCursus v6(VersionModeleEssai(6, 0, 3, 0));
  // The longest texts the test uses for this layout: 30 and 20 characters, which leave two of the
  // 52 bytes.
  const std::vector<std::string> elements =
      LignesPython("cursus_modules.py", "encode element 52",
                   "{\"label\": \"" + std::string(30, 'L') + "\", \"code\": \"" + std::string(20, 'C') + "\"}\n",
                   "model/tests/tools");
  ASSERT_EQ(elements.size(), 1u);
  // The same bytes are read through both tables, since curricula and modules share this layout.
  for (TNetXiTQ* t : {static_cast<TNetXiTQ*>(v6.cursus), static_cast<TNetXiTQ*>(v6.modules)}) {
    TypeCursusMemoire e{};
    EXPECT_EQ(v6.Lire(t, elements[0], e), "");
    EXPECT_EQ(LibelleCursus(e), std::string(30, 'L'));
    EXPECT_EQ(CodeCursus(e), std::string(20, 'C'));
    EXPECT_NE(e.Ident, 0u);
  }
  // Numeros 40 and 41 are the ones the encoded links name. The second encoded link names module
  // 99, which does not exist.
  const uint32_t c = v6.Element(v6.cursus, "C", "1", 40);
  const uint32_t m = v6.Element(v6.modules, "M", "1", 41);
  const std::vector<std::string> liens = LignesPython(
      "cursus_modules.py", "encode lien 8",
      "{\"curriculum\": 40, \"module\": 41}\n{\"curriculum\": 40, \"module\": 99}\n", "model/tests/tools");
  ASSERT_EQ(liens.size(), 2u);
  TypeRelationCursusModuleMemoire l{};
  EXPECT_EQ(v6.Lire(v6.liens, liens[0], l), "");
  EXPECT_EQ(l.Cursus, c);
  EXPECT_EQ(l.Module, m);
  EXPECT_NE(l.Ident, 0u);
  // An unknown module is an error of the read.
  EXPECT_NE(v6.Lire(v6.liens, liens[1], l), "");
}

// What must be unique is the pair of label and code: either may be repeated with a different
// partner. The cases run in order and each depends on those accepted before it.
TEST(CursusModules, LabelAndCodeAreUniqueBothWays) {
  struct Cas {
    const char *libelle, *code;
    bool accepte;
  } cas[] = {
      {"Anglais", "ANG", true},
      {"anglais", "ang", false},  // the same pair, case ignored
      {"Anglais", "ANG2", true},  // the same label, another code
      {"Anglais 2", "ANG", true},  // the same code, another label
      {"Anglais 2", "ANG", false},
  };
  // One base for both tables: the same pairs are accepted again for modules, so curricula and
  // modules do not clash with each other.
  TBaseCursus b;
  for (TNetXi* t : {static_cast<TNetXi*>(b.cursus), static_cast<TNetXi*>(b.modules)})
    for (const Cas& c : cas) EXPECT_EQ(b.Element(t, c.libelle, c.code) != 0, c.accepte) << c.libelle << " " << c.code;
  // One link per pair.
  const uint32_t c = b.Element(b.cursus, "X", "X"), m = b.Element(b.modules, "X", "X");
  EXPECT_NE(b.Lien(c, m), 0u);
  // The second attempt with the same pair is refused, which Lien reports as 0.
  EXPECT_EQ(b.Lien(c, m), 0u);
}

// Three links are created, then one loses its module and another its curriculum. With correction
// on, the verifiers must report and delete these two and leave the first in place.
TEST(CursusModules, VerifiersDeleteLinksWithoutCurriculumOrModule) {
  TBaseCursus b;
  const uint32_t c1 = b.Element(b.cursus, "C1", "1"), c2 = b.Element(b.cursus, "C2", "2");
  const uint32_t m1 = b.Element(b.modules, "M1", "1"), m2 = b.Element(b.modules, "M2", "2");
  const uint32_t bon = b.Lien(c1, m1), sansModule = b.Lien(c1, m2), sansCursus = b.Lien(c2, m1);
  ASSERT_TRUE(bon && sansModule && sansCursus);
  // Deleting a module or a curriculum leaves its links behind; that is the state the verifiers
  // have to repair.
  Ref<IResultat>(b.modules->SupprimerArticle(m2));
  Ref<IResultat>(b.cursus->SupprimerArticle(c2));
  // The verifiers are declared before Verifier is called. The correction option is what allows it
  // to delete links here.
  b.liens->DeclarerVerificateurs();
  TOptionsVerification options(false, OV_Globale, TypeOptionsVerification{OV_AvecCorrection});
  Ref<IResultat> erreurs(b.liens->Verifier(&options));
  ASSERT_TRUE(erreurs);
  const std::string texte = TexteResultatDetaille(erreurs.get());
  // The texts quote the article number held by the link, not an IDENT, so they can be built from
  // m2 and c2 after the deletion.
  EXPECT_NE(texte.find("Impossible d'accèder au module = " + std::to_string(m2)), std::string::npos) << texte;
  EXPECT_NE(texte.find("Impossible d'accèder au cursus = " + std::to_string(c2)), std::string::npos) << texte;
  EXPECT_TRUE(b.liens->ExisteArticle(bon));
  EXPECT_FALSE(b.liens->ExisteArticle(sansModule));
  EXPECT_FALSE(b.liens->ExisteArticle(sansCursus));
}

TEST(CursusModules, SqlDescriptionsAndRows) {
  TBaseCursus b;
  const uint32_t c = b.Element(b.cursus, "Licence", "L3");
  const uint32_t m = b.Element(b.modules, "Droit", "D1");
  const uint32_t l = b.Lien(c, m);
  // One case per table: the stored bytes to fill a row from, then the expected names, columns and
  // values.
  struct Cas {
    TNetXiTQ* table;
    std::string stocke;
    const char *nom, *colonnes, *pk, *index;
    std::string valeurs;
  } cas[] = {
      {b.cursus, b.Stocker<TypeCursusMemoire>(b.cursus, c), "TVQ_CURSUS", "IDENT! LIBELLE! CODE ", "PK_TVQ_CURSUS",
       "IX_TVQ_CURSUS", std::to_string(b.Ident(b.cursus, c)) + "|'Licence'|'L3'"},
      {b.modules, b.Stocker<TypeModuleMemoire>(b.modules, m), "TVQ_MODULE", "IDENT! LIBELLE! CODE ", "PK_TVQ_MODULE",
       "IX_TVQ_MODULE", std::to_string(b.Ident(b.modules, m)) + "|'Droit'|'D1'"},
      {b.liens, b.Stocker<TypeRelationCursusModuleMemoire>(b.liens, l), "TVQ_RELATIONCURSUSMODULE",
       "IDENT! IDENTCURSUS! IDENTMODULE! ", "PK_TVQ_RELATIONCURSUSMODULE", "IX_TVQ_RELATIONCURSUSMODULE",
       std::to_string(b.Ident(b.liens, l)) + "|" + std::to_string(b.Ident(b.cursus, c)) + "|" +
           std::to_string(b.Ident(b.modules, m))},
  };
  // Curricula and modules are described first, because the foreign keys of the links refer to
  // these two structures.
  TStructureTable tableCursus, tableModules;
  ASSERT_TRUE(b.cursus->DecrireStructureSQL({}, tableCursus));
  ASSERT_TRUE(b.modules->DecrireStructureSQL({}, tableModules));
  for (Cas& x : cas) {
    SCOPED_TRACE(x.nom);
    TStructureTable t;
    ASSERT_TRUE(x.table->DecrireStructureSQL({{"TVQ_CURSUS", &tableCursus}, {"TVQ_MODULE", &tableModules}}, t));
    EXPECT_EQ(t.Nom(), x.nom);
    std::string colonnes;
    for (const auto& champ : t.Champs()) colonnes += champ->Nom() + (champ->NonNul() ? "! " : " ");
    EXPECT_EQ(colonnes, x.colonnes);
    ASSERT_NE(t.ContraintePK(), nullptr);
    EXPECT_EQ(t.ContraintePK()->Nom(), x.pk);
    ASSERT_EQ(t.Index().size(), 1u);
    EXPECT_EQ(t.Index()[0]->Nom(), x.index);
    EXPECT_TRUE(t.Index()[0]->Unique());
    const std::string s = HexaEnChaine(x.stocke);
    // The row is filled from the stored bytes, so the reference columns of a link show IDENTs.
    // Texts come out quoted: the curriculum gives its IDENT, then 'Licence' and 'L3', joined by
    // bars.
    x.table->RemplirLigneSQL(t, reinterpret_cast<const uint8_t*>(s.data()));
    std::string valeurs, v;
    for (int32_t i = 0; i < t.NombreChamps(); ++i) {
      t.Champ(i)->GetValeurSQL(v);
      valeurs += (i ? "|" : "") + v;
    }
    EXPECT_EQ(valeurs, x.valeurs);
    // The links are the one table with foreign keys, the curriculum's before the module's.
    if (x.table == b.liens) {
      ASSERT_EQ(t.ContraintesFK().size(), 2u);
      EXPECT_EQ(t.ContraintesFK()[0]->Nom(), "FK_RELATIONCURSUSMODULECURSUS");
      EXPECT_EQ(t.ContraintesFK()[1]->Nom(), "FK_RELATIONCURSUSMODULEMODULE");
    }
  }
}

// The routines on the current base.
class CursusModulesCourants : public EssaiBaseCouranteModele {
 protected:
  // The base class provides the current base, so it runs first, and a fatal failure there ends the
  // set-up before that base is used. The links made are C1 with M1 and M2, and C2 with M1; one
  // curriculum and one module stay without links.
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    if (HasFatalFailure()) return;
    b = std::make_unique<TBaseCursus>(VersionModeleEssai(7, 0, 7, 5), base);
    c1 = b->Element(b->cursus, "C1", "1");
    c2 = b->Element(b->cursus, "C2", "2");
    vide = b->Element(b->cursus, "Sans module", "0");
    m1 = b->Element(b->modules, "M1", "1");
    m2 = b->Element(b->modules, "M2", "2");
    seul = b->Element(b->modules, "Seul", "3");
    l11 = b->Lien(c1, m1);
    l12 = b->Lien(c1, m2);
    l21 = b->Lien(c2, m1);
  }
  // Makes the article current in its table, as the routines without an argument need. A failed
  // ASSERT leaves this helper but not the calling test.
  void Positionner(TNetXi* t, uint32_t article) { ASSERT_TRUE(XiLire(t->GetXi(), article)); }
  uint32_t Courant(TNetXi* t) { return XiArticleCourant(t->GetXi()); }

  std::unique_ptr<TBaseCursus> b;
  // Article numbers, not IDENTs. In the link names the first digit is the curriculum and the
  // second the module.
  uint32_t c1 = 0, c2 = 0, vide = 0, m1 = 0, m2 = 0, seul = 0, l11 = 0, l12 = 0, l21 = 0;
};

using Liste = std::vector<uint32_t>;

TEST_F(CursusModulesCourants, LookupsAndLists) {
  // Starts at 7 so that the failed search below can be seen to reset it to 0.
  uint32_t lien = 7;
  EXPECT_TRUE(ChercherRelationCursusModule(m2, c1, lien));
  EXPECT_EQ(lien, l12);
  EXPECT_FALSE(ChercherRelationCursusModule(m2, c2, lien));
  EXPECT_EQ(lien, 0u);
  // The argument order differs: the class's routine takes the curriculum first, the free function
  // of the same name takes the module first. Both are plain numbers, so a swap compiles.
  EXPECT_TRUE(TRelationCursusModule::ChercherRelationCursusModule(c2, m1, lien));
  EXPECT_EQ(lien, l21);

  // The 99 already in the list must be gone afterwards: the result replaces the content, and the
  // count returned equals its size.
  Liste l{99};
  EXPECT_EQ(ListerRelationsDeCursus(c1, l), 2);
  EXPECT_EQ(l, (Liste{l11, l12}));
  EXPECT_EQ(ListerModulesDeCursus(c1, l), 2);
  EXPECT_EQ(l, (Liste{m1, m2}));
  EXPECT_EQ(ListerRelationsDeModule(m1, l), 2);
  EXPECT_EQ(l, (Liste{l11, l21}));
  EXPECT_EQ(ListerCursusDeModule(m1, l), 2);
  EXPECT_EQ(l, (Liste{c1, c2}));
  EXPECT_EQ(ListerModulesDeCursus(vide, l), 0);
  EXPECT_TRUE(l.empty());
  EXPECT_TRUE(EstModuleDansUnCursus(m2));
  EXPECT_FALSE(EstModuleDansUnCursus(seul));
}

// Deletes the current link; counts the calls, stops at the second.
struct TAppelsLienCursus {
  // The table to delete from; not owned.
  TNetRelationCursusModule* liens;
  // The links met, in order of call. Its size also decides when the walk stops.
  Liste vus;
};
// Called by the walks with the link to handle as the current one; donnees must point to a
// TAppelsLienCursus. Returning true stops the walk, and the walk then returns true itself.
bool SupprimerLienCursusCourant(void* donnees) {
  auto* a = static_cast<TAppelsLienCursus*>(donnees);
  const uint32_t lien = XiArticleCourant(a->liens->GetXi());
  a->vus.push_back(lien);
  // Deletes the very link the walk stands on, the hardest case for a walk that must still find the
  // next one.
  Ref<IResultat>(a->liens->SupprimerArticle(lien));
  return a->vus.size() == 2;
}

TEST_F(CursusModulesCourants, WalksOverTheLinksKeepTheCursors) {
  // The cursors are placed before the walk so the test can check that both are restored. L21 is
  // chosen because it belongs to the other curriculum and survives the deletions.
  Positionner(b->liens, l21);
  Positionner(b->cursus, c1);
  TAppelsLienCursus appels{b->liens, {}};
  EXPECT_TRUE(PourChaqueRelationDuCursusCourant(&SupprimerLienCursusCourant, &appels));
  EXPECT_EQ(appels.vus, (Liste{l11, l12}));
  EXPECT_EQ(Courant(b->cursus), c1);
  EXPECT_EQ(Courant(b->liens), l21);
  // What the routine deletes is not called: the module's first link is gone.
  Positionner(b->modules, m1);
  // Emptied so that the stop at the second call counts from zero again. One link of M1 is left, so
  // the walk ends by itself and returns false.
  appels.vus.clear();
  EXPECT_FALSE(PourChaqueRelationDuModuleCourant(&SupprimerLienCursusCourant, &appels));
  EXPECT_EQ(appels.vus, (Liste{l21}));
  EXPECT_EQ(Courant(b->modules), m1);
  // C1 is still the current curriculum and has no link left. A call would bring the list to two
  // entries and return true, so false shows that the routine was not called.
  EXPECT_FALSE(PourChaqueModuleDuCursus(&SupprimerLienCursusCourant, &appels));
}

// A curriculum has a class when a resource of genre GenreClasse names it. The other genre tried
// here, a teacher, names C1 and must not count.
TEST_F(CursusModulesCourants, ClassesOfACurriculum) {
  TypeRessourceMemoire r{};
  r.Genre = GenreClasse;
  r.Nom = Type_ChaineCourte30::DepuisTexte("6A");
  r.Eleves.Cursus = c2;
  uint32_t classe = 0;
  ASSERT_FALSE(Ref<IResultat>(base->ChercherTable("RESSOURCE")->CreerArticle(&r, classe)));
  // A teacher of the curriculum does not count.
  r.Genre = GenreProfesseur;
  r.Eleves.Cursus = c1;
  uint32_t professeur = 0;
  ASSERT_FALSE(Ref<IResultat>(base->ChercherTable("RESSOURCE")->CreerArticle(&r, professeur)));
  // Placed on a third curriculum so that the searches by number, including one for an article that
  // does not exist, can be seen to leave the cursor where it was.
  Positionner(b->cursus, vide);
  EXPECT_TRUE(CursusAUneClasse(c2));
  EXPECT_FALSE(CursusAUneClasse(c1));
  EXPECT_FALSE(CursusAUneClasse(999));
  EXPECT_EQ(Courant(b->cursus), vide);
  // The variant without an argument works on the current curriculum, so the cursor must be moved
  // first.
  Positionner(b->cursus, c2);
  EXPECT_TRUE(CursusCourantAUneClasse());
}

// Contributions are attached to a module or to a curriculum. A curriculum's total is its own
// contributions plus those of each linked module.
TEST_F(CursusModulesCourants, ContributionSums) {
  TNetApportMatiere* apports = TableApportMatiereCourante();
  ASSERT_NE(apports, nullptr);
  uint32_t matieres[3] = {};
  for (int i = 0; i < 3; ++i) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetCodeMatiere(m, "M" + std::to_string(i));
    SetLibelleMatiere(m, "M" + std::to_string(i));
    ASSERT_FALSE(Ref<IResultat>(base->ChercherTable("MATIERE")->CreerArticle(&m, matieres[i])));
  }
  // The genre tells whether element is a module's or a curriculum's article number; the two tables
  // number their articles separately, so the number alone would be ambiguous.
  const auto apport = [&](uint8_t genre, uint32_t element, uint32_t matiere, int32_t duree) {
    TypeApportMatiereMemoire a;
    InitialiserApportMatiere(a);
    a.Genre = genre;
    a.Element = element;
    a.Matiere = matiere;
    a.Apport = duree;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(apports->CreerArticle(&a, article)));
  };
  apport(ApportModule, m1, matieres[0], 150);
  apport(ApportModule, m1, matieres[1], 200);
  apport(ApportModule, m2, matieres[0], 75);
  apport(ApportCursus, c1, matieres[2], 1000);
  apport(ApportCursus, vide, matieres[0], 300);
  apport(ApportCursus, vide, matieres[1], -50);

  // C1 has 1000 of its own, plus 350 from M1 (150 + 200) and 75 from M2, which makes 1425. C2 has
  // nothing of its own and gets 350 through M1. The curriculum without modules has 300 - 50 = 250,
  // so negative contributions are subtracted.
  struct Cas {
    TNetXi* table;
    uint32_t article;
    int32_t duree;
  } cas[] = {{b->modules, m1, 350}, {b->modules, m2, 75},  {b->modules, seul, 0},
             {b->cursus, c1, 1425}, {b->cursus, c2, 350}, {b->cursus, vide, 250}};
  for (const Cas& c : cas) {
    // Both duration routines read the current record, so the article is made current before the
    // call.
    Positionner(c.table, c.article);
    const int32_t duree = c.table == b->modules ? DureeModuleCourant() : DureeCursusCourant();
    EXPECT_EQ(duree, c.duree) << c.article;
  }
}

}  // namespace
}  // namespace tq
