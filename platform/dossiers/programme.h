// The folder of the running program's file.
#pragma once

#include <string>

namespace tq {

// With a trailing "/"; computed once from /proc/self/exe. Empty when the
// system does not tell.
const std::string& DossierProgramme();

}  // namespace tq
