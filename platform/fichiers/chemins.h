// The parts of a path around its last "/": the one place where a path is
// split (paths are the system's, UTF-8 on Linux, or code page 1252 inside the
// base library: a "/" is the same byte in both).
#pragma once

#include <string>
#include <string_view>

namespace tq {

// The folder holding the last element, without a final "/": "." when the
// path names no folder, "/" for an element of the root.
std::string DossierDe(std::string_view chemin);
// Everything up to and including the last "/"; empty when there is none.
std::string PrefixeDossier(std::string_view chemin);
// The last element: what follows the last "/" (empty when the path ends with one).
std::string NomDe(std::string_view chemin);

}  // namespace tq
