// The one comparison of names "ignoring case, in the user's locale": the
// order of a French collator at secondary strength with punctuation not
// ignorable, over code page 1252 text. Table-driven; allocates nothing.
#pragma once

#include <string>
#include <string_view>

namespace tq {

// -1, 0 or 1.
int ComparerTextes(std::string_view a, std::string_view b);
inline bool TextesEgaux(std::string_view a, std::string_view b) { return ComparerTextes(a, b) == 0; }
// Appends the sort key of texte to cle: two keys compare as bytes (memcmp,
// then the shorter first) exactly as ComparerTextes compares their texts, and
// no key is a proper prefix of another, so keys of several fields can follow
// one another.
void AjouterCleTexte(std::string_view texte, std::string& cle);

}  // namespace tq
