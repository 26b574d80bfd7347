// TFile: testing, sizing, dating and deleting single files.
#pragma once

#include <cstdint>
#include <string>

#include "base/temps/date_heure.h"

namespace tq {

class TFile {
 public:
  static bool Supprimer(const std::string& fichier);
  // A file (not a folder) of that name exists.
  static bool Existe(const std::string& fichier);
  // The last-write date in local time; 0 when the file is missing or unreadable.
  static TDateTime DateModification(const std::string& fichier);
  // The size of the first entry matching the path (its name part may be a
  // mask); 0 when none.
  static int64_t Taille(const std::string& chemin);
  // The name itself when it has a folder part, else expanded from the
  // current directory.
  static std::string CheminComplet(const std::string& fichier);
};

}  // namespace tq
