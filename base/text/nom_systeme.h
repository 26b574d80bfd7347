// File names cross the edge here: the system holds them in code page 1252,
// Linux takes bytes that are UTF-8. Every file helper of the base library
// converts through these two, nowhere else.
#pragma once

#include <string>
#include <string_view>

#include "base/text/conversion.h"

namespace tq {

inline std::string NomSysteme(std::string_view chemin) { return Cp1252VersUtf8(chemin); }
inline std::string NomInterne(std::string_view nom) { return Utf8VersCp1252(nom); }

// The system's message for errno e, in code page 1252.
std::string MessageSysteme(int e);

}  // namespace tq
