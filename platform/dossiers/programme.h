// The running program: its file, its command line, whether a debugger
// traces it.
#pragma once

#include <string>
#include <vector>

namespace tq {

// The program's file, computed once from /proc/self/exe. Empty when the
// system does not tell.
const std::string& CheminProgramme();
// Its folder, with a trailing "/"; empty as above.
const std::string& DossierProgramme();

// The command line, program first (bytes as the system passed them): from
// /proc/self/cmdline unless the entry point or a test set it.
const std::vector<std::string>& LigneDeCommande();
void DefinirLigneDeCommande(std::vector<std::string> arguments);
void DefinirLigneDeCommande(int argc, const char* const* argv);

// A debugger (or any tracer) is attached to the process.
bool SousDebogueur();

}  // namespace tq
