// The stand-in run as a program on a generated planning of n courses, in a
// folder of its own removed at the end, for the benchmarks of the host. The
// file that includes it is compiled with TQ_PROGRAMME_SUBSTITUT and
// TQ_PROGRAMME_GENERATEUR. Benchmark support only.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "net/tests/configuration_heberge_essai.h"
#include "net/tests/processus_essai.h"

namespace tq {

class TSubstitutGenereBanc {
 public:
  // nom: the start of the folder's name in $TMPDIR.
  TSubstitutGenereBanc(int64_t cours, const std::string& nom) {
    const char* tmp = std::getenv("TMPDIR");
    std::string modele = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + nom + "_XXXXXX";
    if (!::mkdtemp(modele.data())) std::abort();
    dossier_ = modele;
    const std::string config = dossier_ + "/config.xml";
    std::ofstream(config) << essai::ConfigurationSubstitutHeberge();
    ::chmod(config.c_str(), 0600);
    ::mkdir((dossier_ + "/donnees").c_str(), 0700);
    TProcessusEssai generateur;
    if (!generateur.Lancer({TQ_PROGRAMME_GENERATEUR, "--cours", std::to_string(cours), "--graine", "7",
                            dossier_ + "/donnees/planning.tvq"}))
      std::abort();
    const int statut = generateur.Attendre();
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) std::abort();
    if (!processus_.Lancer({TQ_PROGRAMME_SUBSTITUT, "--config", config, "--port-donnees", "0", "--port-controleur",
                            "0", "--port-udp", "0"}))
      std::abort();
    std::string ligne;
    processus_.LireLigne(ligne);
    if (std::sscanf(ligne.c_str(), "listening donnees=127.0.0.1:%hu", &donnees_) != 1) std::abort();
  }
  TSubstitutGenereBanc(const TSubstitutGenereBanc&) = delete;
  TSubstitutGenereBanc& operator=(const TSubstitutGenereBanc&) = delete;
  ~TSubstitutGenereBanc() {
    processus_.Arreter();
    std::error_code ec;
    std::filesystem::remove_all(dossier_, ec);
  }
  uint16_t Donnees() const { return donnees_; }
  // The planning's profile is "Planning".
  const std::string& Dossier() const { return dossier_; }

 private:
  std::string dossier_;
  TProcessusEssai processus_;
  uint16_t donnees_ = 0;
};

}  // namespace tq
