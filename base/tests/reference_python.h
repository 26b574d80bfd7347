// Runs an independent reference written in Python (<folder>/tests/tools/) and
// answers the lines it prints. Test support only.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/tests/environnement_enfant.h"
#include "platform/tests/chemins_essai.h"

namespace tq {

// Runs python3 <dossier>/<script> <arguments> with entree on its standard
// input; dossier is relative to the source tree. A failing run fails the
// calling test.
inline std::vector<std::string> LignesPython(const std::string& script, const std::string& arguments = "",
                                             const std::string& entree = "",
                                             const std::string& dossier = "base/tests/tools") {
  // One file per process: CTest runs tests side by side.
  std::string fichier = ::testing::TempDir() + script + "." + std::to_string(getpid()) + ".entree";
  {
    std::ofstream f(fichier, std::ios::binary);
    f << entree;
  }
  std::string commande = CommandeEnfant("python3 " + std::string(DossierSource()) + "/" + dossier + "/" + script +
                                        " " + arguments + " < " + fichier);
  std::vector<std::string> lignes;
  FILE* p = popen(commande.c_str(), "r");
  if (!p) {
    ADD_FAILURE() << "cannot run " << commande;
    return lignes;
  }
  std::string ligne;
  for (int c; (c = std::fgetc(p)) != EOF;) {
    if (c != '\n') {
      ligne += static_cast<char>(c);
      continue;
    }
    lignes.push_back(ligne);
    ligne.clear();
  }
  if (!ligne.empty()) lignes.push_back(ligne);
  EXPECT_EQ(pclose(p), 0) << commande;
  std::remove(fichier.c_str());
  return lignes;
}

}  // namespace tq
