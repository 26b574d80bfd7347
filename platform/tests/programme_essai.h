// Runs a program to its end with a fixed environment (PATH=/usr/bin:/bin, a
// home of the test's, the C locale) and answers its status and output.
// Test support only.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tq {

struct TSortieProgramme {
  int statut = -1;
  std::string texte;  // stdout and stderr
};

inline TSortieProgramme ExecuterProgramme(std::vector<std::string> argv, const std::string& home) {
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + home, "LANG=C", "PYTHONDONTWRITEBYTECODE=1"};
  std::vector<char*> a, e;
  for (auto& s : argv) a.push_back(s.data());
  a.push_back(nullptr);
  for (auto& s : env) e.push_back(s.data());
  e.push_back(nullptr);
  int tube[2];
  TSortieProgramme r;
  if (::pipe2(tube, O_CLOEXEC) != 0) return r;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(tube[1], 1);
    ::dup2(tube[1], 2);
    ::execve(a[0], a.data(), e.data());
    ::_exit(127);
  }
  ::close(tube[1]);
  char t[4096];
  ssize_t n;
  while ((n = ::read(tube[0], t, sizeof t)) > 0) r.texte.append(t, static_cast<size_t>(n));
  ::close(tube[0]);
  int s = 0;
  ::waitpid(pid, &s, 0);
  r.statut = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return r;
}

}  // namespace tq
