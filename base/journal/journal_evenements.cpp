/*
 * Writes the program's events to an HTML page, one script call per line after a fixed head.
 * AjouterEvenement filters by category and level, has Sauvegarder set aside a file that has grown
 * too large, then passes the event to Ecrire, which opens the file on demand and leaves it open.
 * Texts arrive in code page 1252 and are written as UTF-8, escaped for a JavaScript string. The
 * singleton holds one shared journal, created at the first declaration or Instance call and freed
 * by Finaliser.
 */
#include "base/journal/journal_evenements.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/application/application_quorv.h"
#include "base/fichiers/dossier.h"
#include "base/text/conversion.h"
#include "base/text/nom_systeme.h"

namespace tq {

namespace {

const char kHexa[] = "0123456789ABCDEF";

std::string Joindre(const std::string& dossier, const std::string& nom) {
  if (dossier.empty()) return nom;
  return dossier.back() == '/' ? dossier + nom : dossier + "/" + nom;
}

std::string Deux(int n) {
  char t[8];
  std::snprintf(t, sizeof t, "%02d", n);
  return t;
}

// write may take only part of the text or be interrupted by a signal, so it is repeated from the
// first byte not yet written. A result of 0 counts as failure, which keeps the loop from turning
// for ever.
bool EcrireTout(int fd, const std::string& texte) {
  size_t fait = 0;
  while (fait < texte.size()) {
    ssize_t n = ::write(fd, texte.data() + fait, texte.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    fait += static_cast<size_t>(n);
  }
  return true;
}

// The length of the UTF-8 sequence at s[i] and its code point; 0 when malformed.
size_t LireSequence(std::string_view s, size_t i, uint32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The leading bits give the length; a continuation byte (0x80 to 0xBF) in first place gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  // Keeps the payload bits of the first byte. For C3 A9, n is 2 and the mask 0x1F: C3 leaves 3,
  // and 3 shifted by 6 with 0x29 added gives 0xE9.
  cp = n == 1 ? c : c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    unsigned char x = static_cast<unsigned char>(s[i + k]);
    if ((x & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (x & 0x3F);
  }
  // The smallest code point allowed for each length, which refuses overlong forms: C0 80 decodes
  // to 0, below 0x80. Surrogates and values above 0x10FFFF are refused too.
  static const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Writes exactly four hexadecimal digits, so cp must not exceed 0xFFFF; the callers pass nothing
// above 0xFFFD.
void AjouterU(std::string& r, uint32_t cp) {
  r += "\\u";
  for (int d = 12; d >= 0; d -= 4) r += kHexa[(cp >> d) & 15];
}

}  // namespace

std::string TJournalEvenements::EchapperJavaScript(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 16);
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    size_t n = LireSequence(s, i, cp);
    if (n == 0) {
      // One malformed byte becomes one replacement character, and decoding tries again at the very
      // next byte, so a damaged text loses no valid sequence after it.
      AjouterU(r, 0xFFFD);
      ++i;
      continue;
    }
    switch (cp) {
      case '\\': r += "\\\\"; break;
      case '"': r += "\\\""; break;
      case '\'': r += "\\'"; break;
      case '\n': r += "\\n"; break;
      case '\r': r += "\\r"; break;
      case '\t': r += "\\t"; break;
      // Without this, an event text holding "</SCRIPT>" would close the script element in the
      // middle of the call.
      case '<': r += "\\x3C"; break;
      default:
        // U+2028 and U+2029 end a line in older JavaScript and would break the string literal;
        // control characters are written as escapes as well.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029)
          AjouterU(r, cp);
        else
          r.append(s.substr(i, n));
    }
    i += n;
  }
  return r;
}

// The order of the fields is that of the arguments AjouterEvenement receives in the page; Ecrire
// fills them in that order.
std::string TJournalEvenements::LigneEvenement(const std::array<std::string, 7>& champs) {
  std::string l = "<SCRIPT>AjouterEvenement (";
  for (size_t i = 0; i < champs.size(); ++i) {
    if (i) l += ", ";
    l += '"' + EchapperJavaScript(champs[i]) + '"';
  }
  return l + ");</SCRIPT>\r\n";
}

// Converted once, on first use, then shared by every journal.
const std::string& TJournalEvenements::EnTete() {
  static const std::string t = Cp1252VersUtf8(
#include "base/journal/en_tete_journal.inc"
                                   ) +
                               "\r\n";
  return t;
}

TJournalEvenements::TJournalEvenements(const std::string& dossier, const std::string& sousDossier,
                                       const std::string& nomBase)
    : TObjetInterfacable(nullptr, true) {
  std::string base = dossier;
  if (base.empty()) {
    // A failure to find the data folder goes to the error output and does not prevent
    // construction. With no folder set, AjouterEvenement drops its events.
    try {
      base = GetApplicationQuorv()->GetRepertoireDonnees();
    } catch (const std::exception& e) {
      std::fputs((Cp1252VersUtf8(e.what()) + "\n").c_str(), stderr);
    }
  }
  if (!base.empty()) dossier_ = Joindre(base, sousDossier.empty() ? "JournalEvenements" : sousDossier);
  if (!nomBase.empty()) nomBase_ = nomBase;
  // Sauvegarder looks this category up to record in the new file where the old one went.
  DeclarerCategorie("Interne", "Interne", {}, false, 0, 1);
}

TJournalEvenements::~TJournalEvenements() { Fermer(); }

void TJournalEvenements::DeclarerCategorie(const std::string& nom, const std::string& libelle,
                                           const std::string& texte, bool booleen, int entier, int niveauMax) {
  auto* c = new TCategorie;
  c->Nom = nom;
  c->Libelle = libelle;
  c->Texte = texte;
  c->Booleen = booleen;
  c->Entier = entier;
  c->NiveauMax = niveauMax;
  categories_.Associer(nom, c);
}

const TCategorie* TJournalEvenements::Categorie(const std::string& nom) const {
  return static_cast<const TCategorie*>(categories_.Valeur(nom));
}

// Empty without a folder, so that no file name relative to the current directory is ever formed.
std::string TJournalEvenements::NomFichier() const {
  return dossier_.empty() ? std::string() : Joindre(dossier_, nomBase_ + extension_);
}

void TJournalEvenements::AjouterEvenement(const std::string& categorie, const std::string& priorite,
                                          const std::string& description, const std::string& detail,
                                          int niveau) {
  // Everything is caught below: a journal that cannot be written must not disturb the operation it
  // reports on.
  try {
    const TCategorie* c = Categorie(categorie);
    // An unknown category is dropped, and a maximum of 0 turns a category off. With a maximum of
    // 1, level 1 is written and level 2 is not.
    if (!c || c->NiveauMax <= 0 || niveau > c->NiveauMax || dossier_.empty()) return;
    if (!TDirectory::Existe(dossier_) && !TDirectory::Creer(dossier_)) return;

    struct timespec maintenant;
    ::clock_gettime(CLOCK_REALTIME, &maintenant);
    struct tm t;
    ::localtime_r(&maintenant.tv_sec, &t);
    int ms = static_cast<int>(maintenant.tv_nsec / 1000000);
    std::string processus = std::to_string(::getpid());
    std::string date = Deux(t.tm_mday) + "/" + Deux(t.tm_mon + 1) + "/" + std::to_string(t.tm_year + 1900);
    std::string heure = Deux(t.tm_hour) + ":" + Deux(t.tm_min) + ":" + Deux(t.tm_sec) + ":" + std::to_string(ms);
    // This form goes into the name of a backup copy, hence underscores where date and heure have
    // slashes and colons.
    char horodatage[64];
    std::snprintf(horodatage, sizeof horodatage, "%02d_%02d_%02d__%02d_%02d_%02d_%03d", t.tm_mday, t.tm_mon + 1,
                  t.tm_year % 100, t.tm_hour, t.tm_min, t.tm_sec, ms);

    struct stat st;
    // Stays at -1 when no file exists yet, which never triggers a backup.
    int64_t taille = -1;
    if (fichier_ >= 0 && ::fstat(fichier_, &st) == 0)
      taille = st.st_size;
    else if (::stat(NomSysteme(NomFichier()).c_str(), &st) == 0)
      taille = st.st_size;
    // Tested before writing, so a file can pass the limit by its last event and is set aside at
    // the next one.
    if (taille > tailleMaximale_) Sauvegarder(processus, date, heure, horodatage);
    Ecrire(*c, priorite, description, detail, processus, date, heure);
  } catch (...) {
  }
}

bool TJournalEvenements::Ouvrir() {
  if (fichier_ >= 0) return true;
  std::string nom = NomSysteme(NomFichier());
  // A new file starts with the page head; an existing one is only appended to.
  int fd = ::open(nom.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) {
    if (!EcrireTout(fd, EnTete())) {
      ::close(fd);
      return false;
    }
  } else if (errno == EEXIST) {
    fd = ::open(nom.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  if (fd < 0) return false;
  fichier_ = fd;
  return true;
}

void TJournalEvenements::Fermer() {
  if (fichier_ >= 0) ::close(fichier_);
  // The -1 makes a second call harmless and tells Ouvrir to open again.
  fichier_ = -1;
}

bool TJournalEvenements::Ecrire(const TCategorie& c, const std::string& priorite, const std::string& description,
                                const std::string& detail, const std::string& processus, const std::string& date,
                                const std::string& heure) {
  if (!Ouvrir()) return false;
  // Only the caller's texts need converting; the process number, date and time are plain ASCII.
  std::array<std::string, 7> champs = {processus,
                                       Cp1252VersUtf8(c.Libelle),
                                       Cp1252VersUtf8(priorite),
                                       Cp1252VersUtf8(description),
                                       Cp1252VersUtf8(detail),
                                       date,
                                       heure};
  return EcrireTout(fichier_, LigneEvenement(champs));
}

void TJournalEvenements::Sauvegarder(const std::string& processus, const std::string& date,
                                     const std::string& heure, const std::string& horodatage) {
  // An open descriptor follows its file through the rename, so without closing it the next events
  // would go into the copy. If the rename fails, the caller's Ecrire opens the same file again and
  // carries on.
  Fermer();
  std::string copie = prefixeCopie_ + "_" + horodatage + extension_;
  // Renamed, not copied: the events already written are never lost on the way.
  if (::rename(NomSysteme(NomFichier()).c_str(), NomSysteme(Joindre(dossier_, copie)).c_str()) != 0) return;
  // Calls Ecrire directly, which skips the size test and so cannot start another backup. This
  // becomes the first event of the new file.
  if (const TCategorie* interne = Categorie("Interne"))
    Ecrire(*interne, ChargerRessource(I_JournalEvenements_RS_PrioriteInfo),
           ChargerRessource(JournalEvenements_RS_TailleMaximale),
           ChargerRessource(JournalEvenements_RS_SauvegardeDans) + copie, processus, date, heure);

  struct Copie {
    std::string nom;
    struct timespec modifie;
  };
  std::vector<Copie> copies;
  for (const std::string& nom : TDirectory::ListerFichiers(dossier_)) {
    struct stat st;
    // The prefix may stand anywhere in the name; a file that can no longer be examined is left
    // out.
    if (nom.find(prefixeCopie_) != std::string::npos && ::stat(NomSysteme(Joindre(dossier_, nom)).c_str(), &st) == 0)
      copies.push_back({nom, st.st_mtim});
  }
  // Oldest first by modification date. A rename does not change that date, so it is the time of
  // the copy's last write.
  std::stable_sort(copies.begin(), copies.end(), [](const Copie& a, const Copie& b) {
    return a.modifie.tv_sec != b.modifie.tv_sec ? a.modifie.tv_sec < b.modifie.tv_sec
                                                : a.modifie.tv_nsec < b.modifie.tv_nsec;
  });
  // Deletes from the oldest until nombreCopies_ remain: with 7 copies and 5 to keep, indexes 0 and
  // 1 go. Adding on the left avoids a subtraction that would wrap below zero when there are fewer
  // copies.
  for (size_t i = 0; i + nombreCopies_ < copies.size(); ++i)
    ::unlink(NomSysteme(Joindre(dossier_, copies[i].nom)).c_str());
}

// The program's journal.

namespace {

TJournalEvenements* gJournal = nullptr;

}  // namespace

TJournalEvenements* TSingletonJournalEvenements::Instance() {
  if (!gJournal) {
    gJournal = Nouveau<TJournalEvenements>();
    // Lets the journal outlive its last reference, since gJournal goes on pointing to it until
    // Finaliser.
    gJournal->SetLibererAZero(false);  // freed by the class finalisation
    AjouterAFinaliser();
  }
  return gJournal;
}

void TSingletonJournalEvenements::DeclarerCategorie(const std::string& nom, const std::string& libelle,
                                                    const std::string& texte, bool booleen, int entier,
                                                    int niveauMax) {
  // Goes through Instance, so declaring a category is enough to create the journal.
  Instance()->DeclarerCategorie(nom, libelle, texte, booleen, entier, niveauMax);
}

void TSingletonJournalEvenements::AjouterEvenement(const std::string& categorie, const std::string& priorite,
                                                   const std::string& description, const std::string& detail,
                                                   int niveau) {
  // Does not create the journal: events added before it exists are silently dropped.
  if (gJournal) gJournal->AjouterEvenement(categorie, priorite, description, detail, niveau);
}

bool TSingletonJournalEvenements::Existe() { return gJournal != nullptr; }

void TSingletonJournalEvenements::Finaliser() {
  TJournalEvenements* j = gJournal;
  // Cleared before the deletion, so that an event added while the journal is being destroyed finds
  // none instead of a half-destroyed object.
  gJournal = nullptr;
  delete j;
}

}  // namespace tq
