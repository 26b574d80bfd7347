// Base 0 of the measuring process read from the stand-in's hosted planning
// and connected to its services, as the web-service host has it: a data
// client logged in as the planning's administrator, on an application of
// timetable bases. Main thread; benchmark support only.
#pragma once

#include <memory>

#include "base/application/application_quorv.h"
#include "bench/modele_base_mesure.h"
#include "net/tests/substitut_heberge_essai.h"
#include "tools/serveur_substitut/tests/client_heberge_essai.h"

namespace tq::mesure {

class TBaseHebergeeMesure {
 public:
  // donnees: the stand-in's data port. A failure stops the program.
  explicit TBaseHebergeeMesure(uint16_t donnees) {
    TerminerApplicationLaissee();
    DefinirClasseApplication(essai::TApplicationClientHeberge::ClasseStatique());
    GetApplicationQuorv();
    essai::AjouterSuperviseurGenerateur();
    Base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
    client_ = std::make_unique<essai::TClientHeberge>(donnees);
    if (!Base || !client_->Loguer("ADMIN", "admin") || !client_->Charger(Base)) std::abort();
  }
  ~TBaseHebergeeMesure() {
    client_.reset();
    SetIndexBaseCourante(0);
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }
  TBaseHebergeeMesure(const TBaseHebergeeMesure&) = delete;
  TBaseHebergeeMesure& operator=(const TBaseHebergeeMesure&) = delete;

  // The orders of the server that base 0 has run.
  size_t Executions() const { return client_->donnees.Executions.size(); }

  TSupNetBase* Base = nullptr;

 private:
  std::unique_ptr<essai::TClientHeberge> client_;
};

}  // namespace tq::mesure
