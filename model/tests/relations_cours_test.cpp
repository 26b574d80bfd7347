// The course relations: their stored layouts against the Python codec
// (both ways, the current and the older one), what reading sets, the local
// relations, the private walker with and without merging, the ranks in a
// pair, and the relation walks on a small planning with a room group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/digests/hexa.h"
#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "base/xi/xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "model/walks/parcours_relations.h"
#include "net/ordres/exceptions_reseau.h"

namespace tq {
namespace {

using namespace essai;

// Positions of the three tables in the base, as TableModele expects them.
constexpr int kLigneRessourcesRC = 19;
constexpr int kLigneCoursRC = 27;
constexpr int kLigneRelationsRC = 28;

// Bit s stands for week s and bit 0 stays unused, so weeks 1, 2 and 3 give 2 + 4 + 8 = 14. Week 52
// still fits, as the shift is done on 64 bits.
uint64_t SemainesRC(std::initializer_list<int> semaines) {
  uint64_t bits = 0;
  for (int s : semaines) bits |= uint64_t{1} << s;
  return bits;
}

// A base of that version with its own tables, or the application's current
// base; resources and courses with a Numero of their own.
struct TBaseRC {
  // The version is set before the parameters and the tables are fetched, because it decides which
  // table class and stored layout the base uses.
  explicit TBaseRC(TypeVersion version) : propre(std::make_unique<TBaseModeleEssai>()), base(propre.get()) {
    propre->SetVersionBase(version, true);
    propre->CreerParametresBase();
    Tables();
  }
  // This form goes through the application, so that the base is also the current one. The walks
  // and the functions that take no base need this, since they find their tables through the
  // current base.
  TBaseRC() {
    EXPECT_TRUE(DefinirClasseApplication(TApplicationBaseModeleEssai::ClasseStatique()));
    EXPECT_NE(GetApplicationQuorv(), nullptr);
    base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
    EXPECT_EQ(base, GetBaseCourante());
    Tables();
  }
  ~TBaseRC() {
    // A base of its own is freed by its pointer. Otherwise the application has to be finalised and
    // its usual class restored, or the next test would start from this one's base.
    if (propre) return;
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }
  // The lookups sit in a void method because ASSERT macros return from the enclosing function,
  // which a constructor doesn't allow.
  void Tables() {
    ressources = dynamic_cast<TNetRessource*>(base->TableModele(kLigneRessourcesRC));
    cours = dynamic_cast<TNetCours*>(base->TableModele(kLigneCoursRC));
    relations = dynamic_cast<TNetRelationCours*>(base->TableModele(kLigneRelationsRC));
    ASSERT_NE(relations, nullptr);
  }
  uint32_t Ressource(uint8_t genre, const std::string& nom, uint32_t nombreSalles = 1) {
    TypeRessourceMemoire r{};
    // The number grows with the table, which keeps the Numero of successive resources distinct.
    // Courses do the same from 200. The older layout finds its resources and courses by these
    // numbers.
    r.Numero = 100 + ressources->NombreArticles();
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(nom.substr(0, 3));
    // The number of rooms is set for rooms alone. A value above 1 makes a room group, whose
    // relations with one course the walks may merge.
    if (genre == GenreSalle) r.Salle.NombreSalles = nombreSalles;
    uint32_t article = 0;
    Ref<IResultat> echec(ressources->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr) << nom;
    return article;
  }
  uint32_t Cours(uint64_t semaines) {
    TypeCoursMemoire c{};
    c.Numero = static_cast<int32_t>(200 + cours->NombreArticles());
    c.Parente = CoursSimple;
    c.DomaineCours.Bits = semaines;
    uint32_t article = 0;
    Ref<IResultat> echec(cours->CreerArticle(&c, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // The same resource and course may be related several times, each call adding an article. The
  // room group relies on this to have one relation for each of its rooms.
  uint32_t Relation(uint32_t ressource, uint32_t c, uint64_t semaines) {
    TypeRelationCoursMemoire r{};
    r.Ressource = ressource;
    r.Cours = c;
    r.Semaines.Bits = semaines;
    uint32_t article = 0;
    Ref<IResultat> echec(relations->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  uint32_t Ident(TNetXi* t, uint32_t article) const {
    uint32_t ident = 0;
    t->GetIdentArticle(article, ident);
    return ident;
  }
  // Owns the base in the versioned form and stays null in the application form, which is how the
  // destructor tells them apart. It must stay declared before base, whose initialiser reads it.
  std::unique_ptr<TBaseModeleEssai> propre;
  TSupNetBase* base = nullptr;
  TNetRessource* ressources = nullptr;
  TNetCours* cours = nullptr;
  TNetRelationCours* relations = nullptr;
};

std::string CodecRC(const std::string& arguments, const std::string& entree) {
  return LignePythonModele("relations_cours.py", arguments, entree);
}

// Decodes one stored record into r and returns the error text, empty on success. Whatever the
// reader had already filled in stays in r, so a test can look at both.
std::string LireRC(TNetRelationCours* t, const std::string& hexa, TypeRelationCoursMemoire& r) {
  const std::string octets = HexaEnChaine(hexa);
  Ref<IResultat> e(t->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                         reinterpret_cast<uint8_t*>(&r), 0));
  return e ? TexteResultatDetaille(e.get()) : std::string();
}

TEST(RelationsCours, CurrentLayoutBothWaysAgainstThePythonCodec) {
  TBaseRC b;
  const uint32_t prof = b.Ressource(GenreProfesseur, "Durand"), c = b.Cours(SemainesRC({1, 2, 3}));
  const uint32_t rel = b.Relation(prof, c, SemainesRC({2, 52}));
  TypeRelationCoursMemoire r{};
  ASSERT_TRUE(b.relations->GetArticle(rel, &r));
  // Filling with 0xEE makes any byte the writer leaves out visible in the codec's answer.
  std::vector<uint8_t> stocke(kTailleRelationCoursStockee, 0xEE);
  Ref<IResultat> e(b.relations->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&r), stocke.data(), 0, rel));
  EXPECT_EQ(e.get(), nullptr);
  // Stored relations refer to their resource and course by IDENT, while the record in memory holds
  // article numbers, so both are converted before comparing.
  const std::string ip = std::to_string(b.Ident(b.ressources, prof)), ic = std::to_string(b.Ident(b.cours, c));
  EXPECT_EQ(CodecRC("decode", ChaineEnHexa(std::string(stocke.begin(), stocke.end())) + "\n"),
            std::to_string(r.Ident) + " " + ip + " " + ic + " " + std::to_string(SemainesRC({2, 52})));

  // Python writes, C++ reads: the genre from the resource, never local.
  TypeRelationCoursMemoire lue{};
  lue.Locale = 1;
  // The record carries IDENT 77 and weeks 12, which is 4 + 8, so weeks 2 and 3. Locale was set to
  // 1 beforehand to show that reading clears it and doesn't merely leave it alone.
  EXPECT_EQ(LireRC(b.relations, CodecRC("encode 20", "77 " + ip + " " + ic + " 12\n"), lue), "");
  EXPECT_EQ(lue.Ident, 77u);
  EXPECT_EQ(lue.Ressource, prof);
  EXPECT_EQ(lue.Cours, c);
  EXPECT_EQ(lue.Semaines.Bits, 12u);
  EXPECT_EQ(lue.GenreRessource, GenreProfesseur);
  EXPECT_EQ(lue.Locale, 0);

  // An unknown resource: the reference's error, then the relation's own.
  TypeRelationCoursMemoire perdue{};
  const std::string texte = LireRC(b.relations, CodecRC("encode 20", "78 999 " + ic + " 12\n"), perdue);
  EXPECT_NE(texte.find("Impossible d'accéder à la ressource"), std::string::npos) << texte;
  EXPECT_NE(texte.find("IDENT = 999"), std::string::npos) << texte;

  // A local relation is never written.
  r.Locale = 1;
  // The same record was written without trouble above, and Locale is all that has changed. The
  // refusal is an exception and not a returned result, so a caller that only tests the result
  // would not catch it.
  EXPECT_THROW(
      Ref<IResultat>(b.relations->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&r), stocke.data(), 0, rel)),
      EExceptionSerialisationArticle);
}

// A table read whole takes each relation's genre from its resource, as one
// record read alone does; a resource that is no article is reported.
TEST(RelationsCours, ATableReadWholeTakesTheGenresOfItsResources) {
  TBaseRC b;
  const uint32_t prof = b.Ressource(GenreProfesseur, "Durand"), salle = b.Ressource(GenreSalle, "S1");
  const uint32_t classe = b.Ressource(GenreClasse, "6A"), c = b.Cours(SemainesRC({1}));
  std::string octets;
  // Each turn creates a relation, keeps its stored bytes and deletes it again. The stream thus
  // gets four valid records while the table is left without them before the whole read. The room
  // appears twice, so one genre must serve two relations.
  for (uint32_t ressource : {salle, prof, classe, salle}) {
    const uint32_t rel = b.Relation(ressource, c, SemainesRC({1}));
    TypeRelationCoursMemoire r{};
    ASSERT_TRUE(b.relations->GetArticle(rel, &r));
    std::vector<uint8_t> stocke(kTailleRelationCoursStockee, 0);
    ASSERT_EQ(Ref<IResultat>(b.relations->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&r), stocke.data(), 0, rel)),
              nullptr);
    octets.append(stocke.begin(), stocke.end());
    ASSERT_EQ(Ref<IResultat>(b.relations->SupprimerArticle(rel)), nullptr);
  }
  // A fifth record names a resource that doesn't exist, placed after the valid ones.
  octets += HexaEnChaine(CodecRC("encode 20", "78 999 " + std::to_string(b.Ident(b.cours, c)) + " 12\n"));
  TMemoryStream flux;
  flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
  // Writing left the position at the end of the stream, so it must go back to the start before the
  // reader is used.
  flux.SetPosition(0);
  TBinaryFormatter lecteur(&flux, false, nullptr);
  // The stream holds no count of its own here. The table is told to expect four valid records and
  // the broken one before LireDonnees runs.
  b.relations->SetNombreEnregistrements(5);
  TResultat* r = nullptr;
  b.relations->LireDonnees(&lecteur, r);
  // The result comes back through a plain pointer, null when nothing went wrong. The reference
  // takes charge of it so that it is released at the end of the test.
  Ref<IResultat> garde(r);
  const std::string texte = r ? TexteResultatDetaille(r) : "";
  EXPECT_NE(texte.find("Impossible d'accéder à la ressource"), std::string::npos) << texte;
  std::vector<std::pair<uint32_t, uint8_t>> lues;
  std::vector<uint32_t> articles;
  XiObjet(b.relations->GetXi())->IndexNumero(1)->ListerArticles(articles);
  for (uint32_t a : articles) {
    TypeRelationCoursMemoire x{};
    if (b.relations->GetArticle(a, &x)) lues.emplace_back(x.Ressource, x.GenreRessource);
  }
  // Both lists are sorted because the comparison is about which pairs were read, not about the
  // order in which the index gives them.
  std::sort(lues.begin(), lues.end());
  // The broken record is reported but doesn't stop the read. It is still in the table, with
  // resource 0 and genre 0, alongside the four others.
  std::vector<std::pair<uint32_t, uint8_t>> attendues = {
      {prof, GenreProfesseur}, {salle, GenreSalle}, {salle, GenreSalle}, {classe, GenreClasse}, {0u, 0}};
  std::sort(attendues.begin(), attendues.end());
  EXPECT_EQ(lues, attendues);
}

TEST(RelationsCours, OlderLayoutReadByNumeroWithSevenByteWeeksAndNewIdents) {
  TBaseRC b(VersionModeleEssai(6, 0, 50, 0));
  ASSERT_EQ(b.relations->IndiceDisposition(), 1);
  ASSERT_EQ(b.relations->GetTailleEnregistrement(), kTailleRelationCoursStockeeAvant7_0_0);
  const uint32_t salle = b.Ressource(GenreSalle, "S1"), c = b.Cours(0);
  TypeRessourceMemoire rs{};
  TypeCoursMemoire rc{};
  // The Numero of each record is read back because this layout refers to resources and courses by
  // Numero and not by IDENT.
  b.ressources->GetArticle(salle, &rs);
  b.cours->GetArticle(c, &rc);
  // Byte 7 of the weeks is not stored: it reads as zero.
  const std::string seize =
      CodecRC("encode 16", std::to_string(rs.Numero) + " " + std::to_string(rc.Numero) + " " +
                               std::to_string(SemainesRC({1, 52}) | (uint64_t{0xAB} << 56)) + "\n");
  // Two hexadecimal digits per byte, so 32 characters are the 16 bytes of the older record. The
  // 0xAB placed in the top byte of the weeks is lost in this form.
  ASSERT_EQ(seize.size(), 32u);
  TypeRelationCoursMemoire a{}, z{};
  EXPECT_EQ(LireRC(b.relations, seize, a), "");
  // The same bytes are read twice. This layout carries no IDENT, so the two records must get
  // different ones made while reading.
  EXPECT_EQ(LireRC(b.relations, seize, z), "");
  EXPECT_EQ(a.Ressource, salle);
  EXPECT_EQ(a.Cours, c);
  EXPECT_EQ(a.GenreRessource, GenreSalle);
  EXPECT_EQ(a.Semaines.Bits, SemainesRC({1, 52}));
  EXPECT_NE(a.Ident, 0u);
  EXPECT_NE(a.Ident, z.Ident);
}

// A planning: a teacher, a room group G of three rooms (each in a relation
// of its own with course 1), two courses.
struct TPlanningRC : TBaseRC {
  // The order of creation matters to the tests: g3 is made last in the group's run with c1, and it
  // is the relation expected when that run is merged. The weeks are disjoint between g1, g2 and
  // g3, so a merged result can be told from a single relation.
  TPlanningRC() {
    prof = Ressource(GenreProfesseur, "Prof");
    groupe = Ressource(GenreSalle, "G", 3);
    classe = Ressource(GenreClasse, "3A");
    c1 = Cours(SemainesRC({1, 2, 3, 4}));
    c2 = Cours(SemainesRC({5, 6}));
    rProf1 = Relation(prof, c1, SemainesRC({1, 2}));
    rProf2 = Relation(prof, c2, SemainesRC({5}));
    g1 = Relation(groupe, c1, SemainesRC({1}));
    g2 = Relation(groupe, c1, SemainesRC({2}));
    g3 = Relation(groupe, c1, SemainesRC({3}));
    rClasse = Relation(classe, c1, SemainesRC({4}));
  }
  // Article numbers, not IDENTs, all assigned in the constructor.
  uint32_t prof, groupe, classe, c1, c2, rProf1, rProf2, g1, g2, g3, rClasse;
};

// The three lists grow together, one entry for each call, so the same index describes one stop of
// the walk. The flag arreter is what the routine returns.
struct TAppelsRC {
  std::vector<uint32_t> cours, relations, ressources;
  bool arreter = false;
};

// Reads its position from the cursors of the current base and not from its arguments. A walk must
// therefore have placed the course, relation and resource cursors before calling it.
bool NoterRC(void* objet, void* donnees) {
  auto* a = static_cast<TAppelsRC*>(donnees);
  a->cours.push_back(XiArticleCourant(TableCoursCourante()->GetXi()));
  a->relations.push_back(XiArticleCourant(TableRelationsCoursCourante()->GetXi()));
  a->ressources.push_back(XiArticleCourant(TableRessourcesCourante()->GetXi()));
  return a->arreter;
}

const TMethodeXi kNoterRC{&NoterRC, nullptr};

TEST(RelationsCours, CourseWalkOfAResourceMergesAMultiRoomRunAndRestoresTheCursors) {
  TPlanningRC p;
  const TypeDomaine toutes{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
  // The current resource is the input of the walk. The course and relation cursors are parked on
  // c2 and rProf2, which the group's walk never visits, so a cursor that isn't restored would be
  // seen.
  XiLire(p.ressources->GetXi(), p.groupe);
  XiLire(p.cours->GetXi(), p.c2);
  XiLire(p.relations->GetXi(), p.rProf2);
  // For week 2, only g2 qualifies by itself. Merged, the run covers weeks 1 to 3, qualifies as a
  // whole and is reported once through its last relation, g3. By relation, g2 alone is reported.
  // With no weeks given, tous is needed to obtain anything.
  struct Cas {
    bool parRelation, tous, sansSemaines;
    uint64_t semaines;
    std::vector<uint32_t> cours, relations;
  } cas[] = {
      {false, false, false, SemainesRC({2}), {p.c1}, {p.g3}},  // merged: the last relation of the run
      {true, false, false, SemainesRC({2}), {p.c1}, {p.g2}},
      {true, false, false, toutes.Bits, {p.c1, p.c1, p.c1}, {p.g1, p.g2, p.g3}},
      {false, false, false, 0, {}, {}},  // empty D, no flag: nothing read
      {false, true, false, 0, {p.c1}, {p.g3}},
      {false, false, false, SemainesRC({9}) | (uint64_t{1} << 60), {}, {}},  // weeks beyond 52 never widen
  };
  for (const Cas& k : cas) {
    TAppelsRC a;
    EXPECT_FALSE(PourChaqueCoursDeRessourceMethode(kNoterRC, &a, k.parRelation, k.tous, k.sansSemaines,
                                                   TypeDomaine{k.semaines}));
    EXPECT_EQ(a.cours, k.cours) << k.parRelation << k.tous << k.semaines;
    EXPECT_EQ(a.relations, k.relations) << k.parRelation << k.tous << k.semaines;
    for (uint32_t r : a.ressources) EXPECT_EQ(r, p.groupe);
    EXPECT_EQ(XiArticleCourant(p.ressources->GetXi()), p.groupe);
    EXPECT_EQ(XiArticleCourant(p.cours->GetXi()), p.c2);
    EXPECT_EQ(XiArticleCourant(p.relations->GetXi()), p.rProf2);
  }
  // The routine's true ends the walk and is the answer.
  XiLire(p.ressources->GetXi(), p.prof);
  TAppelsRC stop;
  // The teacher has two courses, c1 and c2, so a walk that ignored the answer of the routine would
  // record both.
  stop.arreter = true;
  EXPECT_TRUE(PourChaqueCoursDeRessourceMethode(kNoterRC, &stop, false, true, false, {}));
  EXPECT_EQ(stop.cours, std::vector<uint32_t>{p.c1});

  // The collection: the same selection, a multi-room course once.
  std::vector<uint32_t> v;
  CollecterCoursDeRessourceDomaine(p.base, p.groupe, false, false, false, toutes, false, v);
  EXPECT_EQ(v, std::vector<uint32_t>{p.c1});
  // By relation, the course comes back once for each of the three rooms. The list is replaced and
  // not extended, since c1 from the previous call would otherwise make four.
  CollecterCoursDeRessourceDomaine(p.base, p.groupe, true, false, false, toutes, false, v);
  EXPECT_EQ(v, (std::vector<uint32_t>{p.c1, p.c1, p.c1}));
  CollecterCoursDeRessource(p.base, p.prof, v);
  EXPECT_EQ(v, (std::vector<uint32_t>{p.c1, p.c2}));
}

TEST(RelationsCours, ResourcesOfACourseAndTheirCollections) {
  TPlanningRC p;
  std::vector<uint32_t> v;
  // Week 2 keeps the teacher, present in weeks 1 and 2, and the room group through g2. The class
  // attends in week 4 alone and is left out until the next call ignores the weeks.
  CollecterRessourcesDuCoursDomaine(p.base, p.c1, false, TypeDomaine{SemainesRC({2})}, v);
  EXPECT_EQ(v, (std::vector<uint32_t>{p.prof, p.groupe}));
  CollecterRessourcesDuCoursDomaine(p.base, p.c1, true, TypeDomaine{}, v);
  EXPECT_EQ(v, (std::vector<uint32_t>{p.prof, p.groupe, p.classe}));
  CollecterRessourcesDuCoursSelonGenre(p.base, p.c1, GenreClasse, TypeDomaine{SemainesRC({4})}, v);
  EXPECT_EQ(v, std::vector<uint32_t>{p.classe});
  // The domain of a pair is the union of its relations: weeks 1, 2 and 3 come from g1, g2 and g3.
  EXPECT_EQ(GetDomaineRelationCoursRessource(p.base, p.c1, p.groupe).Bits, SemainesRC({1, 2, 3}));
  // The five are the teacher's relation, the three of the room group and that of the class. The
  // two counts below narrow this to one class and to the three relations of the group.
  EXPECT_EQ(CompterRelationsCours(p.c1), 5u);
  EXPECT_EQ(TRelationCours::CompterRelationsClassesTDOptions(p.c1), 1u);
  EXPECT_EQ(TRelationCours::CompterRelationsPaire(p.groupe, p.c1), 3u);

  // The walk of the current course's resources: a multi-room run once, its
  // last relation, without parRelation.
  XiLire(p.cours->GetXi(), p.c1);
  for (bool parRelation : {false, true}) {
    TAppelsRC a;
    EXPECT_FALSE(PourChaqueRessourceDuCoursCourant(kNoterRC, &a, parRelation, TypeDomaine{SemainesRC({1})}, false));
    // Week 1 belongs to g1 and not to g2 or g3, yet by relation all three are expected. Unlike the
    // course walk of a resource, this walk selects the resource by its combined weeks and then
    // gives each of its relations.
    const std::vector<uint32_t> attendues =
        parRelation ? std::vector<uint32_t>{p.rProf1, p.g1, p.g2, p.g3} : std::vector<uint32_t>{p.rProf1, p.g3};
    EXPECT_EQ(a.relations, attendues) << parRelation;
    EXPECT_EQ(XiArticleCourant(p.cours->GetXi()), p.c1);
  }
  std::vector<uint32_t> ajoutees;
  // The list and the weeks travel together through the single data pointer of the routine. Of the
  // resources of c1, the class alone is there in week 4.
  TRessourcesEtSemaines donnees{&ajoutees, TypeDomaine{SemainesRC({4})}};
  EXPECT_FALSE(TRelationCours::AjouterRessourcesCoursCourantAListe(&donnees));
  EXPECT_EQ(ajoutees, std::vector<uint32_t>{p.classe});
  TAppelsRC salles;
  // An empty domain is passed with the flag set, so the weeks don't filter. The group's run still
  // counts as one call, on g3.
  EXPECT_FALSE(PourChaqueRessourceDuCoursCourantSelonGenre(GenreSalle, kNoterRC, &salles, TypeDomaine{}, true));
  EXPECT_EQ(salles.relations, std::vector<uint32_t>{p.g3});
}

TEST(RelationsCours, RanksInAPairAndThePrivateWalkerWithAndWithoutMerging) {
  TPlanningRC p;
  const uint32_t autre = p.Cours(SemainesRC({1, 2, 3}));
  // The group gets a second run, with two relations where c1 has three. The difference in length
  // is what lets rank 3 fail below.
  const uint32_t a1 = p.Relation(p.groupe, autre, SemainesRC({7})), a2 = p.Relation(p.groupe, autre, SemainesRC({8}));
  XiLire(p.relations->GetXi(), p.g2);
  EXPECT_EQ(TRelationCours::IndiceRelationCourante(), 2u);
  // Keeps the resource and the rank of the current relation and changes the course. From g2,
  // second in the pair of the group and c1, it goes to a2, second in the pair with the other
  // course.
  EXPECT_TRUE(TRelationCours::PositionnerRelationCorrespondante(autre));
  EXPECT_EQ(XiArticleCourant(p.relations->GetXi()), a2);
  EXPECT_EQ(TRelationCours::IndiceRelationCourante(), 2u);
  // Ranks start at 1, and this pair stops at 2, so asking for the third answers false.
  EXPECT_FALSE(TRelationCours::PositionnerRelationCoursIndice(autre, p.groupe, 3));
  EXPECT_TRUE(TRelationCours::PositionnerRelationCoursIndice(autre, p.groupe, 1));
  EXPECT_EQ(XiArticleCourant(p.relations->GetXi()), a1);

  for (bool sansFusion : {true, false}) {
    // Here true means that relations are not merged, which gives three entries. With false, the
    // single entry carries the weeks of all three.
    TParcoursRelationsCours w(sansFusion);
    w.RemplirRessourceCours(p.groupe, p.c1);
    ASSERT_EQ(w.Entrees().size(), sansFusion ? 3u : 1u);
    if (!sansFusion) {
      EXPECT_EQ(w.Entrees()[0].Semaines.Bits, SemainesRC({1, 2, 3}));
    }
  }
  // A walk keeps going when the routine deletes the relation it is on.
  std::vector<uint32_t> liste;
  // The routine used here collects relations into the list, which ends up with the five relations
  // of c1.
  EXPECT_FALSE(PourChaqueRelationCours(p.c1, &TRelationCours::AjouterRelationCouranteAListe, &liste));
  EXPECT_EQ(liste.size(), 5u);
  // The group is present in week 3 through g3 and has no relation in week 4, although the course
  // itself takes place then.
  EXPECT_TRUE(TRelationCours::RessourceDansCoursSemaines(p.groupe, p.c1, TypeDomaine{SemainesRC({3})}, false));
  EXPECT_FALSE(TRelationCours::RessourceDansCoursSemaines(p.groupe, p.c1, TypeDomaine{SemainesRC({4})}, false));
}

TEST(RelationsCours, VerifiersSkipLocalRelations) {
  TBaseRC b;
  TypeRelationCoursMemoire locale{};
  // Neither number belongs to a record of this base. The answer changes with Locale alone, so the
  // references play no part in it.
  locale.Ressource = 999;
  locale.Cours = 998;
  locale.Locale = 1;
  EXPECT_TRUE(TRelationCoursAIgnorerLocal(locale));
  locale.Locale = 0;
  EXPECT_FALSE(TRelationCoursAIgnorerLocal(locale));
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

TEST(RelationsCours, ChangesNoticeTheDisplayAndRememberTheDeletedRelationsCourse) {
  TPlanningRC p;
  int notices = 0;
  // The hook is installed after the planning is built, so its relations aren't counted. It
  // captures a local variable by reference, which is why it must be removed before the test
  // returns.
  CrochetsModele().RafraichirAffichage = [&] { ++notices; };
  // Changes raise a notice while the base is not connected. Once SetConnecte(1) is called, the
  // count stays at 2 despite another creation.
  p.base->SetConnecte(0);
  const uint32_t r = p.Relation(p.classe, p.c2, SemainesRC({6}));
  EXPECT_EQ(notices, 1);
  // Creating a relation leaves the remembered course at 0. The deletion below then records the
  // course of the deleted relation, as an article number.
  EXPECT_EQ(p.base->Contexte().CoursDerniereRelationSupprimee(), 0u);
  Ref<IResultat> echec(p.relations->SupprimerArticle(r));
  EXPECT_EQ(echec.get(), nullptr);
  EXPECT_EQ(p.base->Contexte().CoursDerniereRelationSupprimee(), p.c2);
  EXPECT_EQ(notices, 2);
  // Connected: no notice.
  p.base->SetConnecte(1);
  p.Relation(p.classe, p.c2, SemainesRC({6}));
  EXPECT_EQ(notices, 2);
  CrochetsModele().RafraichirAffichage = nullptr;
}

TEST(RelationsCours, CountOfAGenreWithOnlyItsDefaultArticleIsZero) {
  TPlanningRC p;
  // A genre without resources, and an unknown kind.
  EXPECT_EQ(CompterRelationsRessourcesGenre(GenreOption, 0), 0u);
  // The planning has two relations of a teacher, so this zero comes from the second argument, 7,
  // and not from a lack of relations.
  EXPECT_EQ(CompterRelationsRessourcesGenre(GenreProfesseur, 7), 0u);
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// The resources of a course by genre in one week: the relation's weeks
// decide; a week outside 1-52 or a missing course gives nothing; what the
// set held stays, the result sorted.
TEST(RelationsCours, ResourcesOfACourseByGenreInOneWeek) {
  TPlanningRC p;
  const uint32_t prof2 = p.Ressource(GenreProfesseur, "Autre"), salle = p.Ressource(GenreSalle, "S");
  const uint32_t gr = p.Ressource(GenreGroupe, "Gr"), td = p.Ressource(GenreTD, "TD"), opt = p.Ressource(GenreOption, "Op");
  // The two teachers overlap in week 2 alone: the first has weeks 1 and 2, this one 2 and 3. Week
  // 2 must give both, week 3 only the second and week 4 neither.
  p.Relation(prof2, p.c1, SemainesRC({2, 3}));
  p.Relation(salle, p.c1, SemainesRC({4, 52}));
  p.Relation(gr, p.c1, SemainesRC({2}));
  p.Relation(td, p.c1, SemainesRC({1}));
  p.Relation(opt, p.c1, SemainesRC({1, 4}));
  p.Relation(prof2, p.c2, SemainesRC({5}));
  using F = void (*)(uint32_t, int, std::vector<uint32_t>&);
  // The field avant is what the list holds before the call. In the "teachers kept" case the first
  // teacher has no relation in week 3 but stays, because the function adds to the list and doesn't
  // replace it.
  struct Cas {
    const char* nom;
    F f;
    uint32_t cours;
    int semaine;
    std::vector<uint32_t> avant, attendu;
  } cas[] = {
      {"teachers 2", &TCours::GetProfesseursDeSemaine, p.c1, 2, {}, {p.prof, prof2}},
      {"teachers 3", &TCours::GetProfesseursDeSemaine, p.c1, 3, {}, {prof2}},
      {"teachers 4", &TCours::GetProfesseursDeSemaine, p.c1, 4, {}, {}},
      {"teachers kept", &TCours::GetProfesseursDeSemaine, p.c1, 3, {p.prof}, {p.prof, prof2}},
      {"teachers 0", &TCours::GetProfesseursDeSemaine, p.c1, 0, {}, {}},
      {"teachers 53", &TCours::GetProfesseursDeSemaine, p.c1, 53, {}, {}},
      {"teachers of a missing course", &TCours::GetProfesseursDeSemaine, 999, 2, {}, {}},
      {"rooms 2", &TCours::GetSallesDeSemaine, p.c1, 2, {}, {p.groupe}},
      {"rooms 52", &TCours::GetSallesDeSemaine, p.c1, 52, {}, {salle}},
      {"rooms 5", &TCours::GetSallesDeSemaine, p.c1, 5, {}, {}},
      {"groups 2", &TCours::GetGroupesDeSemaine, p.c1, 2, {}, {gr}},
      {"groups 1", &TCours::GetGroupesDeSemaine, p.c1, 1, {}, {}},
      {"classes 4", &TCours::GetClassesDeSemaine, p.c1, 4, {}, {p.classe, opt}},
      {"classes 1", &TCours::GetClassesDeSemaine, p.c1, 1, {}, {td, opt}},
      {"classes 2", &TCours::GetClassesDeSemaine, p.c1, 2, {}, {}},
      {"other course", &TCours::GetProfesseursDeSemaine, p.c2, 5, {}, {p.prof, prof2}},
  };
  for (const Cas& k : cas) {
    std::vector<uint32_t> v = k.avant;
    k.f(k.cours, k.semaine, v);
    std::vector<uint32_t> attendu = k.attendu;
    // The expected articles are listed by meaning and sorted here, as the functions return theirs
    // in ascending order.
    std::sort(attendu.begin(), attendu.end());
    EXPECT_EQ(v, attendu) << k.nom;
  }
}

// The courses of a subject that a resource attends: a course counts once
// whatever the number of its relations with the resource.
TEST(RelationsCours, CoursesOfASubjectThatAResourceAttends) {
  TPlanningRC p;
  constexpr uint32_t kMaths = 3, kLettres = 4;
  // The teacher now has three courses. The room group has four relations spread over two courses,
  // three with c1 and one with c2, so counting relations would give 4 where 2 is expected.
  const uint32_t c3 = p.Cours(SemainesRC({7}));
  p.Relation(p.prof, c3, SemainesRC({7}));
  p.Relation(p.groupe, p.c2, SemainesRC({5}));
  // The subject is changed on a full copy of each course, read first so that its other fields are
  // written back as they were.
  for (auto [c, matiere] : {std::pair{p.c1, kMaths}, {p.c2, kMaths}, {c3, kLettres}}) {
    TypeCoursMemoire x{};
    ASSERT_TRUE(p.cours->LireCours(c, x));
    x.Matiere = matiere;
    Ref<IResultat> echec(p.cours->ModifierArticle(c, &x));
    ASSERT_EQ(echec.get(), nullptr);
  }
  // The last two cases use a subject that no course has and a resource that doesn't exist: both
  // count 0 and neither is an error.
  struct Cas {
    uint32_t ressource, matiere, nombre;
  } cas[] = {
      {p.prof, kMaths, 2},   {p.prof, kLettres, 1}, {p.groupe, kMaths, 2}, {p.classe, kMaths, 1},
      {p.classe, kLettres, 0}, {p.prof, 9, 0},      {999, kMaths, 0},
  };
  for (const Cas& k : cas)
    EXPECT_EQ(CompterCoursMatiereRessource(k.ressource, k.matiere), k.nombre) << k.ressource << " " << k.matiere;
  // The teacher attends c3, the only course of this subject, and the class doesn't.
  EXPECT_TRUE(ExisteCoursDeMatiere(kLettres, p.prof));
  EXPECT_FALSE(ExisteCoursDeMatiere(kLettres, p.classe));
}

// Routines that delete relations while the course walks run: the walk goes
// on with the relations left, never calls on one that is gone, and gives the
// cursors back.
struct TSuppressionRC {
  TNetRelationCours* relations = nullptr;
  std::vector<uint32_t> aSupprimer{};  // at the first call, with the current relation
  std::vector<uint32_t> vues{};
};

// Notes the current relation before deleting anything, since the cursor can't be relied on to name
// it afterwards.
bool SupprimerRC(void*, void* donnees) {
  auto* s = static_cast<TSuppressionRC*>(donnees);
  const uint32_t courante = XiArticleCourant(s->relations->GetXi());
  s->vues.push_back(courante);
  // The list is copied and then emptied, so the extra deletions happen at the first call and later
  // calls delete their current relation alone.
  std::vector<uint32_t> liste = s->aSupprimer;
  liste.push_back(courante);
  s->aSupprimer.clear();
  // Each relation is checked before it is deleted, so one that has already gone is passed over.
  // The false returned after the loop keeps the walk going.
  for (uint32_t r : liste)
    if (s->relations->ExisteArticle(r)) Ref<IResultat>(s->relations->SupprimerArticle(r));
  return false;
}

const TMethodeXi kSupprimerRC{&SupprimerRC, nullptr};

TEST(RelationsCours, CourseWalksGoOnWhenTheRoutineDeletesRelations) {
  const TypeDomaine toutes{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
  enum Marche { CoursDeRessource, RessourcesDuCours, SallesDuCours };
  struct Cas {
    const char* nom;
    Marche marche;
    bool parRelation;
    bool suivantes;  // the first call deletes every other relation walked
  } cas[] = {
      {"courses of the teacher, its relation", CoursDeRessource, false, false},
      {"courses of the teacher, the next ones", CoursDeRessource, false, true},
      {"courses of the room group by relation, the next ones", CoursDeRessource, true, true},
      {"resources of the course, its relation", RessourcesDuCours, true, false},
      {"resources of the course, the next ones", RessourcesDuCours, true, true},
      {"rooms of the course, the next ones", SallesDuCours, false, true},
  };
  for (const Cas& k : cas) {
    // The routine destroys relations, so each case starts from a fresh planning.
    TPlanningRC p;
    const uint32_t s2 = p.Ressource(GenreSalle, "S2"), s3 = p.Ressource(GenreSalle, "S3");
    const uint32_t rs2 = p.Relation(s2, p.c1, SemainesRC({1})), rs3 = p.Relation(s3, p.c1, SemainesRC({1}));
    // This relation belongs to the class and c2, which none of the walks below reaches. The
    // relation cursor is parked on it, so it must still exist and be current at the end.
    const uint32_t autre = p.Relation(p.classe, p.c2, SemainesRC({5}));
    std::vector<uint32_t> attendues;
    XiLire(p.relations->GetXi(), autre);
    XiLire(p.cours->GetXi(), p.c1);
    TSuppressionRC s{p.relations};
    switch (k.marche) {
      case CoursDeRessource:
        attendues = k.parRelation ? std::vector<uint32_t>{p.g1, p.g2, p.g3} : std::vector<uint32_t>{p.rProf1, p.rProf2};
        XiLire(p.ressources->GetXi(), k.parRelation ? p.groupe : p.prof);
        // All the relations expected after the first are deleted during the first call. A walk
        // working from a list made in advance must notice this and skip them.
        if (k.suivantes) s.aSupprimer.assign(attendues.begin() + 1, attendues.end());
        EXPECT_FALSE(PourChaqueCoursDeRessourceMethode(kSupprimerRC, &s, k.parRelation, false, false, toutes));
        EXPECT_EQ(XiArticleCourant(p.ressources->GetXi()), k.parRelation ? p.groupe : p.prof) << k.nom;
        break;
      case RessourcesDuCours:
        // The class comes before the rooms although its relation was created after g1 to g3, so
        // the walk doesn't follow the order of creation.
        attendues = {p.rProf1, p.rClasse, p.g1, p.g2, p.g3, rs2, rs3};
        if (k.suivantes) s.aSupprimer.assign(attendues.begin() + 1, attendues.end());
        EXPECT_FALSE(PourChaqueRessourceDuCoursCourant(kSupprimerRC, &s, true, toutes, false));
        break;
      case SallesDuCours:
        // The group's run is merged and appears as g3 alone. Its relations g1 and g2 are not
        // deleted by the routine, and the walk must not come back to them.
        attendues = {p.g3, rs2, rs3};
        if (k.suivantes) s.aSupprimer.assign(attendues.begin() + 1, attendues.end());
        EXPECT_FALSE(PourChaqueRessourceDuCoursCourantSelonGenre(GenreSalle, kSupprimerRC, &s, toutes, false));
        break;
    }
    // When the first call removes the others, a single call is expected. The shortened list then
    // also limits the deletion check below to that first relation.
    if (k.suivantes) attendues.resize(1);
    EXPECT_EQ(s.vues, attendues) << k.nom;
    for (uint32_t r : attendues) EXPECT_FALSE(p.relations->ExisteArticle(r)) << k.nom;
    EXPECT_TRUE(p.relations->ExisteArticle(autre)) << k.nom;
    EXPECT_EQ(XiArticleCourant(p.relations->GetXi()), autre) << k.nom;
    EXPECT_EQ(XiArticleCourant(p.cours->GetXi()), p.c1) << k.nom;
  }
}

// The collection with its options as one set and the weeks last, as the
// other form answers; the placed courses only when asked.
TEST(RelationsCours, CollectionWithItsOptionsAsOneSet) {
  TPlanningRC p;
  const TypeDomaine toutes{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
  // A course counts as not placed when its Place equals this value. It must differ from 0, or c2,
  // given Place 0 below, would be taken as not placed too.
  ASSERT_NE(GetPlaceNonPlace(p.base), 0u);
  TypeCoursMemoire x{};
  ASSERT_TRUE(p.cours->LireCours(p.c2, x));
  x.Place = 0;
  ASSERT_EQ(Ref<IResultat>(p.cours->ModifierArticle(p.c2, &x)).get(), nullptr);
  ASSERT_TRUE(p.cours->LireCours(p.c1, x));
  // With c1 not placed and c2 placed, the teacher's two courses differ, and PlacesSeulement must
  // keep c2 alone.
  x.Place = GetPlaceNonPlace(p.base);
  ASSERT_EQ(Ref<IResultat>(p.cours->ModifierArticle(p.c1, &x)).get(), nullptr);
  struct Cas {
    TOptionsParcoursCours options;
    uint32_t ressource;
    uint64_t semaines;
    std::vector<uint32_t> cours;
  } cas[] = {
      {{}, p.prof, toutes.Bits, {p.c1, p.c2}},
      {{.PlacesSeulement = true}, p.prof, toutes.Bits, {p.c2}},
      {{}, p.prof, SemainesRC({5}), {p.c2}},
      {{}, p.prof, 0, {}},
      {{.TousDomaines = true}, p.prof, 0, {p.c1, p.c2}},
      {{}, p.groupe, toutes.Bits, {p.c1}},
      {{.ParRelation = true}, p.groupe, toutes.Bits, {p.c1, p.c1, p.c1}},
  };
  for (const Cas& k : cas) {
    // The list starts with a foreign value, 42, which must be gone afterwards: the collection
    // replaces what it is given.
    std::vector<uint32_t> v{42};
    CollecterCoursDeRessourceDomaine(p.base, k.ressource, k.options, v, TypeDomaine{k.semaines});
    EXPECT_EQ(v, k.cours) << k.ressource << " " << k.semaines << k.options.PlacesSeulement << k.options.ParRelation;
    // The same options are passed one by one, with the weeks before the last flag. The list still
    // holds the previous answer, so this form must replace it as well to give an equal result.
    CollecterCoursDeRessourceDomaine(p.base, k.ressource, k.options.ParRelation, k.options.TousDomaines,
                                     k.options.AvecRelationsSansSemaines, TypeDomaine{k.semaines},
                                     k.options.PlacesSeulement, v);
    EXPECT_EQ(v, k.cours);
  }
}

}  // namespace
}  // namespace tq
