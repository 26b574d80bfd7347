// Base files: a base of 1 to 100 MB written through a network file that
// replaces the old one and commits it (bytes per second; the peak resident
// memory shows that the file is streamed, never held), and the opening and
// closing of a base file in each open mode (opens per second).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "base/serialisation/binary_formatter.h"
#include "net/fichiers/fichier_reseau.h"

using namespace tq;

namespace {

// A temporary directory that lives as long as the object. If it can't be made, chemin_ stays empty
// and the destructor removes nothing.
class TDossier {
 public:
  TDossier() {
    // mkdtemp writes the unique name over the six X in place, so the string must be modifiable.
    std::string modele = (std::filesystem::temp_directory_path() / "tq_fichier_reseau_XXXXXX").string();
    if (::mkdtemp(modele.data())) chemin_ = modele;
  }
  ~TDossier() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    if (!chemin_.empty()) std::filesystem::remove_all(chemin_, ec);
  }
  const std::string& Chemin() const { return chemin_; }

 private:
  std::string chemin_;
};

// Linux gives ru_maxrss in KiB, so 51200 becomes 50. It is the peak of the whole process and never
// falls, so a run also shows what earlier ones reached.
double MemoireMaximaleMo() {
  struct rusage r {};
  ::getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_maxrss) / 1024.0;
}

void BM_RemplacementValide(benchmark::State& state) {
  TDossier dossier;
  const std::string nom = dossier.Chemin() + "/base.tvq";
  const int64_t taille = state.range(0) << 20;
  const std::vector<char> bloc(64 * 1024, 'x');
  // Leaves a file in place, so that the first timed pass already has one to replace.
  delete TFichierReseau::CreateFichier(nom, GOF_LectureEcriture, TBinaryFormatter::ClasseStatique(), true, false,
                                       false);
  for (auto _ : state) {
    std::unique_ptr<TFichierReseau> f(TFichierReseau::CreateFichier(
        nom, GOF_LectureEcriture, TBinaryFormatter::ClasseStatique(), true, true, false));
    Ref<IBinaryFormatter> binaire = Interroger<IBinaryFormatter>(static_cast<IFormatter*>(f.get()));
    // The size is a whole number of MiB, so 64 KiB blocks fill it exactly: 16 writes for each MiB.
    for (int64_t ecrit = 0; ecrit < taille; ecrit += static_cast<int64_t>(bloc.size()))
      if (binaire->EcrireValeur(bloc.data(), static_cast<int32_t>(bloc.size())) < 0)
        state.SkipWithError("write failed");
    // Called on the Ref itself: the interface is given up before the commit and before f is
    // destroyed.
    binaire.Vider();
    f->Valider();
  }
  state.SetBytesProcessed(state.iterations() * taille);
  state.SetComplexityN(state.range(0));
  state.counters["memoire_max_Mo"] = MemoireMaximaleMo();
}
// Real time, so that waiting for the disk counts.
BENCHMARK(BM_RemplacementValide)->RangeMultiplier(10)->Range(1, 100)->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity();

void BM_OuvrirFermer(benchmark::State& state) {
  TDossier dossier;
  const std::string nom = dossier.Chemin() + "/base.tvq";
  delete TFichierReseau::CreateFichier(nom, GOF_LectureEcriture, TBinaryFormatter::ClasseStatique(), true, false,
                                       false);
  const auto mode = static_cast<TypeModeOuvertureFichier>(state.range(0));
  for (auto _ : state)
    delete TFichierReseau::CreateFichier(nom, mode, TBinaryFormatter::ClasseStatique(), false, false, false);
  state.SetItemsProcessed(state.iterations());
}
// The argument is the open mode itself, cast back in the benchmark.
BENCHMARK(BM_OuvrirFermer)->DenseRange(GOF_Aucun, GOF_LectureSeuleExclusive)->UseRealTime();

}  // namespace
