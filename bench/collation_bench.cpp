// Comparison of names: 1M comparisons of French names, as an index of the
// replica makes them (many share a family name); and sorting lists of 4 096
// to 262 144 such names (a university's students and teachers).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/text/collation.h"

namespace {

// Draws each name from 36 family names and 16 first names, so at most 576 differ and the default
// 4096 always hold duplicates.
std::vector<std::string> Noms(size_t nombre = 4096) {
  const char* familles[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand",
                            "Leroy", "Moreau", "Simon", "Laurent", "Lefèvre", "Michel", "Garcia", "David",
                            "Bertrand", "Roux", "Vincent", "Fournier", "Morel", "Girard", "André", "Lefebvre",
                            "Mercier", "Dupont", "Lambert", "Bonnet", "François", "Martinez", "Bœuf", "L'Hôte",
                            "Saint-Exupéry", "DE LA FONTAINE", "Héloïse-Müller", "Cœurderoy"};
  const char* prenoms[] = {"Jean", "Marie", "Pierre", "Hélène", "Éric", "Anaïs", "Jean-François", "Zoé",
                           "Gaëlle", "Noël", "Jérôme", "Cécile", "Benoît", "Maëlys", "Léa", "Loïc"};
  // The fixed seed gives every run the same list for a given size, so timings compare like with
  // like.
  std::mt19937 rng(7);
  std::vector<std::string> r;
  for (size_t i = 0; i < nombre; ++i) {
    std::string n = familles[rng() % std::size(familles)];
    n += ' ';
    n += prenoms[rng() % std::size(prenoms)];
    r.push_back(n);
  }
  return r;
}

void BM_ComparerTextes(benchmark::State& state) {
  const std::vector<std::string> noms = Noms();
  // Works as a modulo only because 4096 is a power of two: the mask is 4095.
  const size_t masque = noms.size() - 1;
  for (auto _ : state) {
    int somme = 0;
    // The second index never equals the first, since 6i + 1 is odd and so no multiple of 4096: i =
    // 1 compares names 1 and 8.
    for (size_t i = 0; i < 1000000; ++i) somme += tq::ComparerTextes(noms[i & masque], noms[(i * 7 + 1) & masque]);
    benchmark::DoNotOptimize(somme);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ComparerTextes)->Unit(benchmark::kMillisecond);

void BM_TrierNoms(benchmark::State& state) {
  const std::vector<std::string> noms = Noms(static_cast<size_t>(state.range(0)));
  std::vector<std::string> tries;
  for (auto _ : state) {
    // Each pass must start from the unsorted list; the copy that restores it stays out of the
    // timing.
    state.PauseTiming();
    tries = noms;
    state.ResumeTiming();
    // Equal names must give false here, as std::sort needs a strict order.
    std::sort(tries.begin(), tries.end(),
              [](const std::string& a, const std::string& b) { return tq::ComparerTextes(a, b) < 0; });
    benchmark::DoNotOptimize(tries.data());
  }
  state.SetComplexityN(state.range(0));
}
// Four sizes: 4096, 16384, 65536 and 262144.
BENCHMARK(BM_TrierNoms)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 18)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
