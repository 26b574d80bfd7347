// The client/server component on loopback, with the accepting side serving
// in the same process: synchronous orders with parameters of 1 KB to 100 KB
// (p50, p99), and a stream of 1 MB to 50 MB reassembled and inflated (wall
// time, and the peak resident memory over the stream's size; past 16 MiB the
// received streams are in files).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/client_serveur/client_serveur.h"
#include "net/client_serveur/routine_ordres.h"
#include "net/client_serveur/transfert_stream.h"
#include "net/ordres/ordre_reseau.h"
#include "net/protocole/codes_messages.h"
#include "net/transport/serveur_tcp.h"
#include "platform/boucle/boucle.h"

namespace tq {

class TOrdreBanc : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreBanc, TOrdreReseau)
  TQ_PROPRIETES_PUBLIEES(TOrdreReseau, Publier<std::string>("Charge", 1))
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};
TQ_DECLARER_CLASSE(TOrdreBanc);

}  // namespace tq

namespace {

using namespace tq;

// A line of /proc/self/status ("VmHWM:" the peak resident set, "VmRSS:" the
// current one), in bytes.
double Memoire(const char* cle) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char ligne[256];
  double ko = 0;
  const size_t n = std::strlen(cle);
  while (std::fgets(ligne, sizeof ligne, f))
    if (std::strncmp(ligne, cle, n) == 0) ko = std::atof(ligne + n);
  std::fclose(f);
  return ko * 1024;
}

// Brings the peak back to the current resident set, so that each size
// measures its own.
void RemettrePic() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

struct TBancClientServeur {
  TCommunicationTcpServeur serveur;
  TWzClientServeur client;
  std::unique_ptr<TInterlocuteurServeur> interlocuteur;
  std::string flux;  // the plain stream served

  TBancClientServeur() {
    serveur.AdresseLocale = "127.0.0.1";
    serveur.ExecuterOrdreReseau = [this](TCommunicationTcp&, const TypeInfosEchange& a, const TypeNomOrdreReseau&,
                                         int32_t autorisations, const uint8_t* d, uint32_t n) {
      ServirOrdreReseau(serveur, static_cast<int32_t>(a.Ident), d, n, autorisations);
    };
    serveur.EnregistrerMessage(
        CM_DEMANDER_STREAM, "CM_DEMANDER_STREAM",
        [this](auto&, auto& a, uint32_t, const uint8_t* d, uint32_t) {
          PreparerEnvoiStream(serveur, a, d[0], [this](TStream& f) {
            for (size_t i = 0; i < flux.size(); i += 1 << 16)
              f.Write(flux.data() + i, static_cast<int32_t>(std::min<size_t>(1 << 16, flux.size() - i)));
            return true;
          });
          return true;
        },
        1, 1);
    serveur.EnregistrerMessage(
        CM_DEMANDER_STREAM_SUIVANT, "CM_DEMANDER_STREAM_SUIVANT",
        [this](auto&, auto& a, uint32_t, const uint8_t* d, uint32_t) {
          ServirBlocStream(serveur, a, d);
          return true;
        },
        12, 12);
    serveur.EnregistrerMessage(
        CM_STREAM_BIEN_RECU, "CM_STREAM_BIEN_RECU",
        [this](auto&, auto& a, uint32_t, const uint8_t* d, uint32_t) {
          TerminerEnvoiStream(serveur, a, d[0]);
          return true;
        },
        1, 1);
    serveur.Activer();
    auto tcp = std::make_unique<TCommunicationTcpClient>();
    tcp->AdresseServeur = "127.0.0.1";
    tcp->PortServeur = std::to_string(serveur.Port());
    client.SetCommunicationTcp(std::move(tcp));
    // Streams past the threshold go to unnamed files there.
    const char* tmp = std::getenv("TMPDIR");
    client.DossierDebordement = std::string(tmp && *tmp ? tmp : "/tmp") + "/tq-banc-client-serveur";
    bool pret = false;
    client.SurCommunicationPrete = [&](TWzClientServeur&, int32_t) { pret = true; };
    client.Activer({TModeCommunication::Tcp});
    TBoucle::Principale().Attendre([&] { return pret || !client.EstTcpActif(); });
    client.SurCommunicationPrete = nullptr;
    interlocuteur.reset(Nouveau<TInterlocuteurServeur>(&client, 0));
  }
  ~TBancClientServeur() {
    interlocuteur.release()->Liberer();
    client.Desactiver(0, {}, true);
  }
};

void BM_OrdresSynchrones(benchmark::State& state) {
  TBancClientServeur banc;
  const std::string charge(static_cast<size_t>(state.range(0)), 'q');
  std::vector<double> durees;
  for (auto _ : state) {
    std::unique_ptr<TOrdreBanc> o(Nouveau<TOrdreBanc>(banc.interlocuteur.get()));
    o->SetChaine(1, charge);
    const auto debut = std::chrono::steady_clock::now();
    Ref<IResultat> r = o->Traiter(nullptr, 0);
    durees.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut).count());
    if (r) state.SkipWithError(r->GetMessage().c_str());
  }
  std::sort(durees.begin(), durees.end());
  if (!durees.empty()) {
    state.counters["p50_us"] = durees[durees.size() / 2];
    state.counters["p99_us"] = durees[durees.size() * 99 / 100];
  }
}
BENCHMARK(BM_OrdresSynchrones)->Arg(1 << 10)->Arg(100 << 10)->Iterations(2000);

void BM_FluxSurBoucleLocale(benchmark::State& state) {
  TBancClientServeur banc;
  const size_t taille = static_cast<size_t>(state.range(0)) << 20;
  banc.flux.resize(taille);
  uint32_t x = 1;
  for (size_t i = 0; i < taille; ++i) {
    x = x * 1103515245u + 12345u;
    // Half compressible, like a base file's records.
    banc.flux[i] = static_cast<char>(i % 2 ? x >> 24 : 'a' + i % 7);
  }
  RemettrePic();
  const double avant = Memoire("VmRSS:");
  size_t recu = 0;
  banc.client.SurLireStream = [&](TWzClientServeur&, TStream* f, uint8_t, const TypeIdentifiantCrypte&) {
    recu = static_cast<size_t>(f->GetSize());
    return true;
  };
  TCommunicationTcpClient& tcp = *banc.client.CommunicationTcp();
  for (auto _ : state) {
    recu = 0;
    tcp.DemanderStream(tcp.AdresseReponse(0), StreamBase);
    TBoucle::Principale().Attendre([&] { return recu != 0 || !tcp.Actif; });
    if (recu != taille) state.SkipWithError("stream lost");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(taille));
  state.SetComplexityN(static_cast<int64_t>(taille));
  // Both ends live in this process: the served copy counts too.
  state.counters["pic_sur_taille"] = (Memoire("VmHWM:") - avant) / static_cast<double>(taille);
}
BENCHMARK(BM_FluxSurBoucleLocale)
    ->RangeMultiplier(7)
    ->Range(1, 50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

}  // namespace
