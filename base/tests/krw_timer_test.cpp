#include "base/application/krw_timer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/boucle/boucle.h"

namespace tq {
namespace {

// Runs the main loop until fin fires (the test's own timer).
void Boucler() { TBoucle::Principale().Executer({}); }

// A timer of 1 ms made after the timers under test, that ends the loop at its
// third firing: by then a timer of 1 ms due before it has had two chances to
// fire, whatever the machine's speed, since due timers fire in deadline order.
std::unique_ptr<TKrwTimer> Fin() {
  auto t = std::make_unique<TKrwTimer>();
  t->SetInterval(1);
  // The timer may copy its event before calling it: the count lives outside.
  t->SetOnTimer([n = std::make_shared<int>(0)](TObject* sender) {
    if (++*n < 3) return;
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
  auto fin = Fin();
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
  auto fin = Fin();
  Boucler();
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(t);
}

TEST(KrwTimer, FreedTimerDropsAFiringAlreadyDue) {
  int n = 0;
  auto t = std::make_unique<TKrwTimer>();
  t->SetInterval(1);
  t->SetOnTimer([&](TObject*) { ++n; });
  // Its firing is due while another handler runs (which waits until its
  // interval has surely passed), and the timer goes then.
  auto debut = std::chrono::steady_clock::now();
  TBoucle::Principale().Poster([&] {
    while (std::chrono::steady_clock::now() - debut < std::chrono::milliseconds(2)) {
    }
    t.reset();
  });
  auto fin = Fin();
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
