// TPileDAppel: the call stack of the running thread, captured at its
// construction, and its text for the debug log: one line per call with its
// address, the module that holds it and the routine named by its symbol.
//
// Routines are named from the dynamic symbol table (see platform/pile/pile.h):
// the program is linked with its symbols exported, or its own routines print
// " (pas d'info de debug)".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

// One captured call.
struct TAppel {
  // Inside the calling instruction: the frame's return address minus 1.
  uintptr_t Adresse = 0;

  // "@" and the address in 16 upper-case hexadecimal digits; when
  // largeurUnite > 0, " Module " and the module's file name padded to that
  // width (blanks in its place for an address in no module); then " Routine "
  // and the routine's name, or " (pas d'info de debug)".
  std::string Texte(int largeurUnite) const;
};

class TPileDAppel {
 public:
  // The calls from the caller of this constructor outwards, the first
  // ignorer of them left out; empty when ignorer reaches the depth. Always
  // inlined: builds differ in how many frames a constructor makes, the
  // caller's own frame is then the first one for all of them.
  [[gnu::always_inline]] explicit TPileDAppel(int ignorer = 0) : appels_(Capturer(ignorer)) {}

  const std::vector<TAppel>& Appels() const { return appels_; }
  int Count() const { return static_cast<int>(appels_.size()); }

  // "\r\n", then per call from 1: its number in 2 columns, " : ", its text
  // with the module column as wide as the stack's longest module name, "\r\n".
  std::string Texte() const;

 private:
  // The calls from the caller of Capturer outwards, ignorer left out.
  static std::vector<TAppel> Capturer(int ignorer);

  std::vector<TAppel> appels_;
};

}  // namespace tq
