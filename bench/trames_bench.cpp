// Frames: one large record received in small and large pieces (the reader
// must stay linear however the bytes arrive), and many small records framed
// and dispatched, plain and enciphered.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "net/protocole/codes_messages.h"
#include "net/tests/communication_essai.h"

namespace {

// Times the rebuilding of records from a byte queue and their dispatch to a handler, without a
// socket. A test emitter turns orders into frames and keeps them in Envois; the benches copy those
// bytes into the receiver's File, and TraiterDonneesRecues reads them and calls the registered
// handler. The handlers count records, and the count is compared with the number sent once the
// timed loop is over, so a run that loses a record ends in an error instead of a flattering time.
constexpr uint32_t kCode = 0x4001;

void GrandEnregistrementParMorceaux(benchmark::State& state, size_t morceau) {
  const size_t taille = static_cast<size_t>(state.range(0));
  std::mt19937 g(1);
  std::vector<uint8_t> donnees(taille);
  // One byte in three is random and the others run through eleven letters: i = 1 gives 'b', i = 2
  // gives 'c', i = 3 a random byte. The fixed seed gives the same record on each run.
  for (size_t i = 0; i < taille; ++i) donnees[i] = static_cast<uint8_t>(i % 3 ? 'a' + i % 11 : g());
  tq::TCommunicationEssai emetteur;
  emetteur.EnvoyerOrdre({1, tq::GIE_Connexion}, kCode, 1, static_cast<uint32_t>(taille), donnees.data());
  const std::vector<uint8_t> trame = emetteur.Envois.back().Trame;

  tq::TCommunicationEssai c;
  c.Actif = true;
  size_t recus = 0;
  c.EnregistrerMessage(
      kCode, "CM_ESSAI", [&](auto&, auto&, uint32_t, const uint8_t*, uint32_t) { return ++recus, true; }, -1, 0);
  const tq::TypeAdresseSocket emetteurIp{4000, 0x0100007F};
  for (auto _ : state) {
    // The reader is called after every piece, so with one-byte pieces it meets an unfinished
    // record on all calls but the last. A reader that started again from the first byte each time
    // would show up here as quadratic time.
    for (size_t i = 0; i < trame.size(); i += morceau) {
      c.File.Ajouter(trame.data() + i, std::min(morceau, trame.size() - i));
      c.TraiterDonneesRecues(c.File, emetteurIp, c.Reception);
    }
  }
  if (recus != static_cast<size_t>(state.iterations())) state.SkipWithError("record lost");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(taille));
  state.SetComplexityN(static_cast<int64_t>(taille));
}
void BM_GrandEnregistrementOctetParOctet(benchmark::State& state) { GrandEnregistrementParMorceaux(state, 1); }
void BM_GrandEnregistrementPar64K(benchmark::State& state) { GrandEnregistrementParMorceaux(state, 1 << 16); }
BENCHMARK(BM_GrandEnregistrementOctetParOctet)
    ->RangeMultiplier(16)
    ->Range(1 << 16, 10 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrandEnregistrementPar64K)
    ->RangeMultiplier(16)
    ->Range(1 << 16, 10 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void PetitsEnregistrements(benchmark::State& state, uint8_t mode) {
  const int n = static_cast<int>(state.range(0));
  tq::TCommunicationEssai emetteur, recepteur;
  if (mode == tq::MC_Crypte) {
    emetteur.Envoi.Mode = tq::MC_Crypte;
    emetteur.Envoi.TexteCle = tq::Type_ChaineCourte60::DepuisTexte("clé de session");
    // The receiver takes the emitter's whole state, mode and key together, before the first order
    // is sent, so both sides start from the same point. In the other mode both keep their default
    // state.
    recepteur.Reception = emetteur.Envoi;
  }
  recepteur.Actif = true;
  size_t recus = 0;
  recepteur.EnregistrerMessage(
      kCode, "CM_ESSAI", [&](auto&, auto&, uint32_t, const uint8_t*, uint32_t) { return ++recus, true; }, 0, 0);
  const tq::TypeAdresseSocket emetteurIp{4000, 0x0100007F};
  emetteur.Envois.reserve(static_cast<size_t>(n));
  for (auto _ : state) {
    // Without this, the frames of earlier iterations would be queued again and the final count
    // would exceed iterations × n. The capacity reserved above survives the clearing.
    emetteur.Envois.clear();
    for (int i = 0; i < n; ++i) emetteur.EnvoyerOrdre({1, tq::GIE_Connexion}, kCode);
    for (const auto& e : emetteur.Envois) recepteur.File.Ajouter(e.Trame.data(), e.Trame.size());
    recepteur.TraiterDonneesRecues(recepteur.File, emetteurIp, recepteur.Reception);
  }
  if (recus != static_cast<size_t>(state.iterations()) * static_cast<size_t>(n)) state.SkipWithError("record lost");
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
void BM_PetitsEnregistrementsCompresses(benchmark::State& state) { PetitsEnregistrements(state, tq::MC_Compresse); }
void BM_PetitsEnregistrementsCryptes(benchmark::State& state) { PetitsEnregistrements(state, tq::MC_Crypte); }
BENCHMARK(BM_PetitsEnregistrementsCompresses)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PetitsEnregistrementsCryptes)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
