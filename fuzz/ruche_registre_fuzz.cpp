// A registry hive file of any bytes (after the first byte), read as the user
// hive: a value of the key "Software\Essai" is looked up (the first byte's
// low bits choose its name). First byte with bit 7 set: a value holding the
// input's bytes is then written under that key and must read back the same,
// unless the hive was refused as damaged (then it is never overwritten).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/registre/registre_fichier.h"

namespace {

// A private folder of the target's, made once.
const std::string& Ruche() {
  static const std::string chemin = [] {
    const char* t = std::getenv("TMPDIR");
    std::string d = std::string(t && *t ? t : "/tmp") + "/tq_fuzz_registre_XXXXXX";
    if (!::mkdtemp(d.data())) __builtin_trap();
    tq::TEmplacementsRegistre e;
    e.Utilisateur = d + "/registre.xml";
    tq::DefinirEmplacementsRegistre(e);
    return e.Utilisateur;
  }();
  return chemin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  const std::string& chemin = Ruche();
  const std::string texte(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  {
    FILE* f = std::fopen(chemin.c_str(), "wb");
    if (!f) __builtin_trap();
    std::fwrite(texte.data(), 1, texte.size(), f);
    std::fclose(f);
  }
  static const char* const kNoms[] = {"Chaine", "Entier", "chaine", "Absent"};
  TValeurRegistre lue;
  LireValeurRegistre(TRucheRegistre::Utilisateur, "Software\\Essai", kNoms[donnees[0] & 3], lue);
  if (donnees[0] & 0x80) {
    TValeurRegistre v;
    v.Texte = texte.substr(0, 200);
    if (EcrireValeurRegistre(TRucheRegistre::Utilisateur, "software\\essai", "Ecrite", v) ==
        TEcritureRegistre::Ecrite) {
      TValeurRegistre relue;
      if (LireValeurRegistre(TRucheRegistre::Utilisateur, "Software\\Essai", "ecrite", relue) !=
              TLectureRegistre::Lue ||
          relue.Type != TTypeValeurRegistre::Chaine || relue.Texte != v.Texte)
        __builtin_trap();
    }
  }
  std::remove(chemin.c_str());
  return 0;
}
