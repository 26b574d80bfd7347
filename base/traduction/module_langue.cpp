/*
 * Decodes and encodes language module files, keeps the loaded ones in a process-wide registry, and
 * splits their text into entries. A load reads and decodes the whole file before taking the
 * registry's mutex, then files the result under a handle that the lookups accept until the module
 * is freed. The program's own module has a fixed handle and bypasses the registry.
 */
#include "base/traduction/module_langue.h"

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "base/text/conversion.h"
#include "base/text/entites.h"
#include "base/text/fins_de_ligne.h"
#include "base/traduction/drc.h"
#include "platform/dossiers/programme.h"

namespace tq {

namespace {

constexpr char kMagique[8] = {'T', 'Q', 'L', 'A', 'N', 'G', 'U', 'E'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kRessourcesMax = 64;
constexpr size_t kNomMax = 64;

struct TModuleCharge {
  std::string Fichier;
  std::vector<std::pair<std::string, std::string>> Ressources;
};

struct TRegistre {
  std::mutex Verrou;
  std::map<THandleModule, std::unique_ptr<TModuleCharge>> Modules;
};

TRegistre& RegistreLangue() {
  static TRegistre r;
  return r;
}

// A handle that no loaded module can have (theirs are addresses).
constexpr THandleModule kModuleProgramme = 1;

// The caller must have checked that four bytes exist from p. Going through uint8_t stops a byte
// above 127 from sign-extending over the others. The bytes 2C 01 00 00 read as 300.
uint32_t Lire32(std::string_view s, size_t p) {
  return uint32_t(uint8_t(s[p])) | uint32_t(uint8_t(s[p + 1])) << 8 | uint32_t(uint8_t(s[p + 2])) << 16 |
         uint32_t(uint8_t(s[p + 3])) << 24;
}

void EcrireCardinal32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}

// Returns false in every case so that callers can return its result directly; those that answer a
// handle add a comma and 0.
bool Echec(std::string* erreur, const char* raison) {
  if (erreur) *erreur = raison;
  return false;
}

}  // namespace

THandleModule ModuleProgramme() { return kModuleProgramme; }

std::vector<THandleModule> ModulesDuProgramme() { return {kModuleProgramme}; }

bool LireRessourcesModule(std::string_view o, std::vector<std::pair<std::string, std::string>>& ressources,
                          std::string* erreur) {
  // Emptied first so that old content never mixes with the new; after a failure it can still hold
  // the resources decoded before the error.
  ressources.clear();
  if (o.size() > kTailleMaxModule) return Echec(erreur, "module trop grand");
  if (o.size() < 16 || std::memcmp(o.data(), kMagique, 8) != 0) return Echec(erreur, "pas un module de langue");
  if (Lire32(o, 8) != kVersion) return Echec(erreur, "version de module inconnue");
  uint32_t n = Lire32(o, 12);
  if (n > kRessourcesMax) return Echec(erreur, "trop de ressources");
  size_t p = 16;
  for (uint32_t i = 0; i < n; ++i) {
    // p never passes o.size(), so this subtraction cannot wrap. The data length is likewise
    // compared with what remains, since adding a huge d to p could overflow.
    if (o.size() - p < 1) return Echec(erreur, "module tronqué");
    size_t l = uint8_t(o[p++]);
    if (l == 0 || l > kNomMax) return Echec(erreur, "nom de ressource incorrect");
    if (o.size() - p < l + 4) return Echec(erreur, "module tronqué");
    std::string nom(o.substr(p, l));
    p += l;
    size_t d = Lire32(o, p);
    p += 4;
    if (o.size() - p < d) return Echec(erreur, "module tronqué");
    for (auto& r : ressources)
      if (r.first == nom) return Echec(erreur, "ressource en double");
    ressources.emplace_back(std::move(nom), std::string(o.substr(p, d)));
    p += d;
  }
  if (p != o.size()) return Echec(erreur, "octets après la dernière ressource");
  return true;
}

// The caller keeps to the reader's limits, with unique names of 1 to 64 bytes, or the result will
// not load again. One resource with a 1-byte name and 3 data bytes takes 16 + 1 + 1 + 4 + 3 = 25
// bytes.
std::string EcrireRessourcesModule(const std::vector<std::pair<std::string, std::string>>& ressources) {
  std::string s(kMagique, 8);
  EcrireCardinal32(s, kVersion);
  EcrireCardinal32(s, static_cast<uint32_t>(ressources.size()));
  for (auto& [nom, donnees] : ressources) {
    s += char(nom.size());
    s += nom;
    EcrireCardinal32(s, static_cast<uint32_t>(donnees.size()));
    s += donnees;
  }
  return s;
}

THandleModule ChargerModuleDonnees(const std::string& chemin, std::string* erreur) {
  // Opened at the end so that tellg gives the size, which is checked before memory is allocated
  // for the content.
  std::ifstream f(chemin, std::ios::binary | std::ios::ate);
  if (!f) return Echec(erreur, "fichier illisible"), 0;
  auto taille = f.tellg();
  if (taille < 0 || static_cast<uint64_t>(taille) > kTailleMaxModule) return Echec(erreur, "module trop grand"), 0;
  std::string octets(static_cast<size_t>(taille), '\0');
  f.seekg(0);
  if (!f.read(octets.data(), taille)) return Echec(erreur, "fichier illisible"), 0;
  auto m = std::make_unique<TModuleCharge>();
  m->Fichier = chemin;
  if (!LireRessourcesModule(octets, m->Ressources, erreur)) return 0;
  TRegistre& r = RegistreLangue();
  std::lock_guard<std::mutex> l(r.Verrou);
  // Taken before the move, which empties m. The address stays the same in the map, which owns the
  // module through a pointer.
  THandleModule h = reinterpret_cast<THandleModule>(m.get());
  r.Modules.emplace(h, std::move(m));
  return h;
}

void LibererModule(THandleModule h) {
  TRegistre& r = RegistreLangue();
  std::lock_guard<std::mutex> l(r.Verrou);
  // Erasing an unknown handle does nothing. A freed handle must be forgotten, since a later module
  // may get the same address.
  r.Modules.erase(h);
}

bool RessourceModule(THandleModule h, std::string_view nom, std::string& donnees) {
  if (h == kModuleProgramme) {
    if (nom != "DRC") return false;
    donnees = std::string(TexteDrcProgramme());
    return true;
  }
  TRegistre& r = RegistreLangue();
  std::lock_guard<std::mutex> l(r.Verrou);
  auto it = r.Modules.find(h);
  if (it == r.Modules.end()) return false;
  for (auto& [n, d] : it->second->Ressources)
    if (n == nom) {
      // Copied under the lock, so the caller's data survives a LibererModule from another thread.
      donnees = d;
      return true;
    }
  return false;
}

std::string NomFichierModule(THandleModule h) {
  if (h == kModuleProgramme) return CheminProgramme();
  TRegistre& r = RegistreLangue();
  std::lock_guard<std::mutex> l(r.Verrou);
  auto it = r.Modules.find(h);
  return it == r.Modules.end() ? std::string() : it->second->Fichier;
}

// Cuts on the raw markers before unescaping, so an escaped quote or angle bracket in a key or text
// cannot be taken for a marker.
std::vector<TChaineLue> AnalyserChaines(std::string_view s, const TPuitsDiagnostic& puits) {
  static constexpr std::string_view kDebut = "cle=\"", kFinCle = "\">", kFin = "</chaine>";
  std::vector<TChaineLue> r;
  size_t p = 0;
  while ((p = s.find(kDebut, p)) != std::string_view::npos) {
    size_t debutCle = p + kDebut.size();
    size_t finCle = s.find(kFinCle, debutCle);
    if (finCle == std::string_view::npos) break;
    size_t debutTexte = finCle + kFinCle.size();
    size_t finTexte = s.find(kFin, debutTexte);
    if (finTexte == std::string_view::npos) break;
    TChaineLue e;
    e.Cle = Utf8VersCp1252(DesechapperXml(s.substr(debutCle, finCle - debutCle)));
    if (puits && !e.Cle.empty() && (e.Cle.front() == ' ' || e.Cle.back() == ' '))
      puits("    Il y a des espaces en début ou en fin de la clé \"" + e.Cle + "\"");
    e.Texte = DesechapperXml(ConvertirFinsDeLigne(s.substr(debutTexte, finTexte - debutTexte), kFinDeLigneCrLf));
    r.push_back(std::move(e));
    p = finTexte + kFin.size();
  }
  return r;
}

}  // namespace tq
