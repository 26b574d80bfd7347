// The stand-in timetable server on the loopback, in this process: logins one
// after another (the identification tries each user's key, so by the number
// of users), a base stream served (by its size) and one user-base change
// broadcast to every logged-in client (by their number).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "net/utilisateurs/serialisation_utilisateurs.h"
#include "tools/serveur_substitut/serveur_substitut.h"
#include "tools/serveur_substitut/tests/client_substitut_essai.h"

namespace tq {
namespace {

// A configuration of n users (user i is "U<i>", password "P<i>", assigned on
// profile 1 with a modification profile; user 1 administers) and a base
// file of taille bytes, in a folder of its own removed at the end.
class TServeurBanc {
 public:
  TServeurBanc(int utilisateurs, size_t taille) {
    const char* tmp = std::getenv("TMPDIR");
    std::string modele = std::string(tmp && *tmp ? tmp : "/tmp") + "/serveur_substitut_bench_XXXXXX";
    if (!::mkdtemp(modele.data())) std::abort();
    dossier_ = modele;
    const std::string config = dossier_ + "/config.xml";
    std::ofstream(config) << ConfigurationBancSubstitut(utilisateurs);
    ::chmod(config.c_str(), 0600);
    std::ofstream(dossier_ + "/b.base", std::ios::binary) << OctetsPseudoAleatoires(taille, 1);
    config_.Charger(config);
    serveur_ = std::make_unique<TServeurSubstitut>(config_);
    std::string erreur;
    if (!serveur_->Demarrer("127.0.0.1", {0, 0, 0}, erreur)) std::abort();
  }
  ~TServeurBanc() {
    serveur_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dossier_, ec);
  }
  uint16_t Port() const { return serveur_->PortDonnees(); }

  // A new client, logged in as user i.
  std::unique_ptr<TClientSubstitutEssai> Client(int i) {
    auto c = std::make_unique<TClientSubstitutEssai>();
    if (!c->Connecter(Port()) || c->Loguer("U" + std::to_string(i), "P" + std::to_string(i)).second != LoginOk)
      std::abort();
    return c;
  }

 private:
  std::string dossier_;
  TConfigurationSubstitut config_;
  std::unique_ptr<TServeurSubstitut> serveur_;
};

void BM_LoginsSuccessifs(benchmark::State& state) {
  const int utilisateurs = static_cast<int>(state.range(0));
  TServeurBanc s(utilisateurs, 16);
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      // The last user: every key is tried.
      auto c = s.Client(utilisateurs);
      benchmark::DoNotOptimize(c.get());
    }
  }
  state.SetItemsProcessed(state.iterations() * 100);
  state.SetComplexityN(utilisateurs);
}
BENCHMARK(BM_LoginsSuccessifs)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FluxDeBase(benchmark::State& state) {
  const size_t taille = static_cast<size_t>(state.range(0)) << 20;
  TServeurBanc s(1, taille);
  auto c = s.Client(1);
  for (auto _ : state) {
    c->Flux.clear();
    c->Tcp().DemanderStream(c->Adresse(), StreamBase);
    if (!AttendreQue([&] { return !c->Flux.empty(); })) std::abort();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * taille));
  state.SetComplexityN(static_cast<int64_t>(taille));
}
BENCHMARK(BM_FluxDeBase)->RangeMultiplier(7)->Range(1, 50)->Unit(benchmark::kMillisecond)->Complexity();

void BM_DiffusionDUnChangement(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  TServeurBanc s(clients, 16);
  std::vector<std::unique_ptr<TClientSubstitutEssai>> c;
  for (int i = 1; i <= clients; ++i) c.push_back(s.Client(i));
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = 1;
  u.Identifiant = CrypterIdentifiant("U1");
  u.MotDePasse = CrypterMotDePasse("P1");
  int n = 0;
  for (auto _ : state) {
    u.Nom = Type_ChaineCourte32::DepuisTexte("Nom " + std::to_string(++n));
    if (!c[0]->Tcp().EnvoyerUtilisateur(u, true, 0)) std::abort();
    const bool tous = AttendreQue([&] {
      for (auto& x : c)
        if (x->Nombre(CM_ENVOYER_ORDRE_MODIF_UTIL) < static_cast<size_t>(n)) return false;
      return true;
    });
    if (!tous) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * clients);
  state.SetComplexityN(clients);
}
BENCHMARK(BM_DiffusionDUnChangement)->RangeMultiplier(10)->Range(1, 100)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace tq
