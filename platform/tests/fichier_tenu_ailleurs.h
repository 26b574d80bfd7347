// A file held open by another process for the life of the object: what a
// second program on the same base looks like to the shared-file locks.
#pragma once

#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/fichiers/fichier_partage.h"

namespace tq {

class TFichierTenuAilleurs {
 public:
  TFichierTenuAilleurs(const std::string& chemin, TModeFichier mode) {
    int pret[2];
    if (::pipe(tube_) != 0 || ::pipe(pret) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(tube_[1]);
      TFichierPartage f;
      char c = f.Ouvrir(chemin, mode, false) ? 'o' : 'n';
      (void)!::write(pret[1], &c, 1);
      (void)!::read(tube_[0], &c, 1);
      _exit(0);
    }
    char c = 0;
    ouvert_ = pid_ > 0 && ::read(pret[0], &c, 1) == 1 && c == 'o';
    ::close(pret[0]);
    ::close(pret[1]);
  }
  ~TFichierTenuAilleurs() { Liberer(); }
  TFichierTenuAilleurs(const TFichierTenuAilleurs&) = delete;
  TFichierTenuAilleurs& operator=(const TFichierTenuAilleurs&) = delete;

  // True when the other process opened the file in its mode.
  bool Ouvert() const { return ouvert_; }
  // The other process closes the file and ends.
  void Liberer() {
    for (int& d : tube_) {
      if (d >= 0) ::close(d);
      d = -1;
    }
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  int tube_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool ouvert_ = false;
};

}  // namespace tq
