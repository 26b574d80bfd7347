// The packet cipher on frame-sized and large packets, the scrambled
// identifiers of the user index, and zlib on a large record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "net/cryptage/cryptage.h"
#include "net/cryptage/cryptage_client_serveur.h"
#include "platform/compression/compression.h"

namespace {

// Times the packet cipher in both directions, the scrambling and comparison of identifiers, and
// compression and its inverse. The inputs come from generators with fixed seeds, so that runs work
// on the same data. This one puts a random byte at every fifth position and a repeating run of 17
// letters elsewhere, which leaves the text partly compressible. Preparation stays outside the
// timed loops.
std::vector<uint8_t> OctetsClairs(size_t n) {
  std::mt19937 g(1);
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i % 5 ? 'a' + i % 17 : g());
  return v;
}

void BM_PaquetCrypter(benchmark::State& state) {
  const auto clair = OctetsClairs(static_cast<size_t>(state.range(0)));
  tq::TClassCryptageClientServeur c;
  c.TexteCle = "cle de session";
  c.DefinirEntree(clair.data(), clair.size());
  // Traiter writes into the caller's buffer, so its size is asked for once the input is defined.
  std::vector<uint8_t> paquet(c.TailleSortie());
  for (auto _ : state) benchmark::DoNotOptimize(c.Traiter(paquet.data()));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaquetCrypter)->Arg(4096)->Arg(1 << 20);

void BM_PaquetDecrypter(benchmark::State& state) {
  const auto clair = OctetsClairs(static_cast<size_t>(state.range(0)));
  tq::TClassCryptageClientServeur c;
  c.TexteCle = "cle de session";
  c.DefinirEntree(clair.data(), clair.size());
  std::vector<uint8_t> paquet(c.TailleSortie());
  // One untimed pass makes the packet to decipher. The same object then changes direction and
  // takes the packet as input, and the output size is asked for again after both changes.
  c.Traiter(paquet.data());
  c.Sens = tq::TClassCryptageClientServeur::kSensDecrypter;
  c.DefinirEntree(paquet.data(), paquet.size());
  std::vector<uint8_t> relu(c.TailleSortie());
  for (auto _ : state) benchmark::DoNotOptimize(c.Traiter(relu.data()));
  // Counts clear bytes rather than packet bytes, so the rate compares directly with that of
  // BM_PaquetCrypter.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaquetDecrypter)->Arg(4096)->Arg(1 << 20);

std::vector<std::string> NomsAuHasard(size_t n) {
  std::mt19937 g(5);
  std::vector<std::string> noms(n);
  for (auto& s : noms) {
    // Lengths run from 4 to 23 letters.
    s.resize(4 + g() % 20);
    for (auto& c : s) c = static_cast<char>('a' + g() % 26);
  }
  return noms;
}

void BM_CrypterIdentifiant(benchmark::State& state) {
  const auto noms = NomsAuHasard(static_cast<size_t>(state.range(0)));
  for (auto _ : state)
    for (const auto& n : noms) benchmark::DoNotOptimize(tq::CrypterIdentifiant(n));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
// With the default multiplier of 8, the sizes are 1,000, 4,096, 32,768 and 100,000.
BENCHMARK(BM_CrypterIdentifiant)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_ComparerIdentifiantsCryptes(benchmark::State& state) {
  const auto noms = NomsAuHasard(static_cast<size_t>(state.range(0)));
  std::vector<tq::TypeIdentifiantCrypte> a, b;
  for (const auto& n : noms) {
    a.push_back(tq::CrypterIdentifiant(n));
    // The clear names of a pair differ only by a final letter, so they share their whole
    // beginning.
    b.push_back(tq::CrypterIdentifiant(n + "x"));
  }
  for (auto _ : state)
    for (size_t i = 0; i < a.size(); ++i) benchmark::DoNotOptimize(tq::ComparerIdentifiantsCryptes(a[i], b[i]));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ComparerIdentifiantsCryptes)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// 10 MiB, that is 10,485,760 bytes.
const size_t kEnregistrement = 10 << 20;

void BM_Deflater(benchmark::State& state) {
  const auto clair = OctetsClairs(kEnregistrement);
  std::vector<uint8_t> z;
  for (auto _ : state) benchmark::DoNotOptimize(tq::Deflater(clair.data(), clair.size(), z));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kEnregistrement));
}
BENCHMARK(BM_Deflater)->Unit(benchmark::kMillisecond);

void BM_Inflater(benchmark::State& state) {
  const auto clair = OctetsClairs(kEnregistrement);
  std::vector<uint8_t> z, relu;
  tq::Deflater(clair.data(), clair.size(), z);
  // The clear size is passed in, as the compressed bytes are handed over without it. The rate
  // below is also counted on the clear size.
  for (auto _ : state) benchmark::DoNotOptimize(tq::Inflater(z.data(), z.size(), kEnregistrement, relu));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kEnregistrement));
}
BENCHMARK(BM_Inflater)->Unit(benchmark::kMillisecond);

}  // namespace
