// The demonstration program of the application object, run as a child
// process and stopped by signals.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/tests/chemins_essai.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ContenuDemoApplication(const std::string& f) {
  std::ostringstream o;
  o << std::ifstream(f).rdbuf();
  return o.str();
}

// Whether process pid ignores signal s (its SigIgn mask in /proc).
bool SignalIgnore(pid_t pid, int s) {
  std::istringstream statut(ContenuDemoApplication("/proc/" + std::to_string(pid) + "/status"));
  for (std::string ligne; std::getline(statut, ligne);)
    if (ligne.rfind("SigIgn:", 0) == 0) return (std::stoull(ligne.substr(7), nullptr, 16) >> (s - 1)) & 1;
  return false;
}

struct Cas {
  bool service;
  int signal;
};

class DemoApplication : public ::testing::TestWithParam<Cas> {
 protected:
  void SetUp() override {
    d_ = ::testing::TempDir() + "demo_" + std::to_string(::getpid());
    fs::remove_all(d_);
    fs::create_directories(d_ + "/donnees");
    fs::create_directories(d_ + "/etat");
    sortie_ = d_ + "/sortie";
  }
  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (notification_ >= 0) ::close(notification_);
    fs::remove_all(d_);
  }

  // A stand-in for systemd's notification socket.
  std::string OuvrirNotification() {
    std::string nom = d_ + "/notify";
    notification_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    struct sockaddr_un a {};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, nom.c_str(), sizeof a.sun_path - 1);
    EXPECT_EQ(::bind(notification_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return nom;
  }
  std::string Notification(int delaiMs) {
    struct pollfd p {notification_, POLLIN, 0};
    if (::poll(&p, 1, delaiMs) != 1) return {};
    char t[256];
    ssize_t n = ::recv(notification_, t, sizeof t, 0);
    return n > 0 ? std::string(t, static_cast<size_t>(n)) : std::string();
  }

  void Lancer(bool service, const std::string& notify) {
    // Everything the child needs is made before fork: it only redirects and
    // execs. Its environment is its own, whatever the caller's.
    std::vector<std::string> env = {"XDG_DATA_HOME=" + d_ + "/donnees", "STATE_DIRECTORY=" + d_ + "/etat",
                                    "HOME=" + d_, "XDG_CONFIG_HOME=" + d_ + "/config", "TMPDIR=" + d_,
                                    "LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"};
    if (!notify.empty()) env.push_back("NOTIFY_SOCKET=" + notify);
    std::vector<char*> envp, argv = {const_cast<char*>(tq::CheminEssai("demo_application"))};
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    if (service) argv.push_back(const_cast<char*>("-svc"));
    argv.push_back(nullptr);
    int fd = ::open(sortie_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      ::dup2(fd, 1);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(fd);
  }
  // Waits for a line starting with debut in the output (at most 20 s).
  bool AttendreSortie(const std::string& debut) {
    for (int i = 0; i < 2000; ++i) {
      std::string s = ContenuDemoApplication(sortie_);
      if (s.rfind(debut, 0) == 0 || s.find("\n" + debut) != std::string::npos) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  // The exit status, -1 when still running after 20 s.
  int AttendreFin() {
    for (int i = 0; i < 2000; ++i) {
      int statut;
      if (::waitpid(pid_, &statut, WNOHANG) == pid_) {
        pid_ = -1;
        return statut;
      }
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }

  std::string d_, sortie_;
  pid_t pid_ = -1;
  int notification_ = -1;
};

TEST_P(DemoApplication, SurvivesHangupAndStopsCleanlyOnSignal) {
  const Cas c = GetParam();
  std::string notify = c.service ? OuvrirNotification() : "";
  Lancer(c.service, notify);
  ASSERT_TRUE(AttendreSortie("pret ")) << ContenuDemoApplication(sortie_);
  std::string pret = ContenuDemoApplication(sortie_);
  if (c.service) {
    EXPECT_NE(pret.find("pret service " + d_ + "/etat/QuorvMentorade/"), std::string::npos) << pret;
    EXPECT_EQ(Notification(20000), "READY=1");
  } else {
    EXPECT_NE(pret.find("pret premier-plan " + d_ + "/donnees/QuorvMentorade/"), std::string::npos) << pret;
  }

  // The child ignores SIGHUP, so the kernel discards it when sent: once kill
  // returns, nothing pending can end the child, and it must still run.
  ASSERT_TRUE(SignalIgnore(pid_, SIGHUP));
  ASSERT_EQ(::kill(pid_, SIGHUP), 0);
  int statut;
  ASSERT_EQ(::waitpid(pid_, &statut, WNOHANG), 0) << "ended by SIGHUP";
  EXPECT_EQ(ContenuDemoApplication(sortie_).find("Finaliser"), std::string::npos);

  ASSERT_EQ(::kill(pid_, c.signal), 0);
  if (c.service) {
    // Reported stopped only once the program has finalised.
    EXPECT_EQ(Notification(20000), "STOPPING=1");
    EXPECT_NE(ContenuDemoApplication(sortie_).find("Finaliser idle="), std::string::npos);
  }
  statut = AttendreFin();
  ASSERT_TRUE(WIFEXITED(statut)) << statut;
  EXPECT_EQ(WEXITSTATUS(statut), 0);
  EXPECT_NE(ContenuDemoApplication(sortie_).find("\nFinaliser idle="), std::string::npos) << ContenuDemoApplication(sortie_);
}

INSTANTIATE_TEST_SUITE_P(Modes, DemoApplication,
                         ::testing::Values(Cas{false, SIGTERM}, Cas{false, SIGINT}, Cas{true, SIGTERM}),
                         [](const ::testing::TestParamInfo<Cas>& i) {
                           return std::string(i.param.service ? "Service" : "PremierPlan") +
                                  (i.param.signal == SIGTERM ? "Term" : "Int");
                         });

}  // namespace
