// Course families: the parent relations' stored records against the Python
// codec (both layouts), the second father refused, the unions and counts of
// a family as one table, the walks with routines that change relations, the
// verifiers, and the courses' family operations that rest on them.
#include <gtest/gtest.h>

#include <cstring>

#include "base/application/application_quorv.h"
#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/base/application_netlib.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// Turns the hex text printed by the Python codec back into a stored record. The bytes are copied
// by range, so a zero byte inside a record does not cut it short.
std::vector<uint8_t> OctetsFamille(const std::string& hexa) {
  const std::string s = HexaEnChaine(hexa);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// The way back: a record written by the table becomes one line of hex for the codec's standard
// input, to which the caller adds the line end.
std::string HexaFamille(const std::vector<uint8_t>& o) { return ChaineEnHexa(std::string(o.begin(), o.end())); }

// Bit s stands for week s, so {1, 2, 3} gives 2 + 4 + 8 = 14. The shifted one has to be 64 bits
// wide: the tests use week 55, beyond the width of an int. A week must lie between 0 and 63.
uint64_t SemainesFamille(std::initializer_list<int> semaines) {
  uint64_t bits = 0;
  for (int s : semaines) bits |= uint64_t{1} << s;
  return bits;
}

// The current base (index 0) with its courses and parent relations.
class FamillesCours : public EssaiBaseCouranteModele {
 protected:
  // A fatal failure in the parent's SetUp only returns from that function, hence the test before
  // the current base is asked for its tables.
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    if (HasFatalFailure()) return;
    cours = TableCoursCourante();
    relations = TableRelationsParenteCoursCourante();
    ASSERT_NE(cours, nullptr);
    ASSERT_NE(relations, nullptr);
  }
  // Creates one course and returns its article, the number the cursors and relations work with.
  // placees fills the weeks where the course lies and souhaitees its potential weeks; the defaults
  // make an unplaced course without weeks. A refusal is reported as a failure here, since the
  // tests need each course they ask for.
  uint32_t Cours(uint8_t parente, uint8_t etat = APoser, uint64_t placees = 0, uint64_t souhaitees = 0,
                 uint32_t nombreSemaines = 0, uint32_t matiere = 0) {
    // Zeroed first, so that a field no argument covers is 0 and not left over from the stack.
    TypeCoursMemoire c{};
    c.Parente = parente;
    c.Etat = etat;
    c.DomaineCours.Bits = placees;
    c.DomainePotentiel.Bits = souhaitees;
    c.NombreSemaines = nombreSemaines;
    c.Matiere = matiere;
    uint32_t article = 0;
    Ref<IResultat> echec(cours->CreerArticle(&c, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // The relation's article; 0 when refused.
  uint32_t Relier(uint32_t pere, uint32_t fils) {
    // Unlike Cours, a refusal does not fail the test at this point: it comes back as 0, which the
    // test of the second father relies on. Callers that need the relation check for a value other
    // than 0.
    TypeRelationParenteCoursMemoire r{};
    r.CoursPere = pere;
    r.CoursFils = fils;
    uint32_t article = 0;
    Ref<IResultat> echec(relations->CreerArticle(&r, article));
    return echec ? 0 : article;
  }
  // An article is a place in the table, while the IDENT is the number written in stored records
  // and SQL rows. Comparisons with either of these go through this conversion.
  uint32_t Ident(TNetXi* table, uint32_t article) {
    uint32_t ident = 0;
    table->GetIdentArticle(article, ident);
    return ident;
  }
  uint32_t Courant() const { return XiArticleCourant(cours->GetXi()); }
  // The ASSERT leaves this helper but not the calling test, which goes on with the cursor wherever
  // it was.
  void Positionner(uint32_t article) { ASSERT_TRUE(XiLire(cours->GetXi(), article)); }

  TTraducteurModeleEssai traducteur;
  TNetCours* cours = nullptr;
  TNetRelationParenteCours* relations = nullptr;
};

TEST(FamillesEtProtections, RegisteredByVersionInPlaceOfTheStandIns) {
  struct Cas {
    const char* table;
    // For the parent relations, 12 bytes are an IDENT and two course references of 4 bytes each;
    // the 8 of the older layout are the two references alone, so a relation read from it has to be
    // given an IDENT.
    int32_t taille, tailleAvant7;
    const char* classe;
  } cas[] = {{"RELATIONPARENTECOURS", 12, 8, "TNetRelationParenteCours"},
             {"PROTECTIONCOURS", 45, 40, "TNetProtectionCours"},
             {"PROTECTIONRESSOURCE", 46, 44, "TNetProtectionRessource"}};
  // Two bases of different versions live side by side, which shows that the class of a table
  // follows the version of its own base.
  TBaseModeleConnectee courante;
  TBaseModeleConnectee ancienne(VersionModeleEssai(6, 0, 98, 0));
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.table);
    // The cast gives null both for a table that is missing and for one of another class, so the
    // ASSERT below covers the two cases before the pointers are used.
    auto* t = dynamic_cast<TNetXiTQ*>(courante.base->ChercherTable(c.table));
    auto* a = dynamic_cast<TNetXiTQ*>(ancienne.base->ChercherTable(c.table));
    ASSERT_TRUE(t && a);
    EXPECT_EQ(t->GetTailleEnregistrement(), c.taille);
    EXPECT_EQ(t->NomClasse(), c.classe);
    EXPECT_EQ(a->GetTailleEnregistrement(), c.tailleAvant7);
    EXPECT_EQ(a->NomClasse(), std::string(c.classe) + "Avant7_0_0");
  }
}

// Follows one relation through its forms: memory record, stored bytes, Python's reading of them,
// memory again, then the SQL row. In memory the courses are articles; in the stored and SQL forms
// they are IDENTs, and each step checks that translation.
TEST_F(FamillesCours, CurrentLayoutAgainstTheCodecAndTheSqlRow) {
  const uint32_t pere = Cours(CoursPere);
  const uint32_t fils = Cours(CoursFils);
  const uint32_t relation = Relier(pere, fils);
  ASSERT_NE(relation, 0u);
  TypeRelationParenteCoursMemoire r{};
  ASSERT_TRUE(relations->GetArticle(relation, &r));
  // Filled with 0xEE rather than zeros, so a byte the write leaves out shows up as a wrong number
  // in the decoded line.
  std::vector<uint8_t> s(kTailleRelationParenteCoursStocke, 0xEE);
  Ref<IResultat> e(relations->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&r), s.data(), 0, relation));
  EXPECT_EQ(e.get(), nullptr);
  // The decoder knows nothing of the base: it prints the numbers it finds in the bytes. They must
  // therefore be the IDENTs of the two courses and of the relation itself.
  EXPECT_EQ(LignePythonModele("familles_protections.py", "decode", HexaFamille(s) + "\n"),
            "child=" + std::to_string(Ident(cours, fils)) + " father=" + std::to_string(Ident(cours, pere)) +
                " ident=" + std::to_string(Ident(relations, relation)));

  TypeRelationParenteCoursMemoire lu{};
  // The read turns the IDENTs back into articles by looking them up in the courses table, so both
  // courses must exist in the base before the relation is read.
  Ref<IResultat> l(relations->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&lu), 0));
  EXPECT_EQ(l.get(), nullptr);
  EXPECT_EQ(lu.Ident, r.Ident);
  EXPECT_EQ(lu.CoursPere, pere);
  EXPECT_EQ(lu.CoursFils, fils);
  // Both courses are required: an unknown one and none are errors of the read.
  const uint32_t inconnu = 9999, zero = 0;
  // The first four bytes, the relation's IDENT, stay intact; the references at offsets 4 and 8 are
  // spoilt. 9999 is held by neither of the two courses made above, and 0 stands for no course.
  std::memcpy(s.data() + 8, &inconnu, 4);
  std::memcpy(s.data() + 4, &zero, 4);
  Ref<IResultat> mauvais(relations->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&lu), 0));
  ASSERT_TRUE(mauvais);
  const std::string texte = TexteResultatDetaille(mauvais.get());
  // Both numbers must appear in the one result: the read may not stop at the first bad reference.
  EXPECT_NE(texte.find("IDENT = 9999"), std::string::npos) << texte;
  EXPECT_NE(texte.find("IDENT = 0"), std::string::npos) << texte;

  // The foreign keys point at the courses table, so its structure, with the IDENT column they
  // refer to, is handed over by name. A bare table with that one column is enough.
  TStructureTable tableCours;
  tableCours.SetNom("TVQ_COURS");
  tableCours.AjouterChamp<TStructureChampCardinal>("IDENT");
  TStructureTable t;
  ASSERT_TRUE(relations->DecrireStructureSQL({{"TVQ_COURS", &tableCours}}, t));
  EXPECT_EQ(t.Nom(), "TVQ_RELATIONPARENTECOURS");
  std::string colonnes;
  // An exclamation mark stands for a column that refuses null, so a single string checks the
  // columns' names, their order and whether each is required.
  for (const auto& c : t.Champs()) colonnes += c->Nom() + (c->NonNul() ? "! " : " ");
  EXPECT_EQ(colonnes, "IDENT! IDENTCOURSPERE! IDENTCOURSFILS! ");
  ASSERT_NE(t.ContraintePK(), nullptr);
  EXPECT_EQ(t.ContraintePK()->Nom(), "PK_TVQ_RELATIONPARENTECOURS");
  ASSERT_EQ(t.ContraintesFK().size(), 2u);
  EXPECT_EQ(t.ContraintesFK()[0]->Nom(), "FK_RELPARENTECOURSCOURSPERE");
  EXPECT_EQ(t.ContraintesFK()[1]->Nom(), "FK_RELPARENTECOURSCOURSFILS");
  ASSERT_EQ(t.Index().size(), 1u);
  EXPECT_EQ(t.Index()[0]->Nom(), "IX_TVQ_RELATIONPARENTECOURS");
  // The record is written again into a new buffer because the references in s were overwritten
  // above.
  std::vector<uint8_t> ligne(kTailleRelationParenteCoursStocke, 0);
  Ref<IResultat>(relations->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&r), ligne.data(), 0, relation));
  relations->RemplirLigneSQL(t, ligne.data());
  std::string valeur;
  t.ChercherChamp("IDENTCOURSFILS")->GetValeurSQL(valeur);
  // The SQL row carries the child's IDENT as text, taken from the stored bytes and not from the
  // memory record.
  EXPECT_EQ(valeur, std::to_string(Ident(cours, fils)));
}

// Before 7.0.0 a relation names its courses by Numero and has no IDENT. The read finds the courses
// by that number, gives the relation a new IDENT and also writes to the child course, so the
// courses must be in the table first.
TEST(FamillesEtProtections, OlderParentRelationsFromTheCodec) {
  TTraducteurModeleEssai traducteur;
  TBaseModeleEssai base;
  base.SetVersionBase(VersionModeleEssai(6, 0, 98, 0), true);
  base.CreerParametresBase();
  auto* cours = dynamic_cast<TNetCours*>(base.ChercherTable("COURS"));
  auto* relations = TableRelationsParenteCoursDe(&base);
  ASSERT_TRUE(cours && relations);
  // Courses with the Numeros of the older files; the second father is
  // extracted, the first is not.
  auto creer = [&](int32_t numero, uint8_t parente, uint8_t extrait) {
    // Sets just what the read of a relation depends on: the Numero it searches for, the kind of
    // course and the flag it copies. The rest stays 0.
    TypeCoursMemoire c{};
    c.Numero = numero;
    c.Parente = parente;
    c.Extrait = extrait;
    uint32_t article = 0;
    Ref<IResultat>(cours->CreerArticle(&c, article));
    return article;
  };
  const uint32_t pere = creer(500, CoursPere, 0), fils = creer(600, CoursFils, 1);
  // Each child starts with the flag opposite to its father's: 600 has 1 under a father with 0, and
  // 800 has 0 under a father with 1. Both must change, so a read that left the flag alone would
  // fail twice.
  const uint32_t pereExtrait = creer(700, CoursPere, 1), fils2 = creer(800, CoursFils, 0);
  // The third record names a child, 777, that no course holds; it is the one expected to report an
  // error.
  const std::vector<std::string> hexa =
      LignesPython("familles_protections.py", "encode rpc 8",
                   "{\"father\": 500, \"child\": 600}\n{\"father\": 700, \"child\": 800}\n"
                   "{\"father\": 700, \"child\": 777}\n",
                   "model/tests/tools");
  ASSERT_EQ(hexa.size(), 3u);
  TypeRelationParenteCoursMemoire lu[3]{};
  std::string erreurs[3];
  // The three reads share the table but their relations are not added to it, so the new IDENTs
  // must differ even between records that were just read.
  for (int i = 0; i < 3; ++i) {
    const std::vector<uint8_t> s = OctetsFamille(hexa[static_cast<size_t>(i)]);
    ASSERT_EQ(s.size(), 8u);
    Ref<IResultat> r(relations->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&lu[i]), 0));
    if (r) erreurs[i] = TexteResultatDetaille(r.get());
  }
  EXPECT_EQ(erreurs[0], "");
  EXPECT_EQ(lu[0].CoursPere, pere);
  EXPECT_EQ(lu[0].CoursFils, fils);
  EXPECT_EQ(lu[1].CoursPere, pereExtrait);
  EXPECT_EQ(lu[1].CoursFils, fils2);
  // Fresh IDENTs.
  EXPECT_NE(lu[0].Ident, 0u);
  EXPECT_NE(lu[0].Ident, lu[1].Ident);
  // Each child takes its father's extracted flag.
  TypeCoursMemoire c{};
  // The course is read again from the table because the relation's read changed it there, not in a
  // record this test holds.
  ASSERT_TRUE(cours->LireCours(fils, c));
  EXPECT_EQ(c.Extrait, 0);
  ASSERT_TRUE(cours->LireCours(fils2, c));
  EXPECT_EQ(c.Extrait, 1);
  EXPECT_NE(erreurs[2].find("Position = 777"), std::string::npos) << erreurs[2];
}

// A child has at most one father. The refusal must leave everything as it was: p1 is still the
// father, p2 has no children and the table holds the one relation made first.
TEST_F(FamillesCours, ASecondFatherIsRefused) {
  const uint32_t p1 = Cours(CoursPere), p2 = Cours(CoursPere), fils = Cours(CoursFils);
  EXPECT_NE(Relier(p1, fils), 0u);
  EXPECT_EQ(Relier(p2, fils), 0u);
  EXPECT_EQ(ChercherCoursPere(base, fils), p1);
  EXPECT_EQ(ListerCoursFils(base, p2), std::vector<uint32_t>{});
  EXPECT_EQ(XiNombreArticles(relations->GetXi()), 1u);
}

TEST_F(FamillesCours, UnionsAndCountsOfAFamily) {
  // Week 55 lies beyond the calendar: it never widens a union.
  const uint32_t pere = Cours(CoursPere, Pose, SemainesFamille({1, 2, 3, 4, 5, 6, 7, 8}), SemainesFamille({9}), 8);
  // Each child has weeks of its own, so a wrong union shows which state was let in or left out.
  // pose is created and linked first, which makes it the first child further down.
  const uint32_t pose = Cours(CoursFils, Pose, SemainesFamille({1, 2, 55}), 0, 2);
  const uint32_t impose = Cours(CoursFils, Impose, SemainesFamille({3}), 0, 1);
  const uint32_t aPoser = Cours(CoursFils, APoser, SemainesFamille({4}), 0, 1);
  const uint32_t enEchec = Cours(CoursFils, EnEchec, SemainesFamille({5}), 0, 1);
  const uint32_t nonPlacable = Cours(CoursFils, NonPlacable, SemainesFamille({6}), 0, 1);
  // 7 is a state outside those the counts know. The father has 6 children, 2 placed (pose, impose)
  // and 3 not placed (aPoser, enEchec, nonPlacable); this one belongs to neither group, so the two
  // counts need not add up to the number of children.
  const uint32_t etatInconnu = Cours(CoursFils, 7, SemainesFamille({7}), 0, 1);
  // Has weeks of its own, so the zeros expected for it show that a course without a family is not
  // taken for its own father in the unions, although GetCoursPereCourant answers with the course
  // itself.
  const uint32_t simple = Cours(CoursSimple, Pose, SemainesFamille({1}), SemainesFamille({1}), 1);
  const uint32_t orphelin = Cours(CoursFils, Pose, SemainesFamille({1}), 0, 1);
  for (uint32_t f : {pose, impose, aPoser, enEchec, nonPlacable, etatInconnu}) ASSERT_NE(Relier(pere, f), 0u);

  struct Cas {
    uint32_t cours;
    uint32_t pereCourant;
    // fils and freres unite the weeks of placed children, Pose or Impose, and leave out the asking
    // course. For the father: {1, 2} and {3} give {1, 2, 3}. For impose, its own week 3 goes and
    // {1, 2} remains. The other children's weeks 4 to 7 never enter.
    uint64_t fils, freres, domainePere, potentielPere;
    // semainesFreres adds up NombreSemaines over the siblings whatever their state, unlike the
    // unions. The six children total 2 + 1 + 1 + 1 + 1 + 1 = 7; without the asking child's own 1
    // that leaves 6, for impose as for aPoser.
    uint32_t semainesPere, semainesFreres, nombreFils, places, nonPlaces;
  } cas[] = {
      {pere, pere, SemainesFamille({1, 2, 3}), 0, SemainesFamille({1, 2, 3, 4, 5, 6, 7, 8}), SemainesFamille({9}), 8, 0, 6, 2, 3},
      {impose, pere, 0, SemainesFamille({1, 2}), SemainesFamille({1, 2, 3, 4, 5, 6, 7, 8}), SemainesFamille({9}), 8, 6, 0, 0, 0},
      {aPoser, pere, 0, SemainesFamille({1, 2, 3}), SemainesFamille({1, 2, 3, 4, 5, 6, 7, 8}), SemainesFamille({9}), 8, 6, 0, 0, 0},
      {simple, simple, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {orphelin, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.cours);
    // The forms without a course argument work on the current record of the courses table, so the
    // cursor has to be set before them.
    Positionner(c.cours);
    TypeDomaine d;
    EXPECT_EQ(GetCoursPereCourant(), c.pereCourant);
    GetDomainePlaceDesFils(d);
    EXPECT_EQ(d.Bits, c.fils);
    GetDomainePlaceDesFreres(d);
    EXPECT_EQ(d.Bits, c.freres);
    GetDomaineCoursPere(d);
    EXPECT_EQ(d.Bits, c.domainePere);
    GetDomainePotentielCoursPere(d);
    EXPECT_EQ(d.Bits, c.potentielPere);
    EXPECT_EQ(GetNombreSemainesCoursPere(), c.semainesPere);
    EXPECT_EQ(GetNombreSemainesDesFreres(), c.semainesFreres);
    EXPECT_EQ(CompterCoursFils(), c.nombreFils);
    EXPECT_EQ(CompterCoursFilsPlaces(), c.places);
    EXPECT_EQ(CompterCoursFilsNonPlaces(), c.nonPlaces);
    // None of them moves the courses table.
    EXPECT_EQ(Courant(), c.cours);
    // The given-course forms keep the cursor.
    Positionner(simple);
    // With the cursor on the simple course, a family's weeks can come from the argument alone.
    GetDomainePlaceDesFilsDuCours(c.cours, d);
    EXPECT_EQ(d.Bits, c.fils);
    GetDomainePlaceDesFreresDuCours(c.cours, d);
    EXPECT_EQ(d.Bits, c.freres);
    EXPECT_EQ(Courant(), simple);
  }

  // Positioning: a child goes to its father, a father to its first child.
  Positionner(impose);
  // Despite its name this moves the cursor: called on a child, it goes to the father and answers
  // true. The second call starts from the father and must answer true as well.
  EXPECT_TRUE(EstCoursPereAvecFils());
  EXPECT_EQ(Courant(), pere);
  EXPECT_TRUE(EstCoursPereAvecFils());
  EXPECT_TRUE(PositionnerSurPremierCoursFils());
  EXPECT_EQ(Courant(), pose);
  // When there is no family, the answer is false and the cursor has not moved, so a caller need
  // not restore it.
  for (uint32_t sans : {simple, orphelin}) {
    Positionner(sans);
    EXPECT_FALSE(EstCoursPereAvecFils());
    EXPECT_FALSE(PositionnerSurPremierCoursFils());
    EXPECT_EQ(Courant(), sans);
  }
  std::vector<uint32_t> liste;
  // The list is refilled, not extended: the 6 relations of the father are gone when the child's
  // single one arrives.
  TRelationParenteCours::GetRelationsDuCours(pere, liste);
  EXPECT_EQ(liste.size(), 6u);
  TRelationParenteCours::GetRelationsDuCours(impose, liste);
  ASSERT_EQ(liste.size(), 1u);
  TypeRelationParenteCoursMemoire r{};
  ASSERT_TRUE(relations->GetArticle(liste[0], &r));
  EXPECT_EQ(r.CoursFils, impose);
}

// What a walk's routine saw and does: it notes the current course (or the
// current relation), deletes the relation of the child cible once, and
// stops on arret.
struct TMarcheFamille {
  // Both tables belong to the fixture's base; this record only points to them.
  TNetCours* cours;
  TNetRelationParenteCours* relations;
  bool noterRelation = false;
  // Articles, with 0 for none. Clearing cible after the first call is what limits the deletion to
  // one.
  uint32_t cible = 0, arret = 0;
  std::vector<uint32_t> vus{};

  // The routine handed to the walks. They pass donnees through untouched and stop when it answers
  // true.
  static bool Pas(void* donnees) {
    auto& m = *static_cast<TMarcheFamille*>(donnees);
    // Noted before the deletion below, so the visited course is recorded even when this same call
    // removes its relation.
    const uint32_t courant = XiArticleCourant((m.noterRelation ? static_cast<TNetXi*>(m.relations) : m.cours)->GetXi());
    m.vus.push_back(courant);
    if (m.cible) {
      // The key needs nothing but the child: a child has at most one father, so the index on
      // children leads to its only relation.
      TypeRelationParenteCoursMemoire cle{};
      cle.CoursFils = m.cible;
      const uint32_t relation = XiChercherNumero(m.relations->GetXi(), TNetRelationParenteCours::kIndexFils, &cle);
      if (relation) Ref<IResultat>(m.relations->SupprimerArticle(relation));
      m.cible = 0;
    }
    return courant == m.arret;
  }
  // Form for walks that take an object and a function. Pas is static, so objet merely leads to it
  // and the state comes from donnees; the test passes the same record for both.
  static bool Methode(void* objet, void* donnees) { return static_cast<TMarcheFamille*>(objet)->Pas(donnees); }
};

// Deleting inside a walk is allowed. If child 1 removes its own relation, the walk still reaches 2
// and 3; if it removes child 2's, the walk goes on to 3 and gives {1, 3}. So a walk can neither
// count on the relation it stands on outliving the call nor visit relations collected earlier
// without checking them.
TEST_F(FamillesCours, WalksWhoseRoutinesChangeTheRelations) {
  enum Marche { Fils, FilsMethode, Freres };
  struct Cas {
    const char* nom;
    Marche marche;
    int depart;   // 0 the father, 1..3 a child, 4 the simple course
    bool avec;    // with the father / with the course itself
    int cible;    // the child whose relation the first call deletes (0: none)
    int arret;    // the child on which the routine answers true (0: none)
    std::vector<int> vus;  // -1: the father, 4: the simple course
    // What the walk itself returns: true when the routine stopped it, false when it ran to the end
    // or had nothing to visit.
    bool resultat;
  } cas[] = {
      {"children with the father", Fils, 0, true, 0, 0, {-1, 1, 2, 3}, false},
      {"children", Fils, 0, false, 0, 0, {1, 2, 3}, false},
      {"as a method", FilsMethode, 0, true, 0, 0, {-1, 1, 2, 3}, false},
      {"stopped on the second", Fils, 0, false, 0, 2, {1, 2}, true},
      {"the first deletes its own relation", Fils, 0, false, 1, 0, {1, 2, 3}, false},
      {"the first deletes the second's", Fils, 0, false, 2, 0, {1, 3}, false},
      {"a simple course with itself", Fils, 4, true, 0, 0, {4}, false},
      {"a simple course", Fils, 4, false, 0, 0, {}, false},
      {"a child walks no children", Fils, 2, false, 0, 0, {}, false},
      {"siblings", Freres, 2, false, 0, 0, {1, 3}, false},
      {"siblings with itself", Freres, 2, true, 0, 0, {1, 2, 3}, false},
      {"a sibling deletes its own relation", Freres, 2, false, 1, 0, {1, 3}, false},
      {"a sibling deletes the last's", Freres, 2, false, 3, 0, {1}, false},
      {"stopped on a sibling", Freres, 2, false, 0, 1, {1}, true},
      {"a father has no siblings", Freres, 0, true, 0, 0, {}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each case builds a new family, since some of the cases delete relations. Families of earlier
    // cases stay in the base and must not show up in the walk.
    const uint32_t pere = Cours(CoursPere);
    // Slot 0 is a filler, so that the numbers 1 to 3 of the table index the children directly. A
    // braced list is evaluated from left to right, which fixes the order of creation.
    const uint32_t enfants[4] = {0, Cours(CoursFils), Cours(CoursFils), Cours(CoursFils)};
    const uint32_t simple = Cours(CoursSimple);
    for (int i = 1; i <= 3; ++i) ASSERT_NE(Relier(pere, enfants[i]), 0u);
    // Both 0 and -1 give the father: the first is used for depart, where 0 is a starting point,
    // the second in vus.
    auto article = [&](int i) { return i < 0 ? pere : i == 4 ? simple : i == 0 ? pere : enfants[i]; };
    TMarcheFamille m{cours, relations};
    m.cible = c.cible ? enfants[c.cible] : 0;
    m.arret = c.arret ? enfants[c.arret] : 0;
    const uint32_t depart = article(c.depart);
    Positionner(depart);
    // Puts the relations cursor on a record, so that the check after the walk has a position to
    // compare with.
    XiPremier(relations->GetXi(), 0);
    const uint32_t relationCourante = XiArticleCourant(relations->GetXi());
    bool resultat = false;
    switch (c.marche) {
      case Fils: resultat = PourChaqueCoursFils(&TMarcheFamille::Pas, &m, c.avec); break;
      case FilsMethode:
        // The record serves as the object and again as the data, as Methode requires.
        resultat = PourChaqueCoursFilsMethode(TMethodeXi{&TMarcheFamille::Methode, &m}, c.avec, &m);
        break;
      case Freres: resultat = PourChaqueCoursFrere(&TMarcheFamille::Pas, &m, c.avec); break;
    }
    EXPECT_EQ(resultat, c.resultat);
    std::vector<uint32_t> attendus;
    for (int v : c.vus) attendus.push_back(article(v));
    EXPECT_EQ(m.vus, attendus);
    // Back on the course the walk began with; the relation cursor kept.
    EXPECT_EQ(Courant(), depart);
    EXPECT_EQ(XiArticleCourant(relations->GetXi()), relationCourante);
  }
}

// A course that is both child and father has relations on two sides. The walk gives the one to its
// own father first, then those to its children.
TEST_F(FamillesCours, EachRelationOfACourseEvenWhenOneIsDeleted) {
  const uint32_t grandPere = Cours(CoursPere), pere = Cours(CoursPere);
  const uint32_t a = Cours(CoursFils), b = Cours(CoursFils);
  // An inconsistent base: a course both child and father.
  const uint32_t haut = Relier(grandPere, pere);
  const uint32_t ra = Relier(pere, a), rb = Relier(pere, b);
  Positionner(pere);
  TMarcheFamille m{cours, relations};
  // Makes the routine note the relations cursor instead of the courses cursor; arret is then
  // compared with relations too.
  m.noterRelation = true;
  EXPECT_FALSE(PourChaqueRelationDuCours(&TMarcheFamille::Pas, &m));
  EXPECT_EQ(m.vus, (std::vector<uint32_t>{haut, ra, rb}));
  // The first deletes the second: skipped.
  m.vus.clear();
  // The first call, on haut, deletes a's relation before the walk gets there, so ra is missing
  // from what was seen.
  m.cible = a;
  EXPECT_FALSE(PourChaqueRelationDuCours(&TMarcheFamille::Pas, &m));
  EXPECT_EQ(m.vus, (std::vector<uint32_t>{haut, rb}));
  m.vus.clear();
  // cible was already cleared by the previous walk, so this one deletes nothing and stops at its
  // first relation.
  m.arret = haut;
  EXPECT_TRUE(PourChaqueRelationDuCours(&TMarcheFamille::Pas, &m));
  EXPECT_EQ(m.vus, (std::vector<uint32_t>{haut}));
  EXPECT_EQ(Courant(), pere);
}

// Three relations: a good one, one whose father is gone and one whose child is gone. The verifier
// must report both faults, delete those two relations and keep the first.
TEST_F(FamillesCours, VerifiersReportAndDeleteRelationsToMissingCourses) {
  const uint32_t pere = Cours(CoursPere), fils = Cours(CoursFils);
  const uint32_t perdu = Cours(CoursPere), filsPerdu = Cours(CoursFils);
  const uint32_t bonne = Relier(pere, fils);
  // The child made here stays in the table, so this relation has one fault only, its father.
  const uint32_t sansPere = Relier(perdu, Cours(CoursFils));
  const uint32_t sansFils = Relier(pere, filsPerdu);
  // The courses are deleted after the relations were made, because the relations must have been
  // accepted while both ends existed.
  Ref<IResultat>(cours->SupprimerArticle(perdu));
  Ref<IResultat>(cours->SupprimerArticle(filsPerdu));
  // The table's verifiers have to be declared before Verifier can run them; OV_AvecCorrection in
  // the options is what asks for the deletions.
  relations->DeclarerVerificateurs();
  TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
  Ref<IResultat> erreurs(relations->Verifier(&options));
  // A fault that was corrected is still reported, so the result is not null even though the table
  // is consistent again.
  ASSERT_TRUE(erreurs);
  const std::string texte = TexteResultatDetaille(erreurs.get());
  EXPECT_NE(texte.find("NumeroCoursPere incorrect"), std::string::npos) << texte;
  EXPECT_NE(texte.find("NumeroCoursFils incorrect"), std::string::npos) << texte;
  EXPECT_TRUE(relations->ExisteArticle(bonne));
  EXPECT_FALSE(relations->ExisteArticle(sansPere));
  EXPECT_FALSE(relations->ExisteArticle(sansFils));
}

// The TCours functions take the course as an argument, so no cursor is set until the subject check
// at the end, which works on the current course.
TEST_F(FamillesCours, CourseOperationsOnFamilies) {
  constexpr uint32_t kMatiere = 3;
  const uint32_t pere = Cours(CoursPere, Pose, 0, 0, 0, kMatiere);
  const uint32_t a = Cours(CoursFils, Pose, SemainesFamille({1}), 0, 0, kMatiere);
  const uint32_t b = Cours(CoursFils, APoser, SemainesFamille({1}), 0, 0, kMatiere);
  const uint32_t c = Cours(CoursFils, Impose, SemainesFamille({2}), 0, 0, kMatiere);
  const uint32_t simple = Cours(CoursSimple);
  for (uint32_t f : {a, b, c}) ASSERT_NE(Relier(pere, f), 0u);
  EXPECT_EQ(TCours::GetCoursPere(b), pere);
  // A father has no father here, unlike GetCoursPereCourant, which answers with the father itself;
  // GetCoursPereOuSoi is the form that falls back on the course.
  EXPECT_EQ(TCours::GetCoursPere(pere), 0u);
  EXPECT_EQ(TCours::GetCoursPere(simple), 0u);
  EXPECT_EQ(TCours::GetCoursPereOuSoi(c), pere);
  EXPECT_EQ(TCours::GetCoursFils(pere), (std::vector<uint32_t>{a, b, c}));
  // An unknown course gives an empty list, not an error.
  EXPECT_EQ(TCours::GetCoursFils(999), std::vector<uint32_t>{});
  EXPECT_EQ(TCours::GetNombreCoursFils(pere), 3u);
  EXPECT_EQ(TCours::GetCoursFreres(b), (std::vector<uint32_t>{a, c}));
  EXPECT_EQ(TCours::GetCoursFreres(pere), std::vector<uint32_t>{});
  // Both conditions must hold: b has week 1 but is not placed, c is Impose but lies in week 2, so
  // a alone remains.
  EXPECT_EQ(TCours::GetCoursFilsSelonEtatEtDomaine(pere, EnsembleEtatCours(Pose) | EnsembleEtatCours(Impose),
                                                   TypeDomaine{SemainesFamille({1})}),
            std::vector<uint32_t>{a});
  // c and a both lead to the same father, who is listed once, at the place of the first of them;
  // the simple course stands for itself.
  EXPECT_EQ(ListerPeresOuSoi({c, simple, a}, true), (std::vector<uint32_t>{pere, simple}));

  // One subject for the family while the father is not evaluable alone.
  TypeCoursMemoire p{};
  ASSERT_TRUE(cours->LireCours(pere, p));
  struct Cas {
    // A set of bits, one per kind. With NonEvaluable set, a child of subject 4 among children of
    // subject 3 gives false; with the bit clear the same mixture gives true, because the
    // children's subjects are then not compared.
    uint8_t compactabilite;
    uint32_t matiereDuDernier;
    bool unique;
  } cas[] = {{1 << NonEvaluable, kMatiere, true}, {1 << NonEvaluable, kMatiere + 1, false}, {0, kMatiere + 1, true}};
  for (const Cas& k : cas) {
    // The whole record is written back, so it was read beforehand to keep the other fields of the
    // father.
    p.Compactabilite = k.compactabilite;
    Ref<IResultat>(cours->ModifierArticle(pere, &p));
    TypeCoursMemoire dernier{};
    // Read again on each round for the same reason: only the subject of the last child is to
    // change.
    ASSERT_TRUE(cours->LireCours(c, dernier));
    dernier.Matiere = k.matiereDuDernier;
    Ref<IResultat>(cours->ModifierArticle(c, &dernier));
    // The check reads the current course, so the cursor goes back to the father once both records
    // are written.
    Positionner(pere);
    // The cast makes the message show a number; a uint8_t would be printed as a character.
    EXPECT_EQ(MatiereUniqueDesCoursFils(), k.unique) << int(k.compactabilite) << " " << k.matiereDuDernier;
  }
}

}  // namespace
}  // namespace tq
