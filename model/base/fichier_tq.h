// TFichier: the file component of the global data module: whether a base is
// loaded, and the base file's name and folder, as the file manager and the
// timetable base read and write them.
#pragma once

#include <string>

namespace tq {

class TFichier {
 public:
  bool Charge = false;
  // Without folder.
  std::string NomFichier;
  std::string Repertoire;
};

}  // namespace tq
