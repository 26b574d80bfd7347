/*
 * Checks three unrelated helpers: the block allocators, the GUID maker and the option set of
 * progress displays. The allocator tests walk through a sequence of growing blocks, then return
 * cells and take them again, so each check depends on the allocations made before it. The GUID
 * test parses each text back and looks at its bits.
 */
#include "base/memoire/allocateur_par_bloc.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/core/fabrique_guid.h"
#include "base/core/guid.h"
#include "base/core/progression.h"

using namespace tq;

TEST(AllocateurParBloc, BlocsCroissantsEtReutilisation) {
  TAllocateurParBloc a(12, 20);
  EXPECT_GE(a.TailleCellule(), sizeof(void*));
  EXPECT_EQ(a.TailleCellule() % alignof(void*), 0u);
  std::set<void*> vues;
  // Each block holds half as many cells again as the one before, rounded down, plus one: 20, then
  // 20 + 10 + 1 = 31, 31 + 15 + 1 = 47 and 47 + 23 + 1 = 71.
  const uint32_t tailles[] = {20, 31, 47, 71};
  uint32_t total = 0;
  for (uint32_t t : tailles) {
    EXPECT_EQ(a.TailleBlocSuivant(), t);
    for (uint32_t i = 0; i < t; ++i) {
      void* c = a.Allouer();
      std::memset(c, 0xCD, 12);
      EXPECT_TRUE(vues.insert(c).second);
    }
    total += t;
    EXPECT_EQ(a.CellulesDistribuees(), total);
  }
  void* c = a.Allouer();
  void* d = a.Allouer();
  a.Rendre(c);
  a.Rendre(d);
  EXPECT_EQ(a.Allouer(), d);  // last returned, first reused
  EXPECT_EQ(a.Allouer(), c);
  a.LibererTout();
  EXPECT_EQ(a.TailleBlocSuivant(), 20u);
  a.Allouer();
  EXPECT_EQ(a.TailleBlocSuivant(), 31u);
}

namespace {
struct Info {
  Info* Suivant;
  uint32_t Numero;
  uint8_t Domaine[7];
};
}  // namespace

TEST(AllocateurRawObjects, InstancesAZero) {
  TAllocateurRawObjects<Info> a(true, 20);
  EXPECT_EQ(a.TailleBlocSuivant(), 31u);  // the first block is already made
  Info* i = a.Nouveau();
  EXPECT_EQ(reinterpret_cast<uintptr_t>(i) % alignof(Info), 0u);
  EXPECT_EQ(i->Suivant, nullptr);
  EXPECT_EQ(i->Numero, 0u);
  for (uint8_t o : i->Domaine) EXPECT_EQ(o, 0);
  // The cell is dirtied before it goes back, so the zeros found after reuse come from Nouveau and
  // not from a fresh block.
  i->Numero = 7;
  i->Suivant = i;
  a.Rendre(i);
  Info* j = a.Nouveau();
  EXPECT_EQ(j, i);
  EXPECT_EQ(j->Numero, 0u);
  EXPECT_EQ(j->Suivant, nullptr);
  a.Liberer();
  TAllocateurRawObjects<uint8_t> petit(4);
  EXPECT_GE(petit.TailleCellule(), sizeof(void*));
}

TEST(NouveauGUID, Version4Aleatoire) {
  std::set<std::string> vus;
  for (int i = 0; i < 100; ++i) {
    std::string s = TWZFactoryGUID::NouveauGUID();
    ASSERT_EQ(s.size(), 38u);
    TGUID g;
    ASSERT_TRUE(TGUID::DepuisChaine(s, g));
    // The top four bits of D3 hold the version, 4, and the top two bits of D4[0] the variant,
    // binary 10.
    EXPECT_EQ(g.D3 >> 12, 4);
    EXPECT_EQ(g.D4[0] >> 6, 2);
    EXPECT_EQ(s, g.VersChaine());  // upper case
    EXPECT_TRUE(vus.insert(s).second);
  }
}

TEST(Progression, Options) {
  TWZPatienceOptions o{WZPOInfinie, WZPOAfficherRestant};
  EXPECT_TRUE(o.Contient(WZPOInfinie));
  EXPECT_TRUE(o.Contient(WZPOAfficherRestant));
  EXPECT_FALSE(o.Contient(WZPOAvecInterruption));
  o.Exclure(WZPOInfinie);
  o.Exclure(WZPOAfficherRestant);
  EXPECT_TRUE(o.EstVide());
  EXPECT_EQ(o, TWZPatienceOptions{});
  EXPECT_EQ(IProgression::IID.VersChaine(), "{6690DAC9-3298-4B0B-85A8-3BD4688EC613}");
}
