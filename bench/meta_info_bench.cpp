// Registry lookups that every object read or written makes: by name (readers)
// and by class (writers), in registries of 256 to 16 384 declared types (the
// whole product declares a few thousand).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/meta/meta_info.h"
#include "base/serialisation/objet_serialisable.h"

namespace {

// The registry only grows: declares types up to n of them (the sizes run in
// increasing order).
void Remplir(uint32_t n) {
  static uint32_t declares = 0;
  tq::TVerrouMetaInfo verrou;
  for (uint32_t i = declares; i < n; ++i, ++declares) {
    tq::TGUID g{};
    g.D1 = 0xBE000000u + i;
    tq::TSingletonMetaInfo::Declarer(g, "TYPE" + std::to_string(i), {"ALIAS" + std::to_string(i)});
  }
}

void BM_MetaInfoDeNom(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  Remplir(n);
  std::vector<std::string> noms;
  for (uint32_t i = 0; i < n; i += 7) noms.push_back("Type" + std::to_string(i));
  size_t i = 0;
  for (auto _ : state) {
    tq::TVerrouMetaInfo verrou;
    benchmark::DoNotOptimize(tq::TSingletonMetaInfo::MetaInfoDeNom(noms[i++ % noms.size()]));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_MetaInfoDeNom)->RangeMultiplier(4)->Range(1 << 8, 1 << 14)->Complexity();

void BM_MetaInfoDObjetEcrit(benchmark::State& state) {
  Remplir(static_cast<uint32_t>(state.range(0)));
  tq::Ref<tq::IAvecMetaInfo> o(tq::Nouveau<tq::TObjetSerialisable>());
  for (auto _ : state) {
    tq::TVerrouMetaInfo verrou;
    benchmark::DoNotOptimize(o->GetMetaInfo());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MetaInfoDObjetEcrit)->RangeMultiplier(4)->Range(1 << 8, 1 << 14)->Complexity();

}  // namespace
