// Registry lookups that every object read or written makes: by name (readers)
// and by class (writers), in a registry of a realistic size.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/meta/meta_info.h"
#include "base/serialisation/objet_serialisable.h"

namespace {

void Remplir() {
  static bool fait = false;
  if (fait) return;
  fait = true;
  tq::TVerrouMetaInfo verrou;
  for (uint32_t i = 0; i < 2000; ++i) {
    tq::TGUID g{};
    g.D1 = 0xBE000000u + i;
    tq::TSingletonMetaInfo::Declarer(g, "TYPE" + std::to_string(i), {"ALIAS" + std::to_string(i)});
  }
}

void BM_MetaInfoDeNom(benchmark::State& state) {
  Remplir();
  std::vector<std::string> noms;
  for (int i = 0; i < 2000; i += 7) noms.push_back("Type" + std::to_string(i));
  size_t i = 0;
  for (auto _ : state) {
    tq::TVerrouMetaInfo verrou;
    benchmark::DoNotOptimize(tq::TSingletonMetaInfo::MetaInfoDeNom(noms[i++ % noms.size()]));
  }
}
BENCHMARK(BM_MetaInfoDeNom);

void BM_MetaInfoDObjetEcrit(benchmark::State& state) {
  Remplir();
  tq::Ref<tq::IAvecMetaInfo> o(tq::Nouveau<tq::TObjetSerialisable>());
  for (auto _ : state) {
    tq::TVerrouMetaInfo verrou;
    benchmark::DoNotOptimize(o->GetMetaInfo());
  }
}
BENCHMARK(BM_MetaInfoDObjetEcrit);

}  // namespace
