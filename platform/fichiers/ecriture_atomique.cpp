/*
 * Prepares new content in a randomly named sibling of the target and syncs it before giving it the
 * target's name, so that readers find the old state or the complete new one. Replacing goes
 * through TRemplacementAtomique, whose open descriptor marks a replacement in progress; exclusive
 * creation links the temporary instead of renaming it. The temporary lies in the target's folder
 * because neither rename nor link works across file systems. The sweep recognises leftovers by the
 * same suffix and letter count that name new ones.
 */
#include "platform/fichiers/ecriture_atomique.h"

#include "platform/fichiers/chemins.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace tq {

namespace {

// Takes the code as a parameter because cleanup done before the report may change errno. The
// constant false lets callers report and return in one statement.
bool Echec(std::string* erreur, const std::string& quoi, int e) {
  if (erreur) *erreur = quoi + " : " + std::strerror(e);
  return false;
}

constexpr std::string_view kSuffixeTemporaire = ".tmp";
constexpr size_t kLettresTemporaire = 6;  // the X of mkostemp's pattern

// A new temporary file beside chemin (mode 0600, or that of modeleDeMode);
// its descriptor, or -1 with errno set.
int CreerTemporaire(const std::string& chemin, std::string& temporaire, const struct stat* modeleDeMode) {
  // mkostemp writes its letters over the X in place, so temporaire ends with the real name:
  // "a.txt" may become "a.txt.tmpk3Zq9B".
  temporaire = chemin + std::string(kSuffixeTemporaire) + std::string(kLettresTemporaire, 'X');
  int fd = mkostemp(temporaire.data(), O_CLOEXEC);
  // The mask drops the file type from st_mode: 0100644 becomes 0644.
  if (fd >= 0 && modeleDeMode) ::fchmod(fd, modeleDeMode->st_mode & 07777);
  return fd;
}

bool EcrireTout(int fd, std::string_view contenu) {
  const char* p = contenu.data();
  size_t reste = contenu.size();
  while (reste > 0) {
    ssize_t n = ::write(fd, p, reste);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may accept only part of the bytes; the next turn goes on after them.
    p += n;
    reste -= static_cast<size_t>(n);
  }
  return true;
}

// Writes contenu to a new temporary file beside chemin, flushed and closed;
// its name goes to temporaire.
bool EcrireTemporaire(const std::string& chemin, std::string_view contenu, std::string& temporaire,
                      std::string* erreur, const struct stat* modeleDeMode) {
  int fd = CreerTemporaire(chemin, temporaire, modeleDeMode);
  if (fd < 0) return Echec(erreur, chemin, errno);
  // The data must be on disk before the final name points to it, or a crash could leave that name
  // on a partial file.
  if (!EcrireTout(fd, contenu) || ::fsync(fd) != 0) {
    int e = errno;
    ::close(fd);
    ::unlink(temporaire.c_str());
    return Echec(erreur, chemin, e);
  }
  // Some file systems report a failed write only at close.
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(temporaire.c_str());
    return Echec(erreur, chemin, e);
  }
  return true;
}

}  // namespace

// A rename or a link changes the folder, not the file, so syncing the file does not make its new
// name durable.
bool SynchroniserDossier(const std::string& chemin) {
  bool ok = false;
  int dfd = ::open(DossierDe(chemin).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ok = ::fsync(dfd) == 0;
    ::close(dfd);
  }
  return ok;
}

int SupprimerTemporairesAbandonnes(const std::string& chemin) {
  const std::string prefixe = NomDe(chemin) + std::string(kSuffixeTemporaire);
  // A path without a last element, such as "d/", would leave the bare suffix as prefix and match
  // names that belong to no target.
  if (prefixe.size() == kSuffixeTemporaire.size()) return 0;
  const std::string dossier = DossierDe(chemin);
  DIR* d = ::opendir(dossier.c_str());
  if (!d) return 0;
  int supprimes = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view nom(e->d_name);
    // For "a.txt" the prefix "a.txt.tmp" has 9 characters, so only names of 15 go further.
    if (nom.size() != prefixe.size() + kLettresTemporaire || nom.substr(0, prefixe.size()) != prefixe) continue;
    const std::string_view lettres = nom.substr(prefixe.size());
    if (!std::all_of(lettres.begin(), lettres.end(), [](char c) {
          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        }))
      continue;
    // Regular files only: a link or a folder of that name is not ours.
    struct stat st;
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlinkat(::dirfd(d), e->d_name, 0) == 0) ++supprimes;
  }
  ::closedir(d);
  return supprimes;
}

bool EcrireFichierAtomique(const std::string& chemin, std::string_view contenu, std::string* erreur) {
  TRemplacementAtomique remplacement;
  if (!remplacement.Ouvrir(chemin, erreur)) return false;
  if (!EcrireTout(remplacement.Descripteur(), contenu)) {
    int e = errno;
    remplacement.Abandonner();
    return Echec(erreur, chemin, e);
  }
  return remplacement.Valider(erreur);
}

bool TRemplacementAtomique::Ouvrir(const std::string& chemin, std::string* erreur) {
  // Opening again drops a replacement still in progress, together with its temporary file.
  Abandonner();
  // Keep the mode of the file being replaced (mkostemp creates 0600).
  struct stat st;
  bool existe = ::stat(chemin.c_str(), &st) == 0;
  fd_ = CreerTemporaire(chemin, temporaire_, existe ? &st : nullptr);
  if (fd_ < 0) return Echec(erreur, chemin, errno);
  chemin_ = chemin;
  return true;
}

bool TRemplacementAtomique::Valider(std::string* erreur) {
  if (fd_ < 0) return Echec(erreur, chemin_, EBADF);
  if (::fsync(fd_) != 0 || ::rename(temporaire_.c_str(), chemin_.c_str()) != 0) {
    int e = errno;
    Abandonner();
    // Callers that pass no erreur, such as TFichierPartage, read the cause from errno, which the
    // cleanup may have changed.
    errno = e;
    return Echec(erreur, chemin_, e);
  }
  // The rename is done by now, so the result stays true whatever the folder sync answers.
  SynchroniserDossier(chemin_);
  ::close(fd_);
  // Marks the replacement as finished, so that the destructor does nothing more.
  fd_ = -1;
  return true;
}

void TRemplacementAtomique::Abandonner() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temporaire_.c_str());
  fd_ = -1;
}

bool CreerFichierExclusif(const std::string& chemin, std::string_view contenu, bool* existait,
                          std::string* erreur) {
  if (existait) *existait = false;
  std::string temporaire;
  if (!EcrireTemporaire(chemin, contenu, temporaire, erreur, nullptr)) return false;
  // link, unlike rename, never replaces what is there.
  int r = ::link(temporaire.c_str(), chemin.c_str());
  // Kept before unlink can change it. Unlinking drops only the temporary name: after a successful
  // link the content lives on under chemin.
  int e = errno;
  ::unlink(temporaire.c_str());
  if (r != 0) {
    if (existait) *existait = e == EEXIST;
    return Echec(erreur, chemin, e);
  }
  SynchroniserDossier(chemin);
  return true;
}

}  // namespace tq
