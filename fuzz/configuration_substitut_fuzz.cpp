// The stand-in timetable server's configuration file of any bytes: read, it
// ends in a configuration or EConfigurationSubstitut; a configuration read
// is written out, and that text reads again into the same text.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/serveur_substitut/configuration_substitut.h"

namespace {

// A private folder of the target's, made once.
const std::string& Dossier() {
  static const std::string chemin = [] {
    const char* t = std::getenv("TMPDIR");
    std::string d = std::string(t && *t ? t : "/tmp") + "/tq_fuzz_substitut_XXXXXX";
    if (!::mkdtemp(d.data())) __builtin_trap();
    return d;
  }();
  return chemin;
}

void Ecrire(const std::string& chemin, const std::string& texte) {
  FILE* f = std::fopen(chemin.c_str(), "wb");
  if (!f) __builtin_trap();
  std::fwrite(texte.data(), 1, texte.size(), f);
  std::fclose(f);
  ::chmod(chemin.c_str(), 0600);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  const std::string chemin = Dossier() + "/config.xml", relu = Dossier() + "/relue.xml";
  Ecrire(chemin, std::string(reinterpret_cast<const char*>(donnees), taille));
  std::string texte;
  try {
    TConfigurationSubstitut c;
    c.Charger(chemin);
    texte = c.Texte();
  } catch (const EConfigurationSubstitut&) {
    return 0;
  }
  Ecrire(relu, texte);
  TConfigurationSubstitut encore;
  try {
    encore.Charger(relu);
  } catch (const EConfigurationSubstitut&) {
    __builtin_trap();  // what it wrote, it reads
  }
  if (encore.Texte() != texte) __builtin_trap();
  return 0;
}
