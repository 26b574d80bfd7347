// A private temporary folder for one test, removed with its content at the
// end: tests of several checkouts run at once in the same temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

}  // namespace tq
