/*
 * Exercises a table of fixed-size records addressed by number from 1. An add takes the smallest
 * free number, and each change first asks the indexes for their agreement, then informs them.
 * Transactions nest: a snapshot is made at the first real change, reads of unchanged records go
 * down through the layers, and a cancel returns to the snapshot. Plain tests use Rec; ownership
 * tests use PossedeXi, whose copy and release functions keep the global count vivants. A random
 * test compares the table with a std::map.
 */
#include "base/xi/xi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace tq;

namespace {

struct Rec {
  uint32_t valeur;
  uint32_t autre;
};

Rec R(uint32_t v) { return Rec{v, 0}; }

// Copies the bytes out instead of casting the address. n must be a number in use: the address is
// not checked.
uint32_t Valeur(const TXi& t, uint32_t n) {
  const uint8_t* p = t.AdresseArticle(n);
  Rec r;
  std::memcpy(&r, p, sizeof r);
  return r.valeur;
}

// The numbers come in ascending order, and the tests rely on it: deleting 5, 3, 6 gives 3, 5, 6.
std::vector<uint32_t> Libres(const TXi& t) {
  std::vector<uint32_t> v;
  t.Libres().Lister(v);
  return v;
}

// A record owning a heap cell, to check that every copy is released once.
struct PossedeXi {
  int* cellule;
  uint32_t valeur;
};
// Heap cells now owned by records. Tests that use it set it to 0 first and expect 0 once the table
// is destroyed.
int vivants = 0;
// Makes a deep copy: the source keeps its cell and the destination gets a new one. The destination
// must be a valid record or zeroed bytes, because a non-null cell found there is deleted. The two
// records must be distinct, since the old cell goes before the source is read.
void CopierPossede(const void* s, void* d) {
  const PossedeXi* a = static_cast<const PossedeXi*>(s);
  PossedeXi* b = static_cast<PossedeXi*>(d);
  if (b->cellule) {
    delete b->cellule;
    --vivants;
  }
  // The comma operator counts the new cell, then yields its address; a source without a cell gives
  // null and no count.
  b->cellule = a->cellule ? (++vivants, new int(*a->cellule)) : nullptr;
  b->valeur = a->valeur;
}
void FinaliserPossede(void* p) {
  PossedeXi* r = static_cast<PossedeXi*>(p);
  if (r->cellule) {
    delete r->cellule;
    --vivants;
  }
  // With the pointer cleared, a second release of the same record, or a copy over it, deletes
  // nothing.
  r->cellule = nullptr;
}

// Records every call; refuses what it is told to.
class TIndexTemoin : public TIndexXi {
 public:
  // The journal is borrowed and may be shared by several indexes, which makes the order of calls
  // between them visible. It must outlive them.
  TIndexTemoin(TXi* t, std::string nom, std::vector<std::string>* journal)
      : TIndexXi(t), nom_(std::move(nom)), journal_(journal) {}
  bool AccepterAjout(uint32_t n, const void*) override {
    // Logged before the answer, so a refused request appears in the journal too.
    journal_->push_back(nom_ + ".AccepterAjout " + std::to_string(n));
    return !refuser;
  }
  void ApresAjout(uint32_t n) override { journal_->push_back(nom_ + ".ApresAjout " + std::to_string(n)); }
  bool AccepterModification(uint32_t n, const void*, const void*) override {
    journal_->push_back(nom_ + ".AccepterModification " + std::to_string(n));
    return !refuser;
  }
  void ApresModification(uint32_t n) override { journal_->push_back(nom_ + ".ApresModification " + std::to_string(n)); }
  bool AccepterSuppression(uint32_t n, const void*) override {
    journal_->push_back(nom_ + ".AccepterSuppression " + std::to_string(n));
    // Deletions are accepted even when refuser is set.
    return true;
  }
  void ApresSuppression(uint32_t n) override { journal_->push_back(nom_ + ".ApresSuppression " + std::to_string(n)); }
  // There is no state to save here; the journal is meant to keep its entries through a rollback.
  std::unique_ptr<TIndexXi> Sauvegarder() override { return nullptr; }
  void Restaurer(const TIndexXi&) override {}
  int Comparer(const void*, const void*) override { return 0; }
  // The copy writes to the same journal under the same name, but starts with refuser at false.
  std::unique_ptr<TIndexXi> Copier(TXi* t) override { return std::make_unique<TIndexTemoin>(t, nom_, journal_); }
  uint32_t ArticleALaPosition(uint32_t) override { return 0; }
  uint32_t PositionDeLArticle(uint32_t) override { return 0; }
  uint32_t ChercherPosition(const void*, uint32_t) override { return 0; }
  void ListerArticles(std::vector<uint32_t>&) override {}
  void Vider() override {}
  bool refuser = false;

 private:
  std::string nom_;
  std::vector<std::string>* journal_;
};

}  // namespace

TEST(Xi, NumerotationReutiliseLePlusPetitLibre) {
  TXi t(0, sizeof(Rec));
  for (uint32_t v = 10; v <= 30; v += 10) {
    Rec r = R(v);
    // 10, 20 and 30 get numbers 1, 2 and 3.
    EXPECT_EQ(t.Ajouter(&r), v / 10);
  }
  EXPECT_EQ(t.Nombre(), 3u);
  EXPECT_TRUE(t.Supprimer(2));
  Rec r = R(99);
  EXPECT_EQ(t.Ajouter(&r), 2u);
  EXPECT_EQ(Valeur(t, 2), 99u);
  // 3 was the highest number, so deleting it lowers the top, and the next add gets 3 again.
  EXPECT_TRUE(t.Supprimer(3));
  EXPECT_EQ(t.Ajouter(&r), 3u);

  // Deleting 2 then the highest leaves only 1 and no free number.
  EXPECT_TRUE(t.Supprimer(2));
  // 2 is already free when 3 goes, so the top falls past both, down to 1.
  EXPECT_TRUE(t.Supprimer(3));
  EXPECT_EQ(t.Nombre(), 1u);
  EXPECT_TRUE(Libres(t).empty());
  EXPECT_EQ(t.Ajouter(&r), 2u);

  // Smallest first among several free numbers.
  for (int i = 0; i < 5; ++i) t.Ajouter(&r);  // 3..7
  t.Supprimer(5);
  t.Supprimer(3);
  t.Supprimer(6);
  EXPECT_EQ(Libres(t), (std::vector<uint32_t>{3, 5, 6}));
  EXPECT_EQ(t.Ajouter(&r), 3u);
  EXPECT_EQ(t.Ajouter(&r), 5u);
  EXPECT_EQ(t.Ajouter(&r), 6u);
  // The three holes are filled, so the next number is one past the highest, 7.
  EXPECT_EQ(t.Ajouter(&r), 8u);
}

TEST(Xi, DeletedRecordIsZeroed) {
  TXi t(0, sizeof(Rec));
  Rec r{7, 8};
  t.Ajouter(&r);
  t.Ajouter(&r);
  // Record 2 keeps number 1 below the top, so the freed place still exists and can be read.
  t.Supprimer(1);
  const uint8_t* p = t.AdresseArticle(1);
  for (size_t i = 0; i < sizeof(Rec); ++i) EXPECT_EQ(p[i], 0);
}

TEST(Xi, StatutsEtMaximum) {
  TXi t(2, sizeof(Rec));
  Rec r = R(1);
  EXPECT_EQ(t.Ajouter(&r), 1u);
  EXPECT_EQ(t.Statut(), 1);
  t.Ajouter(&r);
  // The table is limited to 2 records: the add returns 0 and the status says why.
  EXPECT_EQ(t.Ajouter(&r), 0u);
  EXPECT_EQ(t.Statut(), -1);
  EXPECT_EQ(t.Nombre(), 2u);

  EXPECT_TRUE(t.Modifier(1, &r));
  EXPECT_EQ(t.Statut(), 0);
  EXPECT_TRUE(t.Supprimer(1));
  EXPECT_EQ(t.Statut(), 0);
  // 0, a free number, a number past the highest.
  for (uint32_t n : {0u, 1u, 3u}) {
    EXPECT_FALSE(t.Modifier(n, &r)) << n;
    // Modifying and deleting an invalid number have distinct codes, -4 and -3.
    EXPECT_EQ(t.Statut(), -4);
    EXPECT_FALSE(t.Supprimer(n)) << n;
    EXPECT_EQ(t.Statut(), -3);
  }
}

TEST(Xi, PasDeCroissance) {
  // The expected steps fit 262144 bytes divided by the record size: 262 for 1000 bytes, 32768 for
  // 8. For 300000 bytes the quotient is 0 and the step is 1. For 100 bytes it would be 2621, but a
  // table without a maximum expects 1024. A maximum of 10 holds the step at 10.
  struct Cas {
    int32_t maximum, taille;
    uint32_t pas;
  } cas[] = {{0, 100, 1024}, {-1, 1000, 262}, {0, 300000, 1}, {10, 4, 10}, {100000, 8, 32768}};
  for (const Cas& c : cas) {
    TXi t(c.maximum, c.taille);
    EXPECT_EQ(t.Pas(), c.pas) << c.taille;
  }
  // A record larger than the step still fits.
  TXi grand(0, 300000);
  std::vector<uint8_t> r(300000, 5);
  EXPECT_EQ(grand.Ajouter(r.data()), 1u);
  EXPECT_EQ(grand.Ajouter(r.data()), 2u);
  EXPECT_EQ(grand.AdresseArticle(2)[299999], 5);
}

// Room made ahead changes nothing a caller sees: numbers, contents, the
// maximum, and a transaction (where it does nothing) still rolls back.
TEST(Xi, ReserverAvantDesAjouts) {
  TXi t(0, sizeof(Rec));
  t.Reserver(5000);
  // Goes 1000 records past the reserved room, so ordinary growth is covered as well.
  for (uint32_t i = 1; i <= 6000; ++i) {
    Rec r = R(i);
    ASSERT_EQ(t.Ajouter(&r), i);
  }
  EXPECT_EQ(Valeur(t, 1), 1u);
  EXPECT_EQ(Valeur(t, 5000), 5000u);
  EXPECT_EQ(Valeur(t, 6000), 6000u);
  TXi borne(3, sizeof(Rec));
  // Asking for more room than the maximum does not raise it: the fourth add still fails.
  borne.Reserver(1000);
  Rec r = R(9);
  for (int i = 0; i < 3; ++i) EXPECT_NE(borne.Ajouter(&r), 0u);
  EXPECT_EQ(borne.Ajouter(&r), 0u);
  EXPECT_EQ(borne.Statut(), -1);
  t.DebutTransaction();
  t.Reserver(100000);
  r = R(7);
  EXPECT_EQ(t.Ajouter(&r), 6001u);
  t.AnnulerTransaction();
  EXPECT_EQ(t.Nombre(), 6000u);
  EXPECT_EQ(Valeur(t, 6000), 6000u);
}

// Room made ahead in megabytes, first on a new block then on one that holds
// records: the records stay as they were.
TEST(Xi, ReserverEnGrandGardeLesArticles) {
  TXi t(0, sizeof(Rec));
  t.Reserver(300000);
  for (uint32_t i = 1; i <= 1000; ++i) {
    Rec r = R(i);
    ASSERT_EQ(t.Ajouter(&r), i);
  }
  t.Reserver(1000000);
  for (uint32_t i = 1001; i <= 400000; ++i) {
    Rec r = R(i);
    ASSERT_EQ(t.Ajouter(&r), i);
  }
  // Reads both sides of the places where the block may have changed: 1000 and 1001 around the
  // second reservation, 300000 and 300001 around the size of the first.
  for (uint32_t n : {1u, 1000u, 1001u, 300000u, 300001u, 400000u}) EXPECT_EQ(Valeur(t, n), n);
  EXPECT_EQ(t.Nombre(), 400000u);
}

TEST(Xi, Index0PositionsAvecLibres) {
  TXi t(0, sizeof(Rec));
  Rec r = R(0);
  for (int i = 0; i < 10; ++i) t.Ajouter(&r);
  for (uint32_t n : {2u, 3u, 7u}) t.Supprimer(n);  // live: 1 4 5 6 8 9 10
  // Positions count only the records in use: position 2 is record 4, because 2 and 3 are free.
  // This local array hides the global counter of the same name.
  const uint32_t vivants[] = {1, 4, 5, 6, 8, 9, 10};
  TIndexXi* i0 = t.Index0();
  for (uint32_t p = 1; p <= 7; ++p) {
    EXPECT_EQ(i0->ArticleALaPosition(p), vivants[p - 1]) << p;
    EXPECT_EQ(i0->PositionDeLArticle(vivants[p - 1]), p);
  }
  // Positions start at 1, so 0 can mean "none": it is returned for a position out of range and for
  // a number that is free or past the top.
  EXPECT_EQ(i0->ArticleALaPosition(0), 0u);
  EXPECT_EQ(i0->ArticleALaPosition(8), 0u);
  EXPECT_EQ(i0->PositionDeLArticle(3), 0u);
  EXPECT_EQ(i0->PositionDeLArticle(11), 0u);
  std::vector<uint32_t> liste;
  i0->ListerArticles(liste);
  EXPECT_EQ(liste, std::vector<uint32_t>(std::begin(vivants), std::end(vivants)));
}

TEST(Xi, ProtocoleDesIndex) {
  // Declared before the table, so it is destroyed after the indexes that write to it.
  std::vector<std::string> j;
  TXi t(0, sizeof(Rec));
  auto a = std::make_unique<TIndexTemoin>(&t, "a", &j);
  auto b = std::make_unique<TIndexTemoin>(&t, "b", &j);
  // The table takes ownership of the index just below; this pointer stays usable as long as the
  // table lives.
  TIndexTemoin* pb = b.get();
  t.AjouterIndex(std::move(a));
  t.AjouterIndex(std::move(b));
  Rec r = R(1);
  t.Ajouter(&r);
  t.Modifier(1, &r);
  t.Supprimer(1);
  // For each change, both indexes are asked, in the order they were added, before either is
  // informed. A later refusal therefore never reaches an index that has already recorded the
  // change.
  EXPECT_EQ(j, (std::vector<std::string>{
                   "a.AccepterAjout 1", "b.AccepterAjout 1", "a.ApresAjout 1", "b.ApresAjout 1",
                   "a.AccepterModification 1", "b.AccepterModification 1", "a.ApresModification 1",
                   "b.ApresModification 1", "a.AccepterSuppression 1", "b.AccepterSuppression 1",
                   "a.ApresSuppression 1", "b.ApresSuppression 1"}));

  // A refusal stops the round, changes nothing and takes no snapshot.
  t.Ajouter(&r);
  j.clear();
  pb->refuser = true;
  t.DebutTransaction();
  // a accepts and b refuses: neither gets ApresAjout, and IndexRefus points to b.
  EXPECT_EQ(t.Ajouter(&r), 0u);
  EXPECT_EQ(t.Statut(), -2);
  EXPECT_EQ(t.IndexRefus(), pb);
  EXPECT_FALSE(t.Modifier(1, &r));
  EXPECT_EQ(t.Statut(), -5);
  EXPECT_EQ(t.IndexRefus(), pb);
  EXPECT_EQ(j, (std::vector<std::string>{"a.AccepterAjout 2", "b.AccepterAjout 2", "a.AccepterModification 1",
                                         "b.AccepterModification 1"}));
  EXPECT_EQ(t.Nombre(), 1u);
  EXPECT_EQ(t.Sauvegarde(), nullptr);
  pb->refuser = false;
  // The refused add did not use up number 2, and a success clears the refusing index.
  EXPECT_EQ(t.Ajouter(&r), 2u);
  EXPECT_EQ(t.IndexRefus(), nullptr);
  t.ValiderTransaction();
}

TEST(Xi, AnnulerUnAjout) {
  TXi t(0, sizeof(Rec));
  Rec r = R(1);
  for (int i = 0; i < 3; ++i) t.Ajouter(&r);
  t.Supprimer(2);
  t.DebutTransaction();
  // Starting a transaction copies nothing; the snapshot appears with the first change, below.
  EXPECT_EQ(t.Sauvegarde(), nullptr);
  EXPECT_EQ(t.Ajouter(&r), 2u);
  EXPECT_NE(t.Sauvegarde(), nullptr);
  EXPECT_TRUE(Libres(t).empty());
  t.AnnulerTransaction();
  EXPECT_EQ(t.Sauvegarde(), nullptr);
  EXPECT_EQ(t.Nombre(), 2u);
  // The cancel restores the free numbers with the records, so 2 is free and is given out again.
  EXPECT_EQ(Libres(t), std::vector<uint32_t>{2});
  EXPECT_FALSE(t.EstArticleValide(2));
  EXPECT_EQ(t.Ajouter(&r), 2u);
}

TEST(Xi, LecturesAuTraversDesCouches) {
  TXi t(0, sizeof(Rec));
  for (uint32_t v = 1; v <= 3; ++v) {
    Rec r = R(v);
    t.Ajouter(&r);
  }
  t.DebutTransaction();
  Rec r = R(20);
  t.Modifier(2, &r);
  EXPECT_EQ(Valeur(t, 1), 1u);  // unchanged: from the snapshot
  EXPECT_EQ(Valeur(t, 2), 20u);
  // The snapshot still holds the value from before the transaction.
  EXPECT_EQ(Valeur(*t.Sauvegarde(), 2), 2u);
  t.DebutTransaction();
  r = R(30);
  t.Modifier(3, &r);
  r = R(21);
  // Record 2 now has three values in three layers: 2 at the base, 20 in the outer transaction, 21
  // in the inner one. The cancel below uncovers 20.
  t.Modifier(2, &r);
  EXPECT_EQ(Valeur(t, 1), 1u);  // two layers down
  EXPECT_EQ(Valeur(t, 2), 21u);
  EXPECT_EQ(Valeur(t, 3), 30u);
  t.AnnulerTransaction();
  EXPECT_EQ(Valeur(t, 2), 20u);
  EXPECT_EQ(Valeur(t, 3), 3u);
  t.ValiderTransaction();
  EXPECT_EQ(t.Sauvegarde(), nullptr);
  EXPECT_EQ(Valeur(t, 1), 1u);
  EXPECT_EQ(Valeur(t, 2), 20u);
  EXPECT_EQ(Valeur(t, 3), 3u);
}

TEST(Xi, DebutsEnAttentePartagentLaSauvegarde) {
  TXi t(0, sizeof(Rec));
  Rec r = R(1);
  t.Ajouter(&r);
  // No change between start and commit: no snapshot ever.
  t.DebutTransaction();
  t.ValiderTransaction();
  EXPECT_EQ(t.Sauvegarde(), nullptr);
  EXPECT_EQ(t.DebutsEnAttente(), 0u);

  // Two starts, one change, commit the inner: the outer keeps its own snapshot.
  t.DebutTransaction();
  t.DebutTransaction();
  r = R(2);
  t.Modifier(1, &r);
  // The inner commit hands the value 2 over to the outer transaction, which can still go back to
  // 1.
  t.ValiderTransaction();
  EXPECT_EQ(Valeur(t, 1), 2u);
  ASSERT_NE(t.Sauvegarde(), nullptr);
  t.AnnulerTransaction();
  EXPECT_EQ(Valeur(t, 1), 1u);
  EXPECT_EQ(t.Sauvegarde(), nullptr);

  // Nothing open: both are no-ops.
  t.ValiderTransaction();
  t.AnnulerTransaction();
  EXPECT_EQ(Valeur(t, 1), 1u);
}

TEST(Xi, DestructionAnnuleLesTransactions) {
  vivants = 0;
  {
    TXi t(0, sizeof(PossedeXi), CopierPossede, FinaliserPossede);
    int x = 5;
    // The cell is a stack variable, so p may only serve as a source for copies; FinaliserPossede
    // must not be called on it.
    PossedeXi p{&x, 1};
    t.Ajouter(&p);
    t.Ajouter(&p);
    EXPECT_EQ(vivants, 2);
    t.DebutTransaction();
    t.Supprimer(1);
    t.Modifier(2, &p);
    t.DebutTransaction();
    // Leaves transactions open on purpose, one of them started twice before its change, so that
    // destruction has several layers to release.
    t.DebutTransaction();
    t.Ajouter(&p);
    EXPECT_GT(vivants, 2);
  }
  EXPECT_EQ(vivants, 0);
}

// Random changes and transactions against a plain model; also checks that
// every owned cell is released exactly once.
TEST(Xi, ModeleAleatoire) {
  struct Etat {
    std::map<uint32_t, uint32_t> articles;
  };
  vivants = 0;
  // The fixed seed makes a failing run repeatable.
  std::mt19937 rng(42);
  {
    TXi t(0, sizeof(PossedeXi), CopierPossede, FinaliserPossede);
    // One state per open transaction above the base state; the last is what the table should show
    // now.
    std::vector<Etat> pile{Etat{}};
    auto verifier = [&](int etape) {
      const auto& m = pile.back().articles;
      ASSERT_EQ(t.Nombre(), m.size()) << etape;
      uint32_t haut = m.empty() ? 0 : m.rbegin()->first;
      ASSERT_EQ(t.PlusGrandNumero(), haut) << etape;
      // Goes one number past the highest, to check that it is reported as not in use.
      for (uint32_t n = 1; n <= haut + 1; ++n) {
        auto it = m.find(n);
        ASSERT_EQ(t.EstArticleValide(n), it != m.end()) << etape << " " << n;
        if (it != m.end()) {
          const PossedeXi* p = reinterpret_cast<const PossedeXi*>(t.AdresseArticle(n));
          ASSERT_EQ(p->valeur, it->second);
          ASSERT_EQ(*p->cellule, static_cast<int>(it->second));
        }
      }
    };
    for (int etape = 0; etape < 4000; ++etape) {
      // Out of 100: 35 adds, 20 modifications, 20 deletions, 9 starts, 8 commits, 8 cancels. A
      // choice whose condition fails falls through to the next branches: 40 on an empty table
      // starts a transaction if fewer than 5 are open.
      int op = static_cast<int>(rng() % 100);
      auto& m = pile.back().articles;
      if (op < 35) {
        uint32_t v = rng() % 1000;
        int c = static_cast<int>(v);
        PossedeXi p{&c, v};
        // Finds the smallest absent number: with 1, 2 and 4 in use, 3 is expected.
        uint32_t attendu = 1;
        while (m.count(attendu)) ++attendu;
        ASSERT_EQ(t.Ajouter(&p), attendu);
        m[attendu] = v;
      } else if (op < 55 && !m.empty()) {
        auto it = std::next(m.begin(), rng() % m.size());
        uint32_t v = rng() % 1000;
        int c = static_cast<int>(v);
        PossedeXi p{&c, v};
        ASSERT_TRUE(t.Modifier(it->first, &p));
        it->second = v;
      } else if (op < 75 && !m.empty()) {
        auto it = std::next(m.begin(), rng() % m.size());
        ASSERT_TRUE(t.Supprimer(it->first));
        m.erase(it);
      } else if (op < 84 && pile.size() < 6) {
        t.DebutTransaction();
        pile.push_back(pile.back());
      } else if (op < 92 && pile.size() > 1) {
        t.ValiderTransaction();
        // A commit replaces the state below with the current one; the copy is needed because
        // pop_back destroys it.
        Etat e = pile.back();
        pile.pop_back();
        pile.back() = e;
      } else if (pile.size() > 1) {
        t.AnnulerTransaction();
        pile.pop_back();
      }
      verifier(etape);
      // A failed ASSERT inside the lambda leaves only the lambda, so the loop must be stopped
      // here.
      if (HasFatalFailure()) return;
    }
    while (pile.size() > 1) {
      t.ValiderTransaction();
      Etat e = pile.back();
      pile.pop_back();
      pile.back() = e;
    }
    EXPECT_EQ(t.Sauvegarde(), nullptr);
    verifier(-1);
    // Holds only once everything is committed: an open snapshot would own cells of its own.
    EXPECT_EQ(vivants, static_cast<int>(t.Nombre()));
  }
  EXPECT_EQ(vivants, 0);
}

TEST(Xi, DupliquerDonneLEtatCourant) {
  TXi t(0, sizeof(Rec));
  for (uint32_t v = 1; v <= 4; ++v) {
    Rec r = R(v);
    t.Ajouter(&r);
  }
  t.Supprimer(2);
  t.DebutTransaction();
  Rec r = R(40);
  t.Modifier(4, &r);
  // Taken inside the transaction, the duplicate sees 40 and keeps it after the cancel, which
  // returns the original to 4. It has no snapshot, but it does carry the free number 2, which its
  // next add receives.
  std::unique_ptr<TXi> d = t.Dupliquer();
  t.AnnulerTransaction();
  EXPECT_EQ(d->Nombre(), 3u);
  EXPECT_EQ(d->Sauvegarde(), nullptr);
  EXPECT_FALSE(d->EstArticleValide(2));
  EXPECT_EQ(Valeur(*d, 4), 40u);
  EXPECT_EQ(Valeur(t, 4), 4u);
  Rec s = R(5);
  EXPECT_EQ(d->Ajouter(&s), 2u);
}

// A large ascending change set committed at once.
TEST(Xi, GrandeTransactionCroissante) {
  TXi t(0, sizeof(Rec));
  Rec r = R(0);
  t.DebutTransaction();
  for (uint32_t v = 1; v <= 100000; ++v) {
    r.valeur = v;
    ASSERT_EQ(t.Ajouter(&r), v);
  }
  t.ValiderTransaction();
  EXPECT_EQ(t.Nombre(), 100000u);
  for (uint32_t v = 1; v <= 100000; v += 997) EXPECT_EQ(Valeur(t, v), v);
}

// A record read from the table itself may be added or written back while
// the block grows under it.
TEST(Xi, SourceDansLaTable) {
  TXi t(0, 100);
  std::vector<uint8_t> r(100, 7);
  t.Ajouter(r.data());
  for (int i = 0; i < 3000; ++i) ASSERT_NE(t.Ajouter(t.AdresseArticle(1)), 0u);
  t.DebutTransaction();
  // The first pass also makes the snapshot while the source address points into the table. The
  // last n is 2998, so n + 1 is always in use among the 3001 records.
  for (uint32_t n = 1; n <= 3000; n += 3) ASSERT_TRUE(t.Modifier(n, t.AdresseArticle(n + 1)));
  t.ValiderTransaction();
  EXPECT_EQ(t.AdresseArticle(3001)[99], 7);
  EXPECT_EQ(t.AdresseArticle(2998)[0], 7);
}
