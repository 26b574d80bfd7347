/*
 * Exercises TEMPLATE_TABLE, a container that stores records under numbers starting at 1, with
 * indexes that list those numbers in key order and hooks that can refuse a change. The tests add,
 * modify and delete small records, then compare the numbers handed back, the index contents and
 * the hook journal with literal values. The order of the calls matters, since a freed number is
 * given out again and an active index follows later changes.
 */
#include "base/containers/table_modele.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tq;

namespace {

struct Traduction {
  std::string Cle;
  int Valeur = 0;
};

int ParCle(const Traduction& a, const Traduction& b) { return a.Cle.compare(b.Cle); }
// The sign gives the order: 5 against 7 yields -2, so 5 comes first. The difference must fit in an
// int, as it does for the small values used here.
int ParValeur(const Traduction& a, const Traduction& b) { return a.Valeur - b.Valeur; }

Traduction T(std::string cle, int valeur = 0) { return Traduction{std::move(cle), valeur}; }

std::vector<uint32_t> Parcours(const TEMPLATE_TABLE<Traduction>& t) {
  std::vector<uint32_t> v;
  // The iterator starts before the first record, so Suivant has to be called ahead of Courant.
  // Deleted numbers are skipped.
  auto it = t.CreerIterateur();
  while (it.Suivant()) v.push_back(it.Courant());
  return v;
}

}  // namespace

TEST(TableModele, NumerosEtCapacite) {
  TEMPLATE_TABLE<Traduction> t;
  uint32_t n;
  ASSERT_TRUE(t.Ajouter(T("a"), n));
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(t.Capacite(), 10u);
  for (int i = 2; i <= 10; ++i) t.Ajouter(T("x"));
  EXPECT_EQ(t.Capacite(), 10u);
  // The eleventh record no longer fits in the initial 10 places and makes the table grow to 17.
  t.Ajouter(T("k"));
  EXPECT_EQ(t.Capacite(), 17u);

  // The largest free number first.
  TEMPLATE_TABLE<Traduction> u;
  for (int i = 0; i < 6; ++i) u.Ajouter(T("x"));
  u.Supprimer(3);
  u.Supprimer(5);
  EXPECT_EQ(Parcours(u), (std::vector<uint32_t>{1, 2, 4, 6}));
  u.Ajouter(T("y"), n);
  EXPECT_EQ(n, 5u);
  u.Ajouter(T("y"), n);
  EXPECT_EQ(n, 3u);
  // Deleting the highest keeps the free numbers below it.
  u.Supprimer(5);
  u.Supprimer(6);
  EXPECT_EQ(u.PlusGrandNumero(), 4u);
  EXPECT_EQ(u.Nombre(), 4u);
  EXPECT_FALSE(u.Modifier(0, T("z")));
  EXPECT_FALSE(u.Modifier(5, T("z")));
  EXPECT_FALSE(u.Supprimer(6));
  EXPECT_TRUE(u.Modifier(4, T("z")));
  EXPECT_EQ(u.Enregistrement(4).Cle, "z");
}

TEST(TableModele, IndexUniqueEtNonUnique) {
  TEMPLATE_TABLE<Traduction> t;
  auto* cle = t.CreerIndex(true, ParCle, false);
  auto* valeur = t.CreerIndex(false, ParValeur, false);
  t.Ajouter(T("b", 5));
  t.Ajouter(T("a", 7));
  t.Ajouter(T("c", 5));
  EXPECT_FALSE(t.Ajouter(T("a", 1)));
  EXPECT_EQ(t.Nombre(), 3u);
  // Key "c" belongs to record 3, so the unique index refuses the change and record 1 must keep its
  // old content.
  EXPECT_FALSE(t.Modifier(1, T("c", 5)));
  EXPECT_EQ(t.Enregistrement(1).Cle, "b");
  EXPECT_EQ(cle->Entrees(), (std::vector<uint32_t>{2, 1, 3}));
  EXPECT_EQ(valeur->Entrees(), (std::vector<uint32_t>{1, 3, 2}));
  uint32_t n;
  // The argument is a search key of which ParValeur reads Valeur alone. Records 1 and 3 both hold
  // 5, and the lower number is returned.
  EXPECT_TRUE(valeur->Chercher(T("", 5), n));
  EXPECT_EQ(n, 1u);
  Traduction trouvee;
  EXPECT_TRUE(cle->ChercherEnregistrement(T("c"), n, trouvee));
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(trouvee.Valeur, 5);
  // A failed search sets n to 0, which is no record's number.
  EXPECT_FALSE(cle->Chercher(T("bb"), n));
  EXPECT_EQ(n, 0u);

  // Same key: the entry stays; a new key moves it, equal keys by number.
  t.Modifier(3, T("c", 5));
  EXPECT_EQ(valeur->Entrees(), (std::vector<uint32_t>{1, 3, 2}));
  t.Modifier(1, T("b", 9));
  EXPECT_EQ(valeur->Entrees(), (std::vector<uint32_t>{3, 2, 1}));
  t.Modifier(2, T("a", 5));
  EXPECT_EQ(valeur->Entrees(), (std::vector<uint32_t>{2, 3, 1}));
  t.Modifier(1, T("d", 0));
  EXPECT_EQ(cle->Entrees(), (std::vector<uint32_t>{2, 3, 1}));
  EXPECT_TRUE(t.Supprimer(3));
  EXPECT_EQ(cle->Entrees(), (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(valeur->Entrees(), (std::vector<uint32_t>{1, 2}));

  auto* decroissant = t.CreerIndex(false, ParValeur, true);
  // The index was created on a table already holding records, so it is rebuilt before being read.
  // Record 1 holds 0 and record 2 holds 5, hence 2 then 1 in descending order.
  EXPECT_TRUE(decroissant->Reconstruire());
  EXPECT_EQ(decroissant->Entrees(), (std::vector<uint32_t>{2, 1}));
  t.Vider();
  EXPECT_TRUE(cle->Entrees().empty());
  EXPECT_EQ(t.Nombre(), 0u);
}

TEST(TableModele, ActiverUnIndexUniqueSurDesDoublons) {
  TEMPLATE_TABLE<Traduction> t;
  t.Ajouter(T("a", 1));
  t.Ajouter(T("b", 1));
  auto* valeur = t.CreerIndex(true, ParValeur, false);
  valeur->SetActif(false);
  // Both records hold 1, which a unique index cannot accept: activation fails quietly, leaving
  // Actif false.
  valeur->SetActif(true);
  EXPECT_FALSE(valeur->Actif);
  EXPECT_TRUE(valeur->Entrees().empty());
  // Inactive: not consulted.
  EXPECT_TRUE(t.Ajouter(T("c", 1)));
  EXPECT_TRUE(valeur->Entrees().empty());
}

namespace {
struct Espion : TEMPLATE_HOOK<Traduction> {
  std::vector<std::string> journal;
  bool AvantAjout(const Traduction& e, uint32_t n) override {
    journal.push_back("AvantAjout " + e.Cle + " " + std::to_string(n));
    return e.Cle != "interdit";
  }
  void ApresAjout(uint32_t n) override { journal.push_back("ApresAjout " + std::to_string(n)); }
  bool AvantSuppression(uint32_t n) override {
    journal.push_back("AvantSuppression " + std::to_string(n));
    return n != 1;
  }
  void Liberer() override { journal.push_back("Liberer"); }
  void Vider() override { journal.push_back("Vider"); }
};
}  // namespace

TEST(TableModele, Hooks) {
  // Declared outside the block so that it outlives the table, which calls Liberer on it when
  // destroyed.
  Espion e;
  {
    TEMPLATE_TABLE<Traduction> t;
    t.AjouterHook(&e);
    t.Ajouter(T("a"));
    EXPECT_FALSE(t.Ajouter(T("interdit")));
    EXPECT_FALSE(t.Supprimer(1));
    EXPECT_TRUE(t.EstValide(1));
    // An inactive hook is neither asked nor told: the forbidden key gets in and the journal gains
    // no line.
    e.Actif = false;
    EXPECT_TRUE(t.Ajouter(T("interdit")));
    e.Actif = true;
  }
  EXPECT_EQ(e.journal, (std::vector<std::string>{"AvantAjout a 1", "ApresAjout 1", "AvantAjout interdit 2",
                                                 "AvantSuppression 1", "Liberer"}));
}
