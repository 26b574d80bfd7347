// The services of stored files on the current base: a document of n bytes,
// n = 1 KiB to 16 MiB, created then read back, locally and over the
// loopback, in bytes a second (aim: within 2x of copying and hashing the
// bytes, measured beside them), and the array deletion of n SMS, n = 100 to
// 10^4 (aim: 10^4 under 100 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/containers/arrays.h"
#include "base/flux/flux.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/fichier_externe.h"
#include "model/entities/ressource.h"
#include "model/entities/sms.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_document_joint.h"
#include "services/interfaces/service_sms.h"
#include "services/tests/invocateur_boucle_essai.h"

namespace tq {
namespace {

// What the document and SMS benchmarks work on: a current base whose file name lies in a temporary
// directory, its local services, and one teacher to whom the documents and messages are attached.
// The destructor body removes the directory while the base and the services still exist, since
// members are destroyed after it.
struct TBaseFichiersMesure {
  TBaseFichiersMesure() {
    std::string modele = (std::filesystem::temp_directory_path() / "fichiers_service_bench_XXXXXX").string();
    if (::mkdtemp(modele.data())) dossier = modele;
    base->SetNomFichier(dossier + "/Plan.tvq");
    documents = ServiceDeListe<IServiceDocumentJoint>(base->ProxiesLocaux());
    sms = ServiceDeListe<IServiceSMS>(base->ProxiesLocaux());
    TypeRessourceMemoire r{};
    TRessource::InitialiserEnregistrement(r, GenreProfesseur, 0);
    r.Code = Type_ChaineCourte16::DepuisTexte("MESURE");
    r.Nom = Type_ChaineCourte30::DepuisTexte("MESURE");
    Ref<IResultat>(TableEntiteDe<TNetRessource>(base)->CreerArticle(&r, professeur));
  }
  ~TBaseFichiersMesure() {
    std::error_code e;
    if (!dossier.empty()) std::filesystem::remove_all(dossier, e);
  }

  // Declared first because base is initialised from it; it is also destroyed last, after the
  // services' references are released.
  mesure::TApplicationModeleEnCours application;
  TSupNetBase* base = application.base;
  std::string dossier;
  Ref<IServiceDocumentJoint> documents;
  Ref<IServiceSMS> sms;
  uint32_t professeur = 0;
};

// Callers count on getting the same object each time: BM_DocumentLocal takes the service from one
// call, and DocumentCreeEtRelu the teacher from another.
TBaseFichiersMesure& BaseFichiersMesure() {
  return mesure::FixtureGardee<TBaseFichiersMesure>();
}

std::unique_ptr<TMemoryStream> FluxMesure(int64_t n) {
  auto f = std::make_unique<TMemoryStream>();
  std::string octets(static_cast<size_t>(n), '\0');
  // The bytes start 7, 138, 13 (269 modulo 256). As 131 is odd, each run of 256 bytes holds every
  // value once.
  for (size_t i = 0; i < octets.size(); ++i) octets[i] = static_cast<char>(i * 131 + 7);
  f->Write(octets.data(), static_cast<int32_t>(n));
  // Writing leaves the position at the end; the stream is handed over ready to be read from its
  // start.
  f->SetPosition(0);
  return f;
}

// Shared by the local and loopback runs, so that they differ only in the service passed in. Each
// pass times one creation and one read, then deletes the document with the clock stopped, so that
// documents don't pile up from pass to pass.
void DocumentCreeEtRelu(benchmark::State& state, IServiceDocumentJoint* service) {
  TBaseFichiersMesure& b = BaseFichiersMesure();
  const int64_t n = state.range(0);
  auto flux = FluxMesure(n);
  for (auto _ : state) {
    uint32_t d = 0;
    Ref<IResultat> r = service->Creer(b.professeur, "mesure.bin", "mesure.bin", flux.get(), 0, d);
    TMemoryStream* lu = nullptr;
    service->RecupererDocumentJointClient(d, lu);
    // Takes over the stream returned through the raw pointer. It is freed at the end of the pass,
    // after the clock has started again, so the freeing is timed.
    std::unique_ptr<TMemoryStream> relu(lu);
    benchmark::DoNotOptimize(relu.get());
    state.PauseTiming();
    Ref<TArrayOfNumero> tableau(TArrayOfNumero::CreateAvecTaille(0, 1));
    tableau->Ajouter(d);
    Ref<IResultat> s = service->SupprimerTableau(tableau.get(), OOT_AnnulerSiErreur);
    state.ResumeTiming();
  }
  // n is counted once for a creation and a read together, as BM_CopieEtHachage counts it once for
  // its two rounds; the rates can be compared directly.
  state.SetBytesProcessed(state.iterations() * n);
}

void BM_DocumentLocal(benchmark::State& state) { DocumentCreeEtRelu(state, BaseFichiersMesure().documents.get()); }
void BM_DocumentBoucle(benchmark::State& state) {
  // Made before the timed loop, and must outlive it since only a bare pointer to its service is
  // passed on.
  essai::TClientBoucle<IServiceDocumentJoint> distant(BaseFichiersMesure().base->ProxiesLocaux());
  DocumentCreeEtRelu(state, distant.service.get());
}
// What a creation and a read cannot go below: the bytes copied twice and
// hashed twice (stored, then checked).
void BM_CopieEtHachage(benchmark::State& state) {
  const int64_t n = state.range(0);
  auto flux = FluxMesure(n);
  for (auto _ : state) {
    for (int i = 0; i < 2; ++i) {
      TMemoryStream copie;
      copie.CopyFrom(*flux, 0);
      benchmark::DoNotOptimize(ChecksumFlux(copie));
    }
  }
  state.SetBytesProcessed(state.iterations() * n);
}
// The sizes run 1, 4, 32 and 256 KiB, then 2 and 16 MiB: the lower bound, then powers of 8. The
// three benchmarks share them so that results pair up size by size.
BENCHMARK(BM_DocumentLocal)->RangeMultiplier(8)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentBoucle)->RangeMultiplier(8)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopieEtHachage)->RangeMultiplier(8)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMillisecond);

void BM_SupprimerTableauSMS(benchmark::State& state) {
  TBaseFichiersMesure& b = BaseFichiersMesure();
  const auto n = static_cast<uint32_t>(state.range(0));
  uint32_t serie = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<uint32_t> articles;
    // Numbers the pass, so that its first arguments to Creer differ from those of the pass before:
    // "1-0", "1-1", then "2-0", "2-1".
    ++serie;
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t s = 0;
      Ref<IResultat> r = b.sms->Creer(std::to_string(serie) + "-" + std::to_string(i), 46000, b.professeur, 0, 0, 0,
                                      "0601020304", "Mesure", s);
      articles.push_back(s);
    }
    state.ResumeTiming();
    // The n articles go in a single call; their creation above is left out of the time.
    Ref<IResultat> r = b.sms->SupprimerTableau(articles, OOT_AnnulerSiErreur);
    benchmark::DoNotOptimize(r.get());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_SupprimerTableauSMS)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
}  // namespace tq
