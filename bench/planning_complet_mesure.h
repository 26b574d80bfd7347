// What the benchmarks of generated plannings share: the program's bases of
// index 0 and 1 in a temporary folder, a planning generated at a
// university's proportion (one student for five courses) on a base file.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/application/application_quorv.h"
#include "model/base/controle_base_tq.h"
#include "model/base/sup_net_base.h"
#include "replica/base/application_netlib.h"
#include "replica/files/version_produit.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq::mesure {

constexpr uint32_t kGraineComplet = 2026;
// A university's proportion: 100,000 courses for 20,000 students.
constexpr int64_t kCoursParEleve = 5;

class TBasePlanningComplet : public TSupNetBase {
 public:
  TQ_CLASSE(TBasePlanningComplet, TSupNetBase)
  explicit TBasePlanningComplet(int32_t index) : TSupNetBase(index, &TSupNetControleBaseAvecParametres::Fabriquer) {}
  TNetBase* CreerSemblable() override { return new TBasePlanningComplet(Index()); }
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
};

class TApplicationPlanningComplet : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationPlanningComplet, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t index) override { return new TBasePlanningComplet(index); }
};

// The application started and a temporary folder made while it lives;
// base is its current base, of the program's version with its parameters.
struct TPlanningSurDisque {
  TPlanningSurDisque() {
    std::string modele = (std::filesystem::temp_directory_path() / "planning_complet_XXXXXX").string();
    if (::mkdtemp(modele.data())) dossier = modele;
    DefinirClasseApplication(TApplicationPlanningComplet::ClasseStatique());
    GetApplicationQuorv();
    base = BasePreparee(0);
  }
  ~TPlanningSurDisque() {
    SetIndexBaseCourante(0);
    for (TSupNetBase* b : {base, seconde}) {
      try {
        if (b) b->Fermer(false, nullptr);
      } catch (...) {
      }
    }
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
    std::error_code e;
    if (!dossier.empty()) std::filesystem::remove_all(dossier, e);
  }
  TPlanningSurDisque(const TPlanningSurDisque&) = delete;
  TPlanningSurDisque& operator=(const TPlanningSurDisque&) = delete;

  // Generated on a new base file and saved; false on any failure.
  bool GenererEtEnregistrer(int64_t n) {
    if (dossier.empty()) return false;
    base->CreerBase(dossier + "/Planning.tvq", {GOF_LectureEcriture}, nullptr);
    GenererPlanning(*base, {.NombreCours = static_cast<uint32_t>(n),
                            .Graine = kGraineComplet,
                            .NombreEleves = static_cast<uint32_t>(n / kCoursParEleve)});
    Ref<IResultat> r(base->Enregistrer(nullptr));
    return !(r && r->EstErreur());
  }

  // The base of index 1 on a new base file of its own, current from then on.
  TSupNetBase* SecondeBase() {
    seconde = BasePreparee(1);
    SetIndexBaseCourante(1);
    seconde->CreerBase(dossier + "/Relu.tvq", {GOF_LectureEcriture}, nullptr);
    return seconde;
  }

  std::string dossier;
  TSupNetBase* base = nullptr;
  TSupNetBase* seconde = nullptr;

 private:
  static TSupNetBase* BasePreparee(int32_t index) {
    auto* b = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(index));
    TypeVersion version{};
    RemplirVersionProduit(version);
    b->SetVersionBase(version, true);
    b->CreerParametresBase();
    return b;
  }
};

}  // namespace tq::mesure
