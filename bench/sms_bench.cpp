// The SMS sent at a university's size: an SMS found by the gateway's
// identifier, in another letter case than stored, among n (aim: under 1 µs),
// and n SMS read again from the data server's stream value.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/sms.h"

namespace tq {
namespace {

using mesure::TBaseModeleMesure;
using mesure::ValeurEcrite;

// Times an indexed lookup of an SMS by identifier and the rereading of a whole base from its
// written value, both on bases filled by RemplirSMSBench. Identifiers come from i * 7919 modulo
// 1,000,003: 1 gives "pn-7919" and 127 wraps round to "pn-5710". The modulus is prime, so they are
// scattered but distinct for the sizes used, and the lookup can rebuild any of them from i alone.
std::string IdentifiantSMSBench(int64_t i) { return "pn-" + std::to_string(i * 7919 % 1000003); }

void RemplirSMSBench(TBaseModeleMesure& b, int64_t n) {
  TNetSMS* sms = TableSMSDe(&b);
  for (int64_t i = 0; i < n; ++i) {
    TypeSMSMemoire s;
    InitialiserSMS(s);
    s.PNSMID = ChaineVersChaineCourte15(IdentifiantSMSBench(i));
    s.GenreDestinataire = 0;
    s.Texte = ChaineVersChaineCourte160("Votre cours de demain est déplacé en salle " + std::to_string(i % 300));
    uint32_t article = 0;
    Ref<IResultat>(sms->CreerArticle(&s, article));
  }
}

void BM_ChercherSMSParIdentifiant(benchmark::State& state) {
  const int64_t n = state.range(0);
  TBaseModeleMesure b;
  RemplirSMSBench(b, n);
  TNetSMS* sms = TableSMSDe(&b);
  std::vector<TypeSMSMemoire> cles(1024);
  for (size_t k = 0; k < cles.size(); ++k) {
    InitialiserSMS(cles[k]);
    // The modulo keeps the index below n, so each key names a stored SMS: with n = 1,000, k = 11
    // gives 67, stored as "pn-530573" and sought as "PN-530573".
    std::string id = IdentifiantSMSBench(static_cast<int64_t>(k * 97) % n);
    id[0] = 'P';
    id[1] = 'N';
    cles[k].PNSMID = ChaineVersChaineCourte15(id);
  }
  size_t k = 0;
  for (auto _ : state) {
    const uint32_t a = XiChercherNumero(sms->GetXi(), TNetSMS::kIndexPNSMID, &cles[k++ % cles.size()]);
    if (!a) state.SkipWithError("SMS not found");
    benchmark::DoNotOptimize(a);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ChercherSMSParIdentifiant)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

void BM_RelireSMS(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::string valeur;
  {
    // The source base is gone before the second is built; only its written value remains.
    TBaseModeleMesure b;
    RemplirSMSBench(b, n);
    valeur = ValeurEcrite(b);
  }
  TBaseModeleMesure b;
  TMemoryStream flux;
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  for (auto _ : state) {
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(b.Relire(&f, nullptr));
    if (r && r->EstErreur()) state.SkipWithError(TexteResultatDetaille(r.get()).c_str());
    // The same base is reread each time, so this also catches a reading that adds to the old SMS
    // instead of replacing them.
    if (TableSMSDe(&b)->NombreArticles() != static_cast<uint32_t>(n)) state.SkipWithError("SMS lost");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_RelireSMS)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
