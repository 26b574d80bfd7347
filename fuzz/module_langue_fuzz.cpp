// The language-module reader: the first byte chooses the module container
// (whose "CHAINES" resource is then scanned) or a "CHAINES" text alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/traduction/module_langue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  std::string_view octets(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  auto puits = [](const std::string&) {};
  if (donnees[0] & 1) {
    AnalyserChaines(octets, puits);
    return 0;
  }
  std::vector<std::pair<std::string, std::string>> ressources;
  std::string erreur;
  if (!LireRessourcesModule(octets, ressources, &erreur)) return 0;
  for (const auto& [nom, contenu] : ressources)
    if (nom == "CHAINES") AnalyserChaines(contenu, puits);
  return 0;
}
