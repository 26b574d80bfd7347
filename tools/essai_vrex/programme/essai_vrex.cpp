// The test host of the service: its twelve ports over HTTP on 127.0.0.1.
//   tq_essai_vrex [--port N] [--litteral] [--types-simples] [--identification FICHIER]
//                 [--langue MODULE] [--planning COURS [--eleves N] [--sans-gestion-eleves]]
// --port 0 (the default) lets the kernel pick; the port is printed as
// "listening on 127.0.0.1:PORT". --types-simples reduces the answers' types
// to XML Schema base types. FICHIER (mode 0600) holds "user:password": every
// POST must then carry those Basic credentials. MODULE: the language module
// whose texts the answers use, as the host loads its own. COURS: the ports
// answer from a generated planning of that many courses (fixed seed) on the
// current base; without it there is no base and every key is invalid. N:
// students enrolled in that planning (none by default). --sans-gestion-eleves:
// the base does not manage students, so the Etudiants port refuses every
// call. Runs until SIGTERM or SIGINT.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/application/application_quorv.h"
#include "base/core/exception.h"
#include "base/fichiers/ressource_texte.h"
#include "base/traduction/changement_langue.h"
#include "model/base/sup_net_base.h"
#include "model/settings/parametres_configuration.h"
#include "replica/base/application_netlib.h"
#include "replica/files/version_produit.h"
#include "tools/essai_vrex/serveur_vrex.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

TNetControleBase* FabriquerControlePlanningVrex(TBaseDesFichiers* base, TClasse classeFlux) {
  return Nouveau<TNetControleBase>(base, ".tvq", classeFlux);
}

// A timetable base of the program's version with its parameters.
class TBasePlanningVrex : public TSupNetBase {
 public:
  TQ_CLASSE(TBasePlanningVrex, TSupNetBase)
  explicit TBasePlanningVrex(int32_t index) : TSupNetBase(index, &FabriquerControlePlanningVrex) {
    TypeVersion v{};
    RemplirVersionProduit(v);
    SetVersionBase(v, true);
    CreerParametresBase();
  }
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
};

class TApplicationPlanningVrex : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationPlanningVrex, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t index) override { return new TBasePlanningVrex(index); }
};

}  // namespace
}  // namespace tq

int main(int argc, char** argv) {
  using namespace tq;
  TParametresServeurHttp p;
  p.Adresse = "127.0.0.1";
  p.Port = 0;
  bool litteral = false, typesSimples = false;
  std::string fichier, langue;
  unsigned long cours = 0, eleves = 0;
  bool sansGestionEleves = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--litteral") {
      litteral = true;
    } else if (a == "--types-simples") {
      typesSimples = true;
    } else if (a == "--port" && i + 1 < argc) {
      char* fin = nullptr;
      const unsigned long port = std::strtoul(argv[++i], &fin, 10);
      if (*fin || port > 65535) {
        std::fprintf(stderr, "tq_essai_vrex: bad port %s\n", argv[i]);
        return 2;
      }
      p.Port = static_cast<uint16_t>(port);
    } else if (a == "--identification" && i + 1 < argc) {
      fichier = argv[++i];
    } else if (a == "--langue" && i + 1 < argc) {
      langue = argv[++i];
    } else if (a == "--planning" && i + 1 < argc) {
      char* fin = nullptr;
      cours = std::strtoul(argv[++i], &fin, 10);
      if (*fin || cours == 0 || cours > 1000000) {
        std::fprintf(stderr, "tq_essai_vrex: bad number of courses %s\n", argv[i]);
        return 2;
      }
    } else if (a == "--eleves" && i + 1 < argc) {
      char* fin = nullptr;
      eleves = std::strtoul(argv[++i], &fin, 10);
      if (*fin || eleves > kMaxElevesPlanning) {
        std::fprintf(stderr, "tq_essai_vrex: bad number of students %s\n", argv[i]);
        return 2;
      }
    } else if (a == "--sans-gestion-eleves") {
      sansGestionEleves = true;
    } else {
      std::fprintf(stderr,
                   "usage: tq_essai_vrex [--port N] [--litteral] [--types-simples] [--identification FICHIER]"
                   " [--langue MODULE] [--planning COURS [--eleves N] [--sans-gestion-eleves]]\n");
      return 2;
    }
  }
  if (cours == 0 && (eleves > 0 || sansGestionEleves)) {
    std::fprintf(stderr, "tq_essai_vrex: --eleves and --sans-gestion-eleves need --planning\n");
    return 2;
  }
  try {
    if (!langue.empty() && !TChangementDeLangue::ChargerModule(langue, nullptr)) {
      std::fprintf(stderr, "tq_essai_vrex: cannot load the language module %s\n", langue.c_str());
      return 1;
    }
    if (cours > 0) {
      DefinirClasseApplication(TApplicationPlanningVrex::ClasseStatique());
      auto* base = dynamic_cast<TSupNetBase*>(GetApplicationQuorv() ? GetNetBaseApplication(0) : nullptr);
      if (!base) {
        std::fprintf(stderr, "tq_essai_vrex: no base for the planning\n");
        return 1;
      }
      TOptionsPlanning options;
      options.NombreCours = static_cast<uint32_t>(cours);
      options.Graine = 92;
      options.NombreEleves = static_cast<uint32_t>(eleves);
      GenererPlanning(*base, options);
      if (sansGestionEleves) {
        auto* configuration =
            dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
        if (!configuration) {
          std::fprintf(stderr, "tq_essai_vrex: the planning has no configuration\n");
          return 1;
        }
        configuration->SetGestionParEleves(false);
      }
    }
    const std::string identification = fichier.empty() ? std::string() : LireIdentificationBasic(fichier);
    const std::string description = TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte();
    TServeurEssaiVrex serveur(p, description, litteral, identification, typesSimples);
    const int r = ServirJusquAuSignal(serveur, "tq_essai_vrex");
    if (cours > 0) TInstanceApplicationQuorv::Finaliser();
    return r;
  } catch (const Exception& e) {
    std::fprintf(stderr, "tq_essai_vrex: %s\n", e.Message().c_str());
    return 1;
  }
}
