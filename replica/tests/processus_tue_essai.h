// A child process killed while it works, for the tests of writes cut short
// by SIGKILL. Test support only.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>
#include <type_traits>

#include <sys/wait.h>
#include <unistd.h>

namespace tq::essai {

// Forks a child that runs preparer, tells that it is ready, then runs
// boucle forever; the parent waits for it to be ready and, when auTravail is
// given, until auTravail() holds (what the child's work shows from outside,
// such as its temporary file: a slow child is never killed before it), then
// lets it work for up to 20 ms (drawn from aleas) and kills it with SIGKILL.
template <class Preparer, class Boucle, class AuTravail = bool (*)()>
void TuerEnfantAuTravail(std::mt19937& aleas, Preparer preparer, Boucle boucle, AuTravail auTravail = nullptr) {
  int pret[2];
  ASSERT_EQ(::pipe(pret), 0);
  pid_t pid = fork();
  if (pid == 0) {
    auto etat = preparer();
    char c = 'o';
    (void)!::write(pret[1], &c, 1);
    for (;;) boucle(etat);
  }
  ::close(pret[1]);
  char c = 0;
  ASSERT_EQ(::read(pret[0], &c, 1), 1);
  ::close(pret[0]);
  if constexpr (!std::is_same_v<AuTravail, bool (*)()>) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!auTravail() && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    EXPECT_TRUE(auTravail()) << "the child never began its work";
  }
  std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(aleas)));
  ::kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace tq::essai
