// The client component under load, on loopback against the scripted peer:
// modification orders arriving in lists of 1,000 (raised at once, or held
// while a base loads and replayed), and a full transfer of the user base.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>
#include <vector>

#include "net/client/client.h"
#include "net/tests/pair_scripte.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/serialisation_utilisateurs.h"

namespace tq {
namespace {

using TOctets = std::vector<uint8_t>;

double PicMemoireMo() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// A client logged in to its own peer.
struct TSession {
  TPairScripte pair;
  std::unique_ptr<TWzClientDonnees> client = std::make_unique<TWzClientDonnees>();
  bool pret = false;

  TSession() {
    client->OnVerifierVersionServeur = [](const TypeVersion&) { return true; };
    client->GetTcp()->AdresseServeur = "127.0.0.1";
    client->GetTcp()->PortServeur = std::to_string(pair.Port());
    client->Activer({TModeCommunication::Tcp});
    if (!AttendreQue([&] { return client->NumeroProfilServeur() != 0; })) return;
    bool fini = false;
    client->SurReponseLogin = [&](int32_t, uint32_t, TypeStatutConnection, TypeResultatReponseLogin) { fini = true; };
    client->Identifier(client->GetIdentConnexion(), CrypterIdentifiant(pair.Identifiant),
                       CrypterMotDePasse(pair.MotDePasse), CrypterIdentifiant(""), CrypterMotDePasse(""));
    pret = AttendreQue([&] { return fini; }, 60000) && client->EstLogue();
    client->SurReponseLogin = nullptr;
  }
};

// range(0): orders in all; range(1): 1 when held during a base load.
void BM_OrdresModifs(benchmark::State& state) {
  const auto nombre = static_cast<size_t>(state.range(0));
  const bool retenue = state.range(1) != 0;
  TSession s;
  if (!s.pret) {
    state.SkipWithError("no login");
    return;
  }
  size_t recus = 0, octets = 0;
  s.client->TraiterOrdreModif = [&](TWzClient&, const uint8_t*, uint32_t n) {
    ++recus;
    octets += n;
  };
  // One list of 1,000 orders of 60 bytes.
  TOctets liste;
  const std::string ordre(60, 'o');
  for (int i = 0; i < 1000; ++i) {
    uint8_t t[4];
    EcrireCardinalLE(t, static_cast<uint32_t>(ordre.size()));
    liste.insert(liste.end(), t, t + 4);
    liste.insert(liste.end(), ordre.begin(), ordre.end());
  }
  size_t picRetenu = 0;
  for (auto _ : state) {
    recus = 0;
    if (retenue) s.client->DebuterRetenue();
    for (size_t envoye = 0; envoye < nombre; envoye += 1000) s.pair.Envoyer(CM_ENVOYER_ORDRES_MODIFS, liste);
    if (retenue) {
      AttendreQue([&] { return static_cast<size_t>(s.client->NombreOrdresRetenus()) >= nombre; }, 120000);
      picRetenu = std::max(picRetenu, s.client->OctetsRetenus());
      s.client->TerminerRetenue();
    } else {
      AttendreQue([&] { return recus >= nombre; }, 120000);
    }
    if (recus != nombre) {
      state.SkipWithError("orders lost");
      return;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * nombre));
  state.SetComplexityN(static_cast<int64_t>(nombre));
  state.counters["octets_retenus_max"] = static_cast<double>(picRetenu);
  state.counters["pic_rss_Mo"] = PicMemoireMo();
}
BENCHMARK(BM_OrdresModifs)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// range(0): users; 10 user profiles, 10 server profiles, and one assignment
// per user and server profile (10 x users).
void BM_TransfertUtilisateurs(benchmark::State& state) {
  const auto utilisateurs = static_cast<uint32_t>(state.range(0));
  TSession s;
  if (!s.pret) {
    state.SkipWithError("no login");
    return;
  }
  TPairScripte::TReponse& infos = s.pair.InfosUtilisateurs;
  for (uint32_t g = 1; g <= 10; ++g) {
    TypeGroupeUtilisateurs r{};
    InitialiserEnregistrementGroupe(r);
    r.Numero = g;
    r.Nom = Type_ChaineCourte32::DepuisTexte("Profil " + std::to_string(g));
    r.Genre = GG_Modification;
    const std::string o = TSerializationTypeGroupeUtilisateurs::VersOctets(r);
    infos.push_back({CM_ENVOYER_PROFIL_UTIL, TOctets(o.begin(), o.end())});
  }
  for (uint32_t u = 1; u <= utilisateurs; ++u) {
    TypeUtilisateur r{};
    InitialiserEnregistrementUtilisateur(r);
    r.Numero = u;
    r.Nom = Type_ChaineCourte32::DepuisTexte("Utilisateur " + std::to_string(u));
    r.Identifiant = CrypterIdentifiant("U" + std::to_string(u));
    const std::string o = TSerializationTypeUtilisateur::VersOctets(r);
    infos.push_back({CM_ENVOYER_UTILISATEUR, TOctets(o.begin(), o.end())});
  }
  uint32_t numero = 1;
  for (uint32_t u = 1; u <= utilisateurs; ++u)
    for (uint32_t p = 1; p <= 10; ++p) {
      TypeAffectationUtilisateur a{numero++, p, 1 + u % 10, u, false, {}};
      const auto* o = reinterpret_cast<const uint8_t*>(&a);
      infos.push_back({CM_ENVOYER_AFFECTATION_UTIL, TOctets(o, o + sizeof a)});
    }
  for (auto _ : state) {
    if (!s.client->DemanderInfosUtilisateurs()) {
      state.SkipWithError("transfer failed");
      return;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * infos.size()));
  state.SetComplexityN(static_cast<int64_t>(infos.size()));
  state.counters["pic_rss_Mo"] = PicMemoireMo();
}
BENCHMARK(BM_TransfertUtilisateurs)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace tq

