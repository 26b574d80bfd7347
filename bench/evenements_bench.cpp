// Notifications of one publisher to 50 subscribers, each listening to a few
// identifiers; half of the notifications reach every subscriber.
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

void BM_Notifier100kA50Abonnes(benchmark::State& state) {
  auto editeur = tq::Ref<tq::TObjetAbonnant>(tq::Nouveau<tq::TObjetAbonnant>());
  std::vector<std::unique_ptr<TCompteur>> abonnes;
  for (int i = 0; i < 50; ++i) {
    abonnes.push_back(std::make_unique<TCompteur>());
    abonnes.back()->SAbonner(editeur.get(), {1, 2, 3, i % 2 ? 10 : 11});
  }
  for (auto _ : state) {
    for (int n = 0; n < 100000; ++n) editeur->Notifier(n % 2 ? 1 : 10, nullptr);
  }
  benchmark::DoNotOptimize(abonnes[0]->appels);
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Notifier100kA50Abonnes)->Unit(benchmark::kMillisecond);

}  // namespace
