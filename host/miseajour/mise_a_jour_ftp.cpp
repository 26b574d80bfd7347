/*
 * Looks on an FTP server for a newer or equal version of the program and, if the user agrees,
 * starts a separate updater. VerifierMiseAJourAutomatique decides whether to look at all, then
 * builds a TEcranMaj, whose constructor does the rest: settings, listing, question, launch.
 * LireListe must run before LancerMajFtp, since it sets the version, size and folder that the
 * launch uses. The updater runs after its Ed25519 signature has been checked against the
 * configured public key. Listings are read by column, counted from 1, with 0 for not found.
 */
#include "host/miseajour/mise_a_jour_ftp.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/application/application_quorv.h"
#include "base/core/format.h"
#include "base/dialogue/message.h"
#include "base/systeme/registre.h"
#include "base/systeme/registre_application.h"
#include "base/version/version.h"
#include "platform/dossiers/programme.h"

extern char** environ;

namespace tq {

namespace {

// The one shared environment. Callers test its SurDisqueFixe and take the defaults when it is
// empty, so an installed environment must set that member to be used at all.
TEnvironnementMiseAJour& EnvironnementInstalle() {
  static TEnvironnementMiseAJour e;
  return e;
}

std::function<void()>& CrochetMaj() {
  static std::function<void()> c;
  return c;
}

std::string ValeurSession(const std::string& nom) {
  std::string t;
  LireValeurSession(nom, t);
  return t;
}

std::string Milieu(std::string_view s, size_t debut1, size_t n) {
  // Columns outside the line give an empty string where substr would throw; this also catches a
  // position of 0.
  if (debut1 < 1 || debut1 > s.size()) return {};
  return std::string(s.substr(debut1 - 1, n));
}

std::string SansBlancs(std::string s) {
  const size_t d = s.find_first_not_of(" \t\r\n");
  if (d == std::string::npos) return {};
  return s.substr(d, s.find_last_not_of(" \t\r\n") - d + 1);
}

// An integer after its blanks are taken off; -1 when it is none.
int64_t EntierOuMoins(std::string s) {
  s = SansBlancs(s);
  // Eighteen digits always fit in an int64_t, so the sum below cannot overflow.
  if (s.empty() || s.size() > 18) return -1;
  int64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// 1-based, 0 when absent.
size_t Position(std::string_view ligne, std::string_view motif) {
  const size_t p = ligne.find(motif);
  return p == std::string_view::npos ? 0 : p + 1;
}

// The FTP password from the file the setting names, refused unless the
// file is this user's and no one else may read or write it.
bool LireMotDePasse(const std::string& chemin, std::string& mdp) {
  mdp.clear();
  if (chemin.empty()) return false;
  // O_NOFOLLOW refuses a symbolic link. The checks then go through the open descriptor, so the
  // file checked is the file read.
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // A regular file of this user, with no rights for group or others, and short enough to fit the
  // buffer whole.
  bool bon = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
             (st.st_mode & 077) == 0 && st.st_size < 4096;
  if (bon) {
    char tampon[4096];
    const ssize_t n = ::read(fd, tampon, sizeof tampon);
    bon = n >= 0;
    if (bon) {
      mdp.assign(tampon, static_cast<size_t>(n));
      // Just the first line counts, so an editor's final line end does not become part of the
      // password.
      mdp = mdp.substr(0, mdp.find_first_of("\r\n"));
    }
  }
  ::close(fd);
  return bon;
}

// libcurl passes 1 as taille, so the count returned is in bytes. A short count makes libcurl stop
// the transfer with a write error.
size_t EcrireRecuFtp(char* donnees, size_t taille, size_t n, void* fichier) {
  return std::fwrite(donnees, taille, n, static_cast<FILE*>(fichier));
}

// One FTP transfer into a new file of a private folder; a listing when
// distant ends with '/'. The password is given to libcurl only.
bool TransfertFtp(const TReglagesMiseAJour& r, const std::string& hote, const std::string& mdp,
                  const std::string& distant, const std::string& local, std::string& erreur) {
  erreur.clear();
  // An unset fallback host ends here, before any file is made.
  if (hote.empty()) {
    erreur = "no host";
    return false;
  }
  // O_EXCL demands that local not exist yet: callers remove an old one first, and a failed
  // transfer below removes its own.
  const int fd = ::open(local.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    erreur = std::strerror(errno);
    return false;
  }
  FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    erreur = std::strerror(errno);
    return false;
  }
  std::unique_ptr<CURL, void (*)(CURL*)> c(curl_easy_init(), curl_easy_cleanup);
  // Stays as the result when curl_easy_init gives no handle.
  CURLcode rc = CURLE_FAILED_INIT;
  if (c) {
    const std::string url = "ftp://" + hote + ":" + r.Port + "/" + distant;
    curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c.get(), CURLOPT_USERNAME, r.Utilisateur.c_str());
    curl_easy_setopt(c.get(), CURLOPT_PASSWORD, mdp.c_str());
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, 15L);
    // Gives up after 15 seconds below one byte per second. There is no limit on the total time, so
    // a slow but moving transfer may finish.
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_TIME, 15L);
    // Binary mode: converted line ends would change the updater's bytes and break its signature.
    curl_easy_setopt(c.get(), CURLOPT_TRANSFERTEXT, 0L);
    // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, EcrireRecuFtp);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, f);
    rc = curl_easy_perform(c.get());
  }
  // Buffered bytes may reach the disk only at fclose, so a full disk can show up here after a
  // successful transfer.
  const bool ferme = std::fclose(f) == 0;
  if (rc != CURLE_OK || !ferme) {
    erreur = rc != CURLE_OK ? curl_easy_strerror(rc) : "write";
    // Clears the way for the next host, whose transfer must create the same file.
    std::filesystem::remove(local);
    return false;
  }
  return true;
}

std::string LireTout(const std::string& chemin, bool& lu) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  // Tells whether the file could be opened: copying through rdbuf sets no error on f. An empty
  // file therefore gives true and an empty string.
  lu = static_cast<bool>(f);
  return s.str();
}


// A folder of the program's; empty when it has none (it throws then).
std::string Dossier(const std::function<std::string()>& f) {
  try {
    return f();
  } catch (const std::exception&) {
    return {};
  }
}

// A folder level only this user may use.
bool DossierPrive(const std::string& chemin) {
  // An existing folder is accepted here and judged below. One level is created, so the parent must
  // already exist.
  if (::mkdir(chemin.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // lstat does not follow links, so a symbolic link in the folder's place is refused.
  return ::lstat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}

}  // namespace

bool SignatureMiseAJourValide(const std::string& clePem, const std::string& donnees, const std::string& signature) {
  // The BIO reads clePem in place, without a copy, so the string must outlive it.
  std::unique_ptr<BIO, int (*)(BIO*)> bio(BIO_new_mem_buf(clePem.data(), static_cast<int>(clePem.size())),
                                          BIO_free);
  if (!bio) return false;
  std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> cle(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                     EVP_PKEY_free);
  // Other key types are refused, even if the PEM text reads well.
  if (!cle || EVP_PKEY_id(cle.get()) != EVP_PKEY_ED25519) return false;
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // No digest is named because Ed25519 does its own hashing; it also needs the data in a single
  // call, which is why the whole file is in memory.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, cle.get()) != 1) return false;
  // OpenSSL returns 0 for a wrong signature and may return a negative number for an error, so the
  // test is for exactly 1.
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(donnees.data()), donnees.size()) == 1;
}

TReglagesMiseAJour LireReglagesMiseAJour() {
  TReglagesMiseAJour r;
  r.Hote = ValeurSession("MAJ Serveur");
  r.HoteSecours = ValeurSession("MAJ Serveur Secours");
  // An empty setting leaves the structure's own default port.
  if (std::string p = ValeurSession("MAJ Port"); !p.empty()) r.Port = p;
  r.Utilisateur = ValeurSession("MAJ Utilisateur");
  r.FichierMotDePasse = ValeurSession("MAJ Fichier Mot De Passe");
  r.ClePublique = ValeurSession("MAJ Cle Publique");
  r.HotePageAmeliorations = ValeurSession("MAJ Page Ameliorations");
  return r;
}

TEnvironnementMiseAJour EnvironnementMiseAJourParDefaut() {
  TEnvironnementMiseAJour e;
  e.Reglages = LireReglagesMiseAJour;
  // The folders are asked for at each call, not fixed when the environment is built.
  e.DossierDonnees = [] { return GetApplicationQuorv()->GetRepertoireDonnees(); };
  e.DossierTemporaire = [] { return GetApplicationQuorv()->GetRepertoireTemporaire(); };
  e.NomProgramme = [] {
    std::error_code ec;
    // With an error code, a failed read gives an empty name and does not throw.
    return std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
  };
  e.SurDisqueFixe = EstProgrammeSurDisqueFixe;
  e.ModeTest = EstModeTestMiseAJour;
  return e;
}

void InstallerEnvironnementMiseAJour(TEnvironnementMiseAJour e) { EnvironnementInstalle() = std::move(e); }

// A value that was never set reads as empty, so automatic checking is on until "0" is stored.
bool EstMiseAJourAutomatiqueActive() { return ValeurSession("MAJ Automatique") != "0"; }

void SetMiseAJourAutomatique(bool actif) {
  EcrireValeurSession("MAJ Automatique", actif ? "1" : "0");
  // Called after the value is stored, so the hook reads the new state.
  if (CrochetMaj()) CrochetMaj()();
}

void DefinirCrochetMiseAJourAutomatique(std::function<void()> crochet) { CrochetMaj() = std::move(crochet); }

bool EstProgrammeSurDisqueFixe() {
  struct statfs s {};
  // When the file system cannot be identified, the disk is taken as not fixed and no update is
  // looked for.
  if (::statfs(DossierProgramme().c_str(), &s) != 0) return false;
  // f_type is signed on common platforms, and some of these numbers have bit 31 set, so the
  // comparison is made unsigned.
  switch (static_cast<unsigned long>(s.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x65735546UL:  // FUSE
    case 0x5346414FUL:  // AFS
    case 0x01021997UL:  // 9P
      return false;
    default:
      return true;
  }
}

bool EstModeTestMiseAJour() {
  TRegistre r;
  r.SetRacine("Software\\Quorv Mentorade\\UsageInterne");
  std::string t;
  r.LireChaineMachine("TestMAJAuto", "", t);
  return t == "1";
}

int64_t GetTailleFichier(const std::string& chemin) {
  struct stat st {};
  // A missing file and an empty one both give 0, which LancerMajFtp takes as "to be fetched".
  return ::stat(chemin.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

bool VerifierMiseAJourAutomatique(bool respecterReglage, const std::string& codeApplication, int mode,
                                  uint32_t build, uint32_t release, uint32_t mineur, uint32_t majeur,
                                  const std::string& codeLangue) {
  // One branch is an lvalue and the other a temporary, so the result is a copy, whose life the
  // reference extends to the end of the function.
  const TEnvironnementMiseAJour& e =
      EnvironnementInstalle().SurDisqueFixe ? EnvironnementInstalle() : EnvironnementMiseAJourParDefaut();
  if (!e.SurDisqueFixe()) return false;
  // respecterReglage marks a check the program makes by itself. A check the user asks for goes
  // ahead even when the setting is off.
  if (respecterReglage && !EstMiseAJourAutomatiqueActive()) return false;
  // The constructor shows its messages and returns when all is done; Lance then gives the outcome.
  TEcranMaj ecran(respecterReglage, codeApplication, mode, build, release, mineur, majeur, codeLangue);
  return ecran.Lance();
}

int64_t TEcranMaj::ComposerNumeroVersion(uint32_t majeur, uint32_t mineur, uint32_t release, uint32_t build) {
  char t[64];
  // 7, 1, 2, 3 becomes 710203. Numbers compare in version order, and DecomposerNumeroVersion can
  // undo them, as long as mineur is a single digit and release and build stay below 100.
  std::snprintf(t, sizeof t, "%u%u%02u%02u", majeur, mineur, release, build);
  return std::strtoll(t, nullptr, 10);
}

void TEcranMaj::DecomposerNumeroVersion(int64_t numero, uint32_t& majeur, uint32_t& mineur, uint32_t& release,
                                        uint32_t& build) {
  char t[32];
  // Padding to seven digits restores the fixed columns: 710203 becomes "0710203", read as 07, 1,
  // 02 and 03. Base 10 is given explicitly, so a leading zero does not mean octal.
  std::snprintf(t, sizeof t, "%07lld", static_cast<long long>(numero));
  const std::string s(t);
  auto n = [&](size_t d, size_t l) { return static_cast<uint32_t>(std::strtoul(s.substr(d, l).c_str(), nullptr, 10)); };
  majeur = n(0, 2);
  mineur = n(2, 1);
  release = n(3, 2);
  build = n(5, 2);
}

int64_t TEcranMaj::LireNumeroVersionFichier(std::string_view ligne, size_t position) {
  // In "ABCfr0710203.zip" the number starts five columns after the name does. Anything but digits
  // gives 0, which never beats the best version found so far.
  const int64_t n = EntierOuMoins(Milieu(ligne, position + 5, 7));
  return n < 0 ? 0 : n;
}

void TEcranMaj::LireDateListeFtp(std::string_view ligne, size_t position, std::string& date, std::string& taille) {
  // The column of the name tells the two listing styles apart. At 56 it is the Unix style, with
  // the month's name at 43, the day at 47 and the size from 32 to 41. Otherwise the line starts
  // with month and day in figures, "03-05", and the size takes the ten columns that end two before
  // the name. Both give day/month, here "05/03".
  if (position != 56) {
    date = Milieu(ligne, 4, 2) + "/" + Milieu(ligne, 1, 2);
    taille = position > 11 ? Milieu(ligne, position - 11, 10) : std::string();
    return;
  }
  static const char* const kMois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // English names, case counts; an unknown month leaves the part after the slash empty.
  const std::string mois = Milieu(ligne, 43, 3);
  std::string numero;
  for (int i = 0; i < 12; ++i)
    if (mois == kMois[i]) {
      char t[12];
      std::snprintf(t, sizeof t, "%02d", i + 1);
      numero = t;
    }
  date = Milieu(ligne, 47, 2) + "/" + numero;
  taille = Milieu(ligne, 32, 10);
}

int64_t TEcranMaj::LireTailleMajFtp(std::string_view ligne) {
  // (the line of its signature, "majftp.dll.sig", is not its line)
  const size_t p = Position(ligne, kNomMajFtp);
  // The name must be the last thing on the line. -1 means another file's line, while 0 means the
  // updater's line with a size that does not read.
  if (p == 0 || SansBlancs(std::string(ligne.substr(p - 1))) != kNomMajFtp) return -1;
  // The nine columns of the size: 33 to 41 in the Unix style, else those from ten to two columns
  // before the name.
  const size_t recul = p == 56 ? 23 : 10;
  if (p <= recul) return 0;
  const int64_t n = EntierOuMoins(Milieu(ligne, p - recul, 9));
  return n < 0 ? 0 : n;
}

size_t TEcranMaj::PositionArchive(std::string_view ligne, std::string_view code, std::string_view langue) {
  const size_t p = Position(ligne, code);
  if (p == 0 || langue.empty()) return 0;
  // Fixes the archive name's layout: three characters of code, two of language, seven digits, a
  // dot, then "zip". The language thus starts 3 columns after the code and "zip" 13 after it.
  return Position(ligne, langue) == p + 3 && Position(ligne, "zip") == p + 13 ? p : 0;
}

std::string TEcranMaj::GetTitreVersionNumero(int64_t numero) {
  TypeVersion v;
  DecomposerNumeroVersion(numero, v.Majeur, v.Mineur, v.Release, v.Build);
  return GetApplicationQuorv()->GetTitreVersion(v, 4, "");
}

void TEcranMaj::AjouterTrace(const std::string& ligne) {
  if (debutsLignes_.size() > 200) {
    const size_t coupe = debutsLignes_[50];
    trace_.erase(0, coupe);
    debutsLignes_.erase(debutsLignes_.begin(), debutsLignes_.begin() + 50);
    for (size_t& d : debutsLignes_) d -= coupe;
  }
  debutsLignes_.push_back(trace_.size());
  trace_ += ligne;
  trace_ += '\n';
}

void TEcranMaj::TraiterAffichageFtp(const std::string& texte) { AjouterTrace(texte); }

bool TEcranMaj::TracerCommandeFtp(const std::function<bool()>& commande) {
  AjouterTrace("Executing Requested Command");
  const bool ok = commande();
  AjouterTrace(ok ? "Command Success" : "Command Failure");
  return ok;
}

std::string TEcranMaj::AdressePageAmeliorations() const {
  // Needs both a configured host and a version found.
  if (reglages_.HotePageAmeliorations.empty() || meilleur_ <= 0) return {};
  uint32_t ma, mi, re, bu;
  DecomposerNumeroVersion(meilleur_, ma, mi, re, bu);
  std::string produit, langue;
  // tolower is undefined for negative values, which a plain char may hold for accented letters.
  for (char c : produit_) produit += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char c : langue_) langue += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "https://" + reglages_.HotePageAmeliorations + "/ameliorations-" + produit + ".php?lg=" + langue +
         "&version=" + Formater("%d.%d.%d.%d", {ma, mi, re, bu});
}

// Does the whole check during construction, messages included. A failed listing returns early,
// with no offer made.
TEcranMaj::TEcranMaj(bool respecterReglage, const std::string& codeApplication, int mode, uint32_t build,
                     uint32_t release, uint32_t mineur, uint32_t majeur, const std::string& codeLangue)
    : env_(EnvironnementInstalle().SurDisqueFixe ? EnvironnementInstalle() : EnvironnementMiseAJourParDefaut()),
      code_(codeApplication),
      langue_(codeLangue),
      mode_(mode) {
  // 1 to 3: the folders and the asked number.
  if (env_.ModeTest()) {
    // Put in front of the remote folder, so test mode reads a separate tree: "tests/AB/v7.1" where
    // normal use reads "AB/v7.1".
    prefixe_ = "tests/";
    AfficherMessage(true, ChargerRessource(MajFtp_WinMajFtpModeTest), "", TGenreMessage::Alerte, kBoutonsFermer);
  }
  produit_ = code_.substr(0, 2);
  dossierDistant_ = prefixe_ + produit_ + "/v" + std::to_string(majeur) + "." + std::to_string(mineur);
  demande_ = ComposerNumeroVersion(majeur, mineur, release, build);
  reglages_ = env_.Reglages();

  // 4 and 5: the listing, from the first host, else the fallback, into a
  // private folder of the temporary one.
  std::string mdp;
  const bool mdpLu = LireMotDePasse(reglages_.FichierMotDePasse, mdp);
  const std::string temporaire = Dossier(env_.DossierTemporaire);
  std::string dossierListe = temporaire + "/majftp_XXXXXX";
  // mkdtemp writes the final name over the X's in dossierListe, so the listing's path is composed
  // after it. Without a temporary folder it is not called, as the name would then lie at the root.
  const bool dossierFait = !temporaire.empty() && ::mkdtemp(dossierListe.data()) != nullptr;
  const std::string liste = dossierListe + "/" + kNomListeFtp;
  bool listee = false;
  // Without a readable password no host is contacted.
  if (dossierFait && mdpLu) {
    std::filesystem::remove(liste);
    for (const std::string* hote : {&reglages_.Hote, &reglages_.HoteSecours}) {
      std::string erreur;
      listee = TracerCommandeFtp([&] { return TransfertFtp(reglages_, *hote, mdp, dossierDistant_ + "/", liste, erreur); });
      if (!erreur.empty()) TraiterAffichageFtp(erreur);
      // The fallback host is tried after a failure of the first one only.
      if (listee) break;
    }
  }

  // 6 and 7.
  etape_ = respecterReglage ? OffreAutomatique : OffreManuelle;
  if (!listee) {
    if (dossierFait) std::filesystem::remove_all(dossierListe);
    // A check the program makes by itself fails silently; one the user asked for says that the
    // server could not be reached.
    if (!respecterReglage)
      AfficherMessage(true, ChargerRessource(MajFtp_WinMajFtpVerifiezLEtat),
                      ChargerRessource(MajFtp_WinMajFtpImpossibleAccederServeur), TGenreMessage::Information,
                      kBoutonsFermer);
    return;
  }

  // 8 and 9.
  bool chercherMajFtp = false;
  LireListe(liste, chercherMajFtp);
  // LireListe has taken what is needed into members, so the listing can go.
  std::filesystem::remove_all(dossierListe);

  // 10 and 11.
  const bool offre = ((mode_ & 1) && meilleur_ > demande_) || ((mode_ & 2) && meilleur_ == demande_);
  if (offre) {
    const std::string texte = ChargerRessource(MajFtp_FicMajFtpMiseAJaourDisponible) +
                              GetTitreVersionNumero(meilleur_) + "\\crlf\\" +
                              ChargerRessource(MajFtp_WinMajFtpUneNouvelleMiseAJourEstDisponible) + date_ +
                              ChargerRessource(MajFtp_WinMajFtpSurLeSite);
    if (AfficherMessage(true, texte, ChargerRessource(MajFtp_WinMajFtpInstallerLaMAJ), TGenreMessage::Confirmation,
                        kBoutonsOuiNon) == kResultatOui)
      lance_ = LancerMajFtp(chercherMajFtp);
  } else if (!respecterReglage) {
    etape_ = RienDeNouveau;
    TypeVersion v;
    DecomposerNumeroVersion(demande_, v.Majeur, v.Mineur, v.Release, v.Build);
    AfficherMessage(true,
                    Formater(ChargerRessource(MajFtp_WinMajFtpVousEtesDejaEnPossession),
                             {GetApplicationQuorv()->GetTitreVersion(v, 4, "")}),
                    ChargerRessource(MajFtp_WinMajFtpMiseAJourAutomatique), TGenreMessage::Information,
                    kBoutonsFermer);
  }
}

bool TEcranMaj::LireListe(const std::string& fichier, bool& chercherMajFtp) {
  std::ifstream f(fichier, std::ios::binary);
  if (!f) return false;
  // In mode 1 the search starts from the asked version, so just a higher one replaces it. In mode
  // 2 it starts from 0 and becomes the asked version once the listing shows it.
  meilleur_ = (mode_ & 1) ? demande_ : 0;
  const std::string donnees = Dossier(env_.DossierDonnees);
  dossierMaj_ = donnees.empty() ? std::string() : donnees + "/miseajour";
  const int64_t tailleLocale = GetTailleFichier(dossierMaj_ + "/" + kNomMajFtp);
  for (std::string ligne; std::getline(f, ligne);) {
    // getline removes the LF; a server that ends lines with CR LF leaves the CR, which would stay
    // at the end of the name.
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    // A size that differs from the kept updater's is the sign that another one has been published.
    if (const int64_t t = LireTailleMajFtp(ligne); t >= 0 && t != tailleLocale) chercherMajFtp = true;
    const size_t p = PositionArchive(ligne, code_, langue_);
    if (p == 0) continue;
    const int64_t n = LireNumeroVersionFichier(ligne, p);
    if (((mode_ & 1) && n > meilleur_) || ((mode_ & 2) && n == demande_)) {
      meilleur_ = n;
      // Date and size follow the version retained: the offer shows the date, and the updater
      // receives the size.
      LireDateListeFtp(ligne, p, date_, taille_);
    }
  }
  return true;
}

bool TEcranMaj::Echec(const std::string& raison) {
  AfficherMessage(true, Formater(ChargerRessource(MajFtp_WinMajFtpEchecVerification), {raison}),
                  ChargerRessource(MajFtp_WinMajFtpMiseAJourAutomatique), TGenreMessage::Alerte, kBoutonsFermer);
  // Always false, so a failing step can report and leave in one statement.
  return false;
}

bool TEcranMaj::LancerMajFtp(bool chercherMajFtp) {
  // Without a key nothing could be verified, so nothing is fetched or started.
  if (reglages_.ClePublique.empty()) return Echec(ChargerRessource(MajFtp_WinMajFtpSansCle));
  if (dossierMaj_.empty() || !DossierPrive(dossierMaj_)) return Echec(ChargerRessource(MajFtp_WinMajFtpDossierPrive));
  const std::string majftp = dossierMaj_ + "/" + kNomMajFtp;
  const std::string signature = dossierMaj_ + "/" + kNomSignatureMajFtp;

  // The updater and its signature, each into a new file then moved over the
  // kept one, so that a cut transfer leaves nothing half written in place.
  std::string mdp;
  LireMotDePasse(reglages_.FichierMotDePasse, mdp);
  auto telecharger = [&](const char* nom, const std::string& cible) {
    const std::string partiel = cible + ".partiel";
    // TransfertFtp refuses an existing file, so one left by an interrupted run is removed.
    std::filesystem::remove(partiel);
    for (const std::string* hote : {&reglages_.Hote, &reglages_.HoteSecours}) {
      std::string erreur;
      const bool ok = TracerCommandeFtp(
          [&] { return TransfertFtp(reglages_, *hote, mdp, dossierDistant_ + "/" + nom, partiel, erreur); });
      if (!erreur.empty()) TraiterAffichageFtp(erreur);
      if (ok) {
        std::error_code ec;
        std::filesystem::rename(partiel, cible, ec);
        // A failed rename ends the attempt: it is a local problem that the other host would not
        // solve.
        return !ec;
      }
    }
    return false;
  };
  if (chercherMajFtp || GetTailleFichier(majftp) == 0) {
    if (!telecharger(kNomMajFtp, majftp)) return Echec(ChargerRessource(MajFtp_WinMajFtpTelechargementImpossible));
    // The kept signature belongs to the previous updater. Removing it makes the next step fetch
    // the matching one.
    std::filesystem::remove(signature);
  }
  // The result is not tested here: a missing signature is caught when it is read below.
  if (GetTailleFichier(signature) == 0) telecharger(kNomSignatureMajFtp, signature);

  // Proved where it lies, just before it starts: the folder is this user's alone.
  bool luMaj = false, luSig = false;
  const std::string octets = LireTout(majftp, luMaj);
  const std::string sig = LireTout(signature, luSig);
  if (!luSig || sig.empty()) return Echec(ChargerRessource(MajFtp_WinMajFtpSansSignature));
  if (!luMaj || !SignatureMiseAJourValide(reglages_.ClePublique, octets, sig))
    return Echec(ChargerRessource(MajFtp_WinMajFtpSignatureInvalide));
  ::chmod(majftp.c_str(), 0700);

  char numero[32];
  // Seven digits again, so the second argument equals the archive's name without its extension,
  // such as "ABCfr0710203".
  std::snprintf(numero, sizeof numero, "%07lld", static_cast<long long>(meilleur_));
  std::vector<std::string> mots = {kNomMajFtp, code_ + langue_ + numero, SansBlancs(taille_), env_.NomProgramme()};
  std::vector<char*> argv;
  // These pointers lead into the strings of mots, which must stay unchanged until posix_spawn
  // returns.
  for (std::string& m : mots) argv.push_back(m.data());
  argv.push_back(nullptr);
  // The updater gets none of this program's files or sockets.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors from 3 up are closed in the child; standard input, output and error stay.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, majftp.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number directly. It does not wait for the child, so success
  // means that the updater started, not that the update is done.
  if (rc != 0) return Echec(ChargerRessource(MajFtp_WinMajFtpLancementImpossible));
  AjouterTrace("Started " + majftp);
  return true;
}

}  // namespace tq
