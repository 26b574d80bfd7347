// A small program on the application object: runs in the foreground, or as
// the service with "-svc", makes temporary objects on a timer for the
// collector to take when idle, and ends cleanly on SIGTERM or SIGINT.
//
// It tells what happens on its standard output, one line per step:
// "pret <mode> <data folder>", then "Finaliser idle=<n>" at the end.
#include <cstdio>
#include <string>

#include "base/application/application_quorv.h"
#include "base/application/krw_timer.h"
#include "base/core/objet_temporaire.h"
#include "platform/dossiers/programme.h"

namespace tq {
namespace {

void Ecrire(const std::string& ligne) {
  std::fputs((ligne + "\n").c_str(), stdout);
  std::fflush(stdout);
}

class TApplicationDemo : public TApplicationQuorv {
 public:
  TQ_CLASSE_APPLICATION(TApplicationDemo, TApplicationQuorv)

  void InitialiserNomsService() override {
    SetNomService("TqDemo");
    SetNomAffichageService("Démonstration");
    SetDescriptionService("Démonstration de l'objet application");
  }

  void Initialiser() override {
    TApplicationQuorv::Initialiser();
    SetSurIdle([this](TObject*, bool&) { ++idles_; });
    timer_.SetInterval(20);
    timer_.SetOnTimer([](TObject*) {
      // Without a collector the object is an ordinary one and goes at once.
      auto* o = Nouveau<TObjetTemporaire>(true);
      if (!o->GetTemporaire()) o->Liberer();
    });
    Ecrire(std::string("pret ") + (EstModeService() ? "service " : "premier-plan ") + GetRepertoireDonnees());
  }

  void Finaliser() override {
    if (NombreInitialisations() == 1) {
      timer_.SetEnabled(false);
      Ecrire("Finaliser idle=" + std::to_string(idles_));
    }
    TApplicationQuorv::Finaliser();
  }

 private:
  TKrwTimer timer_;
  long idles_ = 0;
};

}  // namespace
}  // namespace tq

int main(int argc, char** argv) {
  tq::DefinirLigneDeCommande(argc, argv);
  tq::DefinirClasseApplication(tq::TApplicationDemo::ClasseStatique());
  tq::GetApplicationQuorv()->Executer();
  return 0;
}
