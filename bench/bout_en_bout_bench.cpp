// The host's road to the timetable server, end to end against the stand-in
// run as a program of its own (so that this process holds only the clients):
// from the UDP search to the end of the controller's user lists (by the
// number of users), synchronous composed orders over the enciphered data
// connection (p50, p99), and a base stream (MB/s, with the client's peak
// memory against the stream's size).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/client/client.h"
#include "net/ordres/commande_composee.h"
#include "net/ordres/interlocuteurs.h"
#include "bench/substitut_mesure.h"
#include "tools/serveur_substitut/tests/client_substitut_essai.h"

namespace tq {
namespace {

// A daemon with the benchmark configuration of n users.
class TDaemonBanc {
 public:
  explicit TDaemonBanc(int utilisateurs)
      : daemon_(TQ_PROGRAMME_SUBSTITUT, "bout_en_bout_bench", [utilisateurs](const std::string& dossier) {
          std::ofstream(dossier + "/config.xml") << ConfigurationBancSubstitut(utilisateurs);
          std::ofstream(dossier + "/b.base", std::ios::binary) << OctetsPseudoAleatoires(16, 1);
        }) {}

  // The base file the server reads at each request: taille bytes that do
  // not compress.
  void EcrireBase(size_t taille) {
    std::ofstream(daemon_.Dossier() + "/b.base", std::ios::binary) << OctetsPseudoAleatoires(taille, 1);
  }

  uint16_t Donnees() const { return daemon_.Donnees(); }
  uint16_t Udp() const { return daemon_.Udp(); }

 private:
  mesure::TDaemonSubstitutMesure daemon_;
};

TDaemonBanc& Daemon(int utilisateurs) {
  static std::map<int, std::unique_ptr<TDaemonBanc>> daemons;
  auto& d = daemons[utilisateurs];
  if (!d) d = std::make_unique<TDaemonBanc>(utilisateurs);
  return *d;
}

void PreparerClientBanc(TWzClient& c, bool& logue) {
  c.SetGenreApplication(GP_ServiceWeb);
  c.SetNomApplication(TypeNomApplication::DepuisTexte("TQ"));
  c.OnVerifierVersionServeur = [](const TypeVersion& v) { return v.Majeur == 7 && v.Mineur == 0 && v.Release == 7; };
  c.SurReponseLogin = [&logue](int32_t, uint32_t, TypeStatutConnection, TypeResultatReponseLogin r) {
    if (r != LoginOk) std::abort();
    logue = true;
  };
}

void Loguer(TWzClient& c, bool& logue, int utilisateur) {
  const std::string u = std::to_string(utilisateur);
  c.Identifier(c.GetIdentConnexion(), CrypterIdentifiant("U" + u), CrypterMotDePasse("P" + u), CrypterIdentifiant(""),
               CrypterMotDePasse(""));
  if (!AttendreQue([&] { return logue; })) std::abort();
}

// A logged-in data client, the base's stream as the host asks for it.
struct TDonneesBanc {
  TWzClientDonnees Client;
  bool Logue = false;
  explicit TDonneesBanc(TDaemonBanc& d) {
    PreparerClientBanc(Client, Logue);
    Client.SetKeepSocketTcpAlive(true);
    Client.SetAdresseIpServeur("127.0.0.1");
    Client.SetPortTcpServeur(std::to_string(d.Donnees()));
    Client.Activer({TModeCommunication::Tcp});
    if (!AttendreQue([&] { return Client.NumeroProfilServeur() != 0; })) std::abort();
    Loguer(Client, Logue, 1);
  }
};

void BM_DeLaRechercheUdpALaFinDesListes(benchmark::State& state) {
  const int utilisateurs = static_cast<int>(state.range(0));
  TDaemonBanc& d = Daemon(utilisateurs);
  for (auto _ : state) {
    TWzClientLicences c;
    bool logue = false;
    PreparerClientBanc(c, logue);
    c.SetPortUdpServeur(std::to_string(d.Udp()));
    c.GetUdp()->DestinationRecherche = "127.0.0.1";
    c.Activer({TModeCommunication::Udp});
    if (!AttendreQue([&] { return c.NumeroProfilServeur() != 0; }) || !c.DemanderProfilsServeurs()) std::abort();
    // The last user: the server tries every key.
    Loguer(c, logue, utilisateurs);
  }
  state.SetComplexityN(utilisateurs);
}
BENCHMARK(BM_DeLaRechercheUdpALaFinDesListes)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity();

void BM_OrdresComposesSynchrones(benchmark::State& state) {
  const int nombre = static_cast<int>(state.range(0));
  TDonneesBanc c(Daemon(1));
  TInterlocuteurServeur* interlocuteur = Nouveau<TInterlocuteurServeur>(&c.Client, 0);
  std::vector<double> durees;
  for (auto _ : state) {
    durees.clear();
    for (int i = 0; i < nombre; ++i) {
      std::unique_ptr<TCommandeReseauComposee> o(Nouveau<TCommandeReseauComposee>(true, interlocuteur));
      const auto debut = std::chrono::steady_clock::now();
      if (o->Traiter(nullptr, 0)) std::abort();
      durees.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut).count());
    }
  }
  std::sort(durees.begin(), durees.end());
  state.counters["p50_us"] = durees[durees.size() / 2];
  state.counters["p99_us"] = durees[durees.size() * 99 / 100];
  state.SetItemsProcessed(state.iterations() * nombre);
  state.SetComplexityN(nombre);
  interlocuteur->Liberer();
}
BENCHMARK(BM_OrdresComposesSynchrones)
    ->RangeMultiplier(4)
    ->Range(125, 2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity();

// The peak resident size since the last reset (kB), and the reset.
long PicMemoireKo() {
  std::ifstream f("/proc/self/status");
  for (std::string ligne; std::getline(f, ligne);)
    if (ligne.rfind("VmHWM:", 0) == 0) return std::atol(ligne.c_str() + 6);
  return 0;
}
void RemettreAZeroPicMemoire() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_FluxDeBaseBoutEnBout(benchmark::State& state) {
  const size_t taille = static_cast<size_t>(state.range(0)) << 20;
  TDaemonBanc& d = Daemon(1);
  d.EcrireBase(taille);
  TDonneesBanc c(d);
  size_t recu = 0;
  c.Client.SurLireStream = [&](TWzClientServeur&, TStream* flux, uint8_t genre, const TypeIdentifiantCrypte&) {
    if (genre == StreamBase) {
      recu = static_cast<size_t>(flux->GetSize());
      c.Client.DemanderFlux(StreamInfosUtilisateur);
    }
    return true;
  };
  long avant = 0, pic = 0;
  for (auto _ : state) {
    state.PauseTiming();
    recu = 0;
    RemettreAZeroPicMemoire();
    avant = PicMemoireKo();
    state.ResumeTiming();
    c.Client.DemanderFlux(StreamBase);
    if (!AttendreQue([&] { return recu != 0 && !c.Client.EstRetenueEnCours(); })) std::abort();
    pic = std::max(pic, PicMemoireKo() - avant);
  }
  if (recu != taille + 4) std::abort();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * taille));
  state.counters["pic_client_Mo"] = static_cast<double>(pic) / 1024;
  state.counters["pic_sur_flux"] = static_cast<double>(pic) * 1024 / static_cast<double>(taille);
  state.SetComplexityN(static_cast<int64_t>(taille));
}
BENCHMARK(BM_FluxDeBaseBoutEnBout)->RangeMultiplier(7)->Range(1, 50)->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity();

}  // namespace
}  // namespace tq
