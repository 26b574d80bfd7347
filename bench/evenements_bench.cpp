// Notifications of one publisher to 16 to 16 384 subscribers, each listening
// to a few identifiers; half of the notifications reach every subscriber, the
// other half every other one.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/evenements/objet_event.h"

namespace {

class TCompteur : public tq::TObjetAbonne {
 public:
  TCompteur() : TObjetAbonne(nullptr, false) {}
  bool TraiterEvenement(tq::TObject*, tq::TypeEventId, void*) override {
    ++appels;
    return true;
  }
  long appels = 0;
};

void BM_Notifier10kAuxAbonnes(benchmark::State& state) {
  const int nombre = static_cast<int>(state.range(0));
  auto editeur = tq::Ref<tq::TObjetAbonnant>(tq::Nouveau<tq::TObjetAbonnant>());
  std::vector<std::unique_ptr<TCompteur>> abonnes;
  for (int i = 0; i < nombre; ++i) {
    abonnes.push_back(std::make_unique<TCompteur>());
    abonnes.back()->SAbonner(editeur.get(), {1, 2, 3, i % 2 ? 10 : 11});
  }
  for (auto _ : state) {
    for (int n = 0; n < 10000; ++n) editeur->Notifier(n % 2 ? 1 : 10, nullptr);
  }
  benchmark::DoNotOptimize(abonnes[0]->appels);
  state.SetItemsProcessed(state.iterations() * 10000);
  state.SetComplexityN(nombre);
}
BENCHMARK(BM_Notifier10kAuxAbonnes)->RangeMultiplier(8)->Range(16, 1 << 14)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
