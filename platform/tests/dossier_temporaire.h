// A private temporary folder for one test, removed with its content at the
// end: tests of several checkouts run at once in the same temporary folder.
// With the whole content of a file read and written in one call.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tq {

class TDossierTemporaire {
 public:
  explicit TDossierTemporaire(const std::string& prefixe) {
    std::string modele = ::testing::TempDir() + prefixe + "_XXXXXX";
    if (::mkdtemp(modele.data())) chemin_ = modele;
  }
  ~TDossierTemporaire() {
    std::error_code ec;
    if (!chemin_.empty()) std::filesystem::remove_all(chemin_, ec);
  }
  TDossierTemporaire(const TDossierTemporaire&) = delete;
  TDossierTemporaire& operator=(const TDossierTemporaire&) = delete;

  // Empty when it could not be made.
  const std::string& Chemin() const { return chemin_; }

 private:
  std::string chemin_;
};

// The bytes of a file; empty when it cannot be read.
inline std::string ContenuFichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Creates or overwrites the file with contenu.
inline void RemplirFichier(const std::string& chemin, const std::string& contenu) {
  std::ofstream(chemin, std::ios::binary) << contenu;
}

}  // namespace tq
