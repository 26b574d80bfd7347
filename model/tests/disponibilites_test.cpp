// The availabilities of resources and of courses: both stored layouts
// against the Python codec, the SQL rows, the walks (order, week filter, the
// all-flag, the first true answer, cursors kept), a child course walking its
// father's, the blocks kept within the week, and the option that drops the
// course of a block off the working days.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/verification/service_verifiables.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;

// Week n is bit n of the word, so {1, 2} gives 2 + 4 = 6. A week must lie between 0 and 63, and an
// empty list gives 0, a domain with no week.
uint64_t SemainesDispo(std::initializer_list<int> semaines) {
  uint64_t bits = 0;
  // The 1 is widened before the shift: on a 32-bit int, a shift by 52 would be undefined.
  for (int s : semaines) bits |= uint64_t{1} << s;
  return bits;
}

// Sends one line to the codec script and returns its answer line. The newline is not added here,
// so each caller ends its input with one.
std::string CodecDispo(const std::string& arguments, const std::string& entree) {
  return LignePythonModele("disponibilites.py", arguments, entree);
}

class Disponibilites : public EssaiBaseCouranteModele {
 protected:
  // The parent prepares the base from which the tables are then taken, so it runs first. A failed
  // assertion here keeps the test body from running on a null table.
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    ressources = TableRessourcesDe(base);
    cours = TableCoursDe(base);
    parentes = TableRelationsParenteCoursCourante();
    dr = TableDisponibilitesRessourcesCourante();
    dc = TableDisponibilitesCoursCourante();
    ASSERT_TRUE(ressources && cours && parentes && dr && dc);
  }
  // Returns the article, which is the handle the other helpers take as owner. A refused creation
  // marks the test as failed but lets it go on.
  uint32_t Ressource(const std::string& nom) {
    TypeRessourceMemoire r{};
    // Counting the articles gives each resource its own number as long as none is deleted: 100 for
    // an empty table, then 101.
    r.Numero = 100 + ressources->NombreArticles();
    r.Genre = GenreProfesseur;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    uint32_t article = 0;
    Ref<IResultat> echec(ressources->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // The kind set in Parente does not link a child to a father. That takes a separate record in
  // parentes.
  uint32_t Cours(uint8_t parente) {
    TypeCoursMemoire c{};
    c.Numero = static_cast<int32_t>(200 + cours->NombreArticles());
    c.Parente = parente;
    uint32_t article = 0;
    Ref<IResultat> echec(cours->CreerArticle(&c, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // Serves both tables, whose memory record is the same: the owner is a resource's article for dr
  // and a course's for dc. Tests that don't look at the places get the block 0 to 3.
  uint32_t Dispo(TNetXi* t, uint32_t proprietaire, uint8_t genre, uint64_t semaines, uint32_t debut = 0,
                 uint32_t fin = 3) {
    TypeDisponibiliteMemoire d{};
    d.Article = proprietaire;
    d.Genre = genre;
    d.PlaceDebut = debut;
    d.PlaceFin = fin;
    d.Semaines.Bits = semaines;
    uint32_t article = 0;
    Ref<IResultat> echec(t->CreerArticle(&d, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // The ident is what stored records and SQL rows hold for a reference, while memory records hold
  // the article. Expected texts therefore need this conversion.
  uint32_t Ident(TNetXi* t, uint32_t article) {
    uint32_t ident = 0;
    t->GetIdentArticle(article, ident);
    return ident;
  }
  TNetRessource* ressources = nullptr;
  TNetCours* cours = nullptr;
  TNetRelationParenteCours* parentes = nullptr;
  TNetDisponibiliteRessource* dr = nullptr;
  TNetDisponibiliteCours* dc = nullptr;
};

// The walks' routine: notes the current availability, true at the limit.
struct TNotesDispo {
  // The routine receives no article, so it reads the one under this table's cursor.
  TNetXi* table;
  std::vector<uint32_t> vus{};
  // Compared after the push, when the size is at least 1, so 0 lets the walk run to its end.
  size_t limite = 0;
};
// The answer drives the walk: false goes on to the next availability, true stops it and becomes
// the result of the whole walk.
bool NoterDispo(void* donnees) {
  auto* n = static_cast<TNotesDispo*>(donnees);
  n->vus.push_back(XiArticleCourant(n->table->GetXi()));
  return n->vus.size() == n->limite;
}

// The walk takes no owner: it goes through the availabilities of the current resource. One record
// of another owner and one of another genre are mixed in and must not be met.
TEST_F(Disponibilites, ResourceWalksInIndexOrderWithTheWeekFilter) {
  const uint32_t a = Ressource("A"), b = Ressource("B");
  const uint32_t v1 = Dispo(dr, a, GRDisponibilite, SemainesDispo({1, 2}));
  const uint32_t autre = Dispo(dr, b, GRDisponibilite, SemainesDispo({1}));
  const uint32_t voeu = Dispo(dr, a, GRVoeu, SemainesDispo({1}));
  const uint32_t v2 = Dispo(dr, a, GRDisponibilite, SemainesDispo({5}));
  // Week 0 and 53 are no weeks: never met.
  const uint32_t horsSemaines = Dispo(dr, a, GRDisponibilite, SemainesDispo({0, 53}));
  // The resource's cursor chooses whose availabilities are walked. The availabilities' cursor is
  // put on a record of B, outside the walk, so that a walk leaving it on its last record shows.
  ASSERT_TRUE(XiLire(ressources->GetXi(), a));
  ASSERT_TRUE(XiLire(dr->GetXi(), autre));
  const TypeDomaine un{SemainesDispo({1})};

  // One shared week is enough to be met: {2, 5} finds v1 by week 2 and v2 by week 5. With the
  // all-flag even an empty domain lets through the record holding just bits 0 and 53. The limit of
  // 1 stops the last walk on v1, hence its true.
  struct Cas {
    bool tous;
    uint64_t semaines;
    size_t limite;
    std::vector<uint32_t> vus;
    bool resultat;
  } cas[] = {
      {false, SemainesDispo({1}), 0, {v1}, false},
      {false, SemainesDispo({2, 5}), 0, {v1, v2}, false},
      {true, 0, 0, {v1, v2, horsSemaines}, false},
      {false, static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES), 1, {v1}, true},
  };
  for (const Cas& c : cas) {
    TNotesDispo n{dr, {}, c.limite};
    EXPECT_EQ(PourChaqueDisponibilite(&NoterDispo, &n, GRDisponibilite, c.tous, TypeDomaine{c.semaines}), c.resultat);
    EXPECT_EQ(n.vus, c.vus) << c.tous << " " << c.semaines;
    // Checked in each case, so the walk stopped halfway must give the cursors back like the
    // complete ones.
    EXPECT_EQ(XiArticleCourant(dr->GetXi()), autre);
    EXPECT_EQ(XiArticleCourant(ressources->GetXi()), a);
  }
  std::vector<uint32_t> liste;
  // Here the owner is given, and both genres are listed. The wish comes before v1 though it was
  // created later, because the genre orders first: GRVoeu is stored as 0 and GRDisponibilite as 1.
  ListerDisponibilitesSemaines(a, un, liste);
  EXPECT_EQ(liste, (std::vector<uint32_t>{voeu, v1}));
  // The list still holds two articles from the call before, so this also checks that it is
  // emptied.
  ListerDisponibilitesSemaines(a, TypeDomaine{}, liste);
  EXPECT_TRUE(liste.empty());
}

// A routine that moves both cursors and scribbles on the resource's buffer:
// the next call finds them set again, the end gives them back.
struct TDeplaceCurseurs {
  TNetXi* dispos;
  TNetRessource* ressources;
  // Where the routine leaves the two cursors. The resource is one that has no availability, so a
  // walk continuing from it would go wrong.
  uint32_t autreDispo, autreRessource;
  std::vector<std::pair<uint32_t, uint32_t>> vus;  // (availability, resource)
  std::vector<std::string> noms;
};
// Notes what it finds before disturbing anything, since the moves below replace the current
// records. It returns false so that a second call follows the disturbance.
bool DeplacerCurseursDispo(void* donnees) {
  auto* d = static_cast<TDeplaceCurseurs*>(donnees);
  d->vus.emplace_back(XiArticleCourant(d->dispos->GetXi()), XiArticleCourant(d->ressources->GetXi()));
  d->noms.push_back(d->ressources->Courant()->Nom.Texte());
  // Changes the current buffer without writing it to the table, so the stored name stays "A" and
  // setting the cursor again has to bring it back.
  d->ressources->Courant()->Nom = Type_ChaineCourte30::DepuisTexte("griffonné");
  XiLire(d->dispos->GetXi(), d->autreDispo);
  XiLire(d->ressources->GetXi(), d->autreRessource);
  return false;
}

// Two availabilities are needed: the first call does the damage and the second shows whether it
// was repaired.
TEST_F(Disponibilites, EachCallFindsTheCursorsSetAgain) {
  const uint32_t a = Ressource("A"), b = Ressource("B"), c = Ressource("C");
  const uint32_t v1 = Dispo(dr, a, GRDisponibilite, SemainesDispo({1}));
  const uint32_t v2 = Dispo(dr, a, GRDisponibilite, SemainesDispo({2}));
  const uint32_t autre = Dispo(dr, b, GRDisponibilite, SemainesDispo({1}));
  ASSERT_TRUE(XiLire(ressources->GetXi(), a));
  ASSERT_TRUE(XiLire(dr->GetXi(), autre));
  TDeplaceCurseurs d{dr, ressources, autre, c, {}, {}};
  EXPECT_FALSE(PourChaqueDisponibilite(&DeplacerCurseursDispo, &d, GRDisponibilite, true, TypeDomaine{}));
  // A cursor left where the first call put it would give c instead of a in the second pair.
  EXPECT_EQ(d.vus, (std::vector<std::pair<uint32_t, uint32_t>>{{v1, a}, {v2, a}}));
  EXPECT_EQ(d.noms, (std::vector<std::string>{"A", "A"}));
  EXPECT_EQ(XiArticleCourant(dr->GetXi()), autre);
  EXPECT_EQ(XiArticleCourant(ressources->GetXi()), a);
  // The article number alone would not reveal a buffer that still holds the scribbled name.
  EXPECT_EQ(ressources->Courant()->Nom.Texte(), "A");
}

// The child gets no availability of its own, so whatever its walk meets comes from the father
// through the relation.
TEST_F(Disponibilites, ACourseWalksItsFathersAndListsBothGenres) {
  const uint32_t pere = Cours(CoursPere), fils = Cours(CoursFils), simple = Cours(CoursSimple);
  TypeRelationParenteCoursMemoire r{};
  r.CoursPere = pere;
  r.CoursFils = fils;
  uint32_t relation = 0;
  ASSERT_EQ(Ref<IResultat>(parentes->CreerArticle(&r, relation)).get(), nullptr);
  const uint32_t dp = Dispo(dc, pere, GRDisponibilite, SemainesDispo({3}));
  const uint32_t vp = Dispo(dc, pere, GRVoeu, SemainesDispo({4}));
  const uint32_t ds = Dispo(dc, simple, GRDisponibilite, SemainesDispo({3}));
  const TypeDomaine toutes{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};

  ASSERT_TRUE(XiLire(cours->GetXi(), fils));
  TNotesDispo n{dc};
  // The flag for all weeks comes last here, after the domain, whereas the resource walk takes it
  // before. The father's wish is left out by its genre, its week 4 being within the domain.
  EXPECT_FALSE(PourChaqueDisponibiliteCours(&NoterDispo, &n, GRDisponibilite, toutes, false));
  EXPECT_EQ(n.vus, std::vector<uint32_t>{dp});
  EXPECT_EQ(XiArticleCourant(cours->GetXi()), fils);
  ASSERT_TRUE(XiLire(cours->GetXi(), simple));
  n.vus.clear();
  // The availability has week 3 and the domain asks for week 9: it is met because of the final
  // true.
  EXPECT_FALSE(ParcourirDisponibilitesCours(&NoterDispo, &n, GRDisponibilite, TypeDomaine{SemainesDispo({9})}, true));
  EXPECT_EQ(n.vus, std::vector<uint32_t>{ds});

  std::vector<uint32_t> liste;
  ListerDisponibilitesCours(pere, toutes, liste);
  // As for resources, the wish precedes the availability created before it.
  EXPECT_EQ(liste, (std::vector<uint32_t>{vp, dp}));
  ListerDisponibilitesCours(pere, TypeDomaine{}, liste);
  EXPECT_TRUE(liste.empty());
}

// The last place comes from the current base's grid, so the bounds are computed from it instead of
// being written as numbers.
TEST_F(Disponibilites, BlocksAreKeptWithinTheWeek) {
  const int32_t derniere = DernierePlaceSemaine();
  // An end beyond the week is brought back to the last place. A start of 0x80000000, negative once
  // read as a signed number, and a start one past the last place both leave nothing of the block.
  struct Cas {
    uint32_t debut, fin;
    bool dans;
    int32_t premiere, derniere;
  } cas[] = {
      {2, 5, true, 2, 5},
      {2, 0xFFFFFFFF, true, 2, derniere},
      {0x80000000, 0xFFFFFFFF, false, 0, 0},
      {static_cast<uint32_t>(derniere) + 1, static_cast<uint32_t>(derniere) + 9, false, 0, 0},
  };
  for (const Cas& c : cas) {
    TypeDisponibiliteMemoire d{};
    d.PlaceDebut = c.debut;
    d.PlaceFin = c.fin;
    int32_t p = 0, q = 0;
    ASSERT_EQ(PlagePlacesDisponibilite(d, p, q), c.dans) << c.debut << " " << c.fin;
    // The bounds are compared just for a block that meets the week; for the others the answer
    // false is what counts.
    if (c.dans) {
      EXPECT_EQ(p, c.premiere);
      EXPECT_EQ(q, c.derniere);
    }
  }
}

TEST_F(Disponibilites, BothLayoutsAgainstThePythonCodecAndTheSqlRows) {
  const uint32_t a = Ressource("A");
  const uint32_t d = Dispo(dr, a, GRDisponibilite, SemainesDispo({2, 52}), 7, 9);
  TypeDisponibiliteMemoire r{};
  ASSERT_TRUE(dr->GetArticle(d, &r));
  // Filled with 0xEE so that a byte the writing skips shows up in the decoded values instead of
  // passing for a zero.
  std::string stocke(kTailleDisponibiliteStockee, '\xEE');
  Ref<IResultat>(dr->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&r),
                                          reinterpret_cast<uint8_t*>(stocke.data()), 0, d));
  const std::string ia = std::to_string(Ident(ressources, a)), semaines = std::to_string(SemainesDispo({2, 52}));
  // The codec answers in stored terms: owner's ident, genre 1, places 7 and 9, then the mask, 4 +
  // 2^52 = 4503599627370500 for weeks 2 and 52.
  EXPECT_EQ(CodecDispo("decode", ChaineEnHexa(stocke) + "\n"),
            std::to_string(r.Ident) + " " + ia + " 1 7 9 " + semaines);

  TypeDisponibiliteMemoire lu{};
  // The other way round, with different values: the input starts with the record's ident, 77, and
  // the mask 12 stands for weeks 2 and 3.
  std::string octets = HexaEnChaine(CodecDispo("encode 25", "77 " + ia + " 0 4 6 12\n"));
  EXPECT_EQ(Ref<IResultat>(dr->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                                  reinterpret_cast<uint8_t*>(&lu), 0))
                .get(),
            nullptr);
  EXPECT_EQ(lu.Ident, 77u);
  // The stored ident of the owner has been turned back into its article.
  EXPECT_EQ(lu.Article, a);
  EXPECT_EQ(lu.Genre, GRVoeu);
  EXPECT_EQ(lu.PlaceDebut, 4u);
  EXPECT_EQ(lu.PlaceFin, 6u);
  EXPECT_EQ(lu.Semaines.Bits, 12u);

  // The same stored bytes go through both tables, which share the layout and the column names. The
  // name of the primary key tells them apart.
  for (TNetXiTQ* t : {static_cast<TNetXiTQ*>(dr), static_cast<TNetXiTQ*>(dc)}) {
    TStructureTable sql;
    ASSERT_TRUE(t->DecrireStructureSQL({}, sql));
    t->RemplirLigneSQL(sql, reinterpret_cast<const uint8_t*>(stocke.data()));
    std::string ligne, v;
    for (int32_t i = 0; i < sql.NombreChamps(); ++i) {
      sql.Champ(i)->GetValeurSQL(v);
      ligne += (i ? "|" : "") + sql.Champ(i)->Nom() + "=" + v;
    }
    // The comparison stops before the first DOMAINE column, so the columns from there on are not
    // checked.
    EXPECT_EQ(ligne.substr(0, ligne.find("|DOMAINE")), "IDENT=" + std::to_string(r.Ident) + "|IDENTARTICLE=" + ia +
                                                          "|GENRE='GRDisponibilite'|PLACEDEBUT=7|PLACEFIN=9");
    EXPECT_EQ(sql.ContraintePK()->Nom(), t == dr ? "PK_TVQ_DISPONIBILITERESSOURCE" : "PK_TVQ_DISPONIBILITECOURS");
  }
}

// Builds its own base rather than using the fixture, because the version has to be set before the
// tables are created.
TEST(DisponibilitesAnciennes, A6050BaseGetsFreshIdentsOwnersByNumeroAndAZeroEighthByte) {
  TBaseModeleEssai b;
  b.SetVersionBase(VersionModeleEssai(6, 0, 50, 0), true);
  b.CreerParametresBase();
  TNetDisponibiliteRessource* dr = TableDisponibilitesRessourcesDe(&b);
  TNetDisponibiliteCours* dc = TableDisponibilitesCoursDe(&b);
  ASSERT_TRUE(dr && dc);
  // Asserted, since the 24-byte records read below make sense only under this layout.
  ASSERT_EQ(dr->GetTailleEnregistrement(), kTailleDisponibiliteStockeeAvant7_0_0);
  ASSERT_EQ(dc->GetTailleEnregistrement(), kTailleDisponibiliteStockeeAvant7_0_0);
  TypeRessourceMemoire res{};
  res.Numero = 4321;
  uint32_t ressource = 0;
  ASSERT_EQ(Ref<IResultat>(TableRessourcesDe(&b)->CreerArticle(&res, ressource)).get(), nullptr);
  TypeCoursMemoire c{};
  c.Numero = 8765;
  c.Parente = CoursSimple;
  uint32_t cours = 0;
  ASSERT_EQ(Ref<IResultat>(TableCoursDe(&b)->CreerArticle(&c, cours)).get(), nullptr);

  // Puts 0xCD in bits 56 to 63. Week 52 lies in the seventh byte, so clearing the eighth loses no
  // week.
  const uint64_t avecHuitieme = SemainesDispo({1, 52}) | (uint64_t{0xCD} << 56);
  struct Cas {
    TNetXiTQ* table;
    uint32_t numero, article;
  } cas[] = {{dr, 4321, ressource}, {dc, 8765, cours}};
  for (const Cas& k : cas) {
    // This layout has no ident in its input line: it begins with the owner's Numero, which the
    // reading must resolve to an article.
    const std::string octets = HexaEnChaine(
        CodecDispo("encode 24", std::to_string(k.numero) + " 1 3 8 " + std::to_string(avecHuitieme) + "\n"));
    TypeDisponibiliteMemoire x{}, y{};
    EXPECT_EQ(Ref<IResultat>(k.table->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                                         reinterpret_cast<uint8_t*>(&x), 0))
                  .get(),
              nullptr);
    // Reads the same bytes a second time: as they hold no ident, each reading has to give out a
    // new one, and the two must differ.
    Ref<IResultat>(k.table->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                               reinterpret_cast<uint8_t*>(&y), 0));
    EXPECT_EQ(x.Article, k.article);
    EXPECT_EQ(x.Genre, GRDisponibilite);
    EXPECT_EQ(x.PlaceDebut, 3u);
    EXPECT_EQ(x.PlaceFin, 8u);
    EXPECT_EQ(x.Semaines.Bits, SemainesDispo({1, 52}));
    EXPECT_NE(x.Ident, 0u);
    EXPECT_NE(x.Ident, y.Ident);
  }
}

TEST_F(Disponibilites, TheOptionDropsTheCourseOfABlockOffTheWorkingPlaces) {
  const uint32_t c = Cours(CoursSimple);
  const std::string ic = std::to_string(Ident(cours, c));
  // The block starts at place 2, inside the week, and ends five places after its last one.
  const std::string loin = std::to_string(DernierePlaceSemaine() + 5);
  const std::string octets = HexaEnChaine(CodecDispo("encode 25", "5 " + ic + " 1 2 " + loin + " 6\n"));
  // Each call decodes the same bytes into a cleared record, so a difference between two calls
  // comes from the options alone.
  auto lire = [&] {
    TypeDisponibiliteMemoire d{};
    Ref<IResultat>(dc->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                          reinterpret_cast<uint8_t*>(&d), 0));
    return d;
  };
  EXPECT_EQ(lire().Article, c);
  IVerifiable* v = base->GetVerifiable();
  ASSERT_NE(v, nullptr);
  const TypeGenreVerification genre = TSingletonVerifiables::GetNombre();
  const TypeOptionsVerification avant = v->GetOptions(genre);
  // The option is added to the bits already set, leaving the others as they were.
  v->SetOptions(genre, TypeOptionsVerification::DepuisOctet(avant.Bits | kOptionBaseDisponibilitesHorsJours));
  TypeDisponibiliteMemoire perdue = lire();
  // Given back before the expectations, so the verification below runs under the initial options.
  v->SetOptions(genre, avant);
  EXPECT_EQ(perdue.Article, 0u);
  // The block keeps its end as stored: the option removes the course and does not shorten the
  // block.
  EXPECT_EQ(perdue.PlaceFin, static_cast<uint32_t>(DernierePlaceSemaine() + 5));

  // Kept in the table; the verification reports it.
  uint32_t article = 0;
  ASSERT_EQ(Ref<IResultat>(dc->CreerArticle(&perdue, article)).get(), nullptr);
  TOptionsVerification options(false, OV_Globale, TypeOptionsVerification{OV_AvecTrace});
  // The result comes as a bare pointer, so it is released by hand at the end, once its text has
  // been read.
  TErreur* erreurs = dc->Verifier(&options);
  ASSERT_NE(erreurs, nullptr);
  EXPECT_NE(TexteResultatDetaille(erreurs).find("NumeroCours incorrect"), std::string::npos);
  erreurs->Liberer();
}

}  // namespace
}  // namespace tq
