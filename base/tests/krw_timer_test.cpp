#include "base/application/krw_timer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/boucle/boucle.h"

namespace tq {
namespace {

// Runs the main loop until fin fires (the test's own timer).
void Boucler() { TBoucle::Principale().Executer({}); }

std::unique_ptr<TKrwTimer> Fin(uint32_t ms) {
  auto t = std::make_unique<TKrwTimer>();
  t->SetInterval(ms);
  t->SetOnTimer([](TObject* sender) {
    static_cast<TKrwTimer*>(sender)->SetEnabled(false);
    TBoucle::Principale().Terminer();
  });
  return t;
}

TEST(KrwTimer, FiresRepeatedlyWhileEnabled) {
  TKrwTimer t;
  EXPECT_TRUE(t.Enabled());
  EXPECT_EQ(t.Interval(), 1000u);
  int n = 0;
  t.SetInterval(5);
  t.SetOnTimer([&](TObject* sender) {
    EXPECT_EQ(sender, &t);
    if (++n == 3) TBoucle::Principale().Terminer();
  });
  Boucler();
  EXPECT_EQ(n, 3);
}

TEST(KrwTimer, DisabledOrZeroIntervalNeverFires) {
  int n = 0;
  TKrwTimer arrete, nul;
  arrete.SetInterval(1);
  arrete.SetOnTimer([&](TObject*) { ++n; });
  arrete.SetEnabled(false);
  nul.SetOnTimer([&](TObject*) { ++n; });
  nul.SetInterval(0);
  auto fin = Fin(40);
  Boucler();
  EXPECT_EQ(n, 0);
}

TEST(KrwTimer, TheEventMayFreeItsTimer) {
  auto t = std::make_unique<TKrwTimer>();
  int n = 0;
  t->SetInterval(1);
  t->SetOnTimer([&](TObject*) {
    ++n;
    t.reset();
  });
  auto fin = Fin(40);
  Boucler();
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(t);
}

TEST(KrwTimer, FreedTimerDropsAFiringAlreadyDue) {
  int n = 0;
  auto t = std::make_unique<TKrwTimer>();
  t->SetInterval(1);
  t->SetOnTimer([&](TObject*) { ++n; });
  // Its firing is due while another handler runs, and the timer goes then.
  TBoucle::Principale().Poster([&] {
    auto debut = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - debut < std::chrono::milliseconds(10)) {
    }
    t.reset();
  });
  auto fin = Fin(30);
  Boucler();
  EXPECT_EQ(n, 0);
}

TEST(KrwTimer, FiresDuringANestedWait) {
  bool fini = false;
  TKrwTimer t;
  t.SetInterval(5);
  t.SetOnTimer([&](TObject*) { fini = true; });
  bool attendu = false;
  TBoucle::Principale().Poster([&] {
    attendu = TBoucle::Principale().Attendre([&] { return fini; });
    TBoucle::Principale().Terminer();
  });
  Boucler();
  EXPECT_TRUE(attendu);
}

}  // namespace
}  // namespace tq
