/*
 * Tests a table handled through a typed pointer to its current-record buffer: callers put a key or
 * a record in the buffer, call a routine, then read back the buffer, the current article's number
 * and the shared XiStatut. Index fields are designated by their addresses in that buffer, so the
 * table is created first, then its indexes and their fields, then articles are added. The first
 * tests fix results and status codes case by case. The later ones compare the table with a model,
 * or additions made in runs with the same additions made one by one, using fixed seeds so that a
 * failure repeats.
 */
#include "base/xi/curseur_xi.h"

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/core/assertion.h"

using namespace tq;

// The one signature: arguments given in another order do not compile.
static_assert(std::is_invocable_v<decltype(&XiDefinirChampIndex), void*, int, int, const void*, TParametreChamp,
                                  TRoutineComparaisonChamp>);
// The comparison routine and the parameter are swapped here.
static_assert(!std::is_invocable_v<decltype(&XiDefinirChampIndex), void*, int, int, TRoutineComparaisonChamp,
                                   uint32_t, const void*>);
// Only the type of the parameter differs from the accepted call: a bare uint32_t does not convert
// by itself, hence the explicit TParametreChamp{30} at the calls below.
static_assert(!std::is_invocable_v<decltype(&XiDefinirChampIndex), void*, int, int, const void*, uint32_t,
                                   TRoutineComparaisonChamp>);

namespace {

// The record type of most tests. Each index picks the fields it needs, so a test may leave the
// others at whatever the buffer holds.
struct Fiche {
  uint32_t Code;
  int32_t Entier;
  Type_ChaineCourte30 Nom;
  uint8_t Octet;
  double Reel;
};

// Index 1: Code, unique. Index 2: Nom, not unique.
class Table : public ::testing::Test {
 protected:
  // Also called directly by tests that destroy the table and want a fresh one with the same two
  // indexes.
  void SetUp() override {
    XiCreer(t, 0, sizeof(Fiche), 2);
    XiCreerIndex(t, 1, 1, true);
    // The field is given as an address inside the buffer, so this must follow XiCreer, which sets
    // t.
    ASSERT_TRUE(XiDefinirChampIndex(t, 1, 1, &t->Code, SansParametre, ComparerCardinal));
    XiCreerIndex(t, 2, 1, false);
    ASSERT_TRUE(XiDefinirChampIndex(t, 2, 1, &t->Nom, TParametreChamp{30}, ComparerChainesCourtes));
  }
  // XiDetruire also sets the pointer to null. A test that destroys t itself must build another
  // table before it ends or leave t null.
  void TearDown() override { XiDetruire(t); }
  // Adds through the buffer and gives the new article's number, or 0 when a unique index refuses
  // it. Numbers start at 1 in a fresh table, and a successful addition makes the new article
  // current.
  uint32_t Ajouter(uint32_t code, const char* nom = "") {
    t->Code = code;
    t->Nom = ChaineVersChaineCourte30(nom);
    return XiAjouterTampon(t) ? XiArticleCourant(t) : 0;
  }
  // Article numbers, not keys, in the order of index n. Asking for the list also sorts in the
  // entries still pending.
  std::vector<uint32_t> Liste(int n) {
    std::vector<uint32_t> l;
    XiObjet(t)->IndexNumero(n)->ListerArticles(l);
    return l;
  }
  Fiche* t = nullptr;
};

}  // namespace

// Articles 1, 2 and 3 hold codes 20, 10 and 30, so numbers and positions differ: in index 1 the
// order of the articles is 2, 1, 3.
TEST_F(Table, ChercherEtPositions) {
  Ajouter(20, "b");
  Ajouter(10, "a");
  Ajouter(30, "c");
  // A search lands on the first key not below the one sought. Status 1 means equal, 2 means the
  // next greater key, 0 means none: 15 lands on 20 at position 2 with status 2, while 40 is above
  // all keys and leaves no current article.
  struct Cas {
    uint32_t cle;
    uint32_t position;  // 0: none
    int32_t statut;
    uint32_t code;  // of the loaded article, 0 when none
  } cas[] = {{15, 2, 2, 20}, {20, 2, 1, 20}, {5, 1, 2, 10}, {10, 1, 1, 10}, {30, 3, 1, 30}, {40, 0, 0, 0}};
  for (const Cas& c : cas) {
    // The key goes into the same buffer that the search then fills, so it has to be set again for
    // each case.
    t->Code = c.cle;
    EXPECT_EQ(XiChercher(t, 1), c.position) << c.cle;
    EXPECT_EQ(XiStatut, c.statut) << c.cle;
    EXPECT_EQ(t->Code, c.code) << c.cle;
    EXPECT_EQ(XiArticleCourant(t) != 0, c.code != 0);
  }
  // Code 10 comes first and belongs to article 2, the second one added.
  EXPECT_EQ(XiArticleALaPosition(t, 1, 1), 2u);
  // Position 4 is past the three entries; below, index 3 does not exist. Both answer 0 rather than
  // fail.
  EXPECT_EQ(XiArticleALaPosition(t, 4, 1), 0u);
  EXPECT_EQ(XiArticleALaPosition(t, 1, 3), 0u);
  EXPECT_EQ(XiPositionArticle(t, 3, 1), 3u);
  EXPECT_EQ(XiPositionArticle(t, 3, 3), 0u);
  EXPECT_EQ(XiPositionArticle(t, 9, 1), 0u);
}

// Article 1 holds 30, article 2 holds 10 and article 3 holds 20, which tells key order apart from
// number order in the cases below.
TEST_F(Table, ParcoursEtBords) {
  for (uint32_t c : {30u, 10u, 20u}) Ajouter(c);
  // Walk in key order, then the edges.
  std::vector<uint32_t> codes;
  // Moving past the last article returns false and ends the loop with no current article.
  for (bool sur = XiPremier(t, 1); sur; sur = XiSuivant(t, 1)) codes.push_back(t->Code);
  EXPECT_EQ(codes, (std::vector<uint32_t>{10, 20, 30}));
  EXPECT_EQ(XiArticleCourant(t), 0u);
  EXPECT_EQ(XiStatut, 0);
  EXPECT_EQ(t->Code, 0u);  // cleared buffer

  // Each case prepares the cursor, then makes one move. Reading article 0 fails and so leaves no
  // current article; from there the next move starts at the first key, 10, and the previous move
  // at the last, 30. Index 0 follows article numbers, so its first article is number 1, with code
  // 30.
  struct Cas {
    const char* nom;
    bool (*avant)(Fiche*);  // sets the cursor up
    bool (*action)(Fiche*);
    uint32_t code;  // 0: no current article
  } cas[] = {
      {"Precedent sur la position 1", [](Fiche* f) { return XiPremier(f, 1); },
       [](Fiche* f) { return XiPrecedent(f, 1); }, 0},
      {"Precedent sans article", [](Fiche* f) { return !XiLire(f, 0); }, [](Fiche* f) { return XiPrecedent(f, 1); },
       30},
      {"Dernier", [](Fiche*) { return true; }, [](Fiche* f) { return XiDernier(f, 1); }, 30},
      {"Suivant du dernier", [](Fiche* f) { return XiDernier(f, 1); }, [](Fiche* f) { return XiSuivant(f, 1); }, 0},
      {"Suivant sans article", [](Fiche* f) { return !XiLire(f, 0); }, [](Fiche* f) { return XiSuivant(f, 1); }, 10},
      {"Position hors limites", [](Fiche*) { return true; }, [](Fiche* f) { return XiAllerAPosition(f, 1, 4); }, 0},
      {"Index inexistant", [](Fiche*) { return true; }, [](Fiche* f) { return XiPremier(f, 7); }, 0},
      {"Index 0", [](Fiche*) { return true; }, [](Fiche* f) { return XiPremier(f, 0); }, 30},
      {"Lire un numero libre", [](Fiche*) { return true; }, [](Fiche* f) { return XiLire(f, 4); }, 0},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(c.avant(t)) << c.nom;
    EXPECT_EQ(c.action(t), c.code != 0) << c.nom;
    EXPECT_EQ(t->Code, c.code) << c.nom;
    EXPECT_EQ(XiArticleCourant(t) != 0, c.code != 0) << c.nom;
    // A move that loads an article leaves a non-zero status, and one that finds none leaves 0.
    EXPECT_EQ(XiStatut != 0, c.code != 0) << c.nom;
  }
}

// In a non-unique index, equal keys are ordered by article number, whatever the order in which
// they received that key. Names that differ only in case are equal keys.
TEST_F(Table, ClesEgalesEnOrdreDeNumero) {
  Ajouter(1, "Martin");  // 1
  Ajouter(2, "Zola");    // 2
  Ajouter(3, "MARTIN");  // 3
  // Article 2 is re-keyed to an equal key after 3 was added: still listed by number.
  Fiche f = *t;
  XiLireDans(t, 2, &f);
  f.Nom = ChaineVersChaineCourte30("martin");
  EXPECT_TRUE(XiModifier(t, 2, &f));
  EXPECT_EQ(XiStatut, 0);
  EXPECT_EQ(Liste(2), (std::vector<uint32_t>{1, 2, 3}));
  t->Nom = ChaineVersChaineCourte30("mArTiN");
  // Three articles share the key; the search gives the first position, hence the lowest number.
  EXPECT_EQ(XiChercher(t, 2), 1u);
  EXPECT_EQ(XiStatut, 1);
  EXPECT_EQ(XiArticleCourant(t), 1u);
  // Walking: equal keys give 1, the buffer's key being the previous article's.
  EXPECT_TRUE(XiSuivant(t, 2));
  EXPECT_EQ(XiStatut, 1);
  std::vector<uint32_t> tous;
  Fiche cle{};
  cle.Nom = ChaineVersChaineCourte30("MARTIN");
  XiChercherTous(t, 2, &cle, tous);
  EXPECT_EQ(tous, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(XiChercherNumero(t, 2, &cle), 1u);
  // A prefix is not an equal key. XiChercherNumero wants equality and answers 0, where XiChercher
  // would stop at the next greater name.
  cle.Nom = ChaineVersChaineCourte30("Marti");
  EXPECT_EQ(XiChercherNumero(t, 2, &cle), 0u);
}

TEST_F(Table, UniqueRefuseSansTenirCompteDeLaCasse) {
  // The fixture's table is replaced by one whose sole index is unique on the name; TearDown
  // destroys whichever table t designates last.
  XiDetruire(t);
  XiCreer(t, 0, sizeof(Fiche), 1);
  XiCreerIndex(t, 1, 1, true);
  XiDefinirChampIndex(t, 1, 1, &t->Nom, TParametreChamp{30}, ComparerChainesCourtes);
  EXPECT_EQ(Ajouter(1, "Dupont"), 1u);
  EXPECT_EQ(Ajouter(2, "Durand"), 2u);
  for (const char* nom : {"DUPONT", "dupont", "Dupont"}) {
    t->Nom = ChaineVersChaineCourte30(nom);
    EXPECT_FALSE(XiAjouterTampon(t)) << nom;
    // Status -2 is an addition refused for a duplicate key. The article count stays at 2, and
    // IndexRefus tells which index refused.
    EXPECT_EQ(XiStatut, -2);
    EXPECT_EQ(XiNombreArticles(t), 2u);
    EXPECT_EQ(XiObjet(t)->IndexRefus(), XiObjet(t)->IndexNumero(1));
  }
  // Re-keying article 2 onto article 1's key is refused; to its own key in another case is not.
  Fiche f{};
  f.Nom = ChaineVersChaineCourte30("DUPONT");
  EXPECT_FALSE(XiModifier(t, 2, &f));
  // Status -5 is the same refusal for a modification, distinct from the -2 of an addition.
  EXPECT_EQ(XiStatut, -5);
  f.Nom = ChaineVersChaineCourte30("DURAND");
  // An article does not conflict with itself: DURAND equals the key that article 2 already has.
  EXPECT_TRUE(XiModifier(t, 2, &f));
  f.Nom = ChaineVersChaineCourte30("Albert");
  EXPECT_TRUE(XiModifier(t, 2, &f));
  // Albert now sorts before Dupont, so article 2 comes first although its number has not changed.
  EXPECT_EQ(Liste(1), (std::vector<uint32_t>{2, 1}));
  // A unique cardinal index too.
  XiDetruire(t);
  SetUp();
  EXPECT_EQ(Ajouter(7), 1u);
  EXPECT_EQ(Ajouter(7), 0u);
  EXPECT_EQ(XiStatut, -2);
  EXPECT_EQ(XiNombreArticles(t), 1u);
}

// Additions to the non-unique index wait in EnAttente and are sorted into Entrees when the index
// is first searched or listed. The test reads both containers directly, since the results alone
// would not show when the sorting takes place.
TEST_F(Table, EnAttenteIntegreesAvantLaPremiereRecherche) {
  std::mt19937 rng(3);
  std::vector<std::string> noms;
  for (uint32_t i = 1; i <= 2000; ++i) {
    // 2000 draws among 500 names make many equal keys.
    noms.push_back("n" + std::to_string(rng() % 500));
    Ajouter(i, noms.back().c_str());
  }
  auto* index = static_cast<TIndexComparaison*>(XiObjet(t)->IndexNumero(2));
  // No search has used this index yet, so all its entries are still pending and none is sorted.
  EXPECT_EQ(index->EnAttente.Taille(), 2000u);
  EXPECT_EQ(index->Entrees.Taille(), 0u);
  t->Nom = ChaineVersChaineCourte30(noms[1234]);
  // This search needs the order and therefore sorts in the 2000 entries.
  EXPECT_GT(XiChercher(t, 2), 0u);
  EXPECT_EQ(XiStatut, 1);
  EXPECT_EQ(index->EnAttente.Taille(), 0u);
  EXPECT_TRUE(index->OrdreCorrect());
  // The first equal key is the lowest number carrying it.
  uint32_t premier = 0;
  // Name i belongs to article i + 1, since the fresh table numbers its articles from 1 and the
  // unique codes refuse none.
  for (uint32_t i = 0; i < noms.size() && !premier; ++i)
    if (noms[i] == noms[1234]) premier = i + 1;
  EXPECT_EQ(XiArticleCourant(t), premier);
  // A few re-keyed ones are sorted in one by one.
  for (uint32_t n = 1; n <= 10; ++n) {
    Fiche f{};
    XiLireDans(t, n, &f);
    f.Nom = ChaineVersChaineCourte30("zz");
    // Re-keying takes the entry out of the sorted ones and puts it back among the pending: 2000
    // becomes 1990 sorted and 10 pending.
    XiModifier(t, n, &f);
  }
  EXPECT_EQ(index->EnAttente.Taille(), 10u);
  EXPECT_EQ(index->Entrees.Taille(), 1990u);
  std::vector<uint32_t> l = Liste(2);
  // "zz" sorts after all the names beginning with n, so the ten articles come last, in order of
  // number.
  EXPECT_EQ(std::vector<uint32_t>(l.end() - 10, l.end()), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(index->OrdreCorrect());
}

// An index saved on its own, then a transaction on the whole table: in both cases the earlier
// order must come back exactly, ties included.
TEST_F(Table, SauvegardeDIndexRestaureeApresChangements) {
  // Names x0 to x6 are shared by 50 articles, so the order within equal keys is checked as well.
  for (uint32_t i = 1; i <= 50; ++i) Ajouter(i * 10, ("x" + std::to_string(i % 7)).c_str());
  const std::vector<uint32_t> avant = Liste(2);
  TIndexXi* index = XiObjet(t)->IndexNumero(2);
  std::unique_ptr<TIndexXi> s = index->Sauvegarder();
  Fiche f{}, ancien{};
  XiLireDans(t, 9, &ancien);
  f = ancien;
  f.Nom = ChaineVersChaineCourte30("zzz");
  XiModifier(t, 9, &f);
  EXPECT_NE(Liste(2), avant);
  // The saved copy kept its entries while the index changed.
  std::vector<uint32_t> l;
  static_cast<TIndexComparaison*>(s.get())->Entrees.Lister(l);
  EXPECT_EQ(l, avant);
  // The record takes back its old name before the index is restored, so that the restored entries
  // agree again with what the records hold.
  XiModifier(t, 9, &ancien);
  index->Restaurer(*s);
  EXPECT_EQ(Liste(2), avant);
  EXPECT_TRUE(static_cast<TIndexComparaison*>(index)->OrdreCorrect());

  // Through a transaction on the table: both indexes come back.
  XiDetruire(t);
  SetUp();
  for (uint32_t i = 1; i <= 50; ++i) Ajouter(i * 10, ("x" + std::to_string(i % 7)).c_str());
  const std::vector<uint32_t> b1 = Liste(1), b2 = Liste(2);
  TOldXi* tr = XiDebutTransaction(t);
  XiSupprimer(t, 5);
  Ajouter(5, "a");
  XiLireDans(t, 9, &f);
  f.Nom = ChaineVersChaineCourte30("zzz");
  // Codes in use are multiples of 10 plus the 5 just added, so 1 is free and moves article 9 to
  // the front of the unique index.
  f.Code = 1;
  XiModifier(t, 9, &f);
  EXPECT_NE(Liste(1), b1);
  // Makes the changed article current, so that the rollback has a buffer to bring back from code 1
  // to code 90.
  XiLire(t, 9);
  XiAnnulerTransaction(tr);
  // The handle is passed by reference and is null once the transaction has ended.
  EXPECT_EQ(tr, nullptr);
  EXPECT_EQ(Liste(1), b1);
  EXPECT_EQ(Liste(2), b2);
  // The cursor shows the restored version.
  EXPECT_EQ(XiArticleCourant(t), 9u);
  EXPECT_EQ(t->Code, 90u);
}

// The iterator keeps its place apart from the cursor. Deleting the article it stands on ends the
// walk.
TEST_F(Table, IterateurEtArticleSupprime) {
  for (uint32_t c : {10u, 20u, 30u, 40u}) Ajouter(c);
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, t, 1);
  std::vector<uint32_t> vus;
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    vus.push_back(static_cast<const Fiche*>(adresse)->Code);
    // Article 2, with code 20, is removed while the iterator is on it: the next step gives false
    // and a null address instead of going on to 30.
    if (vus.size() == 2) XiSupprimer(t, it.Article);
  }
  EXPECT_EQ(vus, (std::vector<uint32_t>{10, 20}));
  EXPECT_EQ(adresse, nullptr);
  EXPECT_FALSE(XiIterateurSuivant(it));

  // From a key, into a record.
  Fiche cle{}, f{};
  // 25 is not a key, so the walk starts at the next one, 30.
  cle.Code = 25;
  XiIterateurDepuisCle(it, t, 1, &cle);
  vus.clear();
  while (XiIterateurSuivantDans(it, &f)) vus.push_back(f.Code);
  EXPECT_EQ(vus, (std::vector<uint32_t>{30, 40}));
  // No key is at or above 99, so there is nothing to walk.
  cle.Code = 99;
  XiIterateurDepuisCle(it, t, 1, &cle);
  EXPECT_FALSE(XiIterateurSuivant(it));
}

namespace {
// What the visiting routine receives through its untyped argument: the buffer to read, the codes
// seen, and the code that stops the walk. 0 matches none of the codes used, so the walk goes to
// the end.
struct Visite {
  Fiche* t;
  std::vector<uint32_t> codes;
  uint32_t arret;
};
// Reads the code from the table's buffer, which holds the visited article at each call. Returning
// true stops the walk.
bool Noter(void* a) {
  Visite* v = static_cast<Visite*>(a);
  v->codes.push_back(v->t->Code);
  return v->t->Code == v->arret;
}
// A filter; its argument is the buffer itself, so it judges the article just loaded. 20 and 40
// pass, 10 and 30 do not.
bool Pair(void* a) { return static_cast<Fiche*>(a)->Code % 20 == 0; }
}  // namespace

TEST_F(Table, PourChaque) {
  for (uint32_t c : {40u, 10u, 30u, 20u}) Ajouter(c);
  XiLire(t, 3);
  Visite v{t, {}, 20};
  // True means that the visitor stopped the walk. It saw 10, then 20, and asked to stop there.
  EXPECT_TRUE(XiPourChaque(t, 1, Noter, &v, nullptr, nullptr, true));
  EXPECT_EQ(v.codes, (std::vector<uint32_t>{10, 20}));
  // With the last argument true, the cursor is back on article 3 and its record after the walk.
  EXPECT_EQ(XiArticleCourant(t), 3u);
  EXPECT_EQ(t->Code, 30u);

  v = Visite{t, {}, 0};
  // False here means that the walk reached its end without being stopped.
  EXPECT_FALSE(XiPourChaque(t, 1, Noter, &v, Pair, t, false));
  EXPECT_EQ(v.codes, (std::vector<uint32_t>{20, 40}));

  uint32_t compte = 0;
  EXPECT_FALSE(XiPourChaque(t, 0, IncrementerCompteur, &compte, ToujoursVrai, nullptr, false));
  EXPECT_EQ(compte, 4u);
  // A null table is accepted and visits nothing.
  EXPECT_FALSE(XiPourChaque(nullptr, 0, IncrementerCompteur, &compte, nullptr, nullptr, false));

  // The same through methods.
  TAppelRoutine appel(IncrementerCompteur);
  TMethodeXi m;
  // The wrapper gives a plain routine the form of a method, so it can go through the method
  // version.
  appel.GetMethode(m);
  compte = 0;
  // An empty method as the filter lets all four articles through.
  EXPECT_FALSE(XiPourChaqueMethode(t, 2, m, &compte, TMethodeXi{}, nullptr, false));
  EXPECT_EQ(compte, 4u);
  EXPECT_TRUE(AppelerMethodeMemorisee(TMethodeMemorisee{TMethodeXi{[](void*, void*) { return true; }, nullptr}, nullptr}));
}

// Saved positions work as a stack, and failed reads leave zeros rather than old contents.
TEST_F(Table, PileEtLectures) {
  Ajouter(10);
  Ajouter(20);
  XiLire(t, 1);
  XiEmpilerPosition(t);
  XiLire(t, 2);
  EXPECT_TRUE(XiDepilerPosition(t));
  EXPECT_EQ(t->Code, 10u);
  // The one saved position has been used, so the stack is empty and the call answers false; a null
  // pointer gives the same answer.
  EXPECT_FALSE(XiDepilerPosition(t));
  EXPECT_FALSE(XiDepilerPosition(nullptr));
  XiEmpilerPosition(nullptr);

  // No read past the record; the rest of the area is zero-filled.
  std::vector<uint8_t> zone(sizeof(Fiche) + 16, 0xAA);
  // The area is 16 bytes larger than the record. Filling it with 0xAA beforehand shows which bytes
  // were written.
  EXPECT_TRUE(XiLireOctets(t, 2, zone.data(), static_cast<uint32_t>(zone.size())));
  uint32_t code;
  std::memcpy(&code, zone.data(), 4);
  EXPECT_EQ(code, 20u);
  for (size_t i = sizeof(Fiche); i < zone.size(); ++i) EXPECT_EQ(zone[i], 0);
  std::fill(zone.begin(), zone.end(), 0xAA);
  // Article 3 does not exist. The 8 bytes asked for are cleared, and byte 8, just past them, keeps
  // its 0xAA.
  EXPECT_FALSE(XiLireOctets(t, 3, zone.data(), 8));
  EXPECT_EQ(zone[0], 0);
  EXPECT_EQ(zone[8], 0xAA);

  Fiche f{};
  f.Code = 5;
  EXPECT_FALSE(XiLireDans(t, 9, &f));
  EXPECT_EQ(f.Code, 0u);
  EXPECT_EQ(XiNombreArticles(nullptr), 0u);
  EXPECT_EQ(XiTailleArticle(t), static_cast<int32_t>(sizeof(Fiche)));

  // Deleting the current article clears the buffer.
  XiLire(t, 2);
  EXPECT_TRUE(XiSupprimerCourant(t));
  EXPECT_EQ(XiArticleCourant(t), 0u);
  EXPECT_EQ(t->Code, 0u);
  EXPECT_FALSE(XiModifierCourant(t));
  // Status -4: there is no current article to modify.
  EXPECT_EQ(XiStatut, -4);
}

// The copy takes the articles and the indexes with their rules, but starts with no current article
// and an empty buffer. Afterwards each table changes alone.
TEST_F(Table, DupliquerEstIndependant) {
  Ajouter(10, "a");
  Ajouter(20, "b");
  Fiche* d = nullptr;
  XiDupliquer(t, d);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(XiArticleCourant(d), 0u);
  EXPECT_EQ(d->Code, 0u);
  d->Code = 5;
  EXPECT_TRUE(XiAjouterTampon(d));
  d->Code = 10;
  EXPECT_FALSE(XiAjouterTampon(d));  // the copied unique index
  EXPECT_EQ(XiNombreArticles(d), 3u);
  EXPECT_EQ(XiNombreArticles(t), 2u);
  d->Code = 5;
  XiChercher(d, 1);
  EXPECT_EQ(XiStatut, 1);
  t->Code = 5;
  XiChercher(t, 1);
  // Code 5 was added to the copy alone. The original finds no equal key and stops at 10, hence
  // status 2 instead of 1.
  EXPECT_EQ(XiStatut, 2);
  XiDetruire(d);
  EXPECT_EQ(d, nullptr);
}

TEST(ComparaisonsDeChamps, Routines) {
  uint8_t a = 3, b = 200;
  // The result is the difference, 3 - 200 = -197, so callers may rely on its sign but not on -1 or
  // 1.
  EXPECT_LT(ComparerOctet(&a, &b, 0), -1);  // a - b
  EXPECT_GT(ComparerOctetInverse(&a, &b, 0), 1);
  // Reals compare with a tolerance: 1 and 1 + 1e-13 are equal, 1 and 1.001 are not. At 1e15 a gap
  // of 100 is also 1e-13 of the value, so it counts as equal.
  double x = 1.0, y = 1.0 + 1e-13, z = 1.001, g = 1e15, h = 1e15 + 100;
  EXPECT_EQ(ComparerReels(&x, &y, 8), 0);
  EXPECT_EQ(ComparerReels(&x, &z, 8), -1);
  EXPECT_EQ(ComparerReels(&g, &h, 8), 0);  // within the relative tolerance
  double u[2] = {1.0, 2.0}, v[2] = {1.0, 3.0};
  // The parameter is a size in bytes: 16 covers two reals, and the second one decides.
  EXPECT_EQ(ComparerReels(u, v, 16), -1);
  int32_t m = -1, p = 1;
  EXPECT_EQ(ComparerEntier(&m, &p, 0), -1);
  EXPECT_EQ(ComparerCardinal(&m, &p, 0), 1);  // 0xFFFFFFFF above 1
  uint32_t c1[2] = {1, 2}, c2[2] = {1, 1};
  EXPECT_EQ(ComparerCardinaux(c1, c2, 8), 1);
  // With 4 bytes, the second cardinals, 2 and 1, are not looked at.
  EXPECT_EQ(ComparerCardinaux(c1, c2, 4), 0);
  uint8_t o1[3] = {1, 0x80, 3}, o2[3] = {1, 0x7F, 9};
  // The second byte decides, 0x80 against 0x7F; as signed bytes the answer would be reversed. The
  // third is not reached.
  EXPECT_EQ(ComparerOctets(o1, o2, 3), 1);  // unsigned bytes
  EXPECT_EQ(ComparerOctets(o1, o2, 0), 0);
  // A damaged length byte reads as the width.
  Type_ChaineCourte5 s1 = ChaineVersChaineCourte5("abcde"), s2 = s1;
  // Byte 0 holds the length. 250 is cut to the field's width of 5, so both strings read as
  // "abcde".
  s2.Octets[0] = 250;
  EXPECT_EQ(ComparerChainesCourtes(&s1, &s2, 5), 0);
}

// Records are moved bitwise: the size must hold the type, and a type that
// cannot be copied bitwise needs its copy routine.
TEST(XiCreer, RecordSizeBelowTheTypeIsRefused) {
  // Two 4-byte fields make 8 bytes, so a record size of 4 cannot hold the type.
  struct R {
    uint32_t a, b;
  };
  R* t = nullptr;
  EXPECT_THROW(XiCreer(t, 0, 4, 1), EAssertionFailed);
  // A refused creation leaves the pointer null, so there is nothing to destroy.
  EXPECT_EQ(t, nullptr);
  struct S {
    std::string s;
  };
  S* u = nullptr;
  // The size is right here; the refusal comes from the std::string member, given a null copy
  // routine.
  EXPECT_THROW(XiCreer(u, 0, static_cast<int32_t>(sizeof(S)), 1, nullptr), EAssertionFailed);
  EXPECT_EQ(u, nullptr);
}

TEST(XiCreer, SlotsTakeTheExactSizeAndStayAligned) {
  // An odd size is kept: reads and writes copy the caller's three bytes,
  // not a fourth past them.
  struct Trois {
    uint8_t o[3];
  };
  Trois* t = nullptr;
  XiCreer(t, 0, 3, 1);
  EXPECT_EQ(XiTailleArticle(t), 3);
  // A block of exactly three bytes, so reading a fourth would go past its end.
  auto source = std::make_unique<uint8_t[]>(3);
  source[0] = 1, source[1] = 2, source[2] = 3;
  for (int i = 0; i < 3; ++i) ASSERT_NE(XiAjouterDepuis(t, source.get()), 0u);
  // The last byte is a guard: it must still be 0xEE after the read.
  uint8_t lu[4] = {0, 0, 0, 0xEE};
  ASSERT_TRUE(XiLireDans(t, 2, lu));
  EXPECT_EQ(std::vector<uint8_t>(lu, lu + 4), (std::vector<uint8_t>{1, 2, 3, 0xEE}));
  XiDetruire(t);
  // A size that is not a multiple of the type's alignment would leave
  // slots misaligned: refused.
  struct Aligne {
    uint32_t a;
    uint8_t b;
  };
  // The members take 5 bytes, padded to 8 for the alignment of 4. Size 10 is refused below because
  // a second slot would start at a misaligned offset; 12 is a multiple of 4 and is accepted.
  static_assert(alignof(Aligne) == 4);
  Aligne* a = nullptr;
  EXPECT_THROW(XiCreer(a, 0, static_cast<int32_t>(sizeof(Aligne)) + 2, 1), EAssertionFailed);
  EXPECT_EQ(a, nullptr);
  XiCreer(a, 0, static_cast<int32_t>(sizeof(Aligne)) + 4, 1);
  EXPECT_EQ(XiTailleArticle(a), 12);
  uint8_t r[12] = {7, 0, 0, 0, 8};
  for (int i = 0; i < 3; ++i) ASSERT_NE(XiAjouterDepuis(a, r), 0u);
  for (uint32_t n = 1; n <= 3; ++n)
    EXPECT_EQ(reinterpret_cast<uintptr_t>(XiObjet(a)->AdresseArticle(n)) % alignof(Aligne), 0u) << n;
  XiDetruire(a);
}

TEST(ComparaisonsDeChamps, OctetEtReelDansUnIndex) {
  // The padding puts the real at offset 8 and makes the record 16 bytes.
  struct R {
    uint8_t o;
    uint8_t pad[7];
    double d;
  };
  R* t = nullptr;
  XiCreer(t, 0, sizeof(R), 2);
  XiCreerIndex(t, 1, 1, false);
  XiDefinirChampIndex(t, 1, 1, &t->o, SansParametre, ComparerOctet);
  XiCreerIndex(t, 2, 1, true);
  XiDefinirChampIndex(t, 2, 1, &t->d, TParametreChamp{8}, ComparerReels);
  for (uint8_t o : {200, 3, 90, 1, 255}) {
    t->o = o;
    t->d = o;
    XiAjouterTampon(t);
  }
  std::vector<uint32_t> ordre;
  for (bool sur = XiPremier(t, 1); sur; sur = XiSuivant(t, 1)) ordre.push_back(t->o);
  EXPECT_EQ(ordre, (std::vector<uint32_t>{1, 3, 90, 200, 255}));
  // No octet equals 91; the next one above is 200, hence status 2.
  t->o = 91;
  XiChercher(t, 1);
  EXPECT_EQ(XiStatut, 2);
  EXPECT_EQ(t->o, 200);
  // The octet index is not unique and would accept 7, so the refusal comes from the reals: 90 +
  // 1e-11 counts as equal to 90.
  t->d = 90.0 + 1e-11;
  t->o = 7;
  EXPECT_FALSE(XiAjouterTampon(t));  // equal within the tolerance
  EXPECT_EQ(XiStatut, -2);
  // Fields outside the record are refused.
  EXPECT_FALSE(XiDefinirChampIndex(t, 2, 1, reinterpret_cast<uint8_t*>(t) + sizeof(R) - 4, TParametreChamp{8},
                                   ComparerReels));
  // Index 2 was created with one field, so it has no second one; likewise, the table was created
  // for two indexes and refuses a third.
  EXPECT_FALSE(XiDefinirChampIndex(t, 2, 2, &t->d, TParametreChamp{8}, ComparerReels));
  EXPECT_FALSE(XiCreerIndex(t, 3, 1, false));
  XiDetruire(t);
}

// Random changes and transactions; both indexes must list what a sort of
// the model gives.
TEST(IndexAleatoire, ConformeAuModele) {
  struct R {
    uint32_t code;
    uint8_t cle;
  };
  R* t = nullptr;
  XiCreer(t, 0, sizeof(R), 2);
  XiCreerIndex(t, 1, 1, true);
  XiDefinirChampIndex(t, 1, 1, &t->code, SansParametre, ComparerCardinal);
  XiCreerIndex(t, 2, 1, false);
  XiDefinirChampIndex(t, 2, 1, &t->cle, SansParametre, ComparerOctet);
  std::mt19937 rng(11);
  // The model is a stack of maps from article number to record: the base state, then one copy for
  // each open transaction. The top is what the table should hold now.
  std::vector<std::map<uint32_t, R>> pile(1);
  for (int etape = 0; etape < 3000; ++etape) {
    auto& m = pile.back();
    const int op = static_cast<int>(rng() % 100);
    // Tells in advance whether the unique index will accept a code, by looking through the model.
    auto codeLibre = [&](uint32_t c) {
      for (auto& [n, r] : m)
        if (r.code == c) return false;
      return true;
    };
    if (op < 40) {
      // 200 codes make refusals frequent, and 8 keys make long groups of equal entries in index 2.
      R r{static_cast<uint32_t>(rng() % 200), static_cast<uint8_t>(rng() % 8)};
      *t = r;
      // Worked out before the addition, while the model still shows the state that the table will
      // check.
      const bool attendu = codeLibre(r.code);
      ASSERT_EQ(XiAjouterTampon(t), attendu);
      // The addition leaves the new article current, which gives the number to record it under.
      if (attendu) m[XiArticleCourant(t)] = r;
    } else if (op < 65 && !m.empty()) {
      auto it = std::next(m.begin(), rng() % m.size());
      R r = it->second;
      if (rng() % 2) r.code = rng() % 200;
      r.cle = static_cast<uint8_t>(rng() % 8);
      // Keeping its own code is allowed although that code is in use, by the article itself.
      const bool attendu = r.code == it->second.code || codeLibre(r.code);
      ASSERT_EQ(XiModifier(t, it->first, &r), attendu);
      if (attendu) it->second = r;
    } else if (op < 80 && !m.empty()) {
      auto it = std::next(m.begin(), rng() % m.size());
      ASSERT_TRUE(XiSupprimer(t, it->first));
      m.erase(it);
    } else if (op < 88 && pile.size() < 5) {
      // Up to four transactions may be nested. Each starts from a copy of the current state.
      XiObjet(t)->DebutTransaction();
      pile.push_back(m);
    } else if (op < 94 && pile.size() > 1) {
      // Committing keeps the inner state as the state of the level below; the rollback further
      // down simply drops the inner one.
      XiObjet(t)->ValiderTransaction();
      auto e = pile.back();
      pile.pop_back();
      pile.back() = e;
    } else if (pile.size() > 1) {
      XiObjet(t)->AnnulerTransaction();
      pile.pop_back();
    }
    if (etape % 7 && etape != 2999) continue;  // let pending entries pile up between checks
    const auto& e = pile.back();
    // Each entry pairs the key with the article number, so the sort puts equal keys in order of
    // number, as the indexes must.
    std::vector<std::pair<std::pair<uint32_t, uint32_t>, uint32_t>> par1, par2;
    for (auto& [n, r] : e) {
      par1.push_back({{r.code, n}, n});
      par2.push_back({{r.cle, n}, n});
    }
    std::sort(par1.begin(), par1.end());
    std::sort(par2.begin(), par2.end());
    std::vector<uint32_t> a1, a2, l1, l2;
    for (auto& x : par1) a1.push_back(x.second);
    for (auto& x : par2) a2.push_back(x.second);
    XiObjet(t)->IndexNumero(1)->ListerArticles(l1);
    XiObjet(t)->IndexNumero(2)->ListerArticles(l2);
    ASSERT_EQ(l1, a1) << etape;
    ASSERT_EQ(l2, a2) << etape;
  }
  XiDetruire(t);
}

// The first change of a transaction may be the re-keying of a sorted entry
// while others are pending: the snapshot sorts them in first.
TEST_F(Table, ModificationQuiMaterialiseLaTransaction) {
  // Names m0 to m8, each shared by about eleven articles.
  for (uint32_t i = 1; i <= 100; ++i) Ajouter(i, ("m" + std::to_string(i % 9)).c_str());
  t->Nom = ChaineVersChaineCourte30("m3");
  // The search sorts in the first 100 entries, so that the next 50 are pending beside sorted ones.
  XiChercher(t, 2);
  for (uint32_t i = 101; i <= 150; ++i) Ajouter(i, ("m" + std::to_string(i % 9)).c_str());
  // The expected order, rebuilt from the records: by name, then by number. Plain byte order will
  // do because the names used here are lowercase letters and digits.
  auto attendu = [&] {
    std::vector<std::pair<std::string, uint32_t>> v;
    for (uint32_t n = 1; n <= XiObjet(t)->PlusGrandNumero(); ++n) {
      Fiche f{};
      if (XiLireDans(t, n, &f)) v.push_back({f.Nom.Texte(), n});
    }
    std::sort(v.begin(), v.end());
    std::vector<uint32_t> l;
    for (auto& x : v) l.push_back(x.second);
    return l;
  };
  // This listing sorts in everything added so far; the 50 additions that follow are pending when
  // the transaction opens.
  const std::vector<uint32_t> avant = Liste(2);
  for (uint32_t i = 101; i <= 150; ++i) Ajouter(i + 1000, ("m" + std::to_string(i % 9)).c_str());
  TOldXi* tr = XiDebutTransaction(t);
  Fiche f{};
  XiLireDans(t, 10, &f);
  f.Nom = ChaineVersChaineCourte30("a");
  ASSERT_TRUE(XiModifier(t, 10, &f));
  EXPECT_EQ(Liste(2), attendu());
  // "a" comes before all the m names.
  EXPECT_EQ(Liste(2).front(), 10u);
  XiAnnulerTransaction(tr);
  EXPECT_EQ(Liste(2), attendu());
  // The rollback undoes the new name, not the 50 additions made before the transaction; the list
  // taken earlier lacks them.
  EXPECT_NE(Liste(2), avant);

  // The first change re-keys an article that is itself pending.
  for (uint32_t i = 1; i <= 20; ++i) Ajouter(i + 2000, "p");
  // Nothing has been deleted, so the highest number is the last "p" added, whose entry no search
  // has sorted in yet.
  const uint32_t pendant = XiObjet(t)->PlusGrandNumero();
  tr = XiDebutTransaction(t);
  XiLireDans(t, pendant, &f);
  f.Nom = ChaineVersChaineCourte30("b");
  ASSERT_TRUE(XiModifier(t, pendant, &f));
  EXPECT_EQ(Liste(2), attendu());
  // The earlier "a" was rolled back, so "b" is now the first name.
  EXPECT_EQ(Liste(2).front(), pendant);
  XiValiderTransaction(tr);
  EXPECT_EQ(Liste(2), attendu());
}

namespace {

// Indexes of every kind: 1 Code, 2 Nom (names equal but for case), 3 Entier
// and Octet, 5 Reel (a tolerance: no sort key), all unique; 4 Nom, not unique.
Fiche* TableAjoutsEnBloc() {
  Fiche* t = nullptr;
  XiCreer(t, 0, sizeof(Fiche), 5);
  XiCreerIndex(t, 1, 1, true);
  XiDefinirChampIndex(t, 1, 1, &t->Code, SansParametre, ComparerCardinal);
  XiCreerIndex(t, 2, 1, true);
  XiDefinirChampIndex(t, 2, 1, &t->Nom, TParametreChamp{30}, ComparerChainesCourtes);
  XiCreerIndex(t, 3, 2, true);
  XiDefinirChampIndex(t, 3, 1, &t->Entier, SansParametre, ComparerEntier);
  // The second field breaks ties of the first in descending order, so one composite key mixes both
  // directions.
  XiDefinirChampIndex(t, 3, 2, &t->Octet, SansParametre, ComparerOctetInverse);
  XiCreerIndex(t, 4, 1, false);
  XiDefinirChampIndex(t, 4, 1, &t->Nom, TParametreChamp{30}, ComparerChainesCourtes);
  XiCreerIndex(t, 5, 1, true);
  XiDefinirChampIndex(t, 5, 1, &t->Reel, TParametreChamp{8}, ComparerReels);
  return t;
}

// The same additions, in runs or one by one, and what each answered: the
// number, the status and the index that refused; inside runs a search, a
// re-keying, a deletion, a rolled-back transaction, a read of the non-unique
// index, a committed transaction or a copy of the table (its non-unique
// index's entries); then every index's pending count and entries, and the
// free numbers.
std::vector<int64_t> JouerAjouts(Fiche* t, bool enBloc, std::set<int>& refus, int parSerie) {
  static const char* const kNoms[] = {"Élève", "eleve", "ELEVE", "élève", "cote", "côte", "Côté", "coeur",
                                      "cœur",  "a-b",   "a b",   "l·a",   "la",   "Dupont", "dupond", ""};
  // Both plays use the same seed, and the draws do not depend on what the table answers, so each
  // play submits the same records.
  std::mt19937 rng(5);
  TOldXi* x = XiObjet(t);
  std::vector<int64_t> journal;
  // Ranges are narrow enough for the unique indexes to refuse some records: 900 codes, 200
  // integers by 3 octets, 2000 reals in steps of 0.5, and 16 names by 30 numbers.
  auto tirage = [&] {
    Fiche f{};
    f.Code = rng() % 900;
    f.Entier = static_cast<int32_t>(rng() % 200) - 100;
    f.Octet = static_cast<uint8_t>(rng() % 3);
    f.Reel = static_cast<double>(rng() % 2000) * 0.5;
    f.Nom = ChaineVersChaineCourte30(std::string(kNoms[rng() % 16]) + std::to_string(rng() % 30));
    return f;
  };
  auto ajouter = [&] {
    const Fiche f = tirage();
    journal.push_back(XiAjouterDepuis(t, &f));
    journal.push_back(XiStatut);
    journal.push_back(x->IndexRefus() ? x->IndexRefus()->Numero() : 0);
    if (x->IndexRefus()) refus.insert(x->IndexRefus()->Numero());
  };
  for (int i = 0; i < 80; ++i) ajouter();
  // Deletions before the runs leave free numbers, so numbering is tested with gaps too.
  for (uint32_t n = 3; n <= 60; n += 7) XiSupprimer(t, n);
  for (int genre = 0; genre < 7; ++genre) {
    if (enBloc) x->DebutAjoutsEnBloc();
    for (int i = 0; i < parSerie; ++i) {
      ajouter();
      // The interruption comes once in each run, after its 61st addition, so parSerie must be
      // greater than 60 for it to take place.
      if (i != 60) continue;
      const uint32_t dernier = x->PlusGrandNumero();
      if (genre == 0) {
        Fiche f = tirage();
        t->Nom = f.Nom;
        journal.push_back(XiChercher(t, 2));
        journal.push_back(XiArticleCourant(t));
      } else if (genre == 1) {
        Fiche f{};
        XiLireDans(t, dernier, &f);
        f.Nom = tirage().Nom;
        f.Code = rng() % 900;
        journal.push_back(XiModifier(t, dernier, &f));
      } else if (genre == 2) {
        // This number may itself be free; the answer is recorded either way and must be the same
        // in both plays.
        journal.push_back(XiSupprimer(t, dernier - 1));
      } else if (genre == 3) {
        x->DebutTransaction();
        ajouter();
        ajouter();
        // Undoes the two additions just made, though what they answered stays in the journal.
        x->AnnulerTransaction();
      } else if (genre == 4) {
        std::vector<uint32_t> l;
        x->IndexNumero(4)->ListerArticles(l);
        journal.insert(journal.end(), l.begin(), l.end());
      } else if (genre == 5) {
        x->DebutTransaction();
        ajouter();
        x->ValiderTransaction();
      } else {
        const std::unique_ptr<TXi> copie = x->Dupliquer();
        // Reads the copy's index, which must include the entries that the open run has not yet
        // sorted in.
        std::vector<uint32_t> l;
        static_cast<TOldXi*>(copie.get())->IndexNumero(4)->ListerArticles(l);
        journal.insert(journal.end(), l.begin(), l.end());
      }
    }
    if (enBloc) x->FinAjoutsEnBloc();
  }
  // The counts are taken before the lists because listing an index sorts in its pending entries
  // and would bring them to 0.
  for (int n = 1; n <= 5; ++n) journal.push_back(x->IndexComparaison(n)->NombreEnAttente());
  for (int n = 0; n <= 5; ++n) {
    std::vector<uint32_t> l;
    x->IndexNumero(n)->ListerArticles(l);
    // Article numbers are positive, so -1 and -2 can separate the lists without being mistaken for
    // one.
    journal.push_back(-1);
    journal.insert(journal.end(), l.begin(), l.end());
  }
  std::vector<uint32_t> libres;
  x->Libres().Lister(libres);
  journal.push_back(-2);
  journal.insert(journal.end(), libres.begin(), libres.end());
  return journal;
}

}  // namespace

TEST(AjoutsEnBloc, CommeUnParUn) {
  // Runs short, and long enough for their entries to be sorted a byte at a
  // time (names equal but for accents tie on their first bytes).
  for (int parSerie : {120, 700}) {
    SCOPED_TRACE(parSerie);
    Fiche* un = TableAjoutsEnBloc();
    Fiche* bloc = TableAjoutsEnBloc();
    std::set<int> refusUn, refusBloc;
    // The one-by-one play is the reference. Its journal has answers, refusing indexes, lists and
    // free numbers, so one comparison covers them all.
    const std::vector<int64_t> attendu = JouerAjouts(un, false, refusUn, parSerie);
    EXPECT_EQ(JouerAjouts(bloc, true, refusBloc, parSerie), attendu);
    // Each unique index refused some.
    EXPECT_EQ(refusUn, (std::set<int>{1, 2, 3, 5}));
    XiDetruire(un);
    XiDetruire(bloc);
  }
}

namespace {

// Built for long keys: the bytes and the name each lead one index, and the code follows as the
// second field in both.
struct FicheCles {
  uint8_t Octets[24];
  Type_ChaineCourte30 Nom;
  uint32_t Code;
};

}  // namespace

// Many keys sorted at once, by their bytes 8 at a time: long shared parts,
// zero bytes, equal keys and names equal but for case or accents come in the
// order of the comparison, then of the article, from a run or one by one.
TEST(TriSelonCles, CommeLaComparaison) {
  static const char* const kNoms[] = {"Élève", "eleve", "ELEVE", "cote", "côte", "Côté", ""};
  for (bool enBloc : {false, true}) {
    SCOPED_TRACE(enBloc);
    FicheCles* t = nullptr;
    XiCreer(t, 0, sizeof(FicheCles), 2);
    XiCreerIndex(t, 1, 2, false);
    ASSERT_TRUE(XiDefinirChampIndex(t, 1, 1, &t->Octets, TParametreChamp{24}, ComparerOctets));
    ASSERT_TRUE(XiDefinirChampIndex(t, 1, 2, &t->Code, SansParametre, ComparerCardinal));
    XiCreerIndex(t, 2, 2, false);
    ASSERT_TRUE(XiDefinirChampIndex(t, 2, 1, &t->Nom, TParametreChamp{30}, ComparerChainesCourtes));
    ASSERT_TRUE(XiDefinirChampIndex(t, 2, 2, &t->Code, SansParametre, ComparerCardinal));
    TOldXi* x = XiObjet(t);
    std::mt19937 rng(11);
    constexpr uint32_t kNombre = 3000;
    if (enBloc) x->DebutAjoutsEnBloc(kNombre);
    for (uint32_t i = 0; i < kNombre; ++i) {
      FicheCles f{};
      // Bytes 0, 1 or 255; the first 16 mostly 1.
      static const uint8_t kOctets[] = {0, 1, 255};
      // In the first 16 bytes, seven draws in eight give 1, so many keys are still equal after
      // their first 8 bytes.
      for (int k = 0; k < 24; ++k) f.Octets[k] = k < 16 && rng() % 8 ? 1 : kOctets[rng() % 3];
      f.Nom = ChaineVersChaineCourte30(std::string(kNoms[rng() % 7]) + std::to_string(rng() % 4));
      // Three codes for 3000 records leave many entries equal on both fields, where the article
      // number must decide.
      f.Code = rng() % 3;
      ASSERT_NE(XiAjouterDepuis(t, &f), 0u);
    }
    if (enBloc) x->FinAjoutsEnBloc();
    for (int n : {1, 2}) {
      TIndexXi* index = x->IndexNumero(n);
      // Starts as the numbers 1 to 3000 in order. The stable sort keeps that order among equal
      // records, which gives the expected ranking by number.
      std::vector<uint32_t> attendu(kNombre);
      std::iota(attendu.begin(), attendu.end(), 1u);
      std::stable_sort(attendu.begin(), attendu.end(), [&](uint32_t a, uint32_t b) {
        // Compares the records themselves, so the reference does not depend on the way the index
        // sorts its keys.
        return index->Comparer(x->AdresseArticle(a), x->AdresseArticle(b)) < 0;
      });
      std::vector<uint32_t> l;
      index->ListerArticles(l);
      EXPECT_EQ(l, attendu) << "index " << n;
    }
    XiDetruire(t);
  }
}

// A unique index searched often finds equal records by a hash of their keys:
// through additions, re-keyings, deletions, transactions and runs of
// additions it answers as its sorted entries do.
TEST(RechercheHachee, CommeLesEntreesTriees) {
  static const char* const kNoms[] = {"Élève", "eleve", "ELEVE", "élève", "cote", "côte", "Côté", "Dupont", "dupont", ""};
  Fiche* t = nullptr;
  XiCreer(t, 0, sizeof(Fiche), 1);
  XiCreerIndex(t, 1, 1, true);
  ASSERT_TRUE(XiDefinirChampIndex(t, 1, 1, &t->Nom, TParametreChamp{30}, ComparerChainesCourtes));
  TOldXi* x = XiObjet(t);
  TIndexXi* index = x->IndexNumero(1);
  std::mt19937 rng(49);
  const auto nom = [&] { return ChaineVersChaineCourte30(std::string(kNoms[rng() % 10]) + std::to_string(rng() % 60)); };
  // Picks an article at random among those the index lists, so the number exists; 0 when the table
  // is empty.
  const auto existant = [&]() -> uint32_t {
    if (x->Nombre() == 0) return 0;
    std::vector<uint32_t> l;
    index->ListerArticles(l);
    return l.empty() ? 0 : l[rng() % l.size()];
  };
  uint32_t transactions = 0, trouves = 0;
  for (int i = 0; i < 150; ++i) {
    t->Nom = nom();
    XiAjouterTampon(t);
  }
  for (int etape = 0; etape < 1500; ++etape) {
    // Operations drawn when they cannot apply fall through. With no open transaction, 83 to 94
    // become a run of ten additions; with three open, 75 to 82 commit one instead of opening a
    // fourth.
    const int op = static_cast<int>(rng() % 100);
    Fiche f{};
    if (op < 30) {
      f.Nom = nom();
      XiAjouterDepuis(t, &f);
    } else if (op < 55) {
      if (const uint32_t a = existant()) {
        f.Nom = nom();
        XiModifier(t, a, &f);
      }
    } else if (op < 75) {
      if (const uint32_t a = existant()) XiSupprimer(t, a);
    } else if (op < 83 && transactions < 3) {
      x->DebutTransaction();
      ++transactions;
    } else if (op < 89 && transactions > 0) {
      x->ValiderTransaction();
      --transactions;
    } else if (op < 95 && transactions > 0) {
      x->AnnulerTransaction();
      --transactions;
    } else {
      x->DebutAjoutsEnBloc(10);
      for (int k = 0; k < 10; ++k) {
        f.Nom = nom();
        XiAjouterDepuis(t, &f);
      }
      x->FinAjoutsEnBloc();
    }
    // Repeated searches after each step make this an often-searched index and check its answers
    // right after the change.
    for (int k = 0; k < 40; ++k) {
      Fiche cle{};
      cle.Nom = nom();
      // Naming the base class bypasses any override, so the base search gives the expected answer
      // for the one that XiChercherNumero uses.
      const uint32_t attendu = index->TIndexXi::ChercherArticleEgal(&cle);
      ASSERT_EQ(XiChercherNumero(t, 1, &cle), attendu) << etape << " " << cle.Nom.Texte();
      trouves += attendu != 0;
    }
  }
  // Both answers were met.
  EXPECT_GT(trouves, 1000u);
  // 1500 steps of 40 searches make 60000, so fewer finds than that means some keys were absent.
  EXPECT_LT(trouves, 1500u * 40u);
  while (transactions--) x->AnnulerTransaction();
  XiDetruire(t);
}
