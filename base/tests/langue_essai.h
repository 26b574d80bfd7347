// Fixtures of the translation tests: a fresh folder per test that stands for
// the program's folder, module files written into it, and a clean shared
// translation state before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/traduction/changement_langue.h"
#include "base/traduction/dictionnaire.h"

namespace tq::essai {

inline std::string LireFichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void EcrireFichier(const std::string& chemin, const std::string& contenu) {
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f << contenu;
}

// A module whose "CHAINES" holds the given entries' text (UTF-8).
inline std::string Module(const std::string& chaines) { return EcrireRessourcesModule({{"CHAINES", chaines}}); }

class TLangueEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modele = ::testing::TempDir() + "langueXXXXXX";
    ASSERT_NE(::mkdtemp(modele.data()), nullptr);
    dossier_ = modele + "/";
    Reinitialiser();
    TChangementDeLangue::DefinirRepertoireExecutable(dossier_);
  }
  void TearDown() override {
    Reinitialiser();
    TChangementDeLangue::DefinirRepertoireExecutable("");
    TChangementDeLangue::DefinirDossierDonnees("");
    TChangementDeLangue::DefinirParametresMiseAJour({});
    std::system(("rm -rf '" + dossier_ + "'").c_str());
  }
  static void Reinitialiser() {
    TDictionnaire::Finaliser();
    TChangementDeLangue::Finaliser();
  }
  std::string dossier_;
};

}  // namespace tq::essai
