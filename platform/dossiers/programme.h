// The folder of the running program's file.
#pragma once

#include <string>

namespace tq {

// The program's file, computed once from /proc/self/exe. Empty when the
// system does not tell.
const std::string& CheminProgramme();
// Its folder, with a trailing "/"; empty as above.
const std::string& DossierProgramme();

}  // namespace tq
