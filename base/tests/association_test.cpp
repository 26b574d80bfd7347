/*
 * Exercises the key/value associations by storing, replacing and removing pairs, then checking
 * what lookups, counts and ordered enumerations answer. The ownership tests run twice, the
 * parameter being handed to the constructor as its index option, and watch a global count of
 * destroyed objects that must be zeroed before each scenario. Deferred removal takes two calls,
 * one to queue and one to apply, and the tests look at the state between them. Two randomised
 * tests play the same operations on a standard map or set and compare the outcome. The last tests
 * cover week domains as values and the growth of a list of numbers and domains.
 */
#include "base/containers/associations.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "base/containers/association_domaine.h"

namespace tq {
namespace {

// Destructor runs of TCompte and TMarque since the last reset. The fixture zeroes it before each
// of its tests; a plain TEST, or a loop running several scenarios, has to zero it itself.
int gDetruitsAssociation = 0;

class TCompte : public TObject {
 public:
  ~TCompte() override { ++gDetruitsAssociation; }
};

class AssociationObjets : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { gDetruitsAssociation = 0; }
  bool AvecIndex() const { return GetParam(); }
};

TEST_P(AssociationObjets, ReplacedOwnedValueIsFreedUnlessAnotherKeyHoldsIt) {
  // Allocated on the heap so that the frees made by the association's own destructor can be
  // counted inside the test.
  auto* a = new TAssociationCardinalObjet(true, AvecIndex());
  TCompte* partage = new TCompte;
  TCompte* seul = new TCompte;
  a->Associer(1, partage);
  a->Associer(2, partage);
  a->Associer(3, seul);
  a->Associer(3, seul);  // already stored: nothing
  EXPECT_EQ(gDetruitsAssociation, 0);
  a->Associer(3, new TCompte);  // seul had no other key
  EXPECT_EQ(gDetruitsAssociation, 1);
  a->Associer(1, new TCompte);  // key 2 still holds partage
  EXPECT_EQ(gDetruitsAssociation, 1);
  EXPECT_EQ(a->Valeur(2), partage);
  // Key 2 was the last holder of partage, so this replacement frees it and the count goes from 1
  // to 2.
  a->Associer(2, new TCompte);
  EXPECT_EQ(gDetruitsAssociation, 2);
  delete a;
  // Keys 1, 2 and 3 each hold a distinct new object by now, so the destructor adds three to the
  // two already freed.
  EXPECT_EQ(gDetruitsAssociation, 5);
}

TEST_P(AssociationObjets, SharedOwnedValueGoesWithItsLastPairAndOnceOnVider) {
  auto* a = new TAssociationStringObject(true, AvecIndex());
  TCompte* partage = new TCompte;
  a->Associer("a", partage);
  a->Associer("b", partage);
  a->Associer("c", new TCompte);
  // The answer is the number of pairs removed. Key "b" still refers to partage, so nothing may be
  // freed yet.
  EXPECT_EQ(a->SupprimerClef("a"), 1);
  EXPECT_EQ(gDetruitsAssociation, 0);
  a->Associer("b", nullptr);  // the default value removes the key
  EXPECT_EQ(gDetruitsAssociation, 1);
  EXPECT_FALSE(a->ExisteClef("b"));
  TCompte* autre = new TCompte;
  a->Associer("d", autre);
  a->Associer("e", autre);
  a->Vider();
  // Three pairs were left but only two objects, since "d" and "e" share one: 1 + 2 = 3. Freeing
  // once per pair would destroy autre twice.
  EXPECT_EQ(gDetruitsAssociation, 3);
  EXPECT_EQ(a->NombreCouples(), 0);
  delete a;
  // After Vider the destructor has no value left to free, so the count must not move.
  EXPECT_EQ(gDetruitsAssociation, 3);
}

TEST_P(AssociationObjets, DeferredRemovalReleasesOwnedValues) {
  TAssociationGuidObjet a(true, AvecIndex());
  const TGUID g1 = TGUID::Lire("{00000001-0000-0000-0000-000000000000}");
  const TGUID g2 = TGUID::Lire("{00000002-0000-0000-0000-000000000000}");
  TCompte* o1 = new TCompte;
  a.Associer(g1, o1);
  a.Associer(g2, new TCompte);
  // With a value given, the request targets that exact pair and not the whole key.
  a.AjouterASupprimer(g1, o1);
  a.AjouterASupprimer(g2, nullptr);  // every pair of the key
  a.AjouterASupprimer(g2, o1);       // absent by then: not counted
  // Queueing alone must free nothing: the pairs stay in place until the removals are applied.
  EXPECT_EQ(gDetruitsAssociation, 0);
  EXPECT_EQ(a.AppliquerSuppressions(), 2);
  EXPECT_EQ(gDetruitsAssociation, 2);
  // Applying also empties the queue, so a second call finds nothing to remove.
  EXPECT_EQ(a.AppliquerSuppressions(), 0);
}

// Queued removals, few or most of the pairs: the count of pairs gone, what
// stays, and each owned value freed once, when its last pair has gone.
TEST_P(AssociationObjets, BatchOfDeferredRemovalsFreesEachValueOnce) {
  // The fixed seed gives the same sequence on each run, so a failure can be replayed.
  std::mt19937 rng(5);
  // Eight requests touch very few of the 2000 pairs, while 1500 touch a large share of them, so
  // both a sparse and a dense batch are applied.
  for (int lot : {8, 1500}) {
    SCOPED_TRACE(lot);
    // SetUp runs once for the whole test, not once per batch size, hence the reset here.
    gDetruitsAssociation = 0;
    TAssociationCardinalObjet a(true, AvecIndex());
    std::vector<TCompte*> objets;
    for (int i = 0; i < 400; ++i) objets.push_back(new TCompte);
    std::map<uint32_t, TCompte*> modele;
    for (uint32_t k = 0; k < 2000; ++k) {
      // 2000 keys draw from 400 objects, about five keys per object, so a removal often leaves the
      // object held elsewhere.
      modele[k] = objets[rng() % objets.size()];
      a.Associer(k, modele[k]);
    }
    int attendus = 0;
    for (int i = 0; i < lot; ++i) {
      const uint32_t k = rng() % 2100;  // some absent keys
      auto it = modele.find(k);
      if (rng() % 3 == 0) {
        a.AjouterASupprimer(k, nullptr);
      } else if (it != modele.end() && rng() % 4) {
        a.AjouterASupprimer(k, it->second);
      } else {
        a.AjouterASupprimer(k, objets[0]);  // the pair may not exist
        // A request whose key and value do not match a stored pair removes nothing, so the model
        // must stay as it is too.
        if (it == modele.end() || it->second != objets[0]) continue;
      }
      if (it != modele.end()) {
        modele.erase(it);
        // Counted when the model really loses the key. A second request for the same key finds it
        // already erased and adds nothing, as the association must answer.
        ++attendus;
      }
    }
    std::set<TCompte*> restent;
    for (const auto& [k, o] : modele) restent.insert(o);
    std::set<TCompte*> tenus;
    // Read from the association before the removals are applied, because modele has already lost
    // the queued pairs. This gives the objects held so far, which some draws may have left out.
    for (uint32_t k = 0; k < 2000; ++k) tenus.insert(static_cast<TCompte*>(a.Valeur(k)));
    tenus.erase(nullptr);
    // Objects held before minus objects still held after. If 398 were held and 395 remain, exactly
    // 3 must be freed, however many pairs went.
    const int liberes = static_cast<int>(tenus.size() - restent.size());
    ASSERT_EQ(a.AppliquerSuppressions(), attendus);
    EXPECT_EQ(gDetruitsAssociation, liberes);
    ASSERT_EQ(a.NombreCouples(), static_cast<int>(modele.size()));
    uint32_t k;
    TObject* v;
    // Both sides run in ascending key order, so they can be walked in step. The equal counts
    // asserted just above keep it from passing the end of the model.
    auto it = modele.begin();
    for (bool b = a.PremierCouple(k, v); b; b = a.CoupleSuivant(k, v), ++it) {
      ASSERT_EQ(k, it->first);
      ASSERT_EQ(v, it->second);
    }
    // Objects no pair ever held are the test's.
    for (TCompte* o : objets)
      if (!tenus.count(o)) delete o;
  }
}

TEST_P(AssociationObjets, NotOwnedValuesAreNeverFreed) {
  // Lives on the stack and outside the inner block, so it outlasts the association, which must not
  // delete it.
  TCompte o;
  {
    TAssociationClasseObjet a(false, AvecIndex());
    a.Associer(TObject::ClasseStatique(), &o);
    // Removing a pair is one way a value could be freed; the association's destructor, with the
    // second pair still stored, is the other.
    a.Associer(TObject::ClasseStatique(), nullptr);
    a.Associer(TCompte::ClasseStatique(), &o);
  }
  // Read while o is still alive, as its own destructor will raise the counter when the test
  // returns.
  EXPECT_EQ(gDetruitsAssociation, 0);
}

INSTANTIATE_TEST_SUITE_P(IndexValeurs, AssociationObjets, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AvecIndex" : "SansIndex"; });

TEST(Association, DefaultValueIsNeverStored) {
  TAssociationCardinalString a("", false);
  // A missing key answers the default given to the constructor, so Valeur alone cannot tell absent
  // from default; ExisteClef can.
  EXPECT_EQ(a.Valeur(7), "");
  a.Associer(7, "");
  EXPECT_EQ(a.NombreCouples(), 0);
  a.Associer(7, "sept");
  EXPECT_EQ(a.Valeur(7), "sept");
  a.Associer(7, "");
  EXPECT_FALSE(a.ExisteClef(7));
  TAssociationCardinalCardinal c(99, true);
  EXPECT_EQ(c.Valeur(1), 99u);
  c.Associer(1, 0);  // 0 is an ordinary value here
  EXPECT_EQ(c.Valeur(1), 0u);
  uint32_t clef = 5;
  // No pair can carry the default 99, even though every absent key answers it. The search by value
  // therefore fails and leaves clef as it was.
  EXPECT_FALSE(c.ClefDeValeur(99, clef));
  EXPECT_EQ(clef, 5u);
}

TEST(Association, FreedSlotsAreReusedBeforeNewOnes) {
  TAssociationCardinalCardinal a(0, true);
  for (uint32_t i = 1; i <= 5; ++i) a.Associer(i, i * 10);
  EXPECT_EQ(a.NombreEmplacements(), 5);
  a.SupprimerClef(2);
  a.SupprimerClef(4);
  a.Associer(9, 90);
  a.Associer(8, 80);
  // Two removals left two free slots, and the two new keys fill them, so the total stays at 5.
  // Only the next key needs a sixth.
  EXPECT_EQ(a.NombreEmplacements(), 5);
  a.Associer(7, 70);
  EXPECT_EQ(a.NombreEmplacements(), 6);
  a.Vider();
  // Vider gives up the slots as well as the pairs.
  EXPECT_EQ(a.NombreEmplacements(), 0);
  EXPECT_EQ(a.Valeur(9), 0u);
}

TEST(Association, GuidKeysFollowTheGuidOrder) {
  TAssociationGuidCardinal a(0, false);
  const TGUID positif = TGUID::Lire("{00000000-0000-0000-0000-00000000007F}");
  // The high bit is set in the first field and in the last byte, where positif has it clear. An
  // unsigned comparison would put this key last; the GUID order puts it first.
  const TGUID negatif = TGUID::Lire("{FFFFFFFF-0000-0000-0000-000000000080}");
  a.Associer(positif, 1);
  a.Associer(negatif, 2);
  TGUID g;
  ASSERT_TRUE(a.PremiereClef(g));
  EXPECT_TRUE(GuidEgal(g, negatif));
  ASSERT_TRUE(a.ClefSuivante(g));
  EXPECT_TRUE(GuidEgal(g, positif));
  EXPECT_FALSE(a.ClefSuivante(g));
}

TEST(Association, StringKeysAreCaseSensitive) {
  TAssociationStringString a("", true);
  a.Associer("abc", "petit");
  a.Associer("ABC", "grand");
  a.Associer("ab", "court");
  EXPECT_EQ(a.NombreClefs(), 3);
  // Upper case sorts before lower case, and a prefix before the longer string: "ABC", "ab", "abc".
  EXPECT_EQ(a.ClefALaPosition(0), "ABC");
  EXPECT_EQ(a.ClefALaPosition(1), "ab");
  EXPECT_EQ(a.ClefALaPosition(2), "abc");
  // A position past the last key answers an empty key.
  EXPECT_EQ(a.ClefALaPosition(3), "");
  std::string clef;
  EXPECT_TRUE(a.ClefDeValeur("grand", clef));
  EXPECT_EQ(clef, "ABC");
  std::string v;
  std::vector<std::string> valeurs;
  for (bool b = a.PremiereValeur(v); b; b = a.ValeurSuivante(v)) valeurs.push_back(v);
  // Ordered by value and not by key: following the keys would give grand, court, petit.
  EXPECT_EQ(valeurs, (std::vector<std::string>{"court", "grand", "petit"}));
}

TEST(Association, EmptyAssociationEnumeratesNothing) {
  TAssociationCardinalCardinal a(0, true);
  uint32_t k = 0, v = 0;
  EXPECT_FALSE(a.PremiereClef(k));
  // Asking for the next key without a successful first one must answer false as well.
  EXPECT_FALSE(a.ClefSuivante(k));
  EXPECT_FALSE(a.PremierCouple(k, v));
  EXPECT_FALSE(a.PremiereValeur(v));
  EXPECT_FALSE(a.PremiereValeurDeClef(1, v));
  EXPECT_EQ(a.SupprimerClef(1), 0);
}

class IMarque : public virtual IInterface {
 public:
  // The identifier serves both as what Interroger looks for and, in the test below, as an ordinary
  // key.
  static constexpr TGUID IID = TGUID::Lire("{3C0DB3A2-7B0E-4F55-9D1E-2B6A0C1E4F11}");
};

class TMarque : public TObjetInterfacable, public IMarque {
 public:
  TQ_CLASSE(TMarque, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IMarque)
  ~TMarque() override { ++gDetruitsAssociation; }
};

TEST(Association, InterfaceValuesHoldCountedReferences) {
  // This test is outside the fixture, so nothing else clears what earlier tests counted.
  gDetruitsAssociation = 0;
  auto* a = new TAssociationGuidInterface(nullptr, true);
  Ref<IInterface> m(static_cast<IMarque*>(Nouveau<TMarque>()));
  const TGUID g = TGUID::Lire("{00000001-0000-0000-0000-000000000000}");
  a->Associer(g, m);
  a->Associer(IMarque::IID, m);
  // Drops the test's own reference. The two stored pairs must now keep the object alive by
  // themselves.
  m = nullptr;
  EXPECT_EQ(gDetruitsAssociation, 0);
  a->SupprimerClef(g);
  EXPECT_EQ(gDetruitsAssociation, 0);
  EXPECT_TRUE(Interroger<IMarque>(a->Valeur(IMarque::IID)));
  // The association itself is freed by its owner, not by references.
  { Ref<IInterface> r(static_cast<IAvecConteneur*>(a)); }
  delete a;
  // The pair under IMarque::IID held the last reference, so the object goes with the association.
  EXPECT_EQ(gDetruitsAssociation, 1);
}

TEST(Association, MultiMapKeepsTheValuesOfAKeyInValueOrder) {
  TMultiAssociationStringInterface a(nullptr, true);
  std::vector<Ref<IInterface>> m;
  for (int i = 0; i < 4; ++i) m.emplace_back(static_cast<IMarque*>(Nouveau<TMarque>()));
  std::vector<Ref<IInterface>> tries = m;
  // The order of these objects is not known in advance, so the expected order comes from sorting
  // with the interface comparison. tries[0] is then the smallest.
  std::sort(tries.begin(), tries.end(), [](const auto& x, const auto& y) { return ComparerInterfaces(x, y) < 0; });
  // Added as 2, 0, 1 so that the ascending order read back below cannot come from insertion order.
  a.Associer("b", tries[2], true);
  a.Associer("b", tries[0], true);
  a.Associer("b", tries[1], true);
  a.Associer("b", tries[1], true);  // already there
  a.Associer("a", tries[3], true);
  a.Associer("c", tries[0], true);
  // Three pairs for "b", one for "a" and one for "c"; the repeated pair adds nothing.
  EXPECT_EQ(a.NombreCouples(), 5);
  EXPECT_EQ(a.NombreClefs(), 3);
  Ref<IInterface> v;
  std::vector<Ref<IInterface>> deB;
  for (bool b = a.PremiereValeurDeClef("b", v); b; b = a.ValeurDeClefSuivante("b", v)) deB.push_back(v);
  EXPECT_EQ(deB, (std::vector<Ref<IInterface>>{tries[0], tries[1], tries[2]}));
  std::string k;
  EXPECT_TRUE(a.ClefDeValeur(tries[0], k));
  EXPECT_EQ(k, "b");  // the smallest key holding it
  // With false as the last argument the call removes this one pair and leaves the key's other
  // values.
  a.Associer("b", tries[1], false);
  EXPECT_EQ(a.NombreCouples(), 4);
  EXPECT_EQ(a.SupprimerClef("b"), 2);
  EXPECT_EQ(a.ClefALaPosition(0), "a");
  // Once "b" is gone, "c" moves from position 2 to position 1.
  EXPECT_EQ(a.ClefALaPosition(1), "c");
  a.Associer("c", nullptr, true);  // the default value removes every pair of the key
  EXPECT_FALSE(a.ExisteClef("c"));
}

TEST(Association, ClassAssociationsDefaultToTheRootClass) {
  TAssociationClasseClasse a;
  // Without a constructor argument, an absent key answers the root class and not null.
  EXPECT_EQ(a.Valeur(TCompte::ClasseStatique()), TObject::ClasseStatique());
  TAssociationObjetClasse b(nullptr);
  TCompte o;
  EXPECT_EQ(b.Valeur(&o), nullptr);
  b.Associer(&o, TCompte::ClasseStatique());
  EXPECT_EQ(b.Valeur(&o), TCompte::ClasseStatique());
}

// A multi-map of numbers, to check both indexes against a plain model.
class TMultiCardinal : public TEMPLATE_ASSOC<uint32_t, uint32_t, kComparerCardinal, kComparerCardinal> {
 public:
  // The default value is 0, so associating 0 stores nothing and clears the key. The model in the
  // next test has to imitate that.
  TMultiCardinal(bool uniques, bool avecIndex)
      : TEMPLATE_ASSOC(0, uniques, false, avecIndex) {}
};

TEST(Association, RandomOperationsMatchAModel) {
  std::mt19937 rng(3);
  for (int mode = 0; mode < 4; ++mode) {
    // The two bits of mode give the four combinations: 0 neither option, 1 unique keys, 2 value
    // index, 3 both.
    const bool uniques = mode & 1, avecIndex = mode & 2;
    TMultiCardinal a(uniques, avecIndex);
    std::set<std::pair<uint32_t, uint32_t>> modele;
    for (int i = 0; i < 4000; ++i) {
      // The ranges are small on purpose: 60 keys by 8 values give 480 pairs, so 4000 operations
      // keep hitting existing ones, and one value in eight is the default.
      const uint32_t k = rng() % 60, v = rng() % 8;
      const int op = static_cast<int>(rng() % 10);
      if (op < 6) {
        if (uniques) {
          a.Associer(k, v);
          // {k, 0} sorts before any other pair of k, so the walk from there covers the whole key.
          for (auto it = modele.lower_bound({k, 0}); it != modele.end() && it->first == k;) it = modele.erase(it);
          if (v) modele.insert({k, v});
        } else {
          // With several values per key, draws 0 to 3 add the pair and 4 or 5 remove it, unless v
          // is the default.
          a.Associer(k, v, op < 4);
          if (!v)
            for (auto it = modele.lower_bound({k, 0}); it != modele.end() && it->first == k;) it = modele.erase(it);
          else if (op < 4)
            modele.insert({k, v});
          else
            modele.erase({k, v});
        }
      } else if (op < 8) {
        int n = 0;
        for (auto it = modele.lower_bound({k, 0}); it != modele.end() && it->first == k; ++n) it = modele.erase(it);
        ASSERT_EQ(a.SupprimerClef(k), n);
      } else {
        // Queued and applied in the same step, so the returned count can be checked for each
        // request alone.
        a.AjouterASupprimer(k, v);
        int n = 0;
        if (!v)
          for (auto it = modele.lower_bound({k, 0}); it != modele.end() && it->first == k; ++n) it = modele.erase(it);
        else
          n = static_cast<int>(modele.erase({k, v}));
        ASSERT_EQ(a.AppliquerSuppressions(), n);
      }
      ASSERT_EQ(a.NombreCouples(), static_cast<int>(modele.size()));
    }
    std::vector<std::pair<uint32_t, uint32_t>> couples;
    uint32_t k, v;
    for (bool b = a.PremierCouple(k, v); b; b = a.CoupleSuivant(k, v)) couples.push_back({k, v});
    using Couples = std::vector<std::pair<uint32_t, uint32_t>>;
    // The set orders its pairs by key, then by value, which is the order the enumeration must
    // follow.
    EXPECT_EQ(couples, Couples(modele.begin(), modele.end())) << mode;
    std::set<uint32_t> clefs;
    for (const auto& c : modele) clefs.insert(c.first);
    EXPECT_EQ(a.NombreClefs(), static_cast<int>(clefs.size()));
    // When a key has several values, Valeur answers the smallest.
    for (uint32_t c : clefs) EXPECT_EQ(a.Valeur(c), modele.lower_bound({c, 0})->second);
    if (avecIndex) {
      std::map<uint32_t, uint32_t> plusPetiteClef;
      // emplace keeps an existing entry, and the model is walked by rising key, so the key
      // retained for a value is its smallest.
      for (const auto& c : modele) plusPetiteClef.emplace(c.second, c.first);
      std::vector<uint32_t> valeurs;
      for (bool b = a.PremiereValeur(v); b; b = a.ValeurSuivante(v)) {
        valeurs.push_back(v);
        uint32_t clef;
        ASSERT_TRUE(a.ClefDeValeur(v, clef));
        EXPECT_EQ(clef, plusPetiteClef[v]);
      }
      // A value held by several keys must come out once only.
      EXPECT_EQ(valeurs.size(), plusPetiteClef.size());
    }
  }
}

TEST(Association, EnumerationsCanBeEndedEarly) {
  TMultiCardinal a(false, true);
  a.Associer(1, 10, true);
  a.Associer(1, 11, true);
  uint32_t v;
  ASSERT_TRUE(a.PremiereValeurDeClef(1, v));
  ASSERT_TRUE(a.PremiereValeur(v));
  // One call ends both enumerations, the one by key and the one by value, so neither may continue.
  a.TerminerEnumeration();
  EXPECT_FALSE(a.ValeurDeClefSuivante(1, v));
  EXPECT_FALSE(a.ValeurSuivante(v));
}

TypeDomaineHebdomadaire Semaines(std::initializer_list<int> semaines) {
  TypeDomaineHebdomadaire d;
  for (int s : semaines) d.Inclure(s);
  return d;
}

TEST(AssociationDomaine, AddsAndRemovesWeeksOnTheValidWeeksOnly) {
  TAssociationCardinalDomaine a;
  a.AjouterSemaines(1, Semaines({1, 2}));
  a.AjouterSemaines(1, Semaines({2}));
  // Adding is a union: {1, 2} and {2} give weeks 1 to 2.
  EXPECT_EQ(DomaineVersChaine(a.Valeur(1)), "[1..2]");
  a.AjouterSemaines(2, DOMAINE_VIDE);
  EXPECT_FALSE(a.ExisteClef(2));
  TypeDomaineHebdomadaire horsSemaines;
  horsSemaines.Octets[0] = 0x01;
  // 0xE0 sets bits 53, 54 and 55 (6 * 8 + 5 onwards) and the byte before sets bit 0. All lie
  // outside weeks 1 to 52, so nothing is left to store and no key appears.
  horsSemaines.Octets[6] = 0xE0;
  a.AjouterSemaines(3, horsSemaines);
  EXPECT_FALSE(a.ExisteClef(3));
  TypeDomaineHebdomadaire avecBruit = Semaines({5});
  avecBruit.Octets[6] |= 0x20;  // bit 53
  a.AjouterSemaines(3, avecBruit);
  // The stray bit has been masked out; only the bit of week 5 is stored.
  EXPECT_EQ(DomaineVersInt64(a.Valeur(3)), 1ll << 5);
  a.Associer(4, Semaines({7, 8}));
  // Applies to every key: key 1 loses week 1 and key 4 loses week 7, while key 3 keeps week 5.
  a.RetirerSemainesPartout(Semaines({1, 7}));
  EXPECT_EQ(DomaineVersChaine(a.Valeur(1)), "[2]");
  EXPECT_EQ(DomaineVersChaine(a.Valeur(4)), "[8]");
  a.RetirerSemainesPartout(DOMAINE_COMPLET);
  // A domain left empty takes its pair away, so removing all the weeks empties the association.
  EXPECT_EQ(a.NombreCouples(), 0);
}

TEST(AssociationDomaine, ListOfNumbersAndDomainsGrowsBySteps) {
  TypeParcoursNumerosEtDomaines p;
  std::vector<size_t> tailles;
  for (uint32_t i = 0; i < 231; ++i) {
    p.Ajouter(i, Semaines({static_cast<int>(i % 52) + 1}), 7);
    if (tailles.empty() || tailles.back() != p.Elements.size()) tailles.push_back(p.Elements.size());
  }
  // The storage grows by 10 up to 30 elements, then by 100. The 231st addition is the first to
  // exceed 230 and brings it to 330.
  EXPECT_EQ(tailles, (std::vector<size_t>{10, 20, 30, 130, 230, 330}));
  EXPECT_EQ(p.Nombre, 231);
  EXPECT_EQ(p.Elements[100].Numero, 100u);
  // Element 100 was given week 100 % 52 + 1 = 49.
  EXPECT_TRUE(p.Elements[100].Domaine.Contient(49));
  EXPECT_EQ(p.Elements[100].Genre, 7u);
  p.Vider();
  EXPECT_EQ(p.Nombre, 0);
  EXPECT_TRUE(p.Elements.empty());
}

}  // namespace
}  // namespace tq
