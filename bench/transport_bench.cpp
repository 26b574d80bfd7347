// TCP transport on loopback, client and accepting side in one process: the
// round trip of a small record (p50, p99), the throughput of 64 KiB records,
// and many connections accepted and identified.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "net/protocole/codes_messages.h"
#include "net/transport/communication_tcp.h"
#include "net/transport/serveur_tcp.h"
#include "platform/boucle/boucle.h"

namespace {

// Times the TCP transport over loopback, with the server and its clients served by the main loop
// of one process. Each bench sends orders, then calls Attendre on a condition that a handler or
// the connection state makes true. TBanc holds the server, which answers pings and adds up the
// bytes of data records. Orders are sent only after the wait for IdentConnexion.
constexpr uint32_t kPing = 0x7FFF0002, kPong = 0x7FFF0003, kDonnees = 0x7FFF0010;

// The handlers capture this, so a TBanc must stay where it was built. The benches keep it as a
// local declared before the clients, which are therefore destroyed first.
struct TBanc {
  tq::TCommunicationTcpServeur serveur;
  size_t octetsRecus = 0;
  TBanc() {
    serveur.AdresseLocale = "127.0.0.1";
    serveur.EnregistrerMessage(
        kPing, "CM_PING",
        [this](auto&, auto& a, uint32_t, const uint8_t*, uint32_t) {
          serveur.EnvoyerOrdre(a, kPong);
          return true;
        },
        0, 0);
    serveur.EnregistrerMessage(
        kDonnees, "CM_DONNEES",
        [this](auto&, auto&, uint32_t l, const uint8_t*, uint32_t) {
          octetsRecus += l;
          return true;
        },
        -1, 0);
    serveur.Activer();
  }
  // A client connected and identified.
  std::unique_ptr<tq::TCommunicationTcpClient> Client() {
    auto c = std::make_unique<tq::TCommunicationTcpClient>();
    c->AdresseServeur = "127.0.0.1";
    c->PortServeur = std::to_string(serveur.Port());
    c->Activer();
    // The wait also ends when the client turns inactive, so a failed connection does not block
    // here; the client returned is then not identified.
    tq::TBoucle::Principale().Attendre([&] { return c->IdentConnexion != 0 || !c->Actif; });
    return c;
  }
};

void BM_AllerRetourPetitEnregistrement(benchmark::State& state) {
  TBanc banc;
  auto c = banc.Client();
  bool recu = false;
  c->EnregistrerMessage(
      kPong, "CM_PONG", [&](auto&, auto&, uint32_t, const uint8_t*, uint32_t) { return recu = true; }, 0, 0);
  std::vector<double> durees;
  for (auto _ : state) {
    const auto debut = std::chrono::steady_clock::now();
    // Cleared before the ping leaves; otherwise the pong of the previous round would end the wait
    // at once.
    recu = false;
    c->EnvoyerOrdre(c->AdresseConnexion(0), kPing);
    tq::TBoucle::Principale().Attendre([&] { return recu; });
    durees.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut).count());
  }
  std::sort(durees.begin(), durees.end());
  if (!durees.empty()) {
    // The sorted durations are read by rank: 1,000 samples give indices 500 and 990, a single
    // sample gives 0 for both.
    state.counters["p50_us"] = durees[durees.size() / 2];
    state.counters["p99_us"] = durees[durees.size() * 99 / 100];
  }
  c->Desactiver(tq::MDA_Aucun, true);
}
BENCHMARK(BM_AllerRetourPetitEnregistrement);

void BM_DebitEnregistrements64K(benchmark::State& state) {
  TBanc banc;
  auto c = banc.Client();
  std::mt19937 g(1);
  std::vector<uint8_t> bloc(64 << 10);
  for (size_t i = 0; i < bloc.size(); ++i) bloc[i] = static_cast<uint8_t>(i % 4 ? 'a' + i % 23 : g());
  const size_t total = static_cast<size_t>(state.range(0)) << 20;
  for (auto _ : state) {
    banc.octetsRecus = 0;
    // At the wait, envoye does not yet count the record just sent, so at most 4 MiB plus one
    // record is outstanding. The first 65 records pass freely; after the next one, at envoye =
    // 4,259,840, at least 65,536 bytes must have arrived. Adding to the received side avoids an
    // unsigned subtraction going below zero.
    for (size_t envoye = 0; envoye < total; envoye += bloc.size()) {
      c->EnvoyerOrdre(c->AdresseConnexion(0), kDonnees, 1, static_cast<uint32_t>(bloc.size()), bloc.data());
      // Keep the send queue short: let the loop move the bytes.
      tq::TBoucle::Principale().Attendre([&] { return banc.octetsRecus + (4u << 20) >= envoye; });
    }
    tq::TBoucle::Principale().Attendre([&] { return banc.octetsRecus >= total || !c->Actif; });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(total));
  c->Desactiver(tq::MDA_Aucun, true);
}
BENCHMARK(BM_DebitEnregistrements64K)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_ConnexionsAccepteesEtIdentifiees(benchmark::State& state) {
  for (auto _ : state) {
    TBanc banc;
    std::vector<std::unique_ptr<tq::TCommunicationTcpClient>> clients;
    // All the clients are started before the single wait below, so their connections are in
    // progress together; waiting inside this loop would measure them one after another.
    for (int i = 0; i < state.range(0); ++i) {
      auto c = std::make_unique<tq::TCommunicationTcpClient>();
      c->AdresseServeur = "127.0.0.1";
      c->PortServeur = std::to_string(banc.serveur.Port());
      c->Activer();
      clients.push_back(std::move(c));
    }
    tq::TBoucle::Principale().Attendre([&] {
      return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->IdentConnexion != 0 || !c->Actif; });
    });
    for (auto& c : clients) c->Desactiver(tq::MDA_Aucun, true);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConnexionsAccepteesEtIdentifiees)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
