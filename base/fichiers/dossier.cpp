/*
 * Lists, counts, copies and deletes the contents of folders. Each walk goes through Parcourir,
 * which classifies an entry and passes it to a callback; the recursive functions carry a depth
 * that governs link following and bounds the descent. Counting and copying gather sub-folder names
 * and recurse once the listing is closed, whereas deletion recurses inside the walk and holds one
 * open handle per level. Copying passes over files it cannot copy, while deletion stops at the
 * first failure and returns it.
 */
#include "base/fichiers/dossier.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/fichiers/chemin.h"
#include "base/fichiers/masque.h"
#include "base/serialisation/formatter.h"
#include "base/text/nom_systeme.h"
#include "platform/dossiers/dossiers.h"

namespace tq {

TQ_RESSOURCE(WZDirectory, RS_fioI, "Impossible de supprimer le fichier \"%0:s/%1:s\" (ATTR=%2:x) : %3:s.");
TQ_RESSOURCE(WZDirectory, RS_fioIm, "Impossible de supprimer le dossier \"%s\" : %s.");

namespace {

struct TraceModuleWZDirectory {
  TraceModuleWZDirectory() { TracerMessageModule("Initialisation du module WZDirectory."); }
  ~TraceModuleWZDirectory() { TracerMessageModule("Finalisation du module WZDirectory."); }
} traceModuleDossier;

// Counting and copying silently leave out what lies deeper. Deletion does not empty a folder at
// this depth, so rmdir reports an error if it still has contents.
constexpr int kProfondeurMaximaleDossiers = 128;

enum class GenreEntree { Fichier, Dossier, LienDossier };

struct Entree {
  std::string Nom;  // code page 1252
  GenreEntree G;
  // Describes the entry itself: for a link, the link and not its target.
  struct stat St;
};

// Below the folder a caller named, a link in the last component is never
// followed (the entry was seen as a folder, but may have been replaced since).
DIR* Ouvrir(const std::string& dossier, bool suivreLien) {
  int fd = ::open(NomSysteme(dossier).c_str(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC | (suivreLien ? 0 : O_NOFOLLOW));
  if (fd < 0) return nullptr;
  DIR* d = ::fdopendir(fd);
  // On success the stream owns fd and closedir closes it; only a failure leaves it to be closed
  // here.
  if (!d) ::close(fd);
  return d;
}

// Calls f for each entry but "." and ".."; stops when f answers false. The
// folder itself is followed through a link only at depth 0.
template <class F>
void Parcourir(const std::string& dossier, int profondeur, F f) {
  DIR* d = Ouvrir(dossier, profondeur == 0);
  // A folder that cannot be opened looks empty to the callers: a count gives 0, and
  // SupprimerFichiers reports no error.
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    Entree en{NomInterne(n), GenreEntree::Fichier, {}};
    // Looked up by its raw name relative to the open handle, so renaming the folder meanwhile does
    // not matter. An entry that has vanished since readdir is skipped.
    if (::fstatat(::dirfd(d), e->d_name, &en.St, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // Filled by a second lookup that follows the link, to single out links to folders. A dangling
    // link stays a Fichier.
    struct stat cible;
    if (S_ISDIR(en.St.st_mode))
      en.G = GenreEntree::Dossier;
    else if (S_ISLNK(en.St.st_mode) && ::fstatat(::dirfd(d), e->d_name, &cible, 0) == 0 &&
             S_ISDIR(cible.st_mode))
      en.G = GenreEntree::LienDossier;
    if (!f(en)) break;
  }
  ::closedir(d);
}

std::string Enfant(const std::string& dossier, const std::string& nom) {
  return !dossier.empty() && dossier.back() == '/' ? dossier + nom : dossier + "/" + nom;
}

// The Windows attribute word of an entry, as the messages show it.
unsigned Attributs(const Entree& e) {
  // A read-only regular file named ".x" gives 0x1 + 0x2 + 0x20 = 0x23; a writable link to a folder
  // named "d" gives 0x10 + 0x400 = 0x410.
  unsigned a = 0;
  if (!(e.St.st_mode & S_IWUSR)) a |= 0x1;
  if (!e.Nom.empty() && e.Nom[0] == '.') a |= 0x2;
  if (e.G != GenreEntree::Fichier) a |= 0x10;
  if (S_ISREG(e.St.st_mode)) a |= 0x20;
  if (S_ISLNK(e.St.st_mode)) a |= 0x400;
  return a;
}

// Deletions never raise, even on a damaged translation of their texts.
std::string Message(const TChaineRessource& r, std::initializer_list<TArgFormat> args) {
  try {
    return Formater(ChargerRessource(r), args);
  } catch (const EConvertError&) {
    return Formater(r.Defaut, args);
  }
}

bool CopierFichier(const std::string& source, const std::string& destination) {
  // Non-blocking so that a pipe or a device is refused, not waited on.
  int in = ::open(NomSysteme(source).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return false;
  struct stat st;
  // Checked on the open descriptor, so the answer concerns the very file that will be read.
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  std::string dest = NomSysteme(destination);
  // O_EXCL refuses an existing name, even one that appeared after the caller's own test. The mask
  // drops the set-user, set-group and sticky bits.
  int out = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  char tampon[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    // write may take less than asked: if 40000 of 65536 bytes go through, the next turn asks for
    // the other 25536.
    for (ssize_t fait = 0; ok && fait < n;) {
      ssize_t w = ::write(out, tampon + fait, static_cast<size_t>(n - fait));
      if (w < 0 && errno == EINTR) continue;
      // Zero counts as failure too, otherwise the loop could turn forever without progress.
      ok = w > 0;
      fait += w;
    }
    if (!ok) break;
  }
  // Set after the last write, which would itself change the modification time. A failure here does
  // not fail the copy.
  const struct timespec temps[2] = {st.st_atim, st.st_mtim};
  if (ok) ::futimens(out, temps);
  // close stands first so that it runs even when ok is already false; it can also report a delayed
  // write error.
  ok = ::close(out) == 0 && ok;
  ::close(in);
  // Removes a partial copy. O_EXCL guarantees that the file was created by this call, so no
  // earlier file is lost.
  if (!ok) ::unlink(dest.c_str());
  return ok;
}

int CompterRecursif(const std::string& dossier, int profondeur) {
  int n = 0;
  std::vector<std::string> sous;
  Parcourir(dossier, profondeur, [&](const Entree& e) {
    // Files whose name starts with "." are counted, but folders named that way are not entered,
    // nor are links to folders.
    if (e.G == GenreEntree::Fichier) ++n;
    else if (e.G == GenreEntree::Dossier && e.Nom[0] != '.') sous.push_back(e.Nom);
    return true;
  });
  if (profondeur < kProfondeurMaximaleDossiers)
    for (const std::string& s : sous) n += CompterRecursif(Enfant(dossier, s), profondeur + 1);
  return n;
}

void Copier(const std::string& source, const std::string& destination,
            const std::function<void()>& progression, bool creerDossiers, int profondeur) {
  std::vector<std::string> fichiers, sous;
  Parcourir(source, profondeur, [&](const Entree& e) {
    if (e.G == GenreEntree::Fichier) fichiers.push_back(e.Nom);
    else if (e.G == GenreEntree::Dossier && e.Nom[0] != '.') sous.push_back(e.Nom);
    return true;
  });
  for (const std::string& f : fichiers) {
    // Created only once there is a file to put in it, so a source without files leaves no folder
    // behind unless creerDossiers is set.
    if (!TDirectory::Existe(destination)) TDirectory::Creer(destination);
    std::string cible = Enfant(destination, f);
    // lstat also sees a dangling link, which therefore counts as an existing target.
    struct stat st;
    if (::lstat(NomSysteme(cible).c_str(), &st) == 0) continue;  // never overwritten
    // progression runs once per file really copied, not for those skipped or failed.
    if (CopierFichier(Enfant(source, f), cible) && progression) progression();
  }
  if (creerDossiers && !sous.empty() && !TDirectory::Existe(destination)) TDirectory::Creer(destination);
  if (profondeur < kProfondeurMaximaleDossiers)
    for (const std::string& s : sous)
      Copier(Enfant(source, s), Enfant(destination, s), progression, creerDossiers, profondeur + 1);
}

TResultatSuppression SupprimerContenu(const std::string& dossier, const std::string& masque, int profondeur);

TResultatSuppression SupprimerDossier(const std::string& dossier, bool avecFichiers, int profondeur) {
  TResultatSuppression erreur;
  // Contents are walked at depth 1 or more, so if the last component of the path given to
  // Supprimer is a link, it is not opened and rmdir then fails on it. SupprimerFichiers starts at
  // 0 and does go through such a link.
  if (avecFichiers && profondeur < kProfondeurMaximaleDossiers)
    erreur = SupprimerContenu(dossier, "*.*", profondeur + 1);
  if (::rmdir(NomSysteme(dossier).c_str()) != 0) {
    TErreurSuppression e{Message(WZDirectory_RS_fioIm, {dossier, MessageSysteme(errno)}), {}};
    if (!erreur) return e;
    // The first cause stays on top. If c in a/b cannot be deleted, Supprimer on a returns the
    // error of c, with the rmdir failures of b and then a as its Enfants.
    erreur->Enfants.push_back(std::move(e));
  }
  return erreur;
}

TResultatSuppression SupprimerContenu(const std::string& dossier, const std::string& masque, int profondeur) {
  TResultatSuppression erreur;
  Parcourir(dossier, profondeur, [&](const Entree& e) {
    // The mask applies to this level only, and to folders as well: a folder that matches is
    // deleted with its contents, one that does not is left alone and not searched.
    if (!CorrespondMasque(e.Nom, masque)) return true;
    std::string chemin = Enfant(dossier, e.Nom);
    if (e.G == GenreEntree::Dossier) {
      // The depth is passed unchanged because SupprimerDossier adds the one itself.
      erreur = SupprimerDossier(chemin, true, profondeur);
    } else if (::unlink(NomSysteme(chemin).c_str()) != 0) {
      // A link to a folder is a file here: the link goes, never its target.
      std::string systeme = MessageSysteme(errno);
      erreur = TErreurSuppression{Message(WZDirectory_RS_fioI, {dossier, e.Nom, Attributs(e), systeme}), {}};
    }
    // Ends the walk at the first failure; the entries not yet visited stay in place.
    return !erreur;
  });
  return erreur;
}

}  // namespace

bool TDirectory::Creer(const std::string& dossier) {
  if (dossier.empty()) return false;
  CreerDossiers(NomSysteme(dossier));
  // Success is judged by the outcome, so a folder that was already there also gives true.
  return TPath::Existe(dossier);
}

bool TDirectory::Existe(const std::string& dossier) {
  struct stat st;
  return ::stat(NomSysteme(dossier).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> TDirectory::ListerFichiers(const std::string& dossier) {
  std::vector<std::string> noms;
  Parcourir(dossier, 0, [&](const Entree& e) {
    if (e.G == GenreEntree::Fichier) noms.push_back(e.Nom);
    return true;
  });
  // readdir gives no fixed order; sorting makes the result repeatable.
  std::sort(noms.begin(), noms.end());
  return noms;
}

int TDirectory::NombreFichiers(const std::string& dossier) {
  return static_cast<int>(ListerFichiers(dossier).size());
}

int TDirectory::NombreFichiersRecursif(const std::string& dossier) { return CompterRecursif(dossier, 0); }

void TDirectory::CopierFichiers(const std::string& source, const std::string& destination,
                                const std::function<void()>& progression, bool creerDossiers) {
  Copier(source, destination, progression, creerDossiers, 0);
}

TResultatSuppression TDirectory::SupprimerFichiers(const std::string& dossier, const std::string& masque) {
  return SupprimerContenu(dossier, masque, 0);
}

TResultatSuppression TDirectory::Supprimer(const std::string& dossier, bool avecFichiers) {
  return SupprimerDossier(dossier, avecFichiers, 0);
}

}  // namespace tq
