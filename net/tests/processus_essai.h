// A child process of a test: started with a controlled environment, its
// standard output read line by line, stopped at the end. Test support only.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace tq {

class TProcessusEssai {
 public:
  TProcessusEssai() = default;
  TProcessusEssai(const TProcessusEssai&) = delete;
  TProcessusEssai& operator=(const TProcessusEssai&) = delete;
  ~TProcessusEssai() { Arreter(); }

  // args[0] is the program; variables are added to PATH, HOME and TMPDIR.
  bool Lancer(std::vector<std::string> args, std::vector<std::string> variables = {}) {
    int tube[2];
    if (::pipe(tube) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (const char* v : {"PATH", "HOME", "TMPDIR"})
      if (const char* x = std::getenv(v)) variables.push_back(std::string(v) + "=" + x);
    std::vector<char*> envp;
    for (auto& e : variables) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int r = ::posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(tube[1]);
    sortie_ = ::fdopen(tube[0], "r");
    if (r != 0) pid_ = 0;
    return r == 0 && sortie_;
  }

  // The next line without its end; false at the end of the output.
  bool LireLigne(std::string& ligne) {
    ligne.clear();
    if (!sortie_) return false;
    for (int c; (c = std::fgetc(sortie_)) != EOF;) {
      if (c == '\n') return true;
      ligne += static_cast<char>(c);
    }
    return !ligne.empty();
  }

  // The child's process id (0: none), to stop and continue it.
  pid_t Pid() const { return pid_; }

  // The wait for its end, without a signal: its status (-1 when there was
  // no child).
  int Attendre() {
    int statut = -1;
    if (pid_ > 0) {
      ::waitpid(pid_, &statut, 0);
      pid_ = 0;
    }
    if (sortie_) std::fclose(sortie_);
    sortie_ = nullptr;
    return statut;
  }

  // SIGTERM, then the wait: the child's status as waitpid gives it (-1 when
  // there was no child).
  int Arreter() {
    int statut = -1;
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, &statut, 0);
      pid_ = 0;
    }
    if (sortie_) std::fclose(sortie_);
    sortie_ = nullptr;
    return statut;
  }

 private:
  pid_t pid_ = 0;
  FILE* sortie_ = nullptr;
};

}  // namespace tq
