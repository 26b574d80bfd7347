// The description of the program's resource strings, generated at build time
// from every TQ_RESSOURCE declaration of the sources: "#define Name 65535"
// lines, then a string table of "\tName,\t\"default text\"" lines with
// backslash escapes, in code page 1252. Identifiers are five-digit numbers
// handed out from 65535 downwards; 65535 is always a non-empty text.
#pragma once

#include <span>
#include <string_view>

#include "base/core/ressources.h"

namespace tq {

struct TIdentifiantRessource {
  const char* Nom;
  int Identifiant;
};

std::string_view TexteDrcProgramme();
// Sorted by name (byte order).
std::span<const TIdentifiantRessource> TableIdentifiantsRessources();

// The identifier of a resource string of the program; 0 when the build did
// not collect it (a declaration outside the sources, such as a test's).
int IdentifiantRessource(std::string_view nom);
inline int IdentifiantRessource(const TChaineRessource& r) { return IdentifiantRessource(r.Nom); }

}  // namespace tq
