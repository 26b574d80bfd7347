// Paths a test program gets from the build: the checkout, and the files and
// programs its folder names with tq_chemin_essai (cmake/tq.cmake). They live
// in one generated file of the program, not in the test sources, so that a
// test source compiles to the same object in every checkout (shared compiler
// cache).
#pragma once

#include <string_view>

namespace tq {

// The path named nom; a name the build did not give stops the program.
const char* CheminEssai(std::string_view nom);

// The checkout's top folder.
inline const char* DossierSource() { return CheminEssai("source"); }

}  // namespace tq
