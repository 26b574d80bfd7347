// The one comparison of names "ignoring case, in the user's locale": the
// order of a French collator at secondary strength with punctuation not
// ignorable, over code page 1252 text. Table-driven; allocates nothing.
#pragma once

#include <string_view>

namespace tq {

// -1, 0 or 1.
int ComparerTextes(std::string_view a, std::string_view b);
inline bool TextesEgaux(std::string_view a, std::string_view b) { return ComparerTextes(a, b) == 0; }

}  // namespace tq
