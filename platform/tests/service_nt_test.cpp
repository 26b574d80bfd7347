/*
 * Exercises the service object on a POSIX host: the choice of service mode, the passage from
 * running to stopped, and the messages sent to the socket named by NOTIFY_SOCKET. The fixture
 * plays the receiving end: it binds a datagram socket, publishes its name in the environment and
 * reads back what arrived. That variable belongs to the whole process, so the tests that set it
 * also remove it.
 */
#include "platform/service/service_nt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tq {
namespace {

TEST(ServiceNT, ServiceModeNeedsANameAndTheSwitch) {
  // Either name is enough, and the switch may stand anywhere in the list, in any case, after one
  // dash or a slash. A bare word, two dashes or a longer word do not count.
  struct Cas {
    const char* nom;
    const char* affichage;
    std::vector<std::string> arguments;
    bool service;
  } cas[] = {
      {"S", "", {"-svc"}, true},
      {"S", "", {"a", "/SVC"}, true},
      {"", "Affichage", {"-Svc"}, true},
      {"", "", {"-svc"}, false},
      {"S", "D", {}, false},
      {"S", "D", {"svc"}, false},
      {"S", "D", {"--svc"}, false},
      {"S", "D", {"-svcx"}, false},
  };
  for (const Cas& c : cas) {
    TServiceNTQuorv s;
    s.NomService = c.nom;
    s.NomAffichage = c.affichage;
    s.DeterminerModeService(c.arguments);
    EXPECT_EQ(s.ModeService, c.service) << c.nom << "/" << c.affichage << "/" << c.arguments.size();
  }
}

// A stand-in for systemd's notification socket.
class NotificationSystemd : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    s_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(s_, 0);
    struct sockaddr_un a {};
    a.sun_family = AF_UNIX;
    std::string nom = GetParam() ? "@tq_notify_" + std::to_string(::getpid())
                                 : ::testing::TempDir() + "tq_notify_" + std::to_string(::getpid());
    // A socket file left under the same name would make bind fail.
    if (!GetParam()) ::unlink(nom.c_str());
    std::memcpy(a.sun_path, nom.data(), nom.size());
    // An abstract address starts with a zero byte; the environment keeps the printable '@' form.
    if (GetParam()) a.sun_path[0] = '\0';
    // The length leaves out the terminating zero, which would otherwise become part of an abstract
    // name.
    ASSERT_EQ(::bind(s_, reinterpret_cast<sockaddr*>(&a),
                     static_cast<socklen_t>(offsetof(struct sockaddr_un, sun_path) + nom.size())),
              0);
    ::setenv("NOTIFY_SOCKET", nom.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("NOTIFY_SOCKET");
    ::close(s_);
  }
  // The next message, empty when none came.
  std::string Recu() {
    struct pollfd p {s_, POLLIN, 0};
    // The zero timeout never waits: a local datagram is already queued when its send returns.
    if (::poll(&p, 1, 0) != 1) return {};
    char tampon[256];
    ssize_t n = ::recv(s_, tampon, sizeof tampon, 0);
    return n > 0 ? std::string(tampon, static_cast<size_t>(n)) : std::string();
  }
  int s_ = -1;
};

TEST_P(NotificationSystemd, RunningThenStoppedOnlyOnStop) {
  TServiceNTQuorv s;
  EXPECT_EQ(s.Etat(), 0u);
  s.Demarrer();
  EXPECT_EQ(s.Etat(), kServiceEnMarche);
  EXPECT_EQ(Recu(), "READY=1");

  s.TraiterControle(2);  // not a control the service accepts
  EXPECT_EQ(s.Etat(), kServiceEnMarche);
  EXPECT_EQ(Recu(), "");

  // A requested stop changes the state only; STOPPING=1 waits for Arreter and goes out once.
  s.DemanderArret();
  EXPECT_EQ(s.Etat(), kServiceArretEnCours);
  EXPECT_FALSE(s.Arrete());
  EXPECT_EQ(Recu(), "");

  s.Arreter();
  EXPECT_EQ(s.Etat(), kServiceArrete);
  EXPECT_TRUE(s.Arrete());
  EXPECT_EQ(Recu(), "STOPPING=1");
  s.Arreter();
  EXPECT_EQ(Recu(), "");
}

INSTANTIATE_TEST_SUITE_P(CheminEtAbstrait, NotificationSystemd, ::testing::Bool());

TEST(ServiceNT, NoNotificationWithoutSocket) {
  ::unsetenv("NOTIFY_SOCKET");
  EXPECT_FALSE(NotifierSystemd("READY=1"));
  ::setenv("NOTIFY_SOCKET", "relatif", 1);
  EXPECT_FALSE(NotifierSystemd("READY=1"));
  ::unsetenv("NOTIFY_SOCKET");
  TServiceNTQuorv s;
  s.Demarrer();
  s.Arreter();
  EXPECT_TRUE(s.Arrete());
}

}  // namespace
}  // namespace tq
