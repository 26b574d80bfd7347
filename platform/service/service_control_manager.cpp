/*
 * Turns a service description into a systemd unit file, enables it, and later finds, queries and
 * removes such units. Creation checks the name and account, stores the login in its own file,
 * writes the unit, then has systemctl reload and enable it; a failed step takes the files away
 * again. Searches recognise a unit by reading back its Description prefix and quoted program, so
 * the helpers that write unit text and those that read it must change together. systemctl runs as
 * a child process, and its exit status and key=value output decide the results.
 */
#include "platform/service/service_control_manager.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "platform/dossiers/dossiers.h"
#include "platform/dossiers/programme.h"
#include "platform/fichiers/ecriture_atomique.h"

namespace tq {

namespace {

// Limit in milliseconds for one systemctl run, counted while its output is being read.
constexpr int kDelaiSystemctlMs = 30000;
constexpr size_t kSortieMaximale = 1 << 16;
// Names the credential in the unit and the file the running service opens, so both sides must
// share this constant.
const char* const kCredit = "identification";

// A variable set to an empty string counts as unset.
std::string EnvironnementOuDefaut(const char* nom, const char* defaut) {
  const char* v = std::getenv(nom);
  return v && *v ? std::string(v) : std::string(defaut);
}

// An unprivileged account name: no root, nothing a unit file could misread.
bool CompteValide(const std::string& c) {
  // TexteUnite puts the account into User= without escaping, so this check is what keeps blanks
  // and line breaks out of that line.
  if (c.empty() || c.size() > 32 || c == "root") return false;
  for (size_t i = 0; i < c.size(); ++i) {
    char x = c[i];
    bool ok = (x >= 'a' && x <= 'z') || x == '_' || (i > 0 && ((x >= '0' && x <= '9') || x == '-'));
    if (!ok) return false;
  }
  return true;
}

// One line of a unit value: specifiers escaped, line breaks become blanks.
std::string ValeurUnite(const std::string& s) {
  // A raw line break would end the value and start a new directive. Other control bytes are
  // dropped, and "50%" followed by a line break and "x" comes out as "50%% x".
  std::string r;
  for (char c : s) {
    if (c == '%') r += "%%";
    else if (c == '\n' || c == '\r' || c == '\t') r += ' ';
    else if (static_cast<unsigned char>(c) >= 0x20) r += c;
  }
  return r;
}

// One ExecStart argument in double quotes, by systemd's rules: C escapes,
// "%%" for a specifier, "$$" against variable expansion.
std::string ArgumentUnite(const std::string& a) {
  // Bytes from 0x80 up pass unchanged, so UTF-8 survives. As examples, a$b is written "a$$b" and
  // byte 0x1B is written \x1b; LireArgumentUnite undoes each of these forms.
  static const char* h = "0123456789abcdef";
  std::string r = "\"";
  for (char c : a) {
    unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': r += "\\\\"; break;
      case '"': r += "\\\""; break;
      case '\n': r += "\\n"; break;
      case '\t': r += "\\t"; break;
      case '%': r += "%%"; break;
      case '$': r += "$$"; break;
      default:
        if (u < 0x20 || u == 0x7F) {
          r += "\\x";
          r += h[u >> 4];
          r += h[u & 15];
        } else {
          r += c;
        }
    }
  }
  return r + "\"";
}

// Runs argv without a shell; its standard output (capped) in sortie.
bool Executer(const std::vector<std::string>& argv, std::string* sortie) {
  // The pointers lead into argv's own strings, which stay alive until the child has called exec;
  // execvp needs the null at the end.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int tube[2];
  // Both ends close on exec. The copy dup2 makes on standard output does not inherit that flag, so
  // the new program holds the pipe only there.
  if (::pipe2(tube, O_CLOEXEC) != 0) return false;
  int nul = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(tube[0]);
    ::close(tube[1]);
    if (nul >= 0) ::close(nul);
    return false;
  }
  // The child leaves by _exit when exec fails, so that the parent's exit handlers and copied stdio
  // buffers do not run twice; status 127 then reads as failure below.
  if (pid == 0) {
    ::dup2(tube[1], STDOUT_FILENO);
    if (nul >= 0) {
      ::dup2(nul, STDIN_FILENO);
      ::dup2(nul, STDERR_FILENO);
    }
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(tube[1]);
  if (nul >= 0) ::close(nul);
  // The parent's write end had to be closed first, otherwise read would not see end of file when
  // the child exits.
  std::string lu;
  struct timespec debut;
  ::clock_gettime(CLOCK_MONOTONIC, &debut);
  bool delaiDepasse = false;
  for (;;) {
    struct timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    // The nanosecond part may be negative and still adds up: from 1.9 s to 3.1 s gives 2000 - 800
    // = 1200 ms.
    long ecoule = (t.tv_sec - debut.tv_sec) * 1000 + (t.tv_nsec - debut.tv_nsec) / 1000000;
    if (ecoule >= kDelaiSystemctlMs) {
      delaiDepasse = true;
      break;
    }
    struct pollfd p = {tube[0], POLLIN, 0};
    // Waits only for the time left, so many small outputs or interrupted calls cannot stretch the
    // total limit.
    int r = ::poll(&p, 1, static_cast<int>(kDelaiSystemctlMs - ecoule));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      delaiDepasse = r == 0;
      break;
    }
    char tampon[4096];
    ssize_t n = ::read(tube[0], tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Output past the cap is still read and thrown away, because a full pipe would block the
    // child. The test precedes the append, so the result can exceed the cap by less than one
    // buffer.
    if (lu.size() < kSortieMaximale) lu.append(tampon, static_cast<size_t>(n));
  }
  ::close(tube[0]);
  if (delaiDepasse) ::kill(pid, SIGKILL);
  int statut = 0;
  // The child is waited for after a kill as well, so that no zombie process remains.
  while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
  }
  if (sortie) *sortie = std::move(lu);
  return !delaiDepasse && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

// Returns the first line that starts with the name and "=". In "ActiveState=active" the line ends
// at 18 and the value starts at 12, leaving 6 characters. Matching at the line start keeps
// X-Description from being taken for Description. An absent name gives an empty string, the same
// as an empty value.
std::string ValeurPropriete(const std::string& sortie, const std::string& nom) {
  size_t p = 0;
  while (p < sortie.size()) {
    size_t fin = sortie.find('\n', p);
    if (fin == std::string::npos) fin = sortie.size();
    if (sortie.compare(p, nom.size() + 1, nom + "=") == 0)
      return sortie.substr(p + nom.size() + 1, fin - p - nom.size() - 1);
    p = fin + 1;
  }
  return {};
}

// lstat does not follow links, so a symbolic link with no target also counts as existing.
bool Existe(const std::string& f) {
  struct stat st;
  return ::lstat(f.c_str(), &st) == 0;
}

// What the descriptor holds, at most maximum bytes (about); closes it.
std::string LireEtFermer(int fd, size_t maximum) {
  // Reading resumes after an interrupted call; another read error ends it and what was read so far
  // is returned.
  std::string r;
  char tampon[4096];
  ssize_t n;
  while (r.size() < maximum && ((n = ::read(fd, tampon, sizeof tampon)) > 0 || (n < 0 && errno == EINTR)))
    if (n > 0) r.append(tampon, static_cast<size_t>(n));
  ::close(fd);
  return r;
}

// The first argument of an ExecStart line as ArgumentUnite wrote it.
bool LireArgumentUnite(std::string_view v, std::string& a) {
  // False unless the value opens with a quote and a closing one is found; on false, a may hold a
  // partial argument.
  if (v.empty() || v[0] != '"') return false;
  a.clear();
  for (size_t i = 1; i < v.size(); ++i) {
    char c = v[i];
    if (c == '"') return true;
    if ((c == '%' || c == '$') && i + 1 < v.size() && v[i + 1] == c) {
      a += c;
      ++i;
    } else if (c == '\\' && i + 1 < v.size()) {
      char e = v[++i];
      if (e == 'n') a += '\n';
      else if (e == 't') a += '\t';
      else if (e == 'x' && i + 2 < v.size()) {
        // i stands on the "x" here: for \x1b the two digits after it give 27, and the loop's own
        // increment then moves past the last digit.
        a += static_cast<char>(std::stoi(std::string(v.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else a += e;
    } else {
      a += c;
    }
  }
  return false;
}

// A unit this class wrote: its description carries the maker's prefix.
bool LireUniteQuorv(const std::string& fichier, TServiceTrouve& t) {
  // O_NOFOLLOW makes a unit that is a symbolic link fail to open, so it is not listed.
  int fd = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const std::string texte = LireEtFermer(fd, kSortieMaximale);
  const std::string description = ValeurPropriete(texte, "Description");
  if (description.compare(0, 7, "Quorv -") != 0) return false;
  std::string nom;
  // Undoes the "%%" of ValeurUnite, so that filters compare with the name as displayed.
  for (size_t i = 0; i < description.size(); ++i) {
    nom += description[i];
    if (description[i] == '%' && i + 1 < description.size() && description[i + 1] == '%') ++i;
  }
  t.NomAffichage = nom;
  return LireArgumentUnite(ValeurPropriete(texte, "ExecStart"), t.LigneCommande);
}

}  // namespace

std::string LireIdentificationService() {
  // systemd sets this variable for a unit with LoadCredential. An unset variable, an absent file
  // and an empty login all give an empty result.
  const char* dossier = std::getenv("CREDENTIALS_DIRECTORY");
  if (!dossier || !*dossier) return {};
  int fd = ::open((std::string(dossier) + "/" + kCredit).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  return LireEtFermer(fd, kSortieMaximale);
}

TReglagesServices TReglagesServices::ParDefaut() {
  TReglagesServices r;
  r.DossierUnites = EnvironnementOuDefaut("TQ_DOSSIER_UNITES", "/etc/systemd/system");
  r.DossierIdentifiants = EnvironnementOuDefaut("TQ_DOSSIER_IDENTIFIANTS", "/etc/tavernoquilix");
  r.Systemctl = EnvironnementOuDefaut("TQ_SYSTEMCTL", "systemctl");
  r.Compte = EnvironnementOuDefaut("TQ_COMPTE_SERVICE", "tavernoquilix");
  r.Programme = EnvironnementOuDefaut("TQ_PROGRAMME_SERVICE", "");
  // The executable's own path is looked up only when the environment names no program.
  if (r.Programme.empty()) r.Programme = CheminProgramme();
  return r;
}

std::string TServiceControlManager::NomUnite(const std::string& nomService) {
  // Returns an empty string for a name that cannot become a unit, which callers must test before
  // building a path.
  if (nomService.empty() || nomService.size() > 200) return {};
  static const char* h = "0123456789abcdef";
  std::string r;
  for (size_t i = 0; i < nomService.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(nomService[i]);
    // A slash is not kept, so the result stays a single file name, and a leading dot is escaped
    // too. Escaping works byte by byte: "a b" becomes a\x20b.
    bool garde = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == ':' || c == '-' || (c == '.' && i > 0);
    if (garde) {
      r += static_cast<char>(c);
    } else {
      r += "\\x";
      r += h[c >> 4];
      r += h[c & 15];
    }
  }
  // Each escaped byte takes four characters, so a short name can still be too long: 61 escaped
  // bytes give 244 + 8 = 252 and pass, 62 give 256 and are refused.
  return r.size() + 8 <= 255 ? r + ".service" : std::string();
}

int TServiceControlManager::EtatDepuisSystemd(const std::string& etatActif) {
  // The numbers match the kService state constants, with 0 added for no state at all.
  if (etatActif == "active" || etatActif == "reloading" || etatActif == "refreshing") return 4;
  if (etatActif == "activating") return 2;
  if (etatActif == "deactivating") return 3;
  if (etatActif.empty()) return 0;
  return 1;  // inactive, failed, maintenance
}

std::vector<std::string> TServiceControlManager::DecouperParametres(const std::string& parametres) {
  std::vector<std::string> r;
  size_t i = 0;
  while (i < parametres.size()) {
    while (i < parametres.size() && (parametres[i] == ' ' || parametres[i] == '\t')) ++i;
    if (i >= parametres.size()) break;
    std::string a;
    bool entreGuillemets = false;
    // Collects one argument up to a blank outside quotes. An unclosed quote runs to the end of the
    // text.
    while (i < parametres.size()) {
      char c = parametres[i];
      if (!entreGuillemets && (c == ' ' || c == '\t')) break;
      if (c == '\\') {
        // Backslashes are literal unless they come before a double quote.
        size_t n = 0;
        while (i < parametres.size() && parametres[i] == '\\') ++n, ++i;
        // Before a quote, each pair of backslashes gives one. Three of them give one backslash and
        // a literal quote; two give one backslash and leave the quote for the next turn, where it
        // opens or closes a group.
        if (i < parametres.size() && parametres[i] == '"') {
          a.append(n / 2, '\\');
          if (n % 2) {
            a += '"';
            ++i;
          }
        } else {
          a.append(n, '\\');
        }
        continue;
      }
      if (c == '"')
        entreGuillemets = !entreGuillemets;
      else
        a += c;
      ++i;
    }
    // Pushed even when empty, so a bare pair of quotes yields an empty argument.
    r.push_back(std::move(a));
  }
  return r;
}

std::string TServiceControlManager::FichierUnite(const TServiceNTQuorv& s) const {
  return reglages_.DossierUnites + "/" + NomUnite(s.NomService);
}

// Named without the escapes of the unit name, so that the path needs none
// in the unit either.
std::string TServiceControlManager::FichierIdentification(const std::string& unite) const {
  // The unit a\x20b.service gives the base name a_x20b.service, to which the suffix is added.
  std::string n;
  for (char c : unite) {
    bool garde = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == '-' || c == '.';
    n += garde ? c : '_';
  }
  return reglages_.DossierIdentifiants + "/" + n + "." + kCredit;
}

std::string TServiceControlManager::TexteUnite(const TServiceNTQuorv& s) const {
  // The program must stay the first argument, since ChercherServices compares it with the wanted
  // one.
  std::string exec = ArgumentUnite(reglages_.Programme);
  for (const std::string& a : DecouperParametres(s.Parametres)) exec += " " + ArgumentUnite(a);
  // This switch is what DeterminerModeService looks for when systemd starts the program.
  exec += " " + ArgumentUnite("-svc");
  // LireUniteQuorv tests for this prefix; a unit written without it would no longer be found by
  // searches.
  std::string t = "[Unit]\nDescription=" + ValeurUnite("Quorv - " + s.NomAffichage) + "\n";
  if (!s.Description.empty()) t += "X-Description=" + ValeurUnite(s.Description) + "\n";
  t += "Wants=network-online.target\nAfter=network-online.target\n\n";
  // The program tells systemd READY=1 once running and STOPPING=1 once stopped.
  t += "[Service]\nType=notify\nExecStart=" + exec + "\nUser=" + reglages_.Compte + "\n";
  // Started again after a crash or an unexpected status, never after a
  // refusal that a restart cannot mend: no planning or unusable options
  // (64), a login refused or the right to publish missing (77).
  t += "Restart=on-failure\nRestartSec=10\nRestartPreventExitStatus=64 77\n";
  // The machine hive lives there and must be writable by the account.
  t += "StateDirectory=tavernoquilix\n";
  // Only the path of the login file enters the unit, not the login itself.
  if (!s.Identification.empty()) t += std::string("LoadCredential=") + kCredit + ":" + FichierIdentification(NomUnite(s.NomService)) + "\n";
  t += "\n[Install]\nWantedBy=multi-user.target\n";
  return t;
}

bool TServiceControlManager::Systemctl(const std::vector<std::string>& arguments, std::string* sortie) const {
  // Without a terminal to answer on, a password prompt could only stall, so systemctl is told to
  // fail instead.
  std::vector<std::string> argv = {reglages_.Systemctl, "--no-ask-password"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return Executer(argv, sortie);
}

bool TServiceControlManager::CreerService(const TServiceNTQuorv& s) {
  std::string unite = NomUnite(s.NomService);
  if (s.ModeService || unite.empty() || !CompteValide(reglages_.Compte) || reglages_.Programme.empty())
    return false;
  std::string fichier = FichierUnite(s), identification = FichierIdentification(unite);
  // This return must come before the cleanup below, which would otherwise delete a unit that was
  // already there.
  if (Existe(fichier)) return false;
  if (!s.Identification.empty()) {
    if (!CreerDossiers(reglages_.DossierIdentifiants)) return false;
    ::chmod(identification.c_str(), 0600);  // a replaced file keeps its mode
    if (!EcrireFichierAtomique(identification, s.Identification)) return false;
  }
  // The chain stops at the first failure. The reload comes before enable so that systemd knows the
  // new file; the service is enabled here but not started.
  bool ok = EcrireFichierAtomique(fichier, TexteUnite(s)) && ::chmod(fichier.c_str(), 0644) == 0 &&
            Systemctl({"daemon-reload"}) && Systemctl({"enable", unite});
  if (!ok) {
    ::unlink(fichier.c_str());
    ::unlink(identification.c_str());
    Systemctl({"daemon-reload"});
  }
  return ok;
}

bool TServiceControlManager::SupprimerUnite(const std::string& unite, const std::string& fichier) {
  if (!Existe(fichier)) return false;
  // Disabling comes while the unit file still exists, to remove its start-up links. Its result is
  // ignored: only the unlink decides what is returned.
  Systemctl({"disable", unite});
  bool ok = ::unlink(fichier.c_str()) == 0;
  ::unlink(FichierIdentification(unite).c_str());
  Systemctl({"daemon-reload"});
  return ok;
}

bool TServiceControlManager::SupprimerService(const TServiceNTQuorv& s) {
  std::string unite = NomUnite(s.NomService);
  return !unite.empty() && SupprimerUnite(unite, FichierUnite(s));
}

std::vector<TServiceTrouve> TServiceControlManager::ChercherServices(const std::string& filtre,
                                                                     const std::string& programme) const {
  std::vector<TServiceTrouve> r;
  DIR* d = ::opendir(reglages_.DossierUnites.c_str());
  // An unreadable folder looks the same as one without matches; TListeServices::Lire opens the
  // folder itself to tell them apart.
  if (!d) return r;
  std::vector<std::string> noms;
  while (const dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n.size() > 8 && n.compare(n.size() - 8, 8, ".service") == 0) noms.push_back(n);
  }
  ::closedir(d);
  // readdir gives no useful order, so the names are sorted to keep results stable.
  std::sort(noms.begin(), noms.end());
  for (const std::string& n : noms) {
    TServiceTrouve t;
    if (!LireUniteQuorv(reglages_.DossierUnites + "/" + n, t)) continue;
    if (!filtre.empty() && t.NomAffichage.find(filtre) == std::string::npos) continue;
    if (!programme.empty() && t.LigneCommande != programme) continue;
    // The name keeps its escapes. Passing it to NomUnite again would escape the backslashes a
    // second time, so callers just append ".service".
    t.NomService = n.substr(0, n.size() - 8);
    r.push_back(std::move(t));
  }
  return r;
}

std::vector<TServiceSupprime> TServiceControlManager::SupprimerServices(const std::string& filtre) {
  std::vector<TServiceSupprime> r;
  // The search is complete before the first removal, so deleting files does not disturb it. An
  // empty filter selects every unit that the search recognises.
  for (const TServiceTrouve& t : ChercherServices(filtre, {})) {
    const std::string unite = t.NomService + ".service";
    SupprimerUnite(unite, reglages_.DossierUnites + "/" + unite);
    if (reglages_.AttenteSuppressionMs > 0) ::usleep(static_cast<useconds_t>(reglages_.AttenteSuppressionMs) * 1000);
    // systemd is asked only if the file is still there; a file that is gone counts as state 0.
    r.push_back({t.NomAffichage, Existe(reglages_.DossierUnites + "/" + unite) ? EtatUnite(unite) : 0});
  }
  return r;
}

int TServiceControlManager::GetEtatServiceNT(const TServiceNTQuorv& s) { return EtatUnite(NomUnite(s.NomService)); }

int TServiceControlManager::EtatUnite(const std::string& unite) const {
  std::string sortie;
  if (unite.empty() || !Systemctl({"show", "-p", "LoadState,ActiveState,SubState", unite}, &sortie)) return 0;
  std::string charge = ValeurPropriete(sortie, "LoadState");
  // systemctl show also succeeds for a unit it does not know, so the load state has to be checked
  // before the active state.
  if (charge == "not-found" || charge.empty()) return 0;
  return EtatDepuisSystemd(ValeurPropriete(sortie, "ActiveState"));
}

bool TListeServices::Lire() {
  // Entries from an earlier call go first, so pointers obtained from GetService do not outlive a
  // new reading.
  entrees_.clear();
  DIR* d = ::opendir(reglages_.DossierUnites.c_str());
  if (!d) return false;
  ::closedir(d);
  TServiceControlManager scm(reglages_);
  for (TServiceTrouve& t : scm.ChercherServices({}, {})) {
    // The state is read before the entry is moved, because the call needs its name.
    const int etat = scm.EtatUnite(t.NomService + ".service");
    entrees_.push_back({std::move(t), etat});
  }
  return true;
}

}  // namespace tq
