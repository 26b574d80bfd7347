// TPath: building and testing path strings. Paths use "/" and are code page
// 1252 text; they reach the system as UTF-8.
#pragma once

#include <string>

namespace tq {

class TPath {
 public:
  static char Separateur() { return '/'; }
  // dossier + "/" (unless it ends with one) + nom, expanded; an empty folder
  // gives nom expanded.
  static std::string Combiner(const std::string& dossier, const std::string& nom);
  // The absolute form, relative paths taken from the current directory, with
  // "." and ".." resolved by name (links are not resolved). Empty stays empty.
  static std::string Developper(const std::string& chemin);
  // A file or a folder of that name exists.
  static bool Existe(const std::string& chemin);
  // %NAME% references replaced by the environment's values; unknown names and
  // a lone "%" stay as they are.
  static std::string DevelopperVariables(const std::string& texte);

  // The folder part with its trailing "/" ("" when none) and the extension
  // with its "." ("" when none) of a path.
  static std::string Dossier(const std::string& chemin);
  static std::string Extension(const std::string& chemin);
};

}  // namespace tq
