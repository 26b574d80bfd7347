// Language modules: files of resources loaded as data (no code of them runs),
// and the program's own module, whose resources are compiled in.
//
// File format of a language module (little-endian):
//   offset 0   8 bytes   "TQLANGUE"
//   offset 8   uint32    format version, 1
//   offset 12  uint32    number of resources N (at most 64)
//   then N resources, each:
//              uint8     name length L (1 to 64), then L bytes of name (ASCII)
//              uint32    data length D, then D bytes of data
//   nothing after the last resource; a name appears once.
// A module carries the resource "CHAINES": UTF-8 text in which each entry is
//   <chaine cle="Key">Text</chaine>
// with the key and the text escaped by &amp; &lt; &gt; &quot; (the scan of
// the translation dictionary reads nothing else of the text).
//
// Handles are process-wide; a handle stays valid until LibererModule.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

using THandleModule = uintptr_t;

// Receives the diagnostic lines of loading and translation (code page 1252).
using TPuitsDiagnostic = std::function<void(const std::string&)>;

// Larger files are refused (a module is a few hundred kilobytes).
constexpr size_t kTailleMaxModule = 32u << 20;

// The program's own module: its only resource is "DRC", the description of
// its resource strings.
THandleModule ModuleProgramme();
// The loaded modules of the program, in module-list order.
std::vector<THandleModule> ModulesDuProgramme();

// Decodes a module file's bytes; false, with the reason in erreur, when they
// are not a well-formed module.
bool LireRessourcesModule(std::string_view octets, std::vector<std::pair<std::string, std::string>>& ressources,
                          std::string* erreur = nullptr);
// Encodes resources in the module format.
std::string EcrireRessourcesModule(const std::vector<std::pair<std::string, std::string>>& ressources);

// Loads a module file as data; 0, with the reason in erreur, on failure.
THandleModule ChargerModuleDonnees(const std::string& chemin, std::string* erreur = nullptr);
void LibererModule(THandleModule h);
// The data of a module's resource; false when the module or the resource
// does not exist.
bool RessourceModule(THandleModule h, std::string_view nom, std::string& donnees);
// The file of a module ("" for an unknown handle).
std::string NomFichierModule(THandleModule h);

// One entry of a "CHAINES" text: the key in code page 1252, the text in UTF-8
// with CR LF line ends.
struct TChaineLue {
  std::string Cle;
  std::string Texte;
};
// Scans a "CHAINES" text; an entry cut short ends the scan, keeping those
// read before it. The sink, when set, hears of keys with blanks at an end.
std::vector<TChaineLue> AnalyserChaines(std::string_view utf8, const TPuitsDiagnostic& puits = {});


}  // namespace tq
