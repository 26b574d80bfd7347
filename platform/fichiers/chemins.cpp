/*
 * Splits paths by their text alone, through std::filesystem, without looking at the disk.
 */
#include "platform/fichiers/chemins.h"

#include <filesystem>

namespace tq {

std::string DossierDe(std::string_view chemin) {
  std::string d = std::filesystem::path(chemin).parent_path().string();
  return d.empty() ? "." : d;
}

std::string PrefixeDossier(std::string_view chemin) {
  // "/a/b.txt" has 8 characters and its name 5, which leaves "/a/".
  return std::string(chemin.substr(0, chemin.size() - NomDe(chemin).size()));
}

std::string NomDe(std::string_view chemin) { return std::filesystem::path(chemin).filename().string(); }

}  // namespace tq
