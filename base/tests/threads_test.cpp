// Objects shared by threads: counts, Liberer against concurrent releases,
// temporaries made and collected on several threads, per-thread storages.
// Run under ThreadSanitizer with TQ_TSAN=1 ./test.sh; in the ordinary build
// they check the outcome (each object freed once, nothing left behind).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include "base/application/stockage_donnees.h"
#include "base/collecteur/ramasse_miettes.h"
#include "base/core/objet_temporaire.h"

namespace tq {
namespace {

constexpr int kThreads = 8;

std::atomic<int> gDetruitsThreads{0};

class TCompteThreads : public TObjetTemporaire {
 public:
  TQ_CLASSE(TCompteThreads, TObjetTemporaire)
  explicit TCompteThreads(bool temporaire = false) : TObjetTemporaire(temporaire) {}
  ~TCompteThreads() override { gDetruitsThreads.fetch_add(1, std::memory_order_relaxed); }
  int valeur = 0;  // written before publication, read by every thread after
};

template <class F>
void SurThreads(int n, F f) {
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i) threads.emplace_back(f, i);
  for (std::thread& t : threads) t.join();
}

class Threads : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallerRamasseMiettes();
    gDetruitsThreads = 0;
  }
};

TEST_F(Threads, CountsStayExactUnderConcurrentReferences) {
  auto* o = Nouveau<TCompteThreads>();
  o->valeur = 7;
  Ref<ITemporaire> r(o);
  SurThreads(kThreads, [&](int) {
    for (int i = 0; i < 20000; ++i) {
      Ref<ITemporaire> copie = r;
      EXPECT_EQ(copie->GetTemporaire(), false);
      EXPECT_EQ(o->valeur, 7);
    }
  });
  EXPECT_EQ(o->CompteurReferences(), 1);
  r.Vider();
  EXPECT_EQ(gDetruitsThreads, 1);
}

// Liberer on one thread while the other holders drop their references: the
// object is freed exactly once, by whichever release comes last.
TEST_F(Threads, LibererRacingTheLastReleasesFreesOnce) {
  constexpr int kTours = 300;
  for (int tour = 0; tour < kTours; ++tour) {
    auto* o = Nouveau<TCompteThreads>();
    o->SetLibererAZero(false);
    std::vector<Ref<ITemporaire>> refs(kThreads, Ref<ITemporaire>(o));
    std::barrier depart(kThreads + 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back([&, i] {
        depart.arrive_and_wait();
        refs[i].Vider();
      });
    depart.arrive_and_wait();
    o->Liberer();
    for (std::thread& t : threads) t.join();
    ASSERT_EQ(gDetruitsThreads, tour + 1);
  }
}

TEST_F(Threads, TemporariesOfEachThreadAreCollectedByIt) {
  constexpr int kParThread = 5000;
  std::barrier depart(kThreads);
  SurThreads(kThreads, [&](int) {
    depart.arrive_and_wait();
    for (int tour = 0; tour < 4; ++tour) {
      std::vector<TCompteThreads*> gardes;
      for (int i = 0; i < kParThread; ++i) {
        auto* t = Nouveau<TCompteThreads>(true);
        if (i % 7 == 0) {
          t->SetTemporaire(false);  // taken out: never freed by the collector
          gardes.push_back(t);
        }
      }
      TSingletonRamasseMiettes::Collecter();
      for (TCompteThreads* t : gardes) t->Liberer();
    }
  });
  EXPECT_EQ(gDetruitsThreads, kThreads * 4 * kParThread);
}

// The collector is made by whichever thread makes the first temporary.
TEST_F(Threads, FirstTemporariesOnSeveralThreadsMakeOneCollector) {
  TSingletonRamasseMiettes::Finaliser();
  ASSERT_EQ(TSingletonRamasseMiettes::Service(false), nullptr);
  std::barrier depart(kThreads);
  std::vector<TServiceRamasseMiettes*> vus(kThreads);
  SurThreads(kThreads, [&](int n) {
    depart.arrive_and_wait();
    Nouveau<TCompteThreads>(true);
    vus[n] = TSingletonRamasseMiettes::Service(false);
    TSingletonRamasseMiettes::Collecter();
  });
  ASSERT_NE(vus[0], nullptr);
  for (TServiceRamasseMiettes* s : vus) EXPECT_EQ(s, vus[0]);
  EXPECT_EQ(gDetruitsThreads, kThreads);
}

class TStockageEssai : public TStockageParThread {
 public:
  TQ_CLASSE(TStockageEssai, TStockageParThread)
  ~TStockageEssai() override { LibererTout(); }

 protected:
  TObject* CreerDonnees() override { return new TListeObjets(true); }
};

TEST_F(Threads, PerThreadStoragesGiveEachThreadItsOwnData) {
  TStockageEssai stockage;
  std::vector<TObject*> donnees(kThreads);
  std::barrier fin(kThreads);  // every thread alive until all are done
  SurThreads(kThreads, [&](int n) {
    for (int i = 0; i < 200; ++i) {
      TObject* d = stockage.GetDonnees();
      if (i == 0) donnees[n] = d;
      EXPECT_EQ(d, donnees[n]);
      stockage.Nettoyer();
    }
    fin.arrive_and_wait();
  });
  std::sort(donnees.begin(), donnees.end());
  EXPECT_EQ(std::unique(donnees.begin(), donnees.end()), donnees.end());
  stockage.Nettoyer();
  EXPECT_LE(stockage.NombreThreads(), 1);
}

}  // namespace
}  // namespace tq
