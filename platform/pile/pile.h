// Call-stack capture and the naming of code addresses, on the system's
// backtrace facility and dynamic symbol tables.
//
// Only symbols of the dynamic symbol table get a name: a program that wants
// its own routines named is linked with its symbols exported (-rdynamic,
// CMake's ENABLE_EXPORTS). Routines of internal linkage stay unnamed.
// Texts are the system's (UTF-8). Thread-safe; the capture walks only the
// calling thread's stack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

inline constexpr int kProfondeurMaxPile = 1024;

// The calls of the calling thread, innermost first, from the caller of
// CapturerPile on, skipping the first ignorer of them; at most
// kProfondeurMaxPile. Each is the return address of its frame minus 1, an
// address inside the calling instruction. Empty when ignorer reaches the
// depth.
std::vector<uintptr_t> CapturerPile(int ignorer);

struct TSymboleAdresse {
  std::string Module;   // file name of the module, without its folder
  std::string Routine;  // demangled; empty when no symbol covers the address
};

// False when no loaded module holds adresse; Routine stays empty when the
// module has no exported symbol whose extent covers it.
bool NommerAdresse(uintptr_t adresse, TSymboleAdresse& symbole);

}  // namespace tq
