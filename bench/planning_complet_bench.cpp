// The demonstration planning as the generating program makes it, one
// student for five courses, on a base file with its documents' folder:
// generated and saved, saved again, and its stream value read again by a
// second base on a base file of its own (which reports the process's peak
// resident memory, rss_max_Mio).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/application/application_quorv.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "bench/modele_base_mesure.h"
#include "model/base/controle_base_tq.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "replica/base/application_netlib.h"
#include "replica/base/session_de_travail.h"
#include "replica/files/version_produit.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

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

void BM_GenererEtEnregistrerPlanningComplet(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    {
      TPlanningSurDisque p;
      state.ResumeTiming();
      if (!p.GenererEtEnregistrer(n)) state.SkipWithError("planning not saved");
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_GenererEtEnregistrerPlanningComplet)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_EnregistrerPlanningComplet(benchmark::State& state) {
  const int64_t n = state.range(0);
  TPlanningSurDisque p;
  if (!p.GenererEtEnregistrer(n)) {
    state.SkipWithError("planning not saved");
    return;
  }
  for (auto _ : state) {
    p.base->GetSessionDeTravail()->MarquerModifiee();
    Ref<IResultat> r(p.base->Enregistrer(nullptr));
    if (r && r->EstErreur()) state.SkipWithError("save error");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_EnregistrerPlanningComplet)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_RelirePlanningComplet(benchmark::State& state) {
  const int64_t n = state.range(0);
  TPlanningSurDisque p;
  if (!p.GenererEtEnregistrer(n)) {
    state.SkipWithError("planning not saved");
    return;
  }
  TMemoryStream flux;
  {
    const std::string valeur = mesure::ValeurEcrite(*p.base);
    flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  }
  AjouterSuperviseurPlanning();
  TSupNetBase* lue = p.SecondeBase();
  for (auto _ : state) {
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(lue->Relire(&f, nullptr));
    if (r && r->EstErreur()) state.SkipWithError("read error");
    if (TableCoursDe(lue)->NombreArticles() != static_cast<uint32_t>(n)) state.SkipWithError("courses lost");
  }
  state.counters["rss_max_Mio"] = mesure::RssMaxMio();
  state.SetComplexityN(n);
}
BENCHMARK(BM_RelirePlanningComplet)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
