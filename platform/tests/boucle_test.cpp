/*
 * Checks the run loop: the order of its steps, quitting, idle calls, exceptions, nested waits, and
 * stop signals delivered through it. Each test has its own loop and ends its runs with Terminer or
 * an escaping exception. Several handlers and steps add letters to one string, so that a single
 * comparison proves their order.
 */
#include "platform/boucle/boucle.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <csignal>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/boucle/signaux.h"

namespace tq {
namespace {

using namespace std::chrono_literals;

// Records the steps of a run as letters: "0" queue drained, "I" idle.
struct Journal {
  std::string texte;
  // The steps point to this Journal, which must outlive the run that uses them.
  TBoucle::TEtapes Etapes() {
    TBoucle::TEtapes e;
    e.FileVide = [this] { texte += '0'; };
    e.Idle = [this](bool&) { texte += 'I'; };
    return e;
  }
};

TEST(Boucle, DrainedQueueRunsGroupStepThenIdleThenWaits) {
  TBoucle b;
  Journal j;
  TBoucle::TEtapes e = j.Etapes();
  int idles = 0;
  // The first idle call posts C, which brings a second round of handler, drained queue and idle;
  // the second call quits. Hence AB, 0I, C, 0I.
  e.Idle = [&](bool&) {
    j.texte += 'I';
    if (++idles == 1)
      b.Poster([&] { j.texte += 'C'; });
    else
      b.Terminer();
  };
  b.Poster([&] { j.texte += 'A'; });
  b.Poster([&] { j.texte += 'B'; });
  b.Executer(e);
  EXPECT_EQ(j.texte, "AB0IC0I");
  EXPECT_FALSE(b.EnCours());
}

TEST(Boucle, QuitEndsAfterEarlierMessagesAndNeverEndsALaterRun) {
  TBoucle b;
  Journal j;
  b.Poster([&] { j.texte += 'A'; });
  b.Terminer();
  b.Terminer();  // a second quit for the same run
  b.Poster([&] { j.texte += 'B'; });
  // The quit keeps its place in the queue: A runs before it and B stays for later. The run ends
  // before any drained or idle step, so no other letter follows.
  b.Executer(j.Etapes());
  EXPECT_EQ(j.texte, "A");

  // The next run handles B and is ended only by its own quit.
  j.texte.clear();
  TBoucle::TEtapes e = j.Etapes();
  e.Idle = [&](bool&) {
    j.texte += 'I';
    b.Terminer();
  };
  b.Executer(e);
  EXPECT_EQ(j.texte, "B0I");
}

TEST(Boucle, IdleAskingAgainIsCalledWithoutEvents) {
  TBoucle b;
  int idles = 0, fileVide = 0;
  TBoucle::TEtapes e;
  e.FileVide = [&] { ++fileVide; };
  // Calls 1 to 3 ask for another round by setting fait to false, and the fourth quits. The drained
  // step runs again before each, hence 4 of both.
  e.Idle = [&](bool& fait) {
    if (++idles < 4)
      fait = false;
    else
      b.Terminer();
  };
  b.Executer(e);
  EXPECT_EQ(idles, 4);
  EXPECT_EQ(fileVide, 4);
}

TEST(Boucle, BlocksUntilTheNextEvent) {
  TBoucle b;
  int idles = 0;
  asio::steady_timer t(b.Contexte(), 100ms);
  t.async_wait([&](const std::error_code&) { b.Terminer(); });
  TBoucle::TEtapes e;
  e.Idle = [&](bool&) { ++idles; };
  b.Executer(e);
  // Once before the timer fires, once after it: no spinning meanwhile.
  EXPECT_LE(idles, 3);
}

TEST(Boucle, HandlerExceptionGoesToTheHandlerAndTheLoopGoesOn) {
  TBoucle b;
  std::string vu;
  TBoucle::TEtapes e;
  e.Exception = [&](std::exception_ptr x) {
    try {
      std::rethrow_exception(x);
    } catch (const std::exception& ex) {
      vu += ex.what();
    }
  };
  e.Idle = [&](bool&) { b.Terminer(); };
  b.Poster([] { throw std::runtime_error("boum"); });
  // Queued behind the throwing handler, it shows that the loop went on.
  b.Poster([&] { vu += "+suite"; });
  b.Executer(e);
  EXPECT_EQ(vu, "boum+suite");

  // Without a handler the exception leaves the run.
  b.Poster([] { throw std::runtime_error("sans"); });
  EXPECT_THROW(b.Executer({}), std::runtime_error);
  // The run must be marked as ended even when it is left by an exception.
  EXPECT_FALSE(b.EnCours());
}

TEST(Boucle, NestedWaitServesHandlersButNoStep) {
  TBoucle b;
  Journal j;
  bool attenteVue = false, fini = false, resultat = false;
  asio::steady_timer t(b.Contexte());
  b.Poster([&] {
    t.expires_after(20ms);
    // Runs inside the nested wait, and posts a second handler that the wait must serve as well
    // before its condition holds.
    t.async_wait([&](const std::error_code&) {
      attenteVue = b.AttenteEnCours();
      b.Poster([&] { fini = true; });
    });
    EXPECT_FALSE(b.AttenteEnCours());
    j.texte += '[';
    resultat = b.Attendre([&] { return fini; });
    j.texte += ']';
    b.Terminer();
  });
  b.Executer(j.Etapes());
  EXPECT_TRUE(resultat);
  EXPECT_TRUE(attenteVue);
  EXPECT_FALSE(b.AttenteEnCours());
  EXPECT_EQ(j.texte, "[]");
}

TEST(Boucle, QuitEndsANestedWait) {
  TBoucle b;
  // Starts as true, so the final false must come from Attendre. Its condition never holds, and
  // only the quit can end it.
  bool resultat = true;
  b.Poster([&] {
    b.Terminer();
    resultat = b.Attendre([] { return false; });
  });
  b.Executer({});
  EXPECT_FALSE(resultat);
}

TEST(Boucle, QuitFromAnotherThreadWakesTheLoop) {
  TBoucle b;
  std::promise<void> enMarche;
  // The other thread quits only once the loop runs, with nothing left to do.
  b.Poster([&] { enMarche.set_value(); });
  std::thread autre([&] {
    enMarche.get_future().wait();
    b.Terminer();
  });
  // With no steps and an empty queue the loop sleeps; if the quit did not wake it, the test would
  // hang here.
  b.Executer({});
  autre.join();
  EXPECT_FALSE(b.AttenteEnCours());
}

TEST(SignauxArret, TermAndIntReachTheLoopHupIsIgnored) {
  TBoucle b;
  std::string recus;
  // Must exist before the signals are raised, because by default each of the three would end the
  // process.
  TSignauxArret s(b, [&](int n) {
    // A SIGHUP that reached the loop would show as "?".
    recus += n == SIGTERM ? "T" : n == SIGINT ? "I" : "?";
    if (recus.size() == 2) b.Terminer();
  });
  b.Poster([] {
    std::raise(SIGHUP);
    std::raise(SIGTERM);
    std::raise(SIGINT);
  });
  b.Executer({});
  EXPECT_EQ(recus, "TI");
}

}  // namespace
}  // namespace tq
