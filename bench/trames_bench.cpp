// Frames: one large record received in small and large pieces (the reader
// must stay linear however the bytes arrive), and many small records framed
// and dispatched, plain and enciphered.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "net/protocole/codes_messages.h"
#include "net/tests/communication_essai.h"

namespace {

constexpr uint32_t kCode = 0x4001;

void BM_GrandEnregistrementParMorceaux(benchmark::State& state) {
  const size_t taille = static_cast<size_t>(state.range(0));
  const size_t morceau = static_cast<size_t>(state.range(1));
  std::mt19937 g(1);
  std::vector<uint8_t> donnees(taille);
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
    for (size_t i = 0; i < trame.size(); i += morceau) {
      c.File.Ajouter(trame.data() + i, std::min(morceau, trame.size() - i));
      c.TraiterDonneesRecues(c.File, emetteurIp, c.Reception);
    }
  }
  if (recus != static_cast<size_t>(state.iterations())) state.SkipWithError("record lost");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(taille));
}
BENCHMARK(BM_GrandEnregistrementParMorceaux)
    ->ArgsProduct({{1 << 16, 1 << 20, 10 << 20}, {1, 1 << 16}})
    ->Unit(benchmark::kMillisecond);

void BM_PetitsEnregistrements(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  tq::TCommunicationEssai emetteur, recepteur;
  if (state.range(1) == tq::MC_Crypte) {
    emetteur.Envoi.Mode = tq::MC_Crypte;
    emetteur.Envoi.TexteCle = tq::Type_ChaineCourte60::DepuisTexte("clé de session");
    recepteur.Reception = emetteur.Envoi;
  }
  recepteur.Actif = true;
  size_t recus = 0;
  recepteur.EnregistrerMessage(
      kCode, "CM_ESSAI", [&](auto&, auto&, uint32_t, const uint8_t*, uint32_t) { return ++recus, true; }, 0, 0);
  const tq::TypeAdresseSocket emetteurIp{4000, 0x0100007F};
  emetteur.Envois.reserve(static_cast<size_t>(n));
  for (auto _ : state) {
    emetteur.Envois.clear();
    for (int i = 0; i < n; ++i) emetteur.EnvoyerOrdre({1, tq::GIE_Connexion}, kCode);
    for (const auto& e : emetteur.Envois) recepteur.File.Ajouter(e.Trame.data(), e.Trame.size());
    recepteur.TraiterDonneesRecues(recepteur.File, emetteurIp, recepteur.Reception);
  }
  if (recus != static_cast<size_t>(state.iterations()) * static_cast<size_t>(n)) state.SkipWithError("record lost");
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_PetitsEnregistrements)
    ->ArgsProduct({{1000, 10000, 100000}, {tq::MC_Compresse, tq::MC_Crypte}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
