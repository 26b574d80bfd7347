/*
 * Tests, sizes, dates and deletes single files through direct system calls, with names converted
 * by NomSysteme just before each call. No state is kept between calls, and a system failure comes
 * back as false or 0. A folder never counts as a file here: its deletion is refused and its size
 * and date are 0.
 */
#include "base/fichiers/fichier.h"

#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fichiers/chemin.h"
#include "base/fichiers/masque.h"
#include "base/text/nom_systeme.h"

namespace tq {

// lstat looks at a link itself, so a link to a folder is removed like a file and its target stays.
bool TFile::Supprimer(const std::string& fichier) {
  struct stat st;
  std::string s = NomSysteme(fichier);
  return ::lstat(s.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(s.c_str()) == 0;
}

bool TFile::Existe(const std::string& fichier) {
  struct stat st;
  return ::stat(NomSysteme(fichier).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

TDateTime TFile::DateModification(const std::string& fichier) {
  int fd = ::open(NomSysteme(fichier).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st;
  // Asked of the open descriptor, so the date belongs to the very file that was opened.
  bool lu = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  if (!lu) return 0;
  struct tm t;
  if (!::localtime_r(&st.st_mtim.tv_sec, &t)) return 0;
  TDateTime jour;
  if (!EssayerEncoderDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, jour) || jour < 0) return 0;
  // A leap second gives tm_sec 60, held at 59; 123456789 ns become 123 ms.
  return jour + EncoderTemps(t.tm_hour, t.tm_min, t.tm_sec > 59 ? 59 : t.tm_sec,
                             static_cast<int>(st.st_mtim.tv_nsec / 1000000));
}

int64_t TFile::Taille(const std::string& chemin) {
  struct stat st;
  std::string nom = chemin.substr(TPath::Dossier(chemin).size());
  if (!EstMasque(nom)) {
    if (::stat(NomSysteme(chemin).c_str(), &st) != 0) return 0;
    return S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  }
  std::string dossier = TPath::Dossier(chemin);
  DIR* d = ::opendir(NomSysteme(dossier.empty() ? "." : dossier).c_str());
  if (!d) return 0;
  int64_t taille = 0;
  while (dirent* e = ::readdir(d)) {
    std::string n = NomInterne(e->d_name);
    if (n == "." || n == ".." || !CorrespondMasque(n, nom)) continue;
    if (::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 && !S_ISDIR(st.st_mode))
      taille = static_cast<int64_t>(st.st_size);
    // The first match in readdir order ends the scan, even a folder, which leaves the size at 0.
    break;
  }
  ::closedir(d);
  return taille;
}

std::string TFile::CheminComplet(const std::string& fichier) {
  return fichier.find('/') != std::string::npos ? fichier : TPath::Developper(fichier);
}

}  // namespace tq
