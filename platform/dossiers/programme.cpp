/*
 * Reads from Linux's /proc what the process can learn about itself. The program's path and folder
 * are computed at first use and then kept, the folder being cut from the path. The command line
 * sits in one shared optional that the reader fills when it is still empty, and that a setter
 * overwrites at any time. The tracer check reads the kernel's answer again at each call.
 */
#include "platform/dossiers/programme.h"

#include "platform/fichiers/chemins.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace tq {

namespace {

// No value means not yet known; a line set to zero arguments is a value, and keeps /proc from
// being read.
std::optional<std::vector<std::string>>& LigneDefinie() {
  static std::optional<std::vector<std::string>> ligne;
  return ligne;
}

}  // namespace

const std::string& CheminProgramme() {
  static const std::string chemin = [] {
    char c[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", c, sizeof c);
    // readlink cuts a long target without an error, so a result that fills the buffer may be
    // incomplete and counts as failed.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof c) return std::string();
    return std::string(c, static_cast<size_t>(n));
  }();
  return chemin;
}

const std::string& DossierProgramme() {
  static const std::string dossier = PrefixeDossier(CheminProgramme());
  return dossier;
}

const std::vector<std::string>& LigneDeCommande() {
  std::optional<std::vector<std::string>>& ligne = LigneDefinie();
  if (!ligne) {
    std::ifstream f("/proc/self/cmdline", std::ios::binary);
    std::string brut((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    // Each argument ends with a NUL: "a\0\0b\0" gives "a", "" and "b", so empty arguments are
    // kept.
    for (size_t p = 0; p < brut.size();) {
      size_t fin = brut.find('\0', p);
      if (fin == std::string::npos) fin = brut.size();
      arguments.push_back(brut.substr(p, fin - p));
      p = fin + 1;
    }
    ligne = std::move(arguments);
  }
  return *ligne;
}

void DefinirLigneDeCommande(std::vector<std::string> arguments) { LigneDefinie() = std::move(arguments); }

void DefinirLigneDeCommande(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc && argv[i]; ++i) arguments.emplace_back(argv[i]);
  DefinirLigneDeCommande(std::move(arguments));
}

bool SousDebogueur() {
  std::ifstream f("/proc/self/status");
  std::string ligne;
  while (std::getline(f, ligne))
    if (ligne.rfind("TracerPid:", 0) == 0) return std::strtol(ligne.c_str() + 10, nullptr, 10) != 0;
  return false;
}

}  // namespace tq
