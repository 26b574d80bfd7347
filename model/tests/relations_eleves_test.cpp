// The student memberships: their layouts against the Python codec, new
// IDENTs below 6.0.99, the verifiers, the searches, lists and walks on a
// scripted planning, the common students, the insertion checks and the
// whole base read back.
#include <gtest/gtest.h>

#include <cstring>

#include "base/xi/curseur_xi.h"
#include "model/entities/civilite.h"
#include "model/entities/cours.h"
#include "model/entities/eleve.h"
#include "model/entities/liens_partie.h"
#include "model/entities/partition.h"
#include "model/entities/pays.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/eleves_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/base/verification_article.h"

namespace tq {
namespace {

using namespace essai;
using ListeEleves = std::vector<uint32_t>;

// Classes C1 (links by students) and C2; TD groups T1a, T1b (partition P1
// of C1), T2 (P2 of C1), T3 (P3 of C2); option O1 (P1); a teacher. C1
// contains its TD groups and option, C2 its TD group. Students: E1 in C1,
// T1a, O1; E2 in C1, T1a, T2; E3 in C2, T3, O1; E4 in nothing.
struct TPlanningEleves {
  // The order follows the references: the civility is made before the students that carry its
  // article, the classes before their partitions, the partitions before the groups, and the
  // memberships last because Membre reads the genre from the resource.
  explicit TPlanningEleves(TNetBase* b) : base(b) {
    ressources = TableRessourcesDe(base);
    relations = TableRelationsRessourceEleveDe(base);
    eleves = TableElevesDe(base);
    contenance = TableRelationsRessourcesDe(base);
    partitions = TablePartitionsDe(base);
    TypeCiviliteMemoire c;
    ViderEnregistrementCivilite(c);
    uint32_t article = 0;
    Ref<IResultat> echec(base->ChercherTable("CIVILITE")->CreerArticle(&c, article));
    civilite = article;
    prof = Ressource(GenreProfesseur, "Prof");
    // C1 alone is created with links by students; C2 keeps the default false. The insertion cases
    // depend on that difference.
    c1 = Ressource(GenreClasse, "C1", 0, true);
    c2 = Ressource(GenreClasse, "C2");
    p1 = Partition("P1", c1);
    p2 = Partition("P2", c1);
    p3 = Partition("P3", c2);
    t1a = Ressource(GenreTD, "T1a", p1);
    t1b = Ressource(GenreTD, "T1b", p1);
    t2 = Ressource(GenreTD, "T2", p2);
    t3 = Ressource(GenreTD, "T3", p3);
    o1 = Ressource(GenreOption, "O1", p1);
    // A containment row of each resource with itself comes first, eight rows, then four under C1
    // and one under C2, thirteen in all.
    for (uint32_t r : {prof, c1, c2, t1a, t1b, t2, t3, o1}) Contenance(r, r);
    for (uint32_t r : {t1a, t1b, t2, o1}) Contenance(c1, r);
    Contenance(c2, t3);
    e1 = Eleve("E1");
    e2 = Eleve("E2");
    e3 = Eleve("E3");
    e4 = Eleve("E4");
    // Only the first pair spells out its type; the bare braces after it take theirs from it. This
    // makes nine memberships: three for E1, three for E2, three for E3, none for E4.
    for (auto [r, e] : {std::pair{c1, e1}, {t1a, e1}, {o1, e1}, {c1, e2}, {t1a, e2}, {t2, e2}, {c2, e3}, {t3, e3},
                        {o1, e3}})
      Membre(r, e);
  }
  // Creates a resource and returns its article number, the value the other helpers use as a
  // reference. A partition of 0 means none.
  uint32_t Ressource(uint8_t genre, const std::string& nom, uint32_t partition = 0, bool liensSelonEleves = false) {
    TypeRessourceMemoire r{};
    // The count before the insertion gives the number, so successive resources get 100, 101 and so
    // on from an empty table. Small values such as 5 therefore match no resource, which the old
    // layout's failing case needs.
    r.Numero = static_cast<uint32_t>(100 + ressources->NombreArticles());
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(nom);
    r.Partition = partition;
    // The flag is written only for genres other than teacher and room; for those two, that part of
    // the record stays zero.
    if (genre != GenreProfesseur && genre != GenreSalle) r.Eleves.LiensSelonEleves = liensSelonEleves;
    uint32_t article = 0;
    Ref<IResultat> echec(ressources->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr) << nom;
    return article;
  }
  uint32_t Partition(const std::string& nom, uint32_t classe) {
    TypePartitionMemoire p{};
    p.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    p.Classe = classe;
    uint32_t article = 0;
    Ref<IResultat> echec(partitions->CreerArticle(&p, article));
    EXPECT_EQ(echec.get(), nullptr) << nom;
    return article;
  }
  // The direction matters: the first resource is the container and the second the contained one,
  // so swapping the arguments would put C1 inside its own groups.
  void Contenance(uint32_t contenant, uint32_t contenue) {
    TypeRelationRessourcesMemoire r;
    InitialiserRelationRessources(r);
    r.Ressource1 = contenant;
    r.Ressource2 = contenue;
    uint32_t article = 0;
    Ref<IResultat> echec(contenance->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr);
  }
  uint32_t Eleve(const std::string& nom) {
    TypeEleveMemoire e;
    // The whole record is cleared first, so the fields not set below are zero. The cast to void*
    // tells the compiler that clearing a class type bytewise is intended.
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    e.Nom = ChaineVersNomCourt(nom);
    e.Numero = static_cast<int32_t>(500 + eleves->NombreArticles());
    e.EstCharge = 1;
    // An article number, valid only once the constructor has created the civility; creating a
    // student earlier would store an unset value.
    e.Civilite = civilite;
    uint32_t article = 0;
    Ref<IResultat> echec(eleves->CreerArticle(&e, article));
    EXPECT_EQ(echec.get(), nullptr) << nom;
    return article;
  }
  uint32_t Membre(uint32_t ressource, uint32_t eleve) {
    TypeRelationRessourceEleveMemoire r;
    InitialiserRelationRessourceEleve(r);
    // The genre is copied from the resource, so a membership cannot disagree with the resource it
    // names. The searches by genre rely on that agreement.
    r.Genre = ressources->Genre(ressource);
    r.Ressource = ressource;
    r.Eleve = eleve;
    uint32_t article = 0;
    Ref<IResultat> echec(relations->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // A course of the resource on its weeks (placed when place is a place of
  // the grid), its relation with the resource on the same weeks.
  uint32_t Cours(uint32_t ressource, uint32_t place, uint32_t duree, uint64_t semaines) {
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    // Places below 1000 count as placed, the rest as still to place: 4 gives Pose and 100000 gives
    // APoser.
    c.Etat = place < 1000 ? Pose : APoser;
    c.Place = place;
    c.Duree = duree;
    // One bit per week: 0x0E sets bits 1, 2 and 3. The actual and the potential domain get the
    // same weeks, and the relation below too.
    c.DomaineCours.Bits = semaines;
    c.DomainePotentiel.Bits = semaines;
    uint32_t article = 0;
    Ref<IResultat> echec(TableCoursDe(base)->CreerArticle(&c, article));
    EXPECT_EQ(echec.get(), nullptr);
    Relation(article, ressource, semaines);
    return article;
  }
  // Called by Cours for the course's own resource, and directly to make a second resource attend
  // an existing course, on weeks that may be fewer than the course's.
  void Relation(uint32_t cours, uint32_t ressource, uint64_t semaines) {
    TypeRelationCoursMemoire l{};
    l.Cours = cours;
    l.Ressource = ressource;
    l.Semaines.Bits = semaines;
    uint32_t article = 0;
    Ref<IResultat> echec(base->ChercherTable("RELATIONCOURS")->CreerArticle(&l, article));
    EXPECT_EQ(echec.get(), nullptr);
  }
  // Turns an article number into the table's IDENT, which is what the current layout stores for a
  // reference. The result is 0 if nothing is written to it.
  uint32_t Ident(TNetXi* t, uint32_t article) const {
    uint32_t ident = 0;
    t->GetIdentArticle(article, ident);
    return ident;
  }
  // The article under the table's cursor. Tests use it both to see what a walk has loaded and to
  // check that a cursor was put back.
  uint32_t Courant(TNetXi* t) const { return XiArticleCourant(t->GetXi()); }

  // A plain pointer, like the tables below, which are all reached through it: the base must
  // outlive the planning.
  TNetBase* base;
  TNetRessource* ressources;
  TNetRelationRessourceEleve* relations;
  TNetEleve* eleves;
  TNetRelationRessources* contenance;
  TNetPartition* partitions;
  // Article numbers, not IDENTs or Numeros. Compare them with records in memory, and convert them
  // before comparing with stored bytes.
  uint32_t civilite, prof, c1, c2, p1, p2, p3, t1a, t1b, t2, t3, o1, e1, e2, e3, e4;
};

TEST(RelationsEleves, LayoutsAgainstTheCodecAndOldBases) {
  TBaseModeleConnectee bc;
  TPlanningEleves p(bc.base.get());
  EXPECT_EQ(p.relations->Nom(), "RelationRessourceEleve");
  EXPECT_EQ(p.relations->GetTailleEnregistrement(), 13);
  EXPECT_EQ(bc.base->TableModele(36), p.relations);
  uint32_t relation = 0;
  // E2 is the one student in T2, so a single membership matches and the scan's result does not
  // depend on the order of the articles.
  for (uint32_t a = 1; a <= p.relations->NombreArticles(); ++a)
    if (p.relations->Adresse(a)->Ressource == p.t2) relation = a;
  ASSERT_NE(relation, 0u);
  // The stored form carries the IDENTs of the resource and the student where memory holds article
  // numbers. Genre 3 is the TD genre.
  EXPECT_EQ(DecoderEleveEssai("rre", StockerEleveEssai(p.relations, relation)),
            "{\"eleve\": " + std::to_string(p.Ident(p.eleves, p.e2)) + ", \"genre\": 3, \"ident\": " +
                std::to_string(p.Ident(p.relations, relation)) + ", \"ressource\": " +
                std::to_string(p.Ident(p.ressources, p.t2)) + "}");
  // Unknown or zero references: an error each, the reference left empty.
  const std::vector<std::string> hexa = EncoderEleveEssai(
      "rre", "current",
      "{\"ident\": 70, \"genre\": 2, \"ressource\": 9999, \"eleve\": " + std::to_string(p.Ident(p.eleves, p.e1)) +
          "}\n{\"ident\": 71, \"genre\": 2, \"ressource\": " + std::to_string(p.Ident(p.ressources, p.c1)) +
          ", \"eleve\": 0}\n");
  // One record comes back per line of JSON: the first has an unknown resource, the second a zero
  // student.
  ASSERT_EQ(hexa.size(), 2u);
  TypeRelationRessourceEleveMemoire x{};
  EXPECT_NE(LireEleveEssai(p.relations, hexa[0], &x).find("IDENT = 9999"), std::string::npos);
  EXPECT_EQ(x.Ressource, 0u);
  // A bad resource does not stop the reading: the student of the same record is still resolved.
  EXPECT_EQ(x.Eleve, p.e1);
  EXPECT_NE(LireEleveEssai(p.relations, hexa[1], &x).find("IDENT = 0"), std::string::npos);
  // The same variable is read into twice and held E1 after the first record, so the 0 shows that
  // the reading clears the reference instead of leaving the former one.
  EXPECT_EQ(x.Eleve, 0u);
  TypeRelationRessourceEleveMemoire vide;
  InitialiserRelationRessourceEleve(vide);
  EXPECT_EQ(vide.Genre, GenreClasse);

  // 6.0.x: new IDENTs, the references found by their Numeros.
  TBaseModeleConnectee ancienne(VersionModeleEssai(6, 0, 5, 0));
  TPlanningEleves a(ancienne.base.get());
  // One byte less than the current 13. The old record has no IDENT, and its references are
  // Numeros.
  ASSERT_EQ(a.relations->GetTailleEnregistrement(), 12);
  EXPECT_EQ(a.relations->NomClasse(), "TNetRelationRessourceEleveAvant7_0_0");
  // The first record uses the Numeros of T1b and E4, a pair the planning has not linked. The
  // second uses 5 and 6, which no article has, since resources are numbered from 100 and students
  // from 500.
  const std::vector<std::string> vieux = EncoderEleveEssai(
      "rre", "6",
      "{\"genre\": 3, \"ressource\": " + std::to_string(a.ressources->Adresse(a.t1b)->Numero) + ", \"eleve\": " +
          std::to_string(a.eleves->Adresse(a.e4)->Numero) + ", \"filler\": 204}\n{\"genre\": 2, \"ressource\": 5, "
          "\"eleve\": 6}\n");
  ASSERT_EQ(vieux.size(), 2u);
  TypeRelationRessourceEleveMemoire v1{}, v2{};
  EXPECT_EQ(LireEleveEssai(a.relations, vieux[0], &v1), "");
  EXPECT_EQ(v1.Genre, GenreTD);
  EXPECT_EQ(v1.Ressource, a.t1b);
  EXPECT_EQ(v1.Eleve, a.e4);
  EXPECT_NE(LireEleveEssai(a.relations, vieux[1], &v2).find("Position = 5"), std::string::npos);
  // A record whose references fail still receives an IDENT, greater than the one given to the
  // record read before it.
  EXPECT_GT(v2.Ident, v1.Ident);
  EXPECT_GT(v1.Ident, 0u);
}

TEST(RelationsEleves, VerifiersDeleteRelationsWithoutResourceOrStudent) {
  TBaseModeleConnectee bc;
  TPlanningEleves p(bc.base.get());
  // Two extra memberships bring the total from 9 to 11. E4 had none before, so deleting E4 orphans
  // exactly one; T3 now has two, E3's and this one.
  const uint32_t sansEleve = p.Membre(p.t1b, p.e4);
  const uint32_t sansRessource = p.Membre(p.t3, p.e1);
  const uint32_t avant = p.relations->NombreArticles();
  // Deleting a student or a resource leaves its memberships in place, which is what gives the
  // verifiers something to find.
  ASSERT_EQ(Ref<IResultat>(p.eleves->SupprimerArticle(p.e4)).get(), nullptr);
  ASSERT_EQ(Ref<IResultat>(p.ressources->SupprimerArticle(p.t3)).get(), nullptr);
  // The verifiers must be declared on the table before the run that uses them.
  p.relations->DeclarerVerificateurs();
  // The correction option is what this run relies on for the faulty relations to be deleted as
  // well as reported.
  TOptionsVerification options(false, OV_Globale, TypeOptionsVerification{OV_AvecCorrection});
  Ref<IResultat> erreurs(p.relations->Verifier(&options));
  ASSERT_TRUE(erreurs);
  const std::string texte = TexteResultatDetaille(erreurs.get());
  EXPECT_NE(texte.find("NumeroEleve incorrect"), std::string::npos) << texte;
  EXPECT_NE(texte.find("NumeroRessource incorrect"), std::string::npos) << texte;
  EXPECT_FALSE(p.relations->ExisteArticle(sansEleve));
  EXPECT_FALSE(p.relations->ExisteArticle(sansRessource));
  // The other relation of T3 (E3) went with it.
  EXPECT_EQ(p.relations->NombreArticles(), avant - 3);
}

// Gives each test a fresh planning on the current base, which the searches and walks need because
// they are called without a base argument.
class RelationsElevesCourantes : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal failure in the parent's SetUp only returns from that function, so it has to be
    // tested here before a planning is built on a base that may not be there.
    if (HasFatalFailure()) return;
    p = std::make_unique<TPlanningEleves>(base);
  }
  std::unique_ptr<TPlanningEleves> p;
};

TEST_F(RelationsElevesCourantes, SearchesAndLists) {
  // Puts the relation cursor on a known article, since the searches below are judged by where they
  // leave it.
  ASSERT_TRUE(XiLire(p->relations->GetXi(), 1));
  // A search that succeeds leaves the cursor on the relation it found, so the caller can read the
  // record through Courant.
  EXPECT_TRUE(ChercherRelationParRessource(GenreTD, p->t1a, p->e2));
  EXPECT_EQ(p->relations->Courant()->Eleve, p->e2);
  const uint32_t trouvee = p->Courant(p->relations);
  EXPECT_FALSE(ChercherRelationParRessource(GenreTD, p->t1b, p->e2));
  EXPECT_EQ(p->Courant(p->relations), trouvee) << "the former relation again";
  EXPECT_TRUE(ChercherRelationParEleve(p->e3, GenreOption, p->o1));
  EXPECT_EQ(p->relations->Courant()->Ressource, p->o1);
  EXPECT_TRUE(ChercherInscriptionGenreEleve(GenreTD, p->e3));
  EXPECT_EQ(p->relations->Courant()->Ressource, p->t3);
  // E2 has no option. The failed search leaves the cursor on E3's membership of T3, and that
  // position is the reference for the next group of calls.
  EXPECT_FALSE(ChercherRelationParGenreEtEleve(GenreOption, p->e2));
  const uint32_t ici = p->Courant(p->relations);
  // From here to the cursor check the functions only answer: found or not, they must leave the
  // relation cursor where it was.
  EXPECT_TRUE(ChercherRelationRessourceEleve(p->e1, p->c1));
  EXPECT_FALSE(ChercherRelationRessourceEleve(p->e1, p->c2));
  EXPECT_TRUE(ExisteInscriptionEleve(GenreTD, p->t1a, p->e1));
  EXPECT_TRUE(EstEleveDansTDOuOption(p->e1, p->o1));
  // E1 does belong to C1, but as a class member; this test counts TD groups and options alone.
  EXPECT_FALSE(ExisteRelationTDOuOptionEleve(p->e1, p->c1));
  EXPECT_EQ(p->Courant(p->relations), ici) << "the cursor kept";
  EXPECT_NE(GetRelationRessourceEleve(p->t2, p->e2), 0u);
  // Article 0 stands for no relation.
  EXPECT_EQ(GetRelationRessourceEleve(p->t2, p->e1), 0u);
  EXPECT_TRUE(EstEleveDansUneClasse(p->e3));
  EXPECT_FALSE(EstEleveDansUneClasse(p->e4));
  ASSERT_TRUE(XiLire(p->eleves->GetXi(), p->e2));
  // Works on the current student, hence the read just above. E2 has one class, C1; the TD groups
  // are not counted.
  EXPECT_EQ(CompterPromotionsEleveCourant(), 1u);

  // The stray 42 shows that the listing empties the list it is given before filling it.
  ListeEleves l{42};
  EXPECT_EQ(ListerRelationsDeEleve(p->e2, l), 3);
  ListeEleves ressources;
  // This listing yields articles of the relation table, so each is turned into its resource before
  // comparing.
  for (uint32_t r : l) ressources.push_back(p->relations->Adresse(r)->Ressource);
  EXPECT_EQ(ressources, (ListeEleves{p->c1, p->t1a, p->t2})) << "index 4 order";
  EXPECT_EQ(TRelationRessourceEleve::ListerRelationsDeRessource(p->t1a, l), 2);
  EXPECT_EQ(TRelationRessourceEleve::ListerRelationsDeRessource(p->prof, l), 0);
  EXPECT_EQ(ListerTDsEleveDeClasse(p->c1, p->e2, l), 2);
  EXPECT_EQ(l, (ListeEleves{p->t1a, p->t2}));
  EXPECT_EQ(ListerTDsDeEleveDansClasse(p->c2, p->e2, l), 0);
  // The class is that of the option, not of the student: E3 is in C2, yet O1 is found because it
  // belongs to C1.
  EXPECT_EQ(ListerOptionsEleveDeClasse(p->c1, p->e3, l), 1);
  EXPECT_EQ(l, (ListeEleves{p->o1}));
  EXPECT_EQ(ListerElevesDeRessource(p->o1, l), 2);
  EXPECT_EQ(l, (ListeEleves{p->e1, p->e3}));
  EXPECT_EQ(ListerRessourcesDeEleve(p->e3, l), 3);
  EXPECT_EQ(l, (ListeEleves{p->c2, p->t3, p->o1}));

  // The partial links' common students now see the memberships.
  ListeEleves a, b;
  EXPECT_TRUE(OntElevesCommuns(p->t1a, p->o1, a, b));
  // Both lists hold all the students of their resource, not the intersection: E1 is the only
  // common one, but E2 and E3 appear as well.
  EXPECT_EQ(a, (ListeEleves{p->e1, p->e2}));
  EXPECT_EQ(b, (ListeEleves{p->e1, p->e3}));
  EXPECT_FALSE(OntElevesCommuns(p->t2, p->t3, a, b));
}

TEST_F(RelationsElevesCourantes, WalksLoadTheLinkedArticleAndKeepTheCursors) {
  // One walk, the table whose cursor it should move, and the articles expected there in order. The
  // walk is wrapped so that all the variants take the same routine.
  struct TCas {
    const char* nom;
    std::function<bool(const TRoutineRelationEleve&)> marche;
    TNetXi* table;
    ListeEleves attendus;
  };
  // The room genre on T1a must visit nobody: the genre passed has to match that of the
  // memberships, not just the resource. E4 covers a student with no membership.
  const TCas cas[] = {
      {"eleves de T1a", [&](auto& r) { return PourChaqueEleveDeRessource(GenreTD, p->t1a, r); }, p->eleves,
       {p->e1, p->e2}},
      {"genre 5", [&](auto& r) { return PourChaqueEleveDeRessource(GenreSalle, p->t1a, r); }, p->eleves, {}},
      {"eleves de C1", [&](auto& r) { return PourChaqueEleveDeClasse(p->c1, r); }, p->eleves, {p->e1, p->e2}},
      {"classes de E3", [&](auto& r) { return PourChaquePromotionDeEleve(p->e3, r); }, p->ressources, {p->c2}},
      {"TD de E2", [&](auto& r) { return PourChaqueTDDeEleve(p->e2, r); }, p->ressources, {p->t1a, p->t2}},
      {"options de E1", [&](auto& r) { return PourChaqueOptionDeEleve(p->e1, r); }, p->ressources, {p->o1}},
      {"ressources de E1", [&](auto& r) { return PourChaqueRessourceDeEleve(p->e1, r); }, p->ressources,
       {p->c1, p->t1a, p->o1}},
      {"E4", [&](auto& r) { return PourChaqueRessourceDeEleve(p->e4, r); }, p->ressources, {}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The cursors are parked on E4, the teacher and relation 2 before each walk, so that their
    // return to these places can be checked afterwards.
    ASSERT_TRUE(XiLire(p->eleves->GetXi(), p->e4));
    ASSERT_TRUE(XiLire(p->ressources->GetXi(), p->prof));
    ASSERT_TRUE(XiLire(p->relations->GetXi(), 2));
    ListeEleves vus;
    int appels = 0;
    // An answer of false from the routine means continue, and a walk that runs to its end answers
    // false itself.
    EXPECT_FALSE(c.marche([&] {
      // Read during the call, while the walk has the linked article loaded; after the walk the
      // cursor is back on its parked article.
      vus.push_back(p->Courant(c.table));
      ++appels;
      return false;
    }));
    EXPECT_EQ(vus, c.attendus);
    EXPECT_EQ(p->Courant(p->eleves), p->e4);
    EXPECT_EQ(p->Courant(p->ressources), p->prof);
    EXPECT_EQ(p->Courant(p->relations), 2u);
    // The first true answer stops the walk and is the walk's.
    if (!c.attendus.empty()) {
      appels = 0;
      // The routine answers true on its first call, so a second call would show that the walk went
      // on.
      EXPECT_TRUE(c.marche([&] { return ++appels == 1; }));
      EXPECT_EQ(appels, 1);
    }
  }
  // On the current resource / student.
  ASSERT_TRUE(XiLire(p->ressources->GetXi(), p->o1));
  ListeEleves vus;
  // The variants without an article argument start from the current record, so the cursor must be
  // set first, here on O1.
  PourChaqueEleveDeRessourceCourante(GenreOption, [&] {
    vus.push_back(p->Courant(p->eleves));
    return false;
  });
  EXPECT_EQ(vus, (ListeEleves{p->e1, p->e3}));
  ASSERT_TRUE(XiLire(p->eleves->GetXi(), p->e2));
  vus.clear();
  // Three walks in a row append to the same list: C1, then T1a and T2, then all three. The later
  // ones find E2 only because the earlier ones put the student cursor back.
  PourChaqueClasseDeEleveCourant([&] {
    vus.push_back(p->Courant(p->ressources));
    return false;
  });
  PourChaqueTDDeEleveCourant([&] {
    vus.push_back(p->Courant(p->ressources));
    return false;
  });
  PourChaqueRessourceDeEleveCourant([&] {
    vus.push_back(p->Courant(p->ressources));
    return false;
  });
  EXPECT_EQ(vus, (ListeEleves{p->c1, p->t1a, p->t2, p->c1, p->t1a, p->t2}));
}

// A routine that deletes the relation it is called for does not break the walk.
TEST_F(RelationsElevesCourantes, ARoutineMayDeleteItsRelation) {
  // With E4 added, T1a has three members, so a deletion is tried at the start, in the middle and
  // at the end of the walk.
  p->Membre(p->t1a, p->e4);
  ListeEleves vus;
  EXPECT_FALSE(PourChaqueEleveDeRessource(GenreTD, p->t1a, [&] {
    vus.push_back(p->Courant(p->eleves));
    // During the routine the relation cursor is on the membership being visited, which is how the
    // routine knows what to delete.
    Ref<IResultat>(p->relations->SupprimerArticle(p->Courant(p->relations)));
    return false;
  }));
  EXPECT_EQ(vus, (ListeEleves{p->e1, p->e2, p->e4}));
  ListeEleves l;
  EXPECT_EQ(TRelationRessourceEleve::ListerRelationsDeRessource(p->t1a, l), 0);
  // Deleting a later relation of the walk: that one is not visited.
  vus.clear();
  PourChaqueRessourceDeEleve(p->e1, [&] {
    vus.push_back(p->Courant(p->ressources));
    // E1 has only C1 and O1 left, since the first walk deleted the T1a membership. On reaching C1
    // the routine removes O1's, so nothing remains to visit.
    if (vus.size() == 1) Ref<IResultat>(p->relations->SupprimerArticle(GetRelationRessourceEleve(p->o1, p->e1)));
    return false;
  });
  EXPECT_EQ(vus, (ListeEleves{p->c1}));
}

TEST_F(RelationsElevesCourantes, CommonStudentsOtherThanOne) {
  struct TCas {
    uint32_t a, b, hormis;
    bool attendu;
  };
  // A third value of 0 excludes nobody. Excluding E1 leaves T1a and O1 with no common student,
  // while T2 and T1a still share E2. T1b has no students at all.
  const TCas cas[] = {
      {p->t1a, p->o1, 0, true},       // E1
      {p->t1a, p->o1, p->e1, false},  // only E1
      {p->t2, p->t1a, p->e1, true},   // E2
      {p->t2, p->t1a, p->e2, false},
      {p->o1, p->t3, p->e1, true},    // E3
      {p->c1, p->t1a, 0, false},      // the class's relations do not count
      {p->t1b, p->t1a, 0, false},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(ExisteAutreEleveCommun(c.a, c.b, c.hormis), c.attendu) << c.a << " " << c.b << " " << c.hormis;
}

// The insertion check: an option or another genre, nothing to do; a TD
// group of the same class concerns the insertion when the class links by
// students, another class's resources when the configuration says so; a
// refused link makes the answer false.
TEST_F(RelationsElevesCourantes, PreparingAnInsertion) {
  // The settings come back under a general type, so the cast also checks that the set found under
  // this name is the expected one.
  auto* cfg = dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  ASSERT_NE(cfg, nullptr);
  struct TCas {
    const char* nom;
    uint32_t eleve, ressource;
    bool autresClasses;
    bool attendu;
    ListeEleves liste;
  };
  // The list receives the student's resources concerned by the insertion, in order, up to and
  // including a refused one. For E1 into C2 it holds C1 and T1a but not O1: option memberships are
  // left out.
  const TCas cas[] = {
      {"option", p->e1, p->o1, true, true, {}},
      {"professeur", p->e1, p->prof, true, true, {}},
      // E2 into T1b: T1a and T2 share C1, which links by students, but C1
      // contains T1b too: refused at the first.
      {"meme classe", p->e2, p->t1b, false, false, {p->t1a}},
      // E3 into T1b: C2 and T3 are of another owner.
      {"autre classe, sans lien", p->e3, p->t1b, false, true, {}},
      {"autre classe, avec lien", p->e3, p->t1b, true, true, {p->c2, p->t3}},
      // E1 into C2: C1 is of another owner; T1a too.
      {"classe", p->e1, p->c2, true, true, {p->c1, p->t1a}},
      {"classe sans lien", p->e1, p->c2, false, true, {}},
      {"sans classe", p->e4, p->t2, true, true, {}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Set again for every case, because the value stays in the settings from one case to the next.
    cfg->SetLienSelonAutresClasses(c.autresClasses);
    ASSERT_TRUE(XiLire(p->ressources->GetXi(), p->prof));
    ASSERT_TRUE(XiLire(p->eleves->GetXi(), p->e4));
    ListeEleves l{42};
    EXPECT_EQ(VerifierInsertionEleveDansRessource(c.eleve, c.ressource, l), c.attendu);
    // The refused case still returns its list, which ends at T1a: the check stops at the first
    // refusal and T2 is never added.
    EXPECT_EQ(l, c.liste);
    EXPECT_EQ(p->Courant(p->ressources), p->prof);
    EXPECT_EQ(p->Courant(p->eleves), p->e4);
  }
  // A placed course of C2 on a place where T1b has a course of its own, in
  // a common week: the link is refused by the occupation; in other weeks,
  // or at another place, it is not.
  struct TCasOccupation {
    uint32_t place;
    uint64_t semainesT1b;
    bool refuse;
  };
  // The C2 course starts at place 3 for 2 places, so it covers 3 and 4, in weeks 0x0E. Place 4
  // with weeks 0x6 shares bits 1 and 2 and clashes; 0x30 shares no bit; place 7 lies outside.
  const TCasOccupation occupations[] = {{4, 0x6, true}, {4, 0x30, false}, {7, 0x6, false}};
  for (const TCasOccupation& c : occupations) {
    SCOPED_TRACE(c.place);
    cfg->SetLienSelonAutresClasses(true);
    const uint32_t deC2 = p->Cours(p->c2, 3, 2, 0x0E);
    const uint32_t deT1b = p->Cours(p->t1b, c.place, 1, c.semainesT1b);
    ListeEleves l;
    EXPECT_EQ(PreparerInsertionEleveDansRessource(p->e3, p->t1b, l), !c.refuse);
    // A refusal comes at C2, before T3 is looked at, so the list then holds C2 alone. The braces
    // make a list containing that value, not a list of that length.
    EXPECT_EQ(l, c.refuse ? ListeEleves{p->c2} : (ListeEleves{p->c2, p->t3}));
    // Both courses are removed so that the next case meets only its own pair; a leftover from the
    // first case would refuse the others too.
    for (uint32_t x : {deC2, deT1b}) ASSERT_EQ(Ref<IResultat>(TableCoursDe(base)->SupprimerArticle(x)).get(), nullptr);
  }
  // An unplaced course of C2 that T1b attends in a common week.
  const uint32_t sansPlace = p->Cours(p->c2, 100000, 1, 0x0E);
  // 0x08 and 0x0E share bit 3. With no place there is no overlap in the grid, so the refusal comes
  // from both resources attending the same course.
  p->Relation(sansPlace, p->t1b, 0x08);
  ListeEleves l;
  EXPECT_FALSE(PreparerInsertionEleveDansRessource(p->e3, p->t1b, l));
  EXPECT_EQ(l, ListeEleves{p->c2});

  // The link refusal itself: P current, against R.
  ASSERT_TRUE(XiLire(p->ressources->GetXi(), p->t1a));
  // A resource is not refused against itself, although C1 contains it on both sides of the
  // comparison.
  EXPECT_FALSE(EstLienRessourcesRefuse(p->t1a));
  EXPECT_TRUE(EstLienRessourcesRefuse(p->t2)) << "both in C1";
  // T3 is contained in C2 and T1a in C1, so no class holds both and neither has a course that
  // clashes.
  EXPECT_FALSE(EstLienRessourcesRefuse(p->t3));
  EXPECT_EQ(p->Courant(p->ressources), p->t1a);
}

// The whole base written and read back: every table of the students.
TEST(RelationsEleves, TheBaseReadBackKeepsStudentsAndMemberships) {
  TBaseModeleConnectee bc;
  TPlanningEleves p(bc.base.get());
  const std::string valeur = EcrireBaseModele(*bc.base);
  TBaseModeleConnectee lue;
  Ref<IResultat> r = RelireBaseModele(*lue.base, valeur);
  // A null result or one that is not an error passes; the detailed text is printed only on
  // failure.
  ASSERT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  TNetRelationRessourceEleve* relations = TableRelationsRessourceEleveDe(lue.base.get());
  TNetEleve* eleves = TableElevesDe(lue.base.get());
  ASSERT_EQ(eleves->NombreArticles(), 4u);
  ASSERT_EQ(relations->NombreArticles(), p.relations->NombreArticles());
  // Walking both tables by the same article number also checks that the memberships come back in
  // the order they were written.
  for (uint32_t a = 1; a <= relations->NombreArticles(); ++a) {
    const TypeRelationRessourceEleveMemoire* x = relations->Adresse(a);
    const TypeRelationRessourceEleveMemoire* y = p.relations->Adresse(a);
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->Ident, y->Ident);
    EXPECT_EQ(x->Genre, y->Genre);
    // Article numbers belong to one base, so the references are compared through what they lead
    // to: the resource's IDENT and the student's name.
    EXPECT_EQ(TableRessourcesDe(lue.base.get())->IdentDe(x->Ressource), p.ressources->IdentDe(y->Ressource));
    EXPECT_EQ(eleves->Adresse(x->Eleve)->Nom.Texte(), p.eleves->Adresse(y->Eleve)->Nom.Texte());
  }
  // The loaded mark set when the student was created must also be set on a student that comes from
  // the read.
  EXPECT_EQ(eleves->Adresse(1)->EstCharge, 1);
}

}  // namespace
}  // namespace tq
