/*
 * Turns a locale name into an installed language module. Config.lng maps the name to a path;
 * ChangerLangue then tries a download, loads the file, lets the listeners prepare, and only after
 * that installs the module and has them apply it. The folders, the cached configuration, the
 * listeners and the installed handle sit in one shared state behind a recursive lock, which
 * ChangerLangue does not hold while it calls the listeners. The folders must be set before the
 * first call to ModuleRessources if they are to count for the module it loads.
 */
#include "base/traduction/changement_langue.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <vector>

#include <curl/curl.h>
#include <sys/stat.h>

#include "platform/fichiers/chemins.h"
#include "platform/dossiers/dossiers.h"
#include "platform/dossiers/programme.h"
#include "platform/fichiers/ecriture_atomique.h"

namespace tq {

namespace {

constexpr size_t kTailleMaxConfig = 64 * 1024;
constexpr const char* kAgent = "Module de traduction Quorv Mentorade";

struct TEtatLangue {
  // Recursive because LireConfig holds it while RepertoireExecutable takes it again on the same
  // thread.
  std::recursive_mutex Verrou;
  std::string RepertoireExecutable;
  std::string DossierDonnees;
  TParametresMiseAJour Parametres;
  // Unset means not read yet. An empty string means read and found missing, empty or too large, so
  // the file is not opened again until a reset.
  std::optional<std::string> Config;
  std::vector<INotifiableLangue*> Notifiables;
  // Owned here once installed: freed when another module replaces it, or by Finaliser.
  THandleModule ModuleInstalle = 0;
  // Set by a failed search too, so that ModuleRessources does not repeat it at each call.
  bool ModuleCherche = false;
};

TEtatLangue& EtatLangue() {
  static TEtatLangue e;
  return e;
}

// An empty folder stays empty, because empty stands for "not set"; "/opt/app" becomes "/opt/app/",
// so file names can simply be appended.
std::string AvecSeparateur(std::string d) {
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

bool FichierRegulierExiste(const std::string& chemin) {
  struct stat s;
  return ::stat(chemin.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// Config.lng is the installation's, but its values still name files inside
// the program's folder only.
bool NomDansLeDossier(std::string_view v) {
  if (v.empty() || v.front() == '/') return false;
  size_t debut = 0;
  // Checks whole segments between slashes: "a/../b" is refused while "a..b" passes. After a final
  // slash the empty segment is visited too, and debut then becomes size + 1, which ends the loop.
  while (debut <= v.size()) {
    size_t fin = v.find('/', debut);
    if (fin == std::string_view::npos) fin = v.size();
    if (v.substr(debut, fin - debut) == "..") return false;
    debut = fin + 1;
  }
  return true;
}

// The lines of Config.lng: CR LF separated; a lone LF is taken too.
std::vector<std::string_view> Lignes(std::string_view s) {
  // The views point into s, so the caller must keep that string alive while it uses them.
  std::vector<std::string_view> r;
  size_t debut = 0;
  while (debut < s.size()) {
    size_t fin = s.find('\n', debut);
    if (fin == std::string_view::npos) fin = s.size();
    std::string_view l = s.substr(debut, fin - debut);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    r.push_back(l);
    debut = fin + 1;
  }
  return r;
}

void Dire(const TPuitsDiagnostic* puits, const std::string& texte) {
  if (puits && *puits) (*puits)(texte);
}

void InitialiserCurl() {
  // The global set-up must not run in two threads at once; call_once makes a second caller wait
  // until the first has finished.
  static std::once_flag f;
  std::call_once(f, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TReception {
  std::string Corps;
  size_t TailleMax;
};

size_t Recevoir(char* donnees, size_t taille, size_t nombre, void* contexte) {
  auto* r = static_cast<TReception*>(contexte);
  // The limit is tested before the append, so Corps cannot grow past TailleMax. Returning less
  // than n makes curl_easy_perform report an error, and MettreAJour then discards what was
  // received.
  size_t n = taille * nombre;
  if (r->Corps.size() + n > r->TailleMax) return 0;  // ends the transfer
  r->Corps.append(donnees, n);
  return n;
}

// Whether bytes are a module that the dictionary can read.
bool ModuleLisible(std::string_view octets) {
  std::vector<std::pair<std::string, std::string>> ressources;
  if (!LireRessourcesModule(octets, ressources)) return false;
  // The first CHAINES resource decides, and it must yield at least one text: the dictionary
  // refuses a module whose table comes out empty.
  for (auto& [nom, donnees] : ressources)
    if (nom == "CHAINES") return !AnalyserChaines(donnees).empty();
  return false;
}

// An HTML error page, whatever the letter case of its declaration.
bool CommenceParDoctype(std::string_view corps) {
  static constexpr std::string_view kDoctype = "<!DOCTYPE";
  if (corps.size() < kDoctype.size()) return false;
  for (size_t i = 0; i < kDoctype.size(); ++i) {
    char c = corps[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kDoctype[i]) return false;
  }
  return true;
}

bool ChangerLangue(const std::string& chemin, const std::string& adresse, const TPuitsDiagnostic* puits) {
  TModuleDeRessources module(chemin, puits);
  // The result does not matter here: after a failed or needless download, Charger reads the copy
  // in use.
  if (!adresse.empty()) module.MettreAJour(adresse);
  THandleModule h = module.Charger(false);
  if (!h) return false;
  // The listeners are called from a copy, without the lock. The dictionary takes its own lock
  // first and this one second when it is created, so calling it with this one held would reverse
  // the order and could deadlock.
  std::vector<INotifiableLangue*> notifiables;
  {
    std::lock_guard<std::recursive_mutex> l(EtatLangue().Verrou);
    notifiables = EtatLangue().Notifiables;
  }
  // A refusal returns before Installer, so the installed module stays and the destructor of module
  // frees the rejected handle.
  for (INotifiableLangue* n : notifiables)
    if (!n->PreparerLangue(h)) return false;
  // This frees the previous module before the second phase, so AppliquerLangue has to work from
  // what was prepared, not from the old handle.
  module.Installer();
  for (INotifiableLangue* n : notifiables) n->AppliquerLangue(h);
  return true;
}

}  // namespace

TLocale LireLocale(std::string_view nom) {
  // Cuts the encoding and the modifier: in "fr_FR.UTF-8" the dot is at 5, which leaves "fr_FR",
  // split below at 2 into "fr" and "FR". With neither mark, both searches give npos and the whole
  // name is kept.
  nom = nom.substr(0, std::min(nom.find('.'), nom.find('@')));
  if (nom.empty() || nom == "C" || nom == "POSIX") return {};
  size_t s = nom.find_first_of("_-");
  if (s == std::string_view::npos) return {std::string(nom), {}};
  return {std::string(nom.substr(0, s)), std::string(nom.substr(s + 1))};
}

TLocale LocaleUtilisateur() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(variable); v && *v) return LireLocale(v);
  return {};
}

// TModuleDeRessources

TModuleDeRessources::TModuleDeRessources(std::string chemin, const TPuitsDiagnostic* puits)
    : chemin_(std::move(chemin)), puits_(puits) {}

// Frees the handle only if it is still held here, that is neither ceded nor installed.
TModuleDeRessources::~TModuleDeRessources() {
  if (module_) LibererModule(module_);
}

std::string TModuleDeRessources::CheminDonnees() const {
  std::string d = TChangementDeLangue::DossierDonnees();
  return d.empty() ? std::string() : d + NomDe(chemin_);
}

std::string TModuleDeRessources::CheminEnUsage() const {
  std::string d = CheminDonnees();
  // Tested anew at each call, so a copy that MettreAJour has just written is the one the following
  // Charger reads.
  return !d.empty() && FichierRegulierExiste(d) ? d : chemin_;
}

bool TModuleDeRessources::MettreAJour(std::string_view adresse) {
  std::string destination = CheminDonnees();
  auto echec = [&] {
    Dire(puits_, "Échec de la mise à jour de " + (destination.empty() ? chemin_ : destination));
    return false;
  };
  if (destination.empty() || !CreerDossiers(TChangementDeLangue::DossierDonnees())) return echec();
  InitialiserCurl();
  CURL* curl = curl_easy_init();
  if (!curl) return echec();
  TParametresMiseAJour p = TChangementDeLangue::ParametresMiseAJour();
  std::string nom = NomDe(chemin_);
  char* nomEchappe = curl_easy_escape(curl, nom.c_str(), static_cast<int>(nom.size()));
  std::string url = std::string(adresse) + (nomEchappe ? nomEchappe : "");
  curl_free(nomEchappe);
  TReception reception{{}, p.TailleMax};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, kAgent);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");  // direct access
  // Keeps libcurl from using signals for its timeouts, which would disturb the other threads of
  // the process.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, p.DelaiMs);
  // Lets curl give up early when the server declares too large a size; Recevoir still counts the
  // bytes that really arrive.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(p.TailleMax));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Recevoir);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reception);
  struct stat s;
  // The date is that of the file Charger would read, which is the program's own copy as long as
  // the data folder has none.
  if (::stat(CheminEnUsage().c_str(), &s) == 0) {
    // Sent again only when it changed since the copy in use.
    curl_easy_setopt(curl, CURLOPT_TIMECONDITION, static_cast<long>(CURL_TIMECOND_IFMODSINCE));
    curl_easy_setopt(curl, CURLOPT_TIMEVALUE_LARGE, static_cast<curl_off_t>(s.st_mtime));
  }
  CURLcode resultat = curl_easy_perform(curl);
  long statut = 0;
  curl_off_t longueur = -1;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &statut);
  // Both values must be read before the cleanup, which invalidates the handle. The length is -1
  // when the server declared none.
  curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &longueur);
  curl_easy_cleanup(curl);
  if (resultat == CURLE_OK && statut == 304) return false;  // the copy in use is current
  const std::string& corps = reception.Corps;
  // The declared length must exist and match: 5000 declared and 5000 received go on, while an
  // answer without a length is refused. All these checks precede the write, so a bad answer leaves
  // the destination as it was.
  if (resultat != CURLE_OK || statut != 200 || longueur < 0 || static_cast<size_t>(longueur) != corps.size() ||
      corps.size() < 9 || CommenceParDoctype(corps) || !ModuleLisible(corps))
    return echec();
  if (!EcrireFichierAtomique(destination, corps)) return echec();
  Dire(puits_, destination + " a été mise à jour");
  return true;
}

THandleModule TModuleDeRessources::Charger(bool ceder) {
  // Loads once: later calls give the same handle until it is ceded or installed.
  if (!module_) module_ = ChargerModuleDonnees(CheminEnUsage());
  THandleModule h = module_;
  if (ceder) module_ = 0;
  return h;
}

void TModuleDeRessources::Installer() {
  if (!module_) return;
  Dire(puits_, "Chargement de " + CheminEnUsage());
  TEtatLangue& e = EtatLangue();
  std::lock_guard<std::recursive_mutex> l(e.Verrou);
  // The comparison keeps a handle that is already the installed one from being freed while it is
  // installed again.
  if (e.ModuleInstalle && e.ModuleInstalle != module_) LibererModule(e.ModuleInstalle);
  e.ModuleInstalle = module_;
  // A module installed directly through ChargerModule counts as a search, so the first
  // ModuleRessources does not replace it with the one of the user's locale.
  e.ModuleCherche = true;
  // Ownership has moved to the shared state; without this the destructor would free the installed
  // module.
  module_ = 0;
}

// TChangementDeLangue

std::string TChangementDeLangue::RepertoireExecutable() {
  {
    std::lock_guard<std::recursive_mutex> l(EtatLangue().Verrou);
    if (!EtatLangue().RepertoireExecutable.empty()) return EtatLangue().RepertoireExecutable;
  }
  return DossierProgramme().empty() ? std::string("./") : DossierProgramme();
}

void TChangementDeLangue::DefinirRepertoireExecutable(std::string dossier) {
  std::lock_guard<std::recursive_mutex> l(EtatLangue().Verrou);
  EtatLangue().RepertoireExecutable = AvecSeparateur(std::move(dossier));
  // The cached text came from the former folder, so the next LireConfig must read again.
  EtatLangue().Config.reset();
}

std::string TChangementDeLangue::DossierDonnees() {
  std::lock_guard<std::recursive_mutex> l(EtatLangue().Verrou);
  return EtatLangue().DossierDonnees;
}

void TChangementDeLangue::DefinirDossierDonnees(std::string dossier) {
  std::lock_guard<std::recursive_mutex> l(EtatLangue().Verrou);
  EtatLangue().DossierDonnees = AvecSeparateur(std::move(dossier));
}

TParametresMiseAJour TChangementDeLangue::ParametresMiseAJour() {
  std::lock_guard<std::recursive_mutex> l(EtatLangue().Verrou);
  return EtatLangue().Parametres;
}

void TChangementDeLangue::DefinirParametresMiseAJour(TParametresMiseAJour p) {
  std::lock_guard<std::recursive_mutex> l(EtatLangue().Verrou);
  EtatLangue().Parametres = p;
}

std::string TChangementDeLangue::LireConfig() {
  TEtatLangue& e = EtatLangue();
  std::lock_guard<std::recursive_mutex> l(e.Verrou);
  if (!e.Config) {
    e.Config.emplace();
    std::ifstream f(RepertoireExecutable() + "Config.lng", std::ios::binary);
    if (f) {
      // One byte more than the limit tells a full file from one that is too long: 65536 bytes read
      // are accepted, 65537 mean that the file exceeds the limit and the configuration stays
      // empty.
      std::string contenu(kTailleMaxConfig + 1, '\0');
      f.read(contenu.data(), static_cast<std::streamsize>(contenu.size()));
      contenu.resize(static_cast<size_t>(f.gcount()));
      if (contenu.size() <= kTailleMaxConfig) *e.Config = std::move(contenu);
    }
  }
  return *e.Config;
}

std::string TChangementDeLangue::ModulePourLangue(std::string_view langue) {
  // Held in a local because the lines, keys and values below are views into it.
  std::string config = LireConfig();
  if (config.empty()) return {};
  TLocale locale = langue.empty() ? LocaleUtilisateur() : LireLocale(langue);
  std::string complet = locale.Langue.empty() || locale.Pays.empty() ? std::string() : locale.Langue + "-" + locale.Pays;
  for (std::string_view ligne : Lignes(config)) {
    size_t egal = ligne.find('=');
    if (egal == std::string_view::npos) continue;
    std::string_view cle = ligne.substr(0, egal);
    // One test covers the three kinds of key, so the order of the file decides. For "fr-CA", the
    // line "fr=" matches where "fr-FR=" does not, and a "Defaut=" line above it would win. Letter
    // case counts.
    if ((!complet.empty() && cle == complet) || (!locale.Langue.empty() && cle == locale.Langue) || cle == "Defaut") {
      std::string_view valeur = ligne.substr(egal + 1);
      // A matching line with a refused value ends the search without a module; the lines after it
      // are not tried.
      return NomDansLeDossier(valeur) ? RepertoireExecutable() + std::string(valeur) : std::string();
    }
  }
  return {};
}

std::string TChangementDeLangue::CheminMiseAJour() {
  std::string config = LireConfig();
  std::vector<std::string_view> lignes = Lignes(config);
  static constexpr std::string_view kCle = "CheminMiseAJour=";
  // The value is returned as it stands and MettreAJour appends the file name directly to it, so
  // the address needs its final slash.
  for (size_t i = 1; i < lignes.size(); ++i)
    if (lignes[i].substr(0, kCle.size()) == kCle) return std::string(lignes[i].substr(kCle.size()));
  return {};
}

bool TChangementDeLangue::ChargerModule(const std::string& chemin, const TPuitsDiagnostic* puits) {
  return ChangerLangue(chemin, CheminMiseAJour(), puits);
}

bool TChangementDeLangue::ChargerLangue(std::string_view langue, const TPuitsDiagnostic* puits) {
  {
    std::lock_guard<std::recursive_mutex> l(EtatLangue().Verrou);
    // Set before the search, so that a listener calling ModuleRessources during the change does
    // not start a second load.
    EtatLangue().ModuleCherche = true;
  }
  std::string chemin = ModulePourLangue(langue);
  return !chemin.empty() && ChargerModule(chemin, puits);
}

bool TChangementDeLangue::AjouterNotifiable(INotifiableLangue* n) {
  std::lock_guard<std::recursive_mutex> l(EtatLangue().Verrou);
  auto& v = EtatLangue().Notifiables;
  // A listener registered twice would be told twice in each phase, so a duplicate is refused, like
  // null.
  if (!n || std::find(v.begin(), v.end(), n) != v.end()) return false;
  v.push_back(n);
  return true;
}

bool TChangementDeLangue::RetirerNotifiable(INotifiableLangue* n) {
  std::lock_guard<std::recursive_mutex> l(EtatLangue().Verrou);
  auto& v = EtatLangue().Notifiables;
  auto it = std::find(v.begin(), v.end(), n);
  if (it == v.end()) return false;
  v.erase(it);
  return true;
}

THandleModule TChangementDeLangue::ModuleRessources() {
  TEtatLangue& e = EtatLangue();
  bool chercher;
  {
    std::lock_guard<std::recursive_mutex> l(e.Verrou);
    chercher = !e.ModuleCherche;
  }
  // Outside the lock: the listeners take their own.
  if (chercher) ChargerLangue({}, nullptr);
  std::lock_guard<std::recursive_mutex> l(e.Verrou);
  return e.ModuleInstalle ? e.ModuleInstalle : ModuleProgramme();
}

void TChangementDeLangue::Finaliser() {
  TEtatLangue& e = EtatLangue();
  std::lock_guard<std::recursive_mutex> l(e.Verrou);
  e.Config.reset();
  if (e.ModuleInstalle) LibererModule(e.ModuleInstalle);
  e.ModuleInstalle = 0;
  // The next ModuleRessources searches again, as at start-up. The folders, the update settings and
  // the listeners are kept, but the freed handle must no longer be used.
  e.ModuleCherche = false;
}

}  // namespace tq
