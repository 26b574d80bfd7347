/*
 * Reduces the condition of a path's volume to one state byte and an optional message.
 * LecteurDuChemin climbs to the mount point, Chercher tries to list it, and EtatDisque combines
 * the resulting errno with the free space from statvfs. State and error value are set together,
 * because the message text is drawn from the error. EstAccessible turns the state into a yes or
 * no.
 */
#include "base/fichiers/disque_infos.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "base/core/ressources.h"
#include "base/text/nom_systeme.h"
#include "platform/fichiers/chemins.h"

namespace tq {

namespace {

constexpr uint8_t kInconnu = 0, kCheminIntrouvable = 3, kFichiersPresents = 5, kVide = 6,
                  kPasPret = 7, kPlein = 9, kCorrompu = 10, kProtegeEcriture = 12, kReseau = 13;

// A lone "/" is kept, since stripping it would leave an empty path: "/mnt/" gives "/mnt".
std::string SansSeparateurFinal(std::string c) {
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  return c;
}

// 0 when the folder could be listed (trouve: it holds an entry), else the errno.
int Chercher(const std::string& dossier, bool& trouve) {
  trouve = false;
  DIR* d = ::opendir(dossier.c_str());
  if (!d) return errno;
  // readdir returns null both at the end and on failure; only errno, cleared beforehand, tells
  // them apart.
  errno = 0;
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n != "." && n != "..") {
      trouve = true;
      break;
    }
  }
  // Saved before closedir, which may change errno.
  int erreur = trouve ? 0 : errno;
  ::closedir(d);
  return erreur;
}

}  // namespace

uint8_t TDisqueInfos::EtatDepuisErreur(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return kCheminIntrouvable;
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
      return kPasPret;
    case ENOSPC:
    case EDQUOT:
      return kPlein;
    case EIO:
      return kCorrompu;
    case EROFS:
      return kProtegeEcriture;
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENOTCONN:
    case ESTALE:
      return kReseau;
    // A permission refusal such as EACCES ends up here, as unknown.
    default:
      return kInconnu;
  }
}

std::string TDisqueInfos::LecteurDuChemin(const std::string& chemin) {
  if (chemin.empty()) return {};
  std::string c = SansSeparateurFinal(NomSysteme(chemin));
  struct stat st;
  // Nearest existing folder, then up while the device stays the same.
  while (::stat(c.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::string p = DossierDe(c);
    // A parent equal to its child means the top is reached; without this test the loop would not
    // end.
    if (p == c) return {};
    c = p;
  }
  for (;;) {
    std::string p = DossierDe(c);
    struct stat sp;
    // With a volume mounted on /mnt/usb, a file in /mnt/usb/a climbs from /mnt/usb/a to /mnt/usb
    // and stops there, as /mnt has another st_dev. st can stay that of the starting folder,
    // because each step accepted so far is on the same device.
    if (p == c || ::stat(p.c_str(), &sp) != 0 || sp.st_dev != st.st_dev) break;
    c = p;
  }
  return NomInterne(c);
}

uint8_t TDisqueInfos::EtatDisque(const std::string& chemin, std::string* message, bool estLecteur) {
  std::string lecteur = estLecteur ? chemin : LecteurDuChemin(chemin);
  std::string systeme = NomSysteme(lecteur);
  bool trouve = false;
  int erreur = lecteur.empty() ? ENOENT : Chercher(systeme, trouve);
  uint8_t etat;
  if (erreur != 0) {
    etat = EtatDepuisErreur(erreur);
  } else {
    struct statvfs sv;
    // Fullness is tested before entries, so a full volume gives 9 whether or not it holds files.
    // File systems that report zero blocks are excluded, or they would look full.
    if (::statvfs(systeme.c_str(), &sv) == 0 && sv.f_blocks > 0 && sv.f_bavail == 0) {
      etat = kPlein;
      erreur = ENOSPC;
    } else if (trouve) {
      etat = kFichiersPresents;
    } else {
      etat = kVide;
      // No call failed here; the value only selects the system text for the message.
      erreur = ENODATA;
    }
  }
  if (message) {
    message->clear();
    if (etat != kFichiersPresents) {
      // Only "unknown" has a text of its own; the others take the system's.
      std::string texte = etat == kInconnu ? TraduireDefaut("DisqueVolumeInformationsInconnu") : "";
      if (texte.empty()) texte = MessageSysteme(erreur);
      std::string avecSeparateur = lecteur;
      if (avecSeparateur.empty() || avecSeparateur.back() != '/') avecSeparateur += '/';
      *message = texte + " (" + avecSeparateur + ")";
    }
  }
  return etat;
}

bool TDisqueInfos::EstAccessible(const std::string& chemin, std::string* message, bool estLecteur) {
  uint8_t e = EtatDisque(chemin, message, estLecteur);
  // A true answer may still come with a message, as states 6 and 9 fill it.
  return e == 2 || e == kFichiersPresents || e == kVide || e == kPlein;
}

}  // namespace tq
