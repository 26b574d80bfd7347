/*
 * Checks the allocator that gives rows their external numbers. Allouer hands out the lowest free
 * number, Liberer takes one back, and the position of an allocated number is its rank among the
 * allocated ones. One case follows a short sequence by hand, another runs 100000 random operations
 * beside a std::set that holds the same numbers. The last two cases check null article references
 * and the text forms of the kernel's types.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "base/core/ensemble.h"
#include "tables/noyau/gestionnaire_indices_externes.h"
#include "tables/noyau/type_db_noyau.h"

namespace tq {
namespace {

std::vector<int32_t> Libres(const TGestionnaireIndicesExternes& g) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < g.NumerosLibres->GetNombreElements(); ++i) v.push_back(g.NumerosLibres->GetElements(i));
  return v;
}

// Gives -1 for a number with no position. p starts at -5 so that an answer of true that leaves it
// unset does not pass for a position.
int32_t PositionDe(const TGestionnaireIndicesExternes& g, int32_t n) {
  int32_t p = -5;
  return g.GetPosition(n, p) ? p : -1;
}

TEST(GestionnaireIndices, CasDuTexte) {
  TGestionnaireIndicesExternes g;
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(g.Allouer(), i);
    EXPECT_EQ(PositionDe(g, i), i);
  }
  EXPECT_TRUE(g.Liberer(1));
  EXPECT_TRUE(g.Liberer(3));
  EXPECT_EQ(Libres(g), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(PositionDe(g, 0), 0);
  // Numbers 0, 2 and 4 remain, at positions 0, 1 and 2.
  EXPECT_EQ(PositionDe(g, 2), 1);
  EXPECT_EQ(PositionDe(g, 4), 2);
  int32_t n = -5;
  ASSERT_TRUE(g.GetNumero(2, n));
  EXPECT_EQ(n, 4);
  EXPECT_EQ(PositionDe(g, 3), -1);
  EXPECT_FALSE(g.GetNumero(3, n));  // the count of allocated numbers
  EXPECT_FALSE(g.GetNumero(-1, n));
  // Freed again, out of range, negative: nothing changes.
  EXPECT_FALSE(g.Liberer(3));
  EXPECT_FALSE(g.Liberer(-1));
  EXPECT_FALSE(g.Liberer(5));
  EXPECT_EQ(Libres(g), (std::vector<int32_t>{1, 3}));

  // Freeing the highest also drops the free numbers that become the highest.
  EXPECT_TRUE(g.Liberer(4));
  // Freeing 4 makes 3 the highest, and 3 is free, so it is dropped too; 1 stays in the list
  // because 2 above it is allocated.
  EXPECT_EQ(g.DernierNumero(), 2);
  EXPECT_EQ(Libres(g), (std::vector<int32_t>{1}));
  EXPECT_EQ(g.Allouer(), 1);
  EXPECT_EQ(PositionDe(g, 1), 1);

  for (int32_t i = g.DernierNumero(); i >= 0; --i) EXPECT_TRUE(g.Liberer(i));
  EXPECT_EQ(g.DernierNumero(), -1);
  EXPECT_TRUE(Libres(g).empty());
  EXPECT_EQ(g.Allouer(), 0);
}

// Against a plain model: the allocated numbers as a set, a position as a rank.
TEST(GestionnaireIndices, CommeUnModeleNaif) {
  // The seed is fixed and mt19937 is specified by the standard, so a failing sequence can be
  // replayed.
  std::mt19937 alea(20261228);
  TGestionnaireIndicesExternes g;
  std::set<int32_t> alloues;
  // Walks the set upwards to the first gap: {0, 1, 3} gives 2, {0, 1} gives 2 and the empty set 0.
  const auto plusPetitLibre = [&] {
    int32_t n = 0;
    for (int32_t a : alloues) {
      if (a != n) break;
      ++n;
    }
    return n;
  };
  for (int operation = 0; operation < 100000; ++operation) {
    const int genre = static_cast<int>(alea() % 100);
    if (genre < 50) {
      const int32_t attendu = plusPetitLibre();
      ASSERT_EQ(g.Allouer(), attendu);
      alloues.insert(attendu);
    } else if (genre < 90) {
      // From -5 to 294, so that negative and unallocated numbers are tried too; erase answers 1
      // when the model held n.
      const int32_t n = static_cast<int32_t>(alea() % 300) - 5;
      ASSERT_EQ(g.Liberer(n), alloues.erase(n) == 1) << n;
    } else if (genre < 99) {
      const int32_t n = static_cast<int32_t>(alea() % 300) - 5;
      auto it = alloues.find(n);
      const int32_t rang = it == alloues.end() ? -1 : static_cast<int32_t>(std::distance(alloues.begin(), it));
      ASSERT_EQ(PositionDe(g, n), rang) << n;
      int32_t numero = -5;
      const int32_t p = static_cast<int32_t>(alea() % 300) - 5;
      const bool existe = p >= 0 && p < static_cast<int32_t>(alloues.size());
      ASSERT_EQ(g.GetNumero(p, numero), existe) << p;
      if (existe) {
        ASSERT_EQ(numero, *std::next(alloues.begin(), p));
      }
    } else if (operation % 7 == 0) {
      g.Vider();
      alloues.clear();
    } else {
      TGestionnaireIndicesExternes copie;
      copie.Copier(g);
      ASSERT_EQ(copie.DernierNumero(), g.DernierNumero());
      ASSERT_EQ(Libres(copie), Libres(g));
      // Allocating in the copy must leave g alone: its count is compared with the model's just
      // below.
      ASSERT_EQ(copie.Allouer(), plusPetitLibre());
    }
    ASSERT_EQ(g.NombreAlloues(), static_cast<int32_t>(alloues.size()));
  }
  for (int32_t n : alloues) {
    int32_t p = -1, retour = -1;
    ASSERT_TRUE(g.GetPosition(n, p));
    ASSERT_TRUE(g.GetNumero(p, retour));
    ASSERT_EQ(retour, n);
  }
}

TEST(TypesNoyau, ReferencesNullesEtTextes) {
  int32_t table = 0;
  auto* t = reinterpret_cast<TCustomTable*>(&table);
  EXPECT_TRUE(EstReferenceNulle(ReferenceArticleNulle));
  // The number 2147483647 or a null table makes a reference null; a null article does not, as
  // {nullptr, 3, t} shows.
  EXPECT_TRUE(EstReferenceNulle({nullptr, 2147483647, t}));
  EXPECT_TRUE(EstReferenceNulle({nullptr, 3, nullptr}));
  EXPECT_FALSE(EstReferenceNulle({nullptr, 3, t}));

  EXPECT_EQ(TChaineType::EtatInstanceVersChaine(EI_EnChargement), "EI_EnChargement");
  EXPECT_EQ(TChaineType::EtatInstanceVersChaine(static_cast<TypeEtatInstance>(7)), "Inconnu");
  EXPECT_EQ(TChaineType::RegleUniciteVersChaine(ruiCleUniqueSiNonNulle), "ruiCleUniqueSiNonNulle");
  EXPECT_EQ(TChaineType::RegleUniciteVersChaine(static_cast<TypeRegleUnicite>(3)), "Inconnu");
}

TEST(TypesNoyau, EnsembleOctetsVersChaine) {
  const auto ensemble = [](std::initializer_list<int> membres) {
    TypeEnsembleChamps e;
    for (int m : membres) e.set(static_cast<size_t>(m));
    return e;
  };
  const struct {
    std::initializer_list<int> membres;
    const char* texte;
  } cas[] = {{{}, "[]"}, {{1, 2, 3, 7}, "[1..3,7]"}, {{4, 5}, "[4..5]"}, {{0, 255}, "[0,255]"}, {{254, 255}, "[254..255]"}};
  for (const auto& c : cas) EXPECT_EQ(TChaineType::EnsembleOctetsVersChaine(ensemble(c.membres)), c.texte);

  // The sets that fit in a byte read as the base library's set text form.
  enum class E : uint8_t {};
  const auto nom = [](E e) { return std::to_string(static_cast<int>(e)); };
  // The 256 values cover the subsets of 0 to 7: bits = 142 sets 1, 2, 3 and 7 and reads
  // "[1..3,7]".
  for (unsigned bits = 0; bits < 256; ++bits) {
    TypeEnsembleChamps e(bits);
    EXPECT_EQ(TChaineType::EnsembleOctetsVersChaine(e), TexteEnsemble(TEnsemble<E>::DepuisOctet(uint8_t(bits)), 8, nom));
  }
}

}  // namespace
}  // namespace tq
