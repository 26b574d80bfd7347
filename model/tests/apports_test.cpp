// The subject contributions and their period links: the stored layouts
// against the Python codec both ways, the class contributions and the
// vanished calendars, the checks and their corrections through the
// services, the lookups and the element pair.
#include <gtest/gtest.h>

#include <cstring>

#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/resultats/resultat_base.h"
#include "base/serialisation/binary_formatter.h"
#include "base/serialisation/formatter.h"
#include "base/flux/flux.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/cursus_module.h"
#include "model/entities/matiere.h"
#include "model/entities/ressource.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// Row numbers of the two tables, as TableModele expects them.
constexpr int kLigneApports = 32;
constexpr int kLigneLiensApports = 41;
using ListeApports = std::vector<uint32_t>;

// A base of that version with a subject, curricula, modules, typologies, a
// class, a TD group and a calendar, each with a Numero of its own (100 on)
// so that the older layouts can name them.
struct TBaseApports {
  // Without courante the fixture builds and owns a base of the given version; with it, the fixture
  // works on the caller's base and the version is ignored.
  explicit TBaseApports(TypeVersion version = VersionModeleEssai(7, 0, 7, 5), TSupNetBase* courante = nullptr)
      : propre(courante ? nullptr : std::make_unique<TBaseModeleEssai>()), base(courante ? courante : propre.get()) {
    // A borrowed base already has its version and its parameters, so they are set on an owned one
    // alone.
    if (propre) {
      propre->SetVersionBase(version, true);
      propre->CreerParametresBase();
    }
    // Both are looked up by row and cast; a table of another class would leave a null pointer,
    // which RegisteredByVersion checks for.
    apports = dynamic_cast<TNetApportMatiere*>(base->TableModele(kLigneApports));
    liens = dynamic_cast<TNetRelationApportPeriode*>(base->TableModele(kLigneLiensApports));
    matiere = Matiere("MATH");
    cursus = Creer("CURSUS", 101);
    module = Creer("MODULE", 102);
    typologie = Creer("TYPOLOGIECOURS", 103);
    typologie2 = Creer("TYPOLOGIECOURS", 104);
    classe = Ressource(GenreClasse, "6A", 105);
    td = Ressource(GenreTD, "6A1", 106);
    calendrier = Creer("CALENDRIER", 107);
  }
  // Adds a record that is all zeros but for its number, in the first four bytes, and the few
  // fields its table needs. Returns the article number.
  uint32_t Creer(const char* table, uint32_t numero) {
    TNetXi* t = base->ChercherTable(table);
    // The size comes from the open table, so one method serves tables of different record layouts.
    std::vector<uint8_t> r(static_cast<size_t>(XiTailleArticle(t->GetXi())), 0);
    std::memcpy(r.data(), &numero, 4);
    if (std::strcmp(table, "CALENDRIER") == 0) r[8] = 1, r[9] = 'C';  // a label: not the default one
    if (std::strcmp(table, "TYPOLOGIECOURS") == 0) {
      // Names are unique; a class structure.
      const std::string nom = "T" + std::to_string(numero);
      // This t hides the table pointer of the same name until the block ends.
      TypeTypologieCoursMemoire& t = *reinterpret_cast<TypeTypologieCoursMemoire*>(r.data());
      t.Nom = ChaineCourte13DeTexte(nom);
      // The contribution checks report a typology without a structure, so the fixture's typologies
      // are given one.
      t.Structure = ST_Classe;
    }
    uint32_t article = 0;
    // Creation returns null on success; the Ref releases the error result otherwise.
    Ref<IResultat> echec(t->CreerArticle(r.data(), article));
    EXPECT_EQ(echec.get(), nullptr) << table;
    return article;
  }
  // The default number 100 is the one the older layouts' input rows give as their subject.
  uint32_t Matiere(const std::string& code, int32_t numero = 100) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    m.Numero = numero;
    SetCodeMatiere(m, code);
    SetLibelleMatiere(m, code);
    uint32_t article = 0;
    Ref<IResultat> echec(base->ChercherTable("MATIERE")->CreerArticle(&m, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // The genre decides what the resource is: the tests make classes, a TD group and a teacher with
  // it. The same text serves as name and code.
  uint32_t Ressource(uint8_t genre, const std::string& nom, int32_t numero) {
    TypeRessourceMemoire r{};
    r.Numero = numero;
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(nom);
    uint32_t article = 0;
    Ref<IResultat> echec(base->ChercherTable("RESSOURCE")->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr) << nom;
    return article;
  }
  // Maps an article number to the IDENT that the current stored layouts and the SQL rows carry; 0
  // when the table gives none.
  uint32_t Ident(const char* table, uint32_t article) {
    uint32_t ident = 0;
    base->ChercherTable(table)->GetIdentArticle(article, ident);
    return ident;
  }
  // Adds a contribution to the subject held in the matiere field, so a test changes subject by
  // assigning that field. Returns 0 when the table refuses the record.
  uint32_t Apport(uint8_t genre, uint32_t element, uint32_t typo, int32_t duree = 150) {
    TypeApportMatiereMemoire a;
    InitialiserApportMatiere(a);
    // Numbers follow the count of records already there, from 200 for an empty table, which keeps
    // them apart from the fixture's own 100 to 107.
    a.Numero = static_cast<int32_t>(200 + apports->NombreArticles());
    a.Apport = duree;
    a.Matiere = matiere;
    a.Genre = genre;
    a.Element = element;
    a.Typologie = typo;
    uint32_t article = 0;
    Ref<IResultat> echec(apports->CreerArticle(&a, article));
    return echec ? 0 : article;
  }
  // Adds a link without checking what it refers to, so tests can also make links to records that
  // do not exist. Returns 0 on refusal, as for a duplicate pair.
  uint32_t Lien(uint32_t ressource, uint32_t apport, uint32_t cal, uint32_t periode, uint8_t coche) {
    TypeRelationApportPeriodeMemoire l{};
    l.Ressource = ressource;
    l.Apport = apport;
    l.Calendrier = cal;
    l.Periode = periode;
    l.Coche = coche;
    uint32_t article = 0;
    Ref<IResultat> echec(liens->CreerArticle(&l, article));
    return echec ? 0 : article;
  }
  template <class T>
  std::string Stocker(TNetXiTQ* t, uint32_t article) {
    T m{};
    t->GetArticle(article, &m);
    // Filled with a value other than 0, so that a byte the writer leaves out shows up in the
    // decoded text instead of passing for a zero.
    std::vector<uint8_t> s(static_cast<size_t>(t->GetTailleEnregistrement()), 0xEE);
    // Converts the memory record to its stored form, where article numbers are replaced by the
    // references of the layout in force.
    Ref<IResultat> r(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&m), s.data(), 0, article));
    EXPECT_FALSE(r) << TexteResultatDetaille(r.get());
    return ChaineEnHexa(std::string(s.begin(), s.end()));
  }
  // Reads stored bytes as a file read does; the errors' text.
  template <class T>
  std::string Lire(TNetXiTQ* t, const std::string& hexa, T& m) {
    const std::string s = HexaEnChaine(hexa);
    // Checked before the read because the table takes a bare pointer and is not told the length.
    EXPECT_EQ(s.size(), static_cast<size_t>(t->GetTailleEnregistrement()));
    // Cleared first, so a field the reader leaves alone is 0 and not left from an earlier read.
    m = T{};
    Ref<IResultat> r(t->LireEnregistrement(reinterpret_cast<const uint8_t*>(s.data()), reinterpret_cast<uint8_t*>(&m), 0));
    return r ? TexteResultatDetaille(r.get()) : std::string();
  }

  // Declared before base, whose initialiser reads it; the order of these two fields matters.
  std::unique_ptr<TBaseModeleEssai> propre;
  TSupNetBase* base;
  TNetApportMatiere* apports = nullptr;
  TNetRelationApportPeriode* liens = nullptr;
  // Article numbers in their tables, not the Numero values 100 to 107 given at creation.
  uint32_t matiere, cursus, module, typologie, typologie2, classe, td, calendrier;
};

// The texts of a verification run with corrections, joined by "|".
std::string VerifierAvecCorrection(TNetXi* t) {
  // The correction option makes the check call the client hooks, so a test decides through them
  // whether a correction succeeds.
  TOptionsVerification options(false, OV_Globale, TypeOptionsVerification{OV_AvecCorrection});
  TErreur* erreurs = t->Verifier(&options);
  // A null result means nothing to report. Otherwise the caller owns the errors and releases them
  // once their text is taken.
  if (!erreurs) return {};
  std::string texte = TexteResultatDetaille(erreurs);
  erreurs->Liberer();
  return texte;
}

bool Contient(const std::string& texte, const std::string& partie) { return texte.find(partie) != std::string::npos; }

TEST(Apports, RegisteredByVersion) {
  // Expected stored sizes and class names for one version.
  struct Cas {
    TypeVersion version;
    int32_t apport, lien;
    const char *classeApport, *classeLien;
  } cas[] = {{VersionModeleEssai(7, 0, 7, 5), 21, 21, "TNetApportMatiere", "TNetRelationApportPeriode"},
             {VersionModeleEssai(6, 0, 98, 0), 20, 20, "TNetApportMatiereAvant7_0_0",
              "TNetRelationApportPeriodeAvant7_0_0"},
             {VersionModeleEssai(4, 0, 98, 0), 16, 20, "TNetApportMatiereAvant4_0_99",
              "TNetRelationApportPeriodeAvant7_0_0"}};
  // The contribution has three layouts across these versions but the link two: at 4.0.98
  // contributions take 16 bytes while links keep the 20 of 6.0.98.
  for (const Cas& c : cas) {
    TBaseApports b(c.version);
    ASSERT_NE(b.apports, nullptr);
    ASSERT_NE(b.liens, nullptr);
    EXPECT_EQ(b.apports->GetTailleEnregistrement(), c.apport);
    EXPECT_EQ(b.apports->NomClasse(), c.classeApport);
    EXPECT_EQ(b.liens->GetTailleEnregistrement(), c.lien);
    EXPECT_EQ(b.liens->NomClasse(), c.classeLien);
  }
}

TEST(Apports, CurrentLayoutsThroughTheCodec) {
  TBaseApports b;
  // A negative duration checks that the sign survives the stored form.
  const uint32_t a = b.Apport(ApportModule, b.module, b.typologie, -150);
  ASSERT_NE(a, 0u);
  // The second call differs in duration alone, which does not make it another contribution.
  EXPECT_EQ(b.Apport(ApportModule, b.module, b.typologie), 0u) << "(subject, typology) unique in an element";
  const std::string s = b.Stocker<TypeApportMatiereMemoire>(b.apports, a);
  // The Python codec decodes the same bytes independently. It must find IDENTs where the memory
  // record holds article numbers.
  EXPECT_EQ(LignePythonModele("apports.py", "decode-apport", s + "\n"),
            "{\"duration\": -150, \"element\": " + std::to_string(b.Ident("MODULE", b.module)) +
                ", \"genre\": 2, \"ident\": " + std::to_string(b.Ident("APPORTMATIERE", a)) +
                ", \"subject\": " + std::to_string(b.Ident("MATIERE", b.matiere)) +
                ", \"typology\": " + std::to_string(b.Ident("TYPOLOGIECOURS", b.typologie)) + "}");
  TypeApportMatiereMemoire lu, ecrit{};
  EXPECT_EQ(b.Lire(b.apports, s, lu), "");
  // The original is fetched again to compare it with what was read from its stored bytes.
  b.apports->GetArticle(a, &ecrit);
  ecrit.Numero = lu.Numero;  // not stored
  // Compares the whole records, so a field lost or shifted by either direction fails here without
  // being named.
  EXPECT_EQ(std::memcmp(&lu, &ecrit, sizeof lu), 0);

  const uint32_t l = b.Lien(b.td, a, b.calendrier, 3, 1);
  // Given period 4 but no calendar, to see below what becomes of the period.
  const uint32_t sansCalendrier = b.Lien(b.classe, a, 0, 4, 0);
  // Refused although calendar, period and tick all differ from the first link, since none of them
  // is part of the key.
  EXPECT_EQ(b.Lien(b.td, a, 0, 0, 0), 0u) << "one link per resource and contribution";
  EXPECT_EQ(LignePythonModele("apports.py", "decode-lien", b.Stocker<TypeRelationApportPeriodeMemoire>(b.liens, l) + "\n"),
            "{\"calendar\": " + std::to_string(b.Ident("CALENDRIER", b.calendrier)) +
                ", \"contribution\": " + std::to_string(b.Ident("APPORTMATIERE", a)) +
                ", \"ident\": " + std::to_string(b.Ident("RELATIONAPPORTPERIODE", l)) +
                ", \"period\": 3, \"resource\": " + std::to_string(b.Ident("RESSOURCE", b.td)) + ", \"ticked\": 1}");
  // Without a calendar the period is written 0.
  const std::string vide = LignePythonModele(
      "apports.py", "decode-lien", b.Stocker<TypeRelationApportPeriodeMemoire>(b.liens, sansCalendrier) + "\n");
  EXPECT_TRUE(Contient(vide, "\"calendar\": 0,") && Contient(vide, "\"period\": 0,")) << vide;
}

TEST(Apports, ClassContributionsAreReadWithoutElementThenDeleted) {
  TBaseApports b;
  const uint32_t a = b.Apport(ApportCursus, b.cursus, b.typologie);
  std::string s = b.Stocker<TypeApportMatiereMemoire>(b.apports, a);
  // Genre 1, the element a class.
  std::string octets = HexaEnChaine(s);
  // In the current layout the genre is byte 12 and the element takes bytes 13 to 16, which is
  // unaligned and therefore copied with memcpy.
  octets[12] = ApportClasse;
  const uint32_t identClasse = b.Ident("RESSOURCE", b.classe);
  std::memcpy(octets.data() + 13, &identClasse, 4);
  TypeApportMatiereMemoire lu;
  const std::string erreurs = b.Lire(b.apports, ChaineEnHexa(octets), lu);
  EXPECT_TRUE(Contient(erreurs, "Export TNetRelationApportMatiere")) << erreurs;
  EXPECT_TRUE(Contient(erreurs, "Plus d'apport de classe dans RelationApportMatiere")) << erreurs;
  // The element is dropped but the subject survives, so the read goes on past the error.
  EXPECT_EQ(lu.Element, 0u);
  EXPECT_EQ(lu.Matiere, b.matiere);

  // As loaded: the genre check deletes it through the service.
  Ref<IResultat> echec(b.apports->SupprimerArticle(a));
  uint32_t article = 0;
  lu.Numero = 0;
  // Puts the record back as it was read, genre included, because the table accepts it and leaves
  // the fault for the verification to find.
  ASSERT_FALSE(Ref<IResultat>(b.apports->CreerArticle(&lu, article)));
  int appels = 0;
  // Stands in for the deletion service. It acts on the table's current article, which the
  // verification has placed on the faulty record, and answers true when the deletion returned no
  // error.
  CrochetsModele().Client.SupprimerApportMatiereCourant = [&] {
    ++appels;
    return !Ref<IResultat>(b.apports->SupprimerArticle(XiArticleCourant(b.apports->GetXi())));
  };
  const std::string texte = VerifierAvecCorrection(b.apports);
  // The hooks are global and this one captures locals by reference, so it must be removed before
  // the test ends.
  CrochetsModele().Client.SupprimerApportMatiereCourant = nullptr;
  EXPECT_TRUE(Contient(texte, "Genre apport matière incompatible")) << texte;
  EXPECT_TRUE(Contient(texte, "Suppression article effectuée")) << texte;
  EXPECT_EQ(appels, 1);
  // The hook was called once and the record is really gone, not merely reported.
  EXPECT_FALSE(b.apports->ExisteArticle(article));
}

TEST(Apports, ContributionChecks) {
  TBaseApports b;
  // A correct contribution, which must come through the checks untouched beside the faulty ones.
  const uint32_t bonne = b.Apport(ApportCursus, b.cursus, b.typologie);
  // Typology 0 stands for none and is reported as type no = 0 below.
  const uint32_t sansType = b.Apport(ApportCursus, b.cursus, 0);
  // No module has article number 999; creation does not look the element up.
  const uint32_t sansModule = b.Apport(ApportModule, 999, b.typologie);
  // A typology without structure cannot carry a contribution.
  const uint32_t sansStructure = [&] {
    TypeTypologieCoursMemoire t;
    InitialiserTypologie(t);
    t.Nom = ChaineCourte13DeTexte("Aucun");
    uint32_t article = 0;
    Ref<IResultat> e(b.base->ChercherTable("TYPOLOGIECOURS")->CreerArticle(&t, article));
    // The new typology's article number is passed on, and the lambda returns that of the
    // contribution using it.
    return b.Apport(ApportCursus, b.cursus, article);
  }();
  // Built by hand because the helper takes its subject from the fixture, and this one needs a
  // subject that does not exist.
  const uint32_t sansMatiere = [&] {
    TypeApportMatiereMemoire a;
    InitialiserApportMatiere(a);
    a.Matiere = 998;
    a.Element = b.module;
    a.Genre = ApportModule;
    a.Typologie = b.typologie;
    uint32_t article = 0;
    Ref<IResultat> e(b.apports->CreerArticle(&a, article));
    return article;
  }();
  // Refused by the service: each is reported once, and kept.
  const std::string texte = VerifierAvecCorrection(b.apports);
  EXPECT_TRUE(Contient(texte, "Impossible d'accèder au type no = 0")) << texte;
  EXPECT_TRUE(Contient(texte, "Impossible d'accèder au module no = 999")) << texte;
  EXPECT_TRUE(Contient(texte, "Impossible d'accèder à la matière no = 998")) << texte;
  EXPECT_TRUE(Contient(texte, "Suppression article impossible")) << texte;
  // Cursus and module are accepted genres, so the genre error of class contributions must not
  // appear.
  EXPECT_FALSE(Contient(texte, "Genre apport")) << texte;
  EXPECT_TRUE(Contient(texte, "Structure de type incompatible avec l'apport matière")) << texte;
  // With no deletion service that succeeds, the faulty records stay in the table along with the
  // good one.
  for (uint32_t a : {bonne, sansType, sansModule, sansMatiere, sansStructure}) EXPECT_TRUE(b.apports->ExisteArticle(a));
}

TEST(Apports, OlderContributionsFromTheCodec) {
  for (int taille : {kTailleApportMatiereStockeAvant4_0_99, kTailleApportMatiereStockeAvant7_0_0}) {
    SCOPED_TRACE(taille);
    // Each size is paired with a version that uses it: 16 bytes with 4.0.8, the other with 6.0.3.
    TBaseApports b(taille == 16 ? VersionModeleEssai(4, 0, 8, 0) : VersionModeleEssai(6, 0, 3, 0));
    // The typology that contributions older than 4.0.99 take.
    TypeTypologieCoursMemoire t;
    InitialiserTypologie(t);
    // Found by this name when the older layout is read, which holds no typology of its own.
    t.Nom = ChaineCourte13DeTexte("Cours");
    uint32_t cours = 0;
    Ref<IResultat>(b.base->ChercherTable("TYPOLOGIECOURS")->CreerArticle(&t, cours));
    ASSERT_NE(cours, 0u);
    // These layouts name records by Numero, hence 100 for the subject, 101 for the cursus and 105
    // for the class. In the last row 555 and 777 belong to nothing.
    const std::string entree =
        "{\"duration\": 200, \"subject\": 100, \"genre\": 0, \"element\": 101, \"typology\": 104}\n"
        "{\"duration\": 50, \"subject\": 100, \"genre\": 1, \"element\": 105, \"typology\": 103}\n"
        "{\"duration\": 50, \"subject\": 100, \"genre\": 2, \"element\": 555, \"typology\": 777}\n";
    const std::vector<std::string> hexa =
        LignesPython("apports.py", "encode-apport " + std::to_string(taille), entree, "model/tests/tools");
    ASSERT_EQ(hexa.size(), 3u);
    TypeApportMatiereMemoire lu[3];
    std::string erreurs[3];
    // All three are read before any check, so that the IDENTs they receive can be compared.
    for (int i = 0; i < 3; ++i) erreurs[i] = b.Lire(b.apports, hexa[i], lu[i]);
    EXPECT_EQ(erreurs[0], "");
    EXPECT_EQ(lu[0].Apport, 200);
    EXPECT_EQ(lu[0].Matiere, b.matiere);
    // The first row stores the cursus as 101, and the reader must turn it into the article number.
    EXPECT_EQ(lu[0].Element, b.cursus);
    // Below 4.0.99 the typology "Cours".
    EXPECT_EQ(lu[0].Typologie, taille == 16 ? cours : b.typologie2);
    // The input rows give no IDENT; the records still receive increasing ones as they are read.
    EXPECT_GT(lu[1].Ident, lu[0].Ident);
    // A class: still read below 4.0.99, else no element and an error.
    if (taille == 16) {
      EXPECT_EQ(lu[1].Element, b.classe);
      EXPECT_EQ(erreurs[1], "");
    } else {
      EXPECT_EQ(lu[1].Element, 0u);
      EXPECT_TRUE(Contient(erreurs[1], "Plus d'apport de classe")) << erreurs[1];
    }
    // A missing element is an error; a missing typology none (below 4.0.99
    // every contribution is of "Cours").
    EXPECT_EQ(lu[2].Element, 0u);
    EXPECT_NE(erreurs[2], "");
    // In the 16-byte layout the typology 777 of the input cannot be stored, so the third row gets
    // the same one as the first.
    EXPECT_EQ(lu[2].Typologie, taille == 16 ? cours : 0u);
  }
}

TEST(Apports, LinksAndTheirCalendars) {
  TBaseApports b;
  const uint32_t a = b.Apport(ApportCursus, b.cursus, b.typologie);
  // Starts from a valid link with a calendar and period 3, whose stored bytes are then altered.
  const uint32_t l = b.Lien(b.td, a, b.calendrier, 3, 0);
  std::string octets = HexaEnChaine(b.Stocker<TypeRelationApportPeriodeMemoire>(b.liens, l));
  // A vanished calendar: none, period 0, no error.
  const uint32_t inconnu = 0xABCDEF;
  // Bytes 12 to 15 hold the calendar's IDENT, and the period starts at byte 16.
  std::memcpy(octets.data() + 12, &inconnu, 4);
  TypeRelationApportPeriodeMemoire lu;
  EXPECT_EQ(b.Lire(b.liens, ChaineEnHexa(octets), lu), "");
  EXPECT_EQ(lu.Calendrier, 0u);
  EXPECT_EQ(lu.Periode, 0u);
  // The rest of the link must be intact: losing its calendar does not cost it its resource or
  // contribution.
  EXPECT_EQ(lu.Ressource, b.td);
  EXPECT_EQ(lu.Apport, a);
  // Calendar 0 keeps period 0 whatever was stored.
  std::memset(octets.data() + 12, 0, 4);
  // Sets the low byte of the little-endian period to 4 while the calendar is 0.
  octets[16] = 4;
  EXPECT_EQ(b.Lire(b.liens, ChaineEnHexa(octets), lu), "");
  EXPECT_EQ(lu.Periode, 0u);

  // The older layout: a stored calendar number not 0 must exist.
  TBaseApports v6(VersionModeleEssai(6, 0, 3, 0));
  const uint32_t a6 = v6.Apport(ApportCursus, v6.cursus, v6.typologie);
  TypeApportMatiereMemoire enregistre{};
  v6.apports->GetArticle(a6, &enregistre);
  // The helper chose the number when it created the contribution, so it is read back from the
  // record to name it in the codec's input.
  const std::string numero = std::to_string(enregistre.Numero);
  const std::vector<std::string> hexa = LignesPython(
      "apports.py", "encode-lien 20",
      "{\"resource\": 106, \"contribution\": " + numero + ", \"calendar\": 107, \"period\": 2, \"ticked\": 1}\n"
      "{\"resource\": 105, \"contribution\": " + numero + ", \"calendar\": 0, \"period\": 2, \"ticked\": 0}\n"
      "{\"resource\": 105, \"contribution\": " + numero + ", \"calendar\": 333, \"period\": 2, \"ticked\": 0}\n",
      "model/tests/tools");
  ASSERT_EQ(hexa.size(), 3u);
  EXPECT_EQ(v6.Lire(v6.liens, hexa[0], lu), "");
  EXPECT_EQ(lu.Ressource, v6.td);
  EXPECT_EQ(lu.Calendrier, v6.calendrier);
  // A calendar that exists lets the stored period through.
  EXPECT_EQ(lu.Periode, 2u);
  EXPECT_EQ(lu.Coche, 1);
  EXPECT_EQ(v6.Lire(v6.liens, hexa[1], lu), "");
  // The second row stores period 2 with calendar 0, and the period is cleared as in the current
  // layout.
  EXPECT_EQ(lu.Periode, 0u);
  // Unlike the vanished calendar of the current layout, number 333 is reported as an error, and
  // the link is left without a calendar.
  EXPECT_NE(v6.Lire(v6.liens, hexa[2], lu), "");
  EXPECT_EQ(lu.Calendrier, 0u);
}

TEST(Apports, LinkChecksCorrectThroughTheServiceOnce) {
  TBaseApports b;
  const uint32_t a = b.Apport(ApportCursus, b.cursus, b.typologie);
  // A ticked class; a TD group of a class-structured typology; a calendar
  // that goes away.
  const uint32_t classe = b.Lien(b.classe, a, 0, 0, 1);
  // Two faults in one link: its calendar is about to disappear, and a TD group is ticked for a
  // typology structured by class.
  const uint32_t td = b.Lien(b.td, a, b.calendrier, 1, 1);
  // Deleting the calendar leaves the link's reference in place, which is what the verification
  // must notice.
  ASSERT_FALSE(Ref<IResultat>(b.base->ChercherTable("CALENDRIER")->SupprimerArticle(b.calendrier)));
  int coches = 0, calendriers = 0;
  auto& client = CrochetsModele().Client;
  // Refused: each check reports once, no loop.
  client.CreerOuModifierCochePersonnalisationCursus = [&](uint32_t, uint32_t, bool coche) {
    // The correction asked for is to remove the tick, whichever link it concerns.
    EXPECT_FALSE(coche);
    ++coches;
    // Answering false plays a service that refuses, which must not make the check start over.
    return false;
  };
  client.MettreA0CalendrierPersonnalisationCursusCourante = [&] {
    ++calendriers;
    return false;
  };
  std::string texte = VerifierAvecCorrection(b.liens);
  EXPECT_TRUE(Contient(texte, "Genre d'apport période incompatible ")) << texte;
  EXPECT_TRUE(Contient(texte, "Impossible d'accèder au calendrier no =" + std::to_string(b.calendrier))) << texte;
  EXPECT_TRUE(Contient(texte, "Modification article impossible")) << texte;
  EXPECT_EQ(coches, 1);  // the TD link's checks ended at its calendar
  EXPECT_EQ(calendriers, 1);

  // Done by the service: checked again, then the tick.
  coches = calendriers = 0;
  client.CreerOuModifierCochePersonnalisationCursus = [&](uint32_t, uint32_t, bool) {
    ++coches;
    // The arguments are not needed: the link under check is the table's current article.
    const uint32_t l = XiArticleCourant(b.liens->GetXi());
    TypeRelationApportPeriodeMemoire r{};
    b.liens->GetArticle(l, &r);
    r.Coche = 0;
    // True tells the verification that the correction was made, so it can go on with the corrected
    // record.
    return !Ref<IResultat>(b.liens->ModifierArticle(l, &r));
  };
  client.MettreA0CalendrierPersonnalisationCursusCourante = [&] {
    ++calendriers;
    TypeRelationApportPeriodeMemoire r{};
    const uint32_t l = XiArticleCourant(b.liens->GetXi());
    b.liens->GetArticle(l, &r);
    // Removing the calendar lets the TD link reach the checks that its missing calendar had cut
    // short.
    r.Calendrier = 0;
    return !Ref<IResultat>(b.liens->ModifierArticle(l, &r));
  };
  texte = VerifierAvecCorrection(b.liens);
  // Both hooks capture locals of this test and would outlive them in the global client.
  client.CreerOuModifierCochePersonnalisationCursus = nullptr;
  client.MettreA0CalendrierPersonnalisationCursusCourante = nullptr;
  EXPECT_TRUE(Contient(texte, "Structure d'apport période incompatible")) << texte;
  EXPECT_EQ(calendriers, 1);
  // One for the ticked class and one for the TD group, whose tick is reached this time after its
  // calendar is corrected.
  EXPECT_EQ(coches, 2);
  TypeRelationApportPeriodeMemoire r{};
  b.liens->GetArticle(td, &r);
  EXPECT_EQ(r.Calendrier, 0u);
  EXPECT_EQ(r.Coche, 0);
  b.liens->GetArticle(classe, &r);
  EXPECT_EQ(r.Coche, 0);
  // A further run has nothing to report, so the corrections hold and bring no new fault.
  EXPECT_EQ(VerifierAvecCorrection(b.liens), "");
}

TEST(Apports, ALinkOfAGoneResourceOrContributionIsDeleted) {
  TBaseApports b;
  const uint32_t a = b.Apport(ApportCursus, b.cursus, b.typologie);
  // A teacher exists as a resource, but its genre cannot take a cursus contribution link.
  const uint32_t prof = b.Ressource(GenreProfesseur, "DUPONT", 120);
  b.Lien(prof, a, 0, 0, 0);
  // The resource is valid here and the contribution is not, so each of the two links fails for one
  // reason.
  b.Lien(b.classe, 4242, 0, 0, 0);
  int suppressions = 0;
  // Deletes the link the verification stands on; the run must still reach the other link
  // afterwards.
  CrochetsModele().Client.SupprimerPersonnalisationCursusCourante = [&] {
    ++suppressions;
    return !Ref<IResultat>(b.liens->SupprimerArticle(XiArticleCourant(b.liens->GetXi())));
  };
  const std::string texte = VerifierAvecCorrection(b.liens);
  CrochetsModele().Client.SupprimerPersonnalisationCursusCourante = nullptr;
  EXPECT_TRUE(Contient(texte, "Genre de ressource incompatible")) << texte;
  EXPECT_TRUE(Contient(texte, "Impossible d'accèder à l'apport matière no = 4242")) << texte;
  EXPECT_EQ(suppressions, 2);
  // Both links had a fault that only deletion cures, so the table ends empty.
  EXPECT_EQ(b.liens->NombreArticles(), 0u);
}

// Columns, then the values of the row, joined by "|".
std::string DecrireEtRemplir(TNetXiTQ* t, const std::string& hexa, TStructureTable& sql) {
  // The columns must be described first, since filling the row sets values on those same columns.
  EXPECT_TRUE(t->DecrireStructureSQL({}, sql));
  const std::string s = HexaEnChaine(hexa);
  t->RemplirLigneSQL(sql, reinterpret_cast<const uint8_t*>(s.data()));
  std::string colonnes, valeurs, v;
  for (int32_t i = 0; i < sql.NombreChamps(); ++i) {
    sql.Champ(i)->GetValeurSQL(v);
    // The separator goes before each name but the first, so neither list ends with a bar.
    colonnes += (i ? "|" : "") + sql.Champ(i)->Nom();
    valeurs += (i ? "|" : "") + v;
  }
  return colonnes + " " + valeurs;
}

TEST(Apports, SqlDescriptionsAndRows) {
  TBaseApports b;
  const uint32_t a = b.Apport(ApportModule, b.module, b.typologie, 90);
  TStructureTable sql;
  // References appear as IDENTs and the genre as a quoted name, while the duration stays a plain
  // number.
  EXPECT_EQ(DecrireEtRemplir(b.apports, b.Stocker<TypeApportMatiereMemoire>(b.apports, a), sql),
            "IDENT|APPORT|IDENTMATIERE|GENREAPPORT|IDENTELEMENT|IDENTTYPE " +
                std::to_string(b.Ident("APPORTMATIERE", a)) + "|90|" + std::to_string(b.Ident("MATIERE", b.matiere)) +
                "|'ApportModule'|" + std::to_string(b.Ident("MODULE", b.module)) + "|" +
                std::to_string(b.Ident("TYPOLOGIECOURS", b.typologie)));
  EXPECT_EQ(sql.Nom(), "TVQ_APPORTMATIERE");
  // Asserted, not merely expected, because the next line reads the first index.
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_APPORTMATIERE");
  EXPECT_EQ(sql.ContraintePK()->Nom(), "PK_TVQ_APPORTMATIERE");

  const uint32_t l = b.Lien(b.td, a, b.calendrier, 2, 1);
  TStructureTable sqlLien;
  const std::string ligne = DecrireEtRemplir(b.liens, b.Stocker<TypeRelationApportPeriodeMemoire>(b.liens, l), sqlLien);
  // Compares the column names alone, which end at the first space; the values after it are not
  // checked.
  EXPECT_EQ(ligne.substr(0, ligne.find(' ')),
            "IDENT|IDENTRESSOURCE|IDENTAPPORTMATIERE|IDENTCALENDRIER|IDENTPERIODE|ESTCOCHE");
  EXPECT_EQ(sqlLien.Nom(), "TVQ_RELATIONAPPORTPERIODE");
  ASSERT_EQ(sqlLien.Index().size(), 1u);
  EXPECT_EQ(sqlLien.Index()[0]->Nom(), "IX_TVQ_RELATIONAPPORTPERIODE");
}

// The lookups take no base argument and work on the current one, which this fixture provides.
class ApportsCourants : public EssaiBaseCouranteModele {};

bool NoterEtArreterAuSecond(void* argument) {
  auto* vus = static_cast<ListeApports*>(argument);
  vus->push_back(XiArticleCourant(TableApportMatiereCourante()->GetXi()));
  // True stops the walk, so at most two contributions are noted.
  return vus->size() == 2;
}

TEST_F(ApportsCourants, Lookups) {
  // The empty version has no effect here because a base is passed in.
  TBaseApports b({}, base);
  const uint32_t math = b.matiere;
  const uint32_t francais = b.Matiere("FRANCAIS", 110);
  // The order expected of the lists below depends on this order of the two subjects.
  ASSERT_GT(francais, math);
  // Created with the larger typology first, so that creation order and typology order disagree.
  const uint32_t a2 = b.Apport(ApportCursus, b.cursus, b.typologie2);
  const uint32_t a1 = b.Apport(ApportCursus, b.cursus, b.typologie);
  // From here on the helper adds contributions to the second subject.
  b.matiere = francais;
  const uint32_t a3 = b.Apport(ApportCursus, b.cursus, b.typologie);
  // Uses the cursus's number as a module number, so the element is the same and the genre alone
  // tells it from a3.
  const uint32_t a4 = b.Apport(ApportModule, b.cursus, b.typologie);
  ListeApports l;
  // The smallest typology first, whatever the order of creation.
  EXPECT_EQ(ChercherApportMatiere(math, b.cursus, ApportCursus), a1);
  EXPECT_EQ(ChercherApportMatiere(francais, b.cursus, ApportModule), a4);
  EXPECT_EQ(ChercherApportMatiere(math, b.cursus, ApportModule), 0u);
  EXPECT_EQ(ChercherApportMatiere(math, b.cursus + 50, ApportCursus), 0u);
  EXPECT_EQ(ListerApportsMatiere(b.cursus, ApportCursus, l), 3);
  // By subject, then typology: a1 precedes a2 although it was created after it, and a3 of the
  // larger subject comes last.
  EXPECT_EQ(l, (ListeApports{a1, a2, a3}));
  EXPECT_EQ(ListerApportsDeMatiere(francais, l), 2);
  EXPECT_EQ(ListerApportsDeTypologie(b.typologie, l), 3);
  EXPECT_EQ(l, (ListeApports{a1, a3, a4}));
  EXPECT_EQ(ListerApportsMatiere(b.cursus + 50, ApportModule, l), 0);
  // The list still held three entries from the call before, so a lookup without a match must empty
  // it.
  EXPECT_TRUE(l.empty());

  // Places the table on a record outside the walk, to see that the walk returns to it.
  XiLire(b.apports->GetXi(), a4);
  ListeApports vus;
  // True reports that the callback stopped the walk; a3 would have been the third and is not seen.
  EXPECT_TRUE(PourChaqueApportMatiere(b.cursus, ApportCursus, &NoterEtArreterAuSecond, &vus));
  EXPECT_EQ(vus, (ListeApports{a1, a2}));
  EXPECT_EQ(XiArticleCourant(b.apports->GetXi()), a4) << "the position is kept";
  vus.clear();
  // There is a single contribution of this genre, so the callback never asks to stop and the walk
  // answers false.
  EXPECT_FALSE(PourChaqueApportMatiere(b.cursus, ApportModule, &NoterEtArreterAuSecond, &vus));
  EXPECT_EQ(vus, (ListeApports{a4}));

  const uint32_t l1 = b.Lien(b.td, a1, b.calendrier, 1, 0);
  const uint32_t l2 = b.Lien(b.classe, a1, 0, 0, 0);
  const uint32_t l3 = b.Lien(b.td, a3, b.calendrier, 2, 0);
  EXPECT_EQ(ListerRelationsApportPeriodeDeRessource(b.td, l), 2);
  EXPECT_EQ(l, (ListeApports{l1, l3}));
  EXPECT_EQ(ListerRelationsApportPeriodeDApport(a1, l), 2);
  EXPECT_EQ(l, (ListeApports{l1, l2}));
  EXPECT_EQ(ListerRelationsApportPeriodeDeCalendrier(b.calendrier, l), 2);
  EXPECT_EQ(l, (ListeApports{l1, l3}));
  EXPECT_EQ(ChercherRelationApportPeriode(b.classe, a1), l2);
  // The class is linked to a1 alone; a3 exists but has no link with it.
  EXPECT_EQ(ChercherRelationApportPeriode(b.classe, a3), 0u);
}

// The bytes of the pair written, and the pair read from bytes.
std::string EcrirePaire(uint32_t numero, uint8_t genre) {
  Ref<TNumeroEtGenreApport> p(Nouveau<TNumeroEtGenreApport>());
  p->Numero = numero;
  p->Genre = genre;
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  p->Serialiser(&f, TClasseFormat{});
  // Copies the bytes out, since the stream and its memory end with the function.
  return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
}

Ref<TNumeroEtGenreApport> LirePaire(const std::string& octets) {
  Ref<TNumeroEtGenreApport> p(Nouveau<TNumeroEtGenreApport>());
  TMemoryStream flux;
  flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
  // Writing left the position at the end, so it goes back to the start for the read.
  flux.SetPosition(0);
  TBinaryFormatter f(&flux, false, nullptr);
  p->Deserialiser(&f, TClasseFormat{});
  return p;
}

TEST_F(ApportsCourants, ThePairTravelsAsIdentAndGenre) {
  TBaseApports b({}, base);
  std::string octets = EcrirePaire(b.module, ApportModule);
  ASSERT_GE(octets.size(), 8u);
  uint32_t ident = 0, genre = 0;
  // The pair takes the last eight bytes, the IDENT and then the genre on four bytes, whatever the
  // formatter wrote before them.
  std::memcpy(&ident, octets.data() + octets.size() - 8, 4);
  std::memcpy(&genre, octets.data() + octets.size() - 4, 4);
  EXPECT_EQ(ident, b.Ident("MODULE", b.module));
  EXPECT_EQ(genre, 2u);
  // The same IDENT under another article number.
  const uint32_t ancien = b.module;
  ASSERT_FALSE(Ref<IResultat>(base->ChercherTable("MODULE")->SupprimerArticle(ancien)));
  // A filler record, made so that the module created next does not take the number just freed; the
  // later ASSERT_NE confirms it.
  b.Creer("MODULE", 1);
  std::vector<uint8_t> r(static_cast<size_t>(XiTailleArticle(base->ChercherTable("MODULE")->GetXi())), 0);
  // A code of its own: label and code are unique.
  r[offsetof(TypeModuleMemoire, Code)] = 1;
  r[offsetof(TypeModuleMemoire, Code) + 1] = 'N';
  uint32_t nouveau = 0;
  ASSERT_FALSE(Ref<IResultat>(base->ChercherTable("MODULE")->CreerArticle(r.data(), nouveau)));
  // Creation gives the record an IDENT of its own, so the old one is put on it by a modification
  // afterwards.
  TNetXi::SetIdentDe(r.data(), ident);
  ASSERT_FALSE(Ref<IResultat>(base->ChercherTable("MODULE")->ModifierArticle(nouveau, r.data())));
  ASSERT_NE(nouveau, ancien);
  // The bytes written for the deleted article now lead to the new one, because what travels is the
  // IDENT and not the article number.
  EXPECT_EQ(LirePaire(octets)->Numero, nouveau);
  EXPECT_EQ(LirePaire(octets)->Genre, ApportModule);

  // An unknown IDENT reads as no element; a genre beyond 2 is a damaged stream.
  const uint32_t inconnu = 0xFFFF0000;
  std::memcpy(octets.data() + octets.size() - 8, &inconnu, 4);
  EXPECT_EQ(LirePaire(octets)->Numero, 0u);
  // Changes the low byte of the stored genre from 2 to 3, just past the last valid one.
  octets[octets.size() - 4] = 3;
  EXPECT_THROW(LirePaire(octets), EFluxEndommage);
}


// Which result an article check raises; empty when it passes.
std::string RefusVerifierArticle(uint32_t numero, uint8_t genre, uint32_t options) {
  TNumeroEtGenreApport p;
  p.Numero = numero;
  p.Genre = genre;
  try {
    // The check returns nothing on success and throws its refusal, which is sorted into one of
    // three words below.
    p.VerifierArticle(options);
  } catch (const EResultat& e) {
    Ref<IResultat> r = const_cast<EResultat&>(e).GetResultat();
    if (Interroger<IResultatArticleInexistant>(r.get())) return "inexistant";
    auto* o = dynamic_cast<TObject*>(r.get());
    return o && dynamic_cast<TResultatBaseArticleParDefaut*>(o) ? "defaut" : "autre";
  }
  return "";
}

TEST_F(ApportsCourants, ThePairChecksItsArticleInTheTableOfItsGenre) {
  TBaseApports b({}, base);
  // The empty name makes it the default article of its genre, which the next line confirms.
  const uint32_t classeDefaut = b.Ressource(GenreClasse, "", 120);
  ASSERT_TRUE(TableRessourcesCourante()->EstArticleParDefaut(classeDefaut));
  const uint32_t absent = 9999;
  // A resource whose number is no module's.
  const uint32_t horsModules = base->ChercherTable("MODULE")->NombreArticles() + 1;
  ASSERT_TRUE(TableRessourcesCourante()->ExisteArticle(horsModules));
  // One call and the refusal expected of it, empty when the check must pass.
  struct Cas {
    uint32_t numero;
    uint8_t genre;
    uint32_t options;
    const char* refus;
  };
  const Cas cas[] = {
      {b.cursus, ApportCursus, 0, ""},
      {b.module, ApportModule, kRefuserArticleParDefaut | kAccepterNul, ""},
      {b.classe, ApportClasse, kRefuserArticleParDefaut, ""},
      // The number is looked up in its genre's table only.
      {horsModules, ApportModule, 0, "inexistant"},
      {absent, ApportCursus, kAccepterNul, "inexistant"},
      {0, ApportCursus, 0, "inexistant"},
      {0, ApportModule, kAccepterNul, ""},
      {0, ApportClasse, kRefuserArticleParDefaut | kAccepterNul, ""},
      {classeDefaut, ApportClasse, kRefuserArticleParDefaut, "defaut"},
      {classeDefaut, ApportClasse, kRefuserArticleParDefaut | kAccepterNul, "defaut"},
      {classeDefaut, ApportClasse, kAccepterNul, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.numero) + " genre " + std::to_string(c.genre) + " options " +
                 std::to_string(c.options));
    EXPECT_EQ(RefusVerifierArticle(c.numero, c.genre, c.options), c.refus);
  }
  // A genre without a table: only the empty article with its option passes.
  EXPECT_EQ(RefusVerifierArticle(b.cursus, 7, 0), "inexistant");
  // With the option that accepts 0, the check passes before a table is needed.
  EXPECT_EQ(RefusVerifierArticle(0, 7, kAccepterNul), "");
}

TEST_F(ApportsCourants, ThePairIsReadBackThroughTheClassRegistry) {
  TBaseApports b({}, base);
  Ref<TNumeroEtGenreApport> p(Nouveau<TNumeroEtGenreApport>());
  p->Numero = b.module;
  p->Genre = ApportModule;
  TMemoryStream flux;
  {
    // In a block of its own, so the writing formatter is finished with the stream before it is
    // rewound and read.
    TBinaryFormatter f(&flux, false, nullptr);
    f.EcrireObjetNatif(p.get(), TFSComplet::Format());
  }
  flux.SetPosition(0);
  TBinaryFormatter g(&flux, false, nullptr);
  // The reader is told which classes it may create from the stream; the pair's is the one listed.
  g.SetClassesPermises({TNumeroEtGenreApport::ClasseStatique()});
  TObject* lu = g.LireObjetNatif(TFSComplet::Format());
  auto* paire = dynamic_cast<TNumeroEtGenreApport*>(lu);
  ASSERT_NE(paire, nullptr);
  EXPECT_EQ(paire->Numero, b.module);
  EXPECT_EQ(paire->Genre, ApportModule);
  // The reader must consume exactly what was written, or an object following in the stream would
  // be read out of step.
  EXPECT_EQ(flux.Position(), flux.GetSize());
  // The object comes back as a bare pointer that no Ref holds, so it is released by hand.
  paire->Liberer();
}

}  // namespace
}  // namespace tq
