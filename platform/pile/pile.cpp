#include "platform/pile/pile.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <cstdlib>

#include "platform/fichiers/chemins.h"
#include "platform/dossiers/programme.h"

namespace tq {

namespace {

std::string Demangler(const char* nom) {
  int etat = 0;
  char* clair = abi::__cxa_demangle(nom, nullptr, nullptr, &etat);
  if (etat != 0 || !clair) return nom;  // a C name, or not a mangled one
  std::string r(clair);
  std::free(clair);
  return r;
}

}  // namespace

// Not inlined: its return address marks where its caller's calls begin,
// whatever frames the backtrace facility adds or leaves out before them.
[[gnu::noipa]] std::vector<uintptr_t> CapturerPile(int ignorer) {
  void* retour = __builtin_return_address(0);
  std::vector<void*> adresses(kProfondeurMaxPile + 8);
  const int n = ::backtrace(adresses.data(), static_cast<int>(adresses.size()));
  int premier = 0;
  while (premier < n && adresses[premier] != retour) ++premier;
  if (premier == n) premier = 1;  // not found: only this routine's own frame is left out
  std::vector<uintptr_t> pile;
  for (long long i = premier + static_cast<long long>(ignorer > 0 ? ignorer : 0);
       i < n && static_cast<int>(pile.size()) < kProfondeurMaxPile; ++i) {
    uintptr_t a = reinterpret_cast<uintptr_t>(adresses[i]);
    if (a != 0) pile.push_back(a - 1);
  }
  return pile;
}

bool NommerAdresse(uintptr_t adresse, TSymboleAdresse& symbole) {
  symbole = {};
  Dl_info info{};
  void* entree = nullptr;  // the symbol's ElfW(Sym)
  if (adresse == 0 ||
      !::dladdr1(reinterpret_cast<void*>(adresse), &info, &entree, RTLD_DL_SYMENT))
    return false;
  symbole.Module = NomDe(info.dli_fname && *info.dli_fname ? info.dli_fname : CheminProgramme());
  // dladdr answers the nearest symbol below the address, which belongs to
  // another routine when the address lies in an unexported one.
  if (info.dli_sname && info.dli_saddr && entree) {
    uintptr_t debut = reinterpret_cast<uintptr_t>(info.dli_saddr);
    if (adresse >= debut && adresse - debut < static_cast<const ElfW(Sym)*>(entree)->st_size)
      symbole.Routine = Demangler(info.dli_sname);
  }
  return true;
}

}  // namespace tq
