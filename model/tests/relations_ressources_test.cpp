// The resource relations and the partial links: their stored layouts
// against the Python codec (both ways, the current and the older one), the
// flags and copies that reading sets, the SQL description and row, the
// verifiers, and a small planning for the containment helpers, the owners,
// the members of a grouping and the checks of a new partial link.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/digests/hexa.h"
#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/liens_partie.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "model/walks/parcours_relations.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// Table numbers given to TableModele. Each result is cast to its class in Tables(), so a number
// that no longer matched the model would give a null pointer, not another table.
constexpr int kLigneRessourcesRLR = 19;
constexpr int kLigneRelationsRLR = 22;
constexpr int kLigneLiensRLR = 23;

// A base of that version with the three tables, or the application's
// current base; resources made with a Numero of their own so that the
// older layouts can name them.
struct TBaseRelations {
  // The base belongs to this object. Its version is set before its tables are taken, since the
  // layout that a table uses depends on it.
  explicit TBaseRelations(TypeVersion version) : propre(std::make_unique<TBaseModeleEssai>()), base(propre.get()) {
    propre->SetVersionBase(version, true);
    propre->CreerParametresBase();
    Tables();
  }
  // Uses the application's current base, which the free functions tested below work on without
  // receiving one. The pointer propre stays null, and the destructor relies on that.
  TBaseRelations() {
    // The class must be set before the application is first asked for, so that the test's own
    // class is the one in use.
    EXPECT_TRUE(DefinirClasseApplication(TApplicationBaseModeleEssai::ClasseStatique()));
    EXPECT_NE(GetApplicationQuorv(), nullptr);
    base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
    EXPECT_EQ(base, GetBaseCourante());
    Tables();
  }
  ~TBaseRelations() {
    // With its own base the application was not touched, so there is nothing to restore.
    if (propre) return;
    // The application is finalised first and its ordinary class put back afterwards, so that the
    // next test starts from the usual state.
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }
  // Both constructors end up here, once base is known. The pointers stay valid only as long as
  // that base.
  void Tables() {
    ressources = dynamic_cast<TNetRessource*>(base->TableModele(kLigneRessourcesRLR));
    relations = dynamic_cast<TNetRelationRessources*>(base->TableModele(kLigneRelationsRLR));
    liens = dynamic_cast<TNetLiensPartie*>(base->TableModele(kLigneLiensRLR));
  }
  uint32_t Ressource(uint8_t genre, const std::string& nom, uint32_t nombreSalles = 1) {
    TypeRessourceMemoire r{};
    // The count of resources before the creation gives each one its own Numero: 100 for the first
    // of an empty table, then 101. This holds while no resource is deleted in between.
    r.Numero = 100 + ressources->NombreArticles();
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    // The code is cut to the first three characters, so "Martin" gives "Mar"; a shorter name such
    // as "G" is taken whole.
    r.Code = Type_ChaineCourte16::DepuisTexte(nom.substr(0, 3));
    if (genre == GenreSalle) r.Salle.NombreSalles = nombreSalles;
    uint32_t article = 0;
    Ref<IResultat> echec(ressources->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr) << nom;
    return article;
  }
  // A relation as the resource service makes it: the sides only.
  uint32_t Relation(uint32_t contenant, uint32_t contenue, uint8_t extrait = 0) {
    TypeRelationRessourcesMemoire r;
    InitialiserRelationRessources(r);
    r.Ressource1 = contenant;
    r.Ressource2 = contenue;
    r.Extrait = extrait;
    uint32_t article = 0;
    Ref<IResultat> echec(relations->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  uint32_t Lien(uint32_t a, uint32_t b, uint8_t obligatoire = 0) {
    // A link is directed in storage: the first argument goes to Ressource1 and the second to
    // Ressource2. Some of the searches tested below depend on that order.
    TypeLienPartieMemoire l;
    InitialiserLienPartie(l);
    l.Ressource1 = a;
    l.Ressource2 = b;
    l.Obligatoire = obligatoire;
    uint32_t article = 0;
    Ref<IResultat> echec(liens->CreerArticle(&l, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  uint32_t IdentRessource(uint32_t article) const { return ressources->IdentDe(article); }
  TTraducteurModeleEssai traducteur;
  // Must stay declared before base: members are initialised in the order of declaration, and the
  // first constructor takes base from this pointer.
  std::unique_ptr<TBaseModeleEssai> propre;
  TSupNetBase* base = nullptr;
  TNetRessource* ressources = nullptr;
  TNetRelationRessources* relations = nullptr;
  TNetLiensPartie* liens = nullptr;
};

// Relations and partial links share the stored size but have different memory types, so the caller
// gives the size of the memory record. The 0xEE filling makes a byte that was not written visible
// in the result.
std::string StockerRelations(TNetXiTQ* table, uint32_t article, size_t tailleMemoire) {
  std::vector<uint8_t> memoire(tailleMemoire), stocke(kTailleRelationRessourcesStockee, 0xEE);
  EXPECT_TRUE(table->GetArticle(article, memoire.data()));
  Ref<IResultat> e(table->EcrireEnregistrement(memoire.data(), stocke.data(), 0, article));
  EXPECT_EQ(e.get(), nullptr);
  return ChaineEnHexa(std::string(stocke.begin(), stocke.end()));
}

std::string CodecPaires(const std::string& arguments, const std::string& entree) {
  return LignePythonModele("paires_ressources.py", arguments, entree);
}

// Reads stored bytes of a record as a file read (genre 0) or an order does.
template <class T>
std::string LireRelations(TNetXiTQ* table, const std::string& hexa, T& memoire, int genre = 0) {
  const std::string octets = HexaEnChaine(hexa);
  Ref<IResultat> e(table->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                             reinterpret_cast<uint8_t*>(&memoire), genre));
  // An empty text means that the read succeeded; otherwise the text holds the details of the
  // error, ready to be compared or printed.
  return e ? TexteResultatDetaille(e.get()) : std::string();
}

// Lists the articles in the order of the index's keys, which lets a test check both the content of
// an index and its sorting.
std::vector<uint32_t> ArticlesIndex(TNetXi* table, int index) {
  std::vector<uint32_t> articles;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, table->GetXi(), index);
  while (XiIterateurSuivant(it)) articles.push_back(it.Article);
  return articles;
}

TEST(RelationsRessources, CurrentLayoutBothWaysAgainstThePythonCodec) {
  TBaseRelations b;
  const uint32_t c = b.Ressource(GenreClasse, "3A"), td = b.Ressource(GenreTD, "3A1");
  const uint32_t rel = b.Relation(c, td);
  // The link goes from the TD group to the class, the reverse of the relation, so a reader or a
  // writer that swapped the two sides would be caught.
  const uint32_t lien = b.Lien(td, c, 1);
  TypeRelationRessourcesMemoire r{};
  ASSERT_TRUE(b.relations->GetArticle(rel, &r));
  TypeLienPartieMemoire l{};
  ASSERT_TRUE(b.liens->GetArticle(lien, &l));
  const std::string ic = std::to_string(b.IdentRessource(c)), itd = std::to_string(b.IdentRessource(td));
  // C++ writes, Python decodes.
  EXPECT_EQ(CodecPaires("decode", StockerRelations(b.relations, rel, sizeof r) + "\n"),
            std::to_string(r.Ident) + " " + ic + " " + itd + " 0");
  EXPECT_EQ(CodecPaires("decode", StockerRelations(b.liens, lien, sizeof l) + "\n"),
            std::to_string(l.Ident) + " " + itd + " " + ic + " 1");

  // Python writes, C++ reads: the copies from the resources, the flags of a
  // reading; a modification order keeps the extraction flag.
  const std::string hexa = CodecPaires("encode 13", "77 " + ic + " " + itd + " 1\n");
  TypeRelationRessourcesMemoire lue{};
  // The four stored values are not all that is filled in: genre, name and code are copied from the
  // two resources that the IDENTs lead to.
  EXPECT_EQ(LireRelations(b.relations, hexa, lue), "");
  EXPECT_EQ(uint32_t{lue.Ident}, 77u);
  EXPECT_EQ(uint32_t{lue.Ressource1}, c);
  EXPECT_EQ(uint32_t{lue.Ressource2}, td);
  EXPECT_EQ(lue.Obligatoire, 1);
  EXPECT_EQ(lue.Genre1, GenreClasse);
  EXPECT_EQ(lue.Nom1.Texte(), "3A");
  EXPECT_EQ(lue.Code2.Texte(), "3A1");
  EXPECT_EQ(lue.Genre2, GenreTD);
  // These flags and the sort values have no place in the 13 bytes. A read with genre 0 sets them
  // itself: not extracted, visible, sort values at 0.
  EXPECT_EQ(lue.Extrait, 0);
  EXPECT_EQ(lue.Visible, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(int32_t{lue.ValeursTri[i]}, 0);
  // Two values foreign to the stored record are changed by hand, then the same bytes are read
  // again with genre 1. Both have to survive, as they would be lost if an order reset the record
  // like a file read.
  lue.Extrait = 1;
  lue.ValeursTri[2] = 5;
  EXPECT_EQ(LireRelations(b.relations, hexa, lue, 1), "");
  EXPECT_EQ(lue.Extrait, 1);
  EXPECT_EQ(int32_t{lue.ValeursTri[2]}, 5);

  TypeLienPartieMemoire lienLu{};
  EXPECT_EQ(LireRelations(b.liens, CodecPaires("encode 13", "78 " + itd + " " + ic + " 0\n"), lienLu), "");
  EXPECT_EQ(uint32_t{lienLu.Ident}, 78u);
  EXPECT_EQ(uint32_t{lienLu.Ressource1}, td);
  EXPECT_EQ(uint32_t{lienLu.Ressource2}, c);
  EXPECT_EQ(lienLu.Obligatoire, 0);

  // An unknown side is the contract's error, and its copies stay empty.
  TypeRelationRessourcesMemoire perdue{};
  // Only two resources exist, so 999 is not the IDENT of any.
  EXPECT_NE(LireRelations(b.relations, CodecPaires("encode 13", "79 " + ic + " 999 0\n"), perdue).size(), 0u);
}

TEST(RelationsRessources, OlderLayoutReadByNumeroWithNewIdents) {
  TBaseRelations b(VersionModeleEssai(6, 0, 5, 0));
  // The version given selects the second layout, index 1, in both tables. Without this check the
  // rest of the test could run on the current layout.
  ASSERT_EQ(b.relations->IndiceDisposition(), 1);
  ASSERT_EQ(b.relations->GetTailleEnregistrement(), kTailleRelationRessourcesStockeeAvant7_0_0);
  ASSERT_EQ(b.liens->IndiceDisposition(), 1);
  const uint32_t g = b.Ressource(GenreGroupe, "G"), c = b.Ressource(GenreClasse, "3B");
  TypeRessourceMemoire rg{}, rc{};
  b.ressources->GetArticle(g, &rg);
  b.ressources->GetArticle(c, &rc);
  // This layout names the two sides by Numero and not by IDENT, hence the distinct Numeros that
  // the helper gives out.
  const std::string numeros = std::to_string(rg.Numero) + " " + std::to_string(rc.Numero);
  const std::string deux = CodecPaires("encode 12", numeros + " 1\n");
  // 24 hexadecimal digits are the 12 bytes of the record. The 13-byte layout has room for a
  // further IDENT, which is missing here.
  ASSERT_EQ(deux.size(), 24u);
  TypeRelationRessourcesMemoire a{}, z{};
  EXPECT_EQ(LireRelations(b.relations, deux, a), "");
  // The same bytes are read a second time on purpose: nothing in them tells the two records apart,
  // yet each must get its own IDENT.
  EXPECT_EQ(LireRelations(b.relations, deux, z), "");
  EXPECT_EQ(uint32_t{a.Ressource1}, g);
  EXPECT_EQ(uint32_t{a.Ressource2}, c);
  EXPECT_EQ(a.Obligatoire, 1);
  EXPECT_EQ(a.Nom2.Texte(), "3B");
  EXPECT_NE(uint32_t{a.Ident}, 0u);
  EXPECT_EQ(uint32_t{z.Ident}, a.Ident + 1);  // new IDENTs in reading order
  TypeLienPartieMemoire l{};
  EXPECT_EQ(LireRelations(b.liens, CodecPaires("encode 12", numeros + " 0\n"), l), "");
  EXPECT_EQ(uint32_t{l.Ressource1}, g);
  EXPECT_NE(uint32_t{l.Ident}, 0u);
  // The older reader never writes.
  std::vector<uint8_t> s(kTailleRelationRessourcesStockee);
  // The record is the one just read, with both sides known, so the error can only come from the
  // layout and not from a missing reference.
  Ref<IResultat> e(b.relations->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&a), s.data(), 0, 1));
  EXPECT_NE(e.get(), nullptr);
}

TEST(RelationsRessources, TablesRegisteredWithTheirSqlDescriptionAndRow) {
  TBaseRelations b;
  ASSERT_NE(b.relations, nullptr);
  ASSERT_NE(b.liens, nullptr);
  EXPECT_EQ(b.relations->Nom(), "RELATIONRESSOURCES");
  EXPECT_EQ(b.liens->Nom(), "LIENSPARTIE");
  EXPECT_EQ(b.relations->GetTailleEnregistrement(), 13);
  EXPECT_EQ(b.liens->GetTailleEnregistrement(), 13);
  const TDescriptionTable& dl = TNetLiensPartie::Description();
  EXPECT_EQ(dl.Version[0], 5u);
  EXPECT_EQ(TNetRelationRessources::Description().Index.size(), 9u);  // indexes 3 to 11
  EXPECT_TRUE(TNetRelationRessources::Description().Index[0].Unique);
  EXPECT_EQ(b.relations->NombreVerificateurs(), 2);
  EXPECT_EQ(b.liens->NombreVerificateurs(), 2);

  // The resources are described first, because both tables point to them with their foreign keys.
  TStructureTable tr;
  ASSERT_TRUE(b.ressources->DecrireStructureSQL({}, tr));
  // Both tables go through the same checks, and only the names of the table and of the keys
  // differ.
  for (auto [table, nom, fk1, fk2] :
       {std::tuple<TNetXiTQ*, const char*, const char*, const char*>{
            b.relations, "TVQ_RELATIONRESSOURCES", "FK_RELATIONRESSOURCESRESS1", "FK_RELATIONRESSOURCESRESS2"},
        {b.liens, "TVQ_LIENSPARTIE", "FK_LIENSPARTIERESSOURCE1", "FK_LIENSPARTIERESSOURCE2"}}) {
    TStructureTable t;
    ASSERT_TRUE(table->DecrireStructureSQL({{"TVQ_RESSOURCE", &tr}}, t));
    EXPECT_EQ(t.Nom(), nom);
    ASSERT_EQ(t.NombreChamps(), 4);
    EXPECT_EQ(t.Champ(3)->Nom(), "OBLIGATOIRE");
    ASSERT_EQ(t.ContraintesFK().size(), 2u);
    EXPECT_EQ(t.ContraintesFK()[0]->Nom(), fk1);
    EXPECT_EQ(t.ContraintesFK()[1]->Nom(), fk2);
    // The key holds the address of the structure it was given, not a copy, so tr has to outlive t.
    EXPECT_EQ(t.ContraintesFK()[1]->TableReference(), &tr);
    ASSERT_EQ(t.Index().size(), 1u);
    EXPECT_EQ(t.Index()[0]->Nom(), std::string("IX_") + nom);
    const std::string stocke = HexaEnChaine(CodecPaires("encode 13", "9 4 5 1\n"));
    // Resources 4 and 5 need not exist: the row is filled from the stored numbers without looking
    // the resources up.
    table->RemplirLigneSQL(t, reinterpret_cast<const uint8_t*>(stocke.data()));
    std::string ligne, v;
    for (int32_t i = 0; i < t.NombreChamps(); ++i) {
      t.Champ(i)->GetValeurSQL(v);
      ligne += (i ? "|" : "") + v;
    }
    // Only "9|4|5|" is compared, the IDENT and the two sides. The text of the flag that follows is
    // printed if the check fails but is not tested.
    EXPECT_EQ(ligne.substr(0, 6), "9|4|5|") << ligne;
    // Without the resources described: no foreign key.
    TStructureTable seule;
    ASSERT_TRUE(table->DecrireStructureSQL({}, seule));
    EXPECT_TRUE(seule.ContraintesFK().empty());
  }
}

// A grouping G of the classes C1 and C2 and the option O1; C1 holds TD1,
// TD2 and O1, C2 holds TD3; the room group SG holds S1, S2 and S3, which
// the room group SG2 holds too; S4 is in no group. Every resource has its
// relation with itself. No resource has a partition here, so a TD group's
// or an option's owner is 0.
struct TPlanningRelations : TBaseRelations {
  TPlanningRelations() {
    // The base constructor has already set the tables. The creation order fixes the articles,
    // which several expected lists below follow.
    prof = Ressource(GenreProfesseur, "Martin");
    g = Ressource(GenreGroupe, "G");
    c1 = Ressource(GenreClasse, "C1");
    c2 = Ressource(GenreClasse, "C2");
    td1 = Ressource(GenreTD, "TD1");
    td2 = Ressource(GenreTD, "TD2");
    td3 = Ressource(GenreTD, "TD3");
    o1 = Ressource(GenreOption, "O1");
    o2 = Ressource(GenreOption, "O2");
    // The last argument fills NombreSalles and creates no relation: SG2 declares 2 rooms, while
    // only S3 is put in it below.
    sg = Ressource(GenreSalle, "SG", 3);
    sg2 = Ressource(GenreSalle, "SG2", 2);
    s1 = Ressource(GenreSalle, "S1");
    s2 = Ressource(GenreSalle, "S2");
    s3 = Ressource(GenreSalle, "S3");
    s4 = Ressource(GenreSalle, "S4");
    // The relation of C2 with itself is the only one created with the extraction flag, which later
    // tests look for.
    for (uint32_t r : {prof, g, c1, c2, td1, td2, td3, o1, o2, sg, sg2, s1, s2, s3, s4})
      Relation(r, r, r == c2 ? 1 : 0);
    // Out of order on purpose: index 3 sorts them.
    for (auto [a, x] : {std::pair{g, o1}, {g, c2}, {g, c1}, {c1, o1}, {c1, td2}, {c1, td1}, {c2, td3}, {sg, s3},
                        {sg, s1}, {sg, s2}, {sg2, s3}})
      Relation(a, x);
    // Four links: an obligatory one between two TD groups, one from a TD group to a class, one
    // from an option to a class, and one from a teacher to a TD group. The last one is there to
    // show where teachers are left out.
    lienTD = Lien(td1, td2, 1);
    lienClasse = Lien(td1, c2);
    lienOptions = Lien(o2, c1);
    Lien(prof, td3);
  }
  uint32_t prof, g, c1, c2, td1, td2, td3, o1, o2, sg, sg2, s1, s2, s3, s4;
  uint32_t lienTD, lienClasse, lienOptions;
};

using Liste = std::vector<uint32_t>;

TEST(RelationsRessources, ContainmentOfTheScriptedPlanning) {
  TPlanningRelations p;
  Liste l;
  // G's relations were created in the order O1, C2, C1, so the result shows that the list follows
  // the index and not the creation.
  EXPECT_EQ(ListerMembresDeRegroupement(p.g, l), 3);
  EXPECT_EQ(l, (Liste{p.c1, p.c2, p.o1}));
  // C1 contains three resources, but it is a class and not a grouping, so the function gives none.
  EXPECT_EQ(ListerMembresDeRegroupement(p.c1, l), 0);

  // The flag tous also admits the resources reached by a partial link whose owner is another one.
  struct TCas {
    uint32_t ressource;
    bool tous;
    Liste attendu;
  };
  // For a grouping, a class or a room group the result is what it contains. A TD group gives
  // itself and the partners of its links: TD1 and TD2 both have owner 0 and count as the same,
  // while C2 is its own owner and needs tous. A room alone, a teacher and an unknown article give
  // nothing.
  const TCas cas[] = {
      {p.g, false, {p.c1, p.c2, p.o1}},
      {p.c1, false, {p.td1, p.td2, p.o1}},
      // O2's link to C1 comes from another owner (O2 has none).
      {p.c1, true, {p.td1, p.td2, p.o1, p.o2}},
      // The TD group first; TD2 shares its owner, C2 does not. The links
      // come in index order (C2 is the older article).
      {p.td1, false, {p.td1, p.td2}},
      {p.td1, true, {p.td1, p.c2, p.td2}},
      {p.td3, false, {p.td3}},  // the teacher's link is no partial link of a TD group's
      {p.sg, false, {p.s1, p.s2, p.s3}},
      {p.s4, false, {}},
      {p.prof, true, {}},
      {9999, true, {}},
  };
  for (const TCas& c : cas) {
    GetRessourcesContenues(c.ressource, c.tous, l);
    EXPECT_EQ(l, c.attendu) << c.ressource << (c.tous ? " tous" : "");
  }
  // The three are TD1, TD2 and O1; O2, which is reached only by a partial link, is not counted.
  EXPECT_EQ(NombreRessourcesContenues(p.c1), 3u);

  // C2 is tied to TD1 by a partial link only, so it is missing here: this search goes by the
  // resource relations.
  GetRessourcesLiees(p.td1, GenreClasse, l);
  EXPECT_EQ(l, Liste{p.c1});
  GetRessourcesLiees(p.s3, GenreSalle, l);
  // S3 also has a relation with itself, and it is of the genre asked for, yet it is not listed.
  EXPECT_EQ(l, (Liste{p.sg, p.sg2}));
  // O1 is in the class C1 as well, but only the grouping G is returned.
  EXPECT_EQ(ListerRegroupementsDeRessource(GenreOption, p.o1, l), 1);
  EXPECT_EQ(l, Liste{p.g});
  EXPECT_EQ(ListerSallesDuGroupe(p.sg, l), 3);
  // The 0 leaves out no partition; a later test gives one.
  EXPECT_EQ(ListerRessourcesContenuesDuGenre(p.c1, GenreTD, 0, l), 2);
  EXPECT_EQ(l, (Liste{p.td1, p.td2}));
  EXPECT_EQ(ListerRessourcesContenuesDuGenre(p.g, GenreTD, 0, l), 0);  // a grouping is no class

  // The starting value 7 is only there to be overwritten, so that a result left unset could not
  // pass for a good one.
  uint32_t contenant = 7;
  EXPECT_TRUE(ChercherContenantUniqueMemeGenre(p.s1, GenreSalle, contenant));
  EXPECT_EQ(contenant, p.sg);
  // S3 is in two room groups, so its container is not unique and the search fails. S1 fails on the
  // next line because it has no container when the genre is that of a class.
  EXPECT_FALSE(ChercherContenantUniqueMemeGenre(p.s3, GenreSalle, contenant));
  EXPECT_FALSE(ChercherContenantUniqueMemeGenre(p.s1, GenreClasse, contenant));

  // A pair made again is refused, whatever copies its maker left.
  TypeRelationRessourcesMemoire encore;
  InitialiserRelationRessources(encore);
  encore.Ressource1 = p.c1;
  encore.Ressource2 = p.td1;
  uint32_t refusee = 0;
  // Only the two sides are filled in and the copied genres and names keep their initial values,
  // yet the pair is recognised. Its uniqueness therefore does not depend on what the caller left
  // in those copies.
  Ref<IResultat> refus(p.relations->CreerArticle(&encore, refusee));
  EXPECT_NE(refus.get(), nullptr);
  EXPECT_EQ(refusee, 0u);

  // Relations and their search.
  uint32_t ab = 0, ba = 0;
  // One call searches both directions and returns true if either exists. Only C1 to TD1 is stored,
  // so the second article is 0.
  EXPECT_TRUE(ChercherRelationsRessources(p.c1, p.td1, ab, ba));
  EXPECT_NE(ab, 0u);
  EXPECT_EQ(ba, 0u);
  EXPECT_TRUE(ExisteRelationRessources(p.c1, p.td1));
  // The search has a side effect that callers can use: the relation found becomes the current one.
  // It follows the stored direction only, as the reversed call below fails.
  EXPECT_EQ(XiArticleCourant(p.relations->GetXi()), ab);
  EXPECT_FALSE(ExisteRelationRessources(p.td1, p.c1));
  // This too makes the relation found current, and the next line reads the flag through that
  // cursor.
  EXPECT_TRUE(ChercherRelationPropre(p.c2));
  EXPECT_EQ(p.relations->Courant()->Extrait, 1);
  EXPECT_FALSE(ChercherRelationPropre(9999));
  // The relation is stored from C1 to TD1 and asked for here in reverse, so either direction
  // counts, as do partial links.
  EXPECT_TRUE(SontRessourcesLiees(p.td1, p.c1));
  EXPECT_TRUE(SontRessourcesLiees(p.c2, p.td1));  // by the partial link
  EXPECT_FALSE(SontRessourcesLiees(p.td2, p.c2));
  ListerRelationsDeRessource(p.c1, l);
  EXPECT_EQ(l.size(), 5u);  // itself, G's, TD1, TD2, O1
  // Rising order is checked by the content of the list, since the relations of C1 as container and
  // as content come from different searches of one resource.
  EXPECT_TRUE(std::is_sorted(l.begin(), l.end()));
  // The 9 is neither value of the flag, so the 1 expected afterwards must have been written by the
  // call.
  uint8_t extrait = 9;
  EXPECT_TRUE(LireExtractionRelationRessources(p.base, p.c2, p.c2, extrait));
  EXPECT_EQ(extrait, 1);
  EXPECT_EQ(GetExtractionRessource(p.c2), 0);  // what C2 contains carries no flag
}

TEST(RelationsRessources, OwnersAndWalksKeepTheCursors) {
  TPlanningRelations p;
  // A room's owner is its room group when there is exactly one: S1 gives SG. With two groups, as
  // for S3, or none, as for S4, the room is its own owner. Classes and groupings own themselves.
  EXPECT_EQ(GetProprietaireRessource(p.s1), p.sg);
  EXPECT_EQ(GetProprietaireRessource(p.s3), p.s3);  // in two room groups
  EXPECT_EQ(GetProprietaireRessource(p.s4), p.s4);
  EXPECT_EQ(GetProprietaireRessource(p.td1), 0u);  // no partition
  EXPECT_EQ(GetProprietaireRessource(p.c1), p.c1);
  EXPECT_EQ(GetProprietaireRessource(p.g), p.g);
  EXPECT_EQ(GetGroupeSallesDeSalle(p.s2), p.sg);
  EXPECT_EQ(GetClasseDeRessource(p.c2), p.c2);
  EXPECT_EQ(GetClasseDeRessource(p.td1), 0u);
  EXPECT_EQ(GetClasseDeRessource(p.prof), 0u);

  TNetRessource* t = p.ressources;
  ASSERT_TRUE(XiLire(t->GetXi(), p.s1));
  EXPECT_EQ(GetProprietaireRessourceCourante(), p.sg);
  // Unlike the call before it, which only returns the owner, this one moves the cursor from S1 to
  // SG.
  EXPECT_TRUE(PositionnerSurProprietaire());
  EXPECT_EQ(XiArticleCourant(t->GetXi()), p.sg);
  // TD1's owner is 0, so there is nothing to move to: the function returns false and the cursor
  // stays on SG.
  EXPECT_FALSE(PositionnerSurProprietaireDe(p.td1));
  EXPECT_EQ(XiArticleCourant(t->GetXi()), p.sg);

  // The walks make each resource current and give the cursor back.
  ASSERT_TRUE(XiLire(t->GetXi(), p.g));
  Liste vus;
  // Notes the resource that the walk has made current. Returning false lets the walk go on, and
  // the walk then returns false itself.
  auto noter = [&] {
    vus.push_back(XiArticleCourant(t->GetXi()));
    return false;
  };
  EXPECT_FALSE(PourChaqueMembreDeRegroupement(p.g, noter));
  EXPECT_EQ(vus, (Liste{p.c1, p.c2, p.o1}));
  EXPECT_EQ(XiArticleCourant(t->GetXi()), p.g);
  vus.clear();
  // No container is given: the walk takes the current resource, which is G because the previous
  // walk put the cursor back.
  EXPECT_FALSE(PourChaqueRessourceContenue(false, noter));
  EXPECT_EQ(vus, (Liste{p.c1, p.c2, p.o1}));
  vus.clear();
  // The callback asks to stop at the second resource. The walk must return true, skip O1 and still
  // restore the cursor, as the checks below show.
  EXPECT_TRUE(PourChaqueRessourceContenue(false, [&] {
    vus.push_back(XiArticleCourant(t->GetXi()));
    return vus.size() == 2;
  }));
  EXPECT_EQ(vus, (Liste{p.c1, p.c2}));
  EXPECT_EQ(XiArticleCourant(t->GetXi()), p.g);
  vus.clear();
  // The genre given is that of the resource itself. The walk goes up to the containers: it visits
  // G, but neither TD3, which C2 contains, nor C2 through its own relation.
  EXPECT_FALSE(ParcourirRessourcesEnRelation(GenreClasse, p.c2, noter));
  EXPECT_EQ(vus, Liste{p.g});
  // Only the return value matters here; whatever the callback noted is cleared on the next line.
  EXPECT_FALSE(ParcourirRessourcesEnRelation(GenreSalle, p.s1, noter));
  vus.clear();
  ASSERT_TRUE(XiLire(t->GetXi(), p.s3));
  // The current resource is the one contained, and both room groups of S3 are visited.
  EXPECT_FALSE(PourChaqueContenant(GenreSalle, noter));
  EXPECT_EQ(vus, (Liste{p.sg, p.sg2}));
  vus.clear();
  ASSERT_TRUE(XiLire(t->GetXi(), p.c1));
  EXPECT_FALSE(PourChaqueRessourceContenueDuGenre(GenreOption, 0, noter));
  EXPECT_EQ(vus, Liste{p.o1});
  vus.clear();
  ASSERT_TRUE(XiLire(t->GetXi(), p.td1));
  // When the current resource is itself a TD group, the walk includes it and follows its partial
  // links. That is why the class C2 appears although the genre asked for is GenreTD.
  EXPECT_FALSE(PourChaqueRessourceContenueDuGenre(GenreTD, 0, noter));
  EXPECT_EQ(vus, (Liste{p.td1, p.c2, p.td2}));
  EXPECT_EQ(XiArticleCourant(t->GetXi()), p.td1);
}

TEST(RelationsRessources, TheContentsOfAGenreLeaveOutAPartition) {
  TPlanningRelations p;
  TNetXi* partitions = p.base->ChercherTable("PARTITION");
  // An all-zero record of the table's own size is enough: the test needs a partition that exists,
  // not its content.
  std::vector<uint8_t> vide(static_cast<size_t>(XiTailleArticle(partitions->GetXi())), 0);
  uint32_t partition = 0;
  Ref<IResultat> echec(partitions->CreerArticle(vide.data(), partition));
  // This must be known to differ from 0, because 0 means "leave out nothing" in the calls below.
  ASSERT_NE(partition, 0u);
  TypeRessourceMemoire r{};
  r.Genre = GenreTD;
  r.Nom = Type_ChaineCourte30::DepuisTexte("TD4");
  r.Partition = partition;
  uint32_t td4 = 0;
  echec = Ref<IResultat>(p.ressources->CreerArticle(&r, td4));
  ASSERT_EQ(echec.get(), nullptr);
  // C1 now contains three TD groups, of which only TD4 has a partition.
  p.Relation(p.c1, td4);
  Liste l;
  // With 0 the three are listed; with TD4's partition as the one to leave out, two remain.
  EXPECT_EQ(ListerRessourcesContenuesDuGenre(p.c1, GenreTD, 0, l), 3);
  EXPECT_EQ(ListerRessourcesContenuesDuGenre(p.c1, GenreTD, partition, l), 2);
  EXPECT_EQ(l, (Liste{p.td1, p.td2}));

  // Each one made current with its partition.
  ASSERT_TRUE(XiLire(p.ressources->GetXi(), p.c1));
  Liste vues;
  // The callback reads the cursor of the partitions, not of the resources, to check that the walk
  // moves both together.
  EXPECT_FALSE(PourChaqueRessourceContenueDuGenre(GenreTD, 0, [&] {
    vues.push_back(XiArticleCourant(partitions->GetXi()));
    return false;
  }));
  // TD1 and TD2 have no partition, so the cursor must read 0 for them. TD4, visited last, brings
  // its own partition.
  EXPECT_EQ(vues, (Liste{0, 0, partition}));
  EXPECT_EQ(XiArticleCourant(p.ressources->GetXi()), p.c1);
}

TEST(RelationsRessources, AGoneSideIsLeftOutAndTheVerifiersDeleteItsRelations) {
  TPlanningRelations p;
  // Deleting the resource does not delete its relations or its links, so the lists must cope with
  // a side that no longer exists until a verification runs.
  Ref<IResultat> r(p.ressources->SupprimerArticle(p.c2));
  ASSERT_FALSE(p.ressources->ExisteArticle(p.c2));
  Liste l;
  EXPECT_EQ(ListerMembresDeRegroupement(p.g, l), 2);
  EXPECT_EQ(l, (Liste{p.c1, p.o1}));
  // With tous set, C2 would come between TD1 and TD2, as in the planning test; its link is still
  // stored but is passed over.
  GetRessourcesContenues(p.td1, true, l);
  EXPECT_EQ(l, (Liste{p.td1, p.td2}));

  const uint32_t avant = p.relations->NombreArticles();
  TOptionsVerification options(false, OV_Globale, TypeOptionsVerification{OV_AvecCorrection});
  // Verifier returns a plain pointer that the caller owns, which is why Liberer is called on it
  // after use.
  TErreur* erreurs = p.relations->Verifier(&options);
  ASSERT_NE(erreurs, nullptr);
  // The messages lie one level down, in the results of the error, so they are joined with the top
  // one before the search.
  std::string texte = erreurs->GetMessage();
  for (const auto& e : erreurs->GetResultats()) texte += "|" + e->GetMessage();
  // Both messages are expected because C2 was the container of TD3 and the content of G.
  EXPECT_NE(texte.find("NumeroRessource1 incorrect"), std::string::npos) << texte;
  EXPECT_NE(texte.find("NumeroRessource2 incorrect"), std::string::npos) << texte;
  erreurs->Liberer();
  EXPECT_EQ(p.relations->NombreArticles(), avant - 3);  // its own, G's and TD3's

  erreurs = p.liens->Verifier(&options);
  ASSERT_NE(erreurs, nullptr);
  texte = erreurs->GetMessage();
  for (const auto& e : erreurs->GetResultats()) texte += "|" + e->GetMessage();
  EXPECT_NE(texte.find("NumeroRessource2 incorrect"), std::string::npos) << texte;
  erreurs->Liberer();
  // One link of the four, TD1 with C2, lost a side and was deleted.
  EXPECT_EQ(p.liens->NombreArticles(), 3u);
}

TEST(RelationsRessources, ARenamedResourceRefreshesTheCopiesAndTheirOrder) {
  TPlanningRelations p;
  auto propres = [&] {
    // The relations of C1 and C2 with themselves, in name order (index 6).
    Liste l;
    // The names in this index are copies kept in the relations, so its order shows whether a
    // renaming reached them and moved their keys.
    for (uint32_t a : ArticlesIndex(p.relations, kIndexRelationRessourcesNoms)) {
      // Equal sides single out a relation of a resource with itself, and the genre keeps the
      // classes only.
      const auto* r = p.relations->Adresse(a);
      if (r->Genre1 == GenreClasse && r->Ressource1 == r->Ressource2) l.push_back(uint32_t{r->Ressource1});
    }
    return l;
  };
  EXPECT_EQ(propres(), (Liste{p.c1, p.c2}));
  TypeRessourceMemoire r{};
  ASSERT_TRUE(p.ressources->GetArticle(p.c1, &r));
  r.Nom = Type_ChaineCourte30::DepuisTexte("Z1");
  Ref<IResultat> echec(p.ressources->ModifierArticle(p.c1, &r));
  ASSERT_EQ(echec.get(), nullptr);
  // "Z1" now sorts after "C2", so the two classes change places.
  EXPECT_EQ(propres(), (Liste{p.c2, p.c1}));
  uint32_t ab = 0, ba = 0;
  // C1 is the second side in its relation with G and the first in its relation with TD1, so the
  // two checks cover the copies of both sides.
  ASSERT_TRUE(ChercherRelationsRessources(p.g, p.c1, ab, ba));
  EXPECT_EQ(p.relations->Adresse(ab)->Nom2.Texte(), "Z1");
  ASSERT_TRUE(ChercherRelationsRessources(p.c1, p.td1, ab, ba));
  EXPECT_EQ(p.relations->Adresse(ab)->Nom1.Texte(), "Z1");

  // A changed genre: the containment index finds it under its new genre.
  ASSERT_TRUE(p.ressources->GetArticle(p.o1, &r));
  // O1 turns from an option into a TD group, which changes the genre copied in the relations that
  // contain it.
  r.Genre = GenreTD;
  echec = Ref<IResultat>(p.ressources->ModifierArticle(p.o1, &r));
  ASSERT_EQ(echec.get(), nullptr);
  Liste l;
  EXPECT_EQ(ListerMembresDeRegroupement(p.g, l), 3);
  EXPECT_EQ(l, (Liste{p.c1, p.c2, p.o1}));
  // C1 now has the TD groups TD1, TD2 and the former option O1; this list is chosen by genre, so
  // the relation must have been filed again under the new one.
  EXPECT_EQ(ListerRessourcesContenuesDuGenre(p.c1, GenreTD, 0, l), 3);
  EXPECT_TRUE(ExisteRelationRessources(p.o1, p.o1));
}

TEST(RelationsRessources, ABaseReadAgainKeepsItsRelationsAndClearsTheExtractionFlags) {
  TPlanningRelations p;
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<IResultat>(p.base->Ecrire(&f, nullptr));
  // Writing leaves the position at the end of the stream, so it has to go back to 0 before the
  // second formatter reads.
  flux.SetPosition(0);
  // The second base belongs to its own object, so the planning's base stays the application's
  // current one and both can be compared side by side.
  TBaseRelations lue(VersionModeleEssai(7, 0, 7, 5));
  TBinaryFormatter g(&flux, false, nullptr);
  Ref<IResultat> r(lue.base->Relire(&g, nullptr));
  ASSERT_EQ(lue.relations->NombreArticles(), p.relations->NombreArticles());
  EXPECT_EQ(lue.liens->NombreArticles(), p.liens->NombreArticles());
  int extraites = 0;
  for (uint32_t a : ArticlesIndex(p.relations, kIndexRelationRessourcesIdent)) {
    const TypeRelationRessourcesMemoire* avant = p.relations->Adresse(a);
    uint32_t article = 0;
    // The records are matched by IDENT and not by article, since only the IDENT is part of the
    // stored record.
    ASSERT_TRUE(lue.relations->ChercherArticleIdent(avant->Ident, article));
    const TypeRelationRessourcesMemoire* apres = lue.relations->Adresse(article);
    // The same goes for the resources: articles belong to one base, so each side is translated to
    // its IDENT before the comparison.
    EXPECT_EQ(lue.IdentRessource(apres->Ressource1), p.IdentRessource(avant->Ressource1));
    EXPECT_EQ(apres->Genre2, avant->Genre2);
    EXPECT_EQ(apres->Nom1.Texte(), avant->Nom1.Texte());
    EXPECT_EQ(apres->Extrait, 0);
    // Adding up the flags of the base that was written shows that there was one to clear, C2's;
    // without it the zeros above would prove nothing.
    extraites += avant->Extrait;
  }
  EXPECT_EQ(extraites, 1);
}

TEST(RelationsRessources, OrdersFromTheServerKeepTheFlagAndRefreshTheCopies) {
  TPlanningRelations p;
  uint32_t propre = 0, ba = 0;
  ASSERT_TRUE(ChercherRelationsRessources(p.c2, p.c2, propre, ba));
  // A copy by value, because the order below changes the record that Adresse points to.
  const TypeRelationRessourcesMemoire avant = *p.relations->Adresse(propre);
  ASSERT_EQ(avant.Extrait, 1);
  std::string stocke = HexaEnChaine(StockerRelations(p.relations, propre, sizeof avant));
  // Byte 12 is the last of the 13, after three numbers of 4 bytes: it holds Obligatoire. The order
  // thus changes this field and leaves the rest of the record as it was.
  stocke[12] = 1;
  // Genre 1 is a modification. The record to change is named by its IDENT, not by its article.
  Ref<IResultat> r(p.relations->TraiterCommande(reinterpret_cast<const uint8_t*>(stocke.data()), 1, avant.Ident));
  EXPECT_EQ(r.get(), nullptr);
  EXPECT_EQ(p.relations->Adresse(propre)->Obligatoire, 1);
  // The flag is absent from the bytes received, so it must be taken over from the record in place.
  EXPECT_EQ(p.relations->Adresse(propre)->Extrait, 1);

  // A resource renamed by an order: its relations follow.
  TypeRessourceMemoire c{};
  ASSERT_TRUE(p.ressources->GetArticle(p.c2, &c));
  c.Nom = Type_ChaineCourte30::DepuisTexte("Seconde 2");
  std::vector<uint8_t> octets(kTailleRessourceStockee, 0);
  // The order's bytes are made by the table's own writer from the altered copy, so the name is the
  // only difference.
  Ref<IResultat> e(p.ressources->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&c), octets.data(), 0, p.c2));
  ASSERT_EQ(e.get(), nullptr);
  r = Ref<IResultat>(p.ressources->TraiterCommande(octets.data(), 1, c.Ident));
  EXPECT_EQ(r.get(), nullptr);
  EXPECT_EQ(p.ressources->NomDe(p.c2), "Seconde 2");
  // The relation joins C2 with itself, so one renaming must change the names on both sides.
  EXPECT_EQ(p.relations->Adresse(propre)->Nom1.Texte(), "Seconde 2");
  EXPECT_EQ(p.relations->Adresse(propre)->Nom2.Texte(), "Seconde 2");
}

TEST(LiensPartie, VerifierLienPartieAndTheLinkHelpers) {
  TPlanningRelations p;
  // C3 is in no grouping, so it can be linked to C1, while C2 cannot.
  const uint32_t c3 = p.Ressource(GenreClasse, "C3");
  struct TCas {
    uint32_t a, b;
    int32_t code;
  };
  // A resource with itself or an unknown one comes first, as an erroneous resource. Then a
  // teacher, a grouping or a room on either side gives an incorrect context. O1 and C2 clash
  // because both are in G, although O1 is also in C1.
  const TCas cas[] = {
      {p.c1, p.c1, kLienPartieRessourceErronee},
      {p.td1, 9999, kLienPartieRessourceErronee},
      {p.prof, p.td1, kLienPartieContexteIncorrect},
      {p.g, p.c1, kLienPartieContexteIncorrect},
      {p.c1, p.s1, kLienPartieContexteIncorrect},
      {p.s1, p.s2, kLienPartieContexteIncorrect},
      {p.td1, p.prof, kLienPartieContexteIncorrect},
      // Two members of one grouping.
      {p.c1, p.c2, kLienPartieIncompatibiliteAffiliation},
      {p.o1, p.c2, kLienPartieIncompatibiliteAffiliation},
      {p.c1, c3, kLienPartiePossible},
      {p.td1, p.td3, kLienPartiePossible},
  };
  for (const TCas& c : cas) EXPECT_EQ(VerifierLienPartie(c.a, c.b), c.code) << c.a << "-" << c.b;

  // Looked up both ways, never with a teacher or a room.
  EXPECT_TRUE(ExisteLienPartie(p.td2, p.td1));
  // The planning does hold a link between the teacher and TD3, so false comes from the genre and
  // not from a missing link.
  EXPECT_FALSE(ExisteLienPartie(p.td3, p.prof));
  EXPECT_FALSE(ExisteLienPartie(p.td1, p.td3));
  // Starts at 9 so that both outcomes can be seen: the link's value when it is found, and 0
  // written by the call when it is not.
  uint8_t obligatoire = 9;
  EXPECT_TRUE(ChercherLienPartieMutuel(p.td2, p.td1, obligatoire));
  EXPECT_EQ(obligatoire, 1);
  EXPECT_FALSE(ChercherLienPartieMutuel(p.td2, p.c2, obligatoire));
  EXPECT_EQ(obligatoire, 0);
  // The direct search follows the stored direction only, so C2 to TD1 fails below. Its last
  // argument applies the limit on genres: with true the teacher's link is refused, with false the
  // same link is found.
  EXPECT_TRUE(ChercherLienPartieDirect(p.td1, p.c2, true));
  // A successful search also makes the link current.
  EXPECT_EQ(XiArticleCourant(p.liens->GetXi()), p.lienClasse);
  EXPECT_FALSE(ChercherLienPartieDirect(p.c2, p.td1, false));
  EXPECT_FALSE(ChercherLienPartieDirect(p.prof, p.td3, true));
  EXPECT_TRUE(ChercherLienPartieDirect(p.prof, p.td3, false));
  TypeLienPartieMemoire l{};
  // Returns the link's article and copies its record into the last argument; the reverse direction
  // gives 0.
  EXPECT_EQ(ChercherLienPartie(p.td1, p.td2, true, l), p.lienTD);
  EXPECT_EQ(l.Obligatoire, 1);
  EXPECT_EQ(ChercherLienPartie(p.td2, p.td1, false, l), 0u);

  // Owners: TD1 and TD2 have none (0), C2 is its own.
  EXPECT_TRUE(EstLienPartieInterne(p.lienTD, 0));
  // A link is internal when its two sides have the same owner and external when they differ. TD1
  // with TD2 compares 0 with 0, TD1 with C2 compares 0 with C2.
  EXPECT_FALSE(EstLienPartieExterne(p.lienTD));
  EXPECT_TRUE(EstLienPartieExterne(p.lienClasse));
  Liste liste;
  EXPECT_EQ(ListerLiensPartie(liste), 4);
  EXPECT_EQ(ListerLiensPartieDeRessource(p.td1, false, liste), 2);
  // With true only the external links remain, so the one with TD2 drops out.
  EXPECT_EQ(ListerLiensPartieDeRessource(p.td1, true, liste), 1);
  EXPECT_EQ(liste, Liste{p.lienClasse});
  EXPECT_EQ(ListerLiensPartieInternes(0, liste), 1);
  // One internal link and three external ones make up the four of the planning.
  EXPECT_EQ(ListerLiensPartieExternes(liste), 3);
  // The first flag keeps only the partners with the same owner, the second only those with another
  // owner. Both at once exclude each other and give an empty list.
  struct TFiltre {
    bool meme, autre;
    Liste attendu;
  };
  for (const TFiltre& f : {TFiltre{false, false, {p.c2, p.td2}}, TFiltre{true, false, {p.td2}},
                           TFiltre{false, true, {p.c2}}, TFiltre{true, true, {}}}) {
    EXPECT_EQ(ListerRessourcesLieesParLiensPartie(p.td1, f.meme, f.autre, liste),
              static_cast<int32_t>(f.attendu.size()));
    EXPECT_EQ(liste, f.attendu);
  }
  // The walk uses the current resource and reads links on its way, so both cursors are placed
  // first and checked afterwards.
  ASSERT_TRUE(XiLire(p.ressources->GetXi(), p.td1));
  ASSERT_TRUE(XiLire(p.liens->GetXi(), p.lienTD));
  Liste vus;
  EXPECT_FALSE(PourChaqueRessourceLieeParLienPartie(false, false, [&] {
    vus.push_back(XiArticleCourant(p.ressources->GetXi()));
    return false;
  }));
  EXPECT_EQ(vus, (Liste{p.c2, p.td2}));
  EXPECT_EQ(XiArticleCourant(p.ressources->GetXi()), p.td1);
  EXPECT_EQ(XiArticleCourant(p.liens->GetXi()), p.lienTD);

  Liste elevesA, elevesB;
  // The planning has no students, so there are none in common and the list stays empty.
  EXPECT_FALSE(OntElevesCommuns(p.td1, p.td2, elevesA, elevesB));
  EXPECT_TRUE(elevesA.empty());
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// The relations of a genre's pair counted from index positions: kind 1
// those shown (second flag), kind 2 those shown and extracted; a TD's or an
// option's pair has the class as container; the rooms' pair is the last of
// the index.
TEST(RelationsRessources, CountsOfAGenresPairFromIndexPositions) {
  TPlanningRelations p;
  // Sets the two flags of the relation between a and b. It searches for the pair by its sides and
  // goes through ModifierArticle, so that the indexes from which the counts are taken follow the
  // change.
  const auto drapeaux = [&](uint32_t a, uint32_t b, uint8_t visible, uint8_t extrait) {
    for (uint32_t r : ArticlesIndex(p.relations, kIndexRelationRessourcesIdent)) {
      TypeRelationRessourcesMemoire x{};
      ASSERT_TRUE(p.relations->GetArticle(r, &x));
      if (x.Ressource1 != a || x.Ressource2 != b) continue;
      x.Visible = visible;
      x.Extrait = extrait;
      Ref<IResultat> echec(p.relations->ModifierArticle(r, &x));
      ASSERT_EQ(echec.get(), nullptr);
      // A pair exists only once, so the search can end here; reaching the end of the loop means
      // that it was not found and fails the test.
      return;
    }
    ADD_FAILURE() << a << " " << b;
  };
  // Hiding G's relation with itself takes the count of the groupings to 0, although its relations
  // with C1, C2 and O1 still exist.
  drapeaux(p.g, p.g, 0, 0);
  drapeaux(p.c1, p.td1, 0, 0);
  drapeaux(p.c2, p.td3, 1, 1);
  // Extracted but hidden: this relation must stay out of the count of kind 2, which requires both
  // flags.
  drapeaux(p.s1, p.s1, 0, 1);
  drapeaux(p.sg, p.s1, 1, 1);
  // A room group's relations with its rooms are created hidden: of the
  // rooms' relations, the five visible relations with themselves and SG's
  // with S1, made visible above.
  struct Cas {
    // The classes count C1 and C2 with themselves, and C2 is extracted since the planning was
    // made. The TD groups count TD2 in C1 and TD3 in C2, as TD1 was hidden. For the options only
    // O1 in C1 counts, not O1 in G. Kind 3 and genre 6 give 0.
    uint8_t genre;
    int kind;
    uint32_t nombre;
  } cas[] = {
      {GenreProfesseur, 1, 1}, {GenreProfesseur, 2, 0}, {GenreGroupe, 1, 0}, {GenreClasse, 1, 2},
      {GenreClasse, 2, 1},     {GenreTD, 1, 2},         {GenreTD, 2, 1},     {GenreOption, 1, 1},
      {GenreOption, 2, 0},     {GenreSalle, 1, 6},      {GenreSalle, 2, 1},  {GenreSalle, 3, 0},
      {6, 1, 0},
  };
  for (const Cas& k : cas)
    EXPECT_EQ(CompterRelationsRessourcesGenre(k.genre, k.kind), k.nombre) << int(k.genre) << " " << k.kind;
}

}  // namespace
}  // namespace tq
