// The stand-in timetable server run as a program of its own for the
// benchmarks (so that the measuring process holds only the clients), in a
// folder of its own removed at the end, on free ports. Benchmark support
// only.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "net/tests/processus_essai.h"

namespace tq::mesure {

class TDaemonSubstitutMesure {
 public:
  // preparer fills the folder (given) before the start; it writes
  // config.xml there at least. A failure stops the program.
  TDaemonSubstitutMesure(const std::string& programme, const std::string& prefixe,
                         const std::function<void(const std::string& dossier)>& preparer,
                         const std::vector<std::string>& options = {}) {
    const char* tmp = std::getenv("TMPDIR");
    std::string modele = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefixe + "_XXXXXX";
    if (!::mkdtemp(modele.data())) std::abort();
    dossier_ = modele;
    preparer(dossier_);
    ::chmod((dossier_ + "/config.xml").c_str(), 0600);
    std::vector<std::string> args{programme,         "--config", dossier_ + "/config.xml", "--port-donnees", "0",
                                  "--port-controleur", "0",      "--port-udp",             "0"};
    args.insert(args.end(), options.begin(), options.end());
    if (!processus_.Lancer(args)) std::abort();
    std::string ligne;
    processus_.LireLigne(ligne);
    if (std::sscanf(ligne.c_str(), "listening donnees=127.0.0.1:%hu controleur=127.0.0.1:%hu udp=127.0.0.1:%hu",
                    &donnees_, &controleur_, &udp_) != 3)
      std::abort();
  }
  ~TDaemonSubstitutMesure() {
    processus_.Arreter();
    std::error_code ec;
    std::filesystem::remove_all(dossier_, ec);
  }
  TDaemonSubstitutMesure(const TDaemonSubstitutMesure&) = delete;
  TDaemonSubstitutMesure& operator=(const TDaemonSubstitutMesure&) = delete;

  const std::string& Dossier() const { return dossier_; }
  uint16_t Donnees() const { return donnees_; }
  uint16_t Udp() const { return udp_; }

 private:
  std::string dossier_;
  TProcessusEssai processus_;
  uint16_t donnees_ = 0, controleur_ = 0, udp_ = 0;
};

}  // namespace tq::mesure
