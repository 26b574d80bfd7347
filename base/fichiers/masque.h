// File masks with their Windows meaning: "*" any run of characters, "?" one
// character, letter case ignored; "*" and "*.*" match every name, "nom.*"
// also matches "nom", and a mask ending with "." matches names without dot.
#pragma once

#include <string_view>

namespace tq {

bool CorrespondMasque(std::string_view nom, std::string_view masque);

// Whether the text holds "*" or "?".
bool EstMasque(std::string_view texte);

}  // namespace tq
