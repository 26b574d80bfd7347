// The client component under load, on loopback: modification orders from the
// scripted peer arriving in lists of 1,000 (raised at once, or held while a
// base loads and replayed), and a full transfer of the user base from the
// stand-in server program.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "net/client/client.h"
#include "net/tests/pair_scripte.h"
#include "net/tests/processus_essai.h"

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
  bool pret = LoguerAupresDuPair(*client, pair, 60000);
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

// The stand-in server program, started as a child with n users, 10 user
// profiles, 10 server profiles and one assignment per user and server
// profile (10 x users), in a folder of its own removed at the end.
class TSubstitutTransfert {
 public:
  explicit TSubstitutTransfert(uint32_t utilisateurs) {
    const char* tmp = std::getenv("TMPDIR");
    std::string modele = std::string(tmp && *tmp ? tmp : "/tmp") + "/client_bench_XXXXXX";
    if (!::mkdtemp(modele.data())) return;
    dossier_ = modele;
    const TypeMotDePasseCrypte m = CrypterMotDePasse("P1");
    std::string x = "<serveur-substitut><profils-serveur>";
    for (uint32_t p = 1; p <= 10; ++p)
      x += "<profil numero=\"" + std::to_string(p) + "\" nom=\"Planning " + std::to_string(p) + "\" port-tcp=\"" +
           std::to_string(p) + "\" chemin-base=\"b.base\" charge=\"1\" publie=\"1\"/>";
    x += "</profils-serveur><utilisateurs>";
    for (uint32_t u = 1; u <= utilisateurs; ++u) {
      x += "<utilisateur numero=\"" + std::to_string(u) + "\" nom=\"Utilisateur " + std::to_string(u) +
           "\" identifiant=\"U" + std::to_string(u) + "\"";
      if (u == 1) x += " administrateur=\"1\" mot-de-passe=\"" + BinaireVersHexa(m.data(), m.size()) + "\"";
      x += "/>";
    }
    x += "</utilisateurs><profils-utilisateurs>";
    for (uint32_t g = 1; g <= 10; ++g)
      x += "<profil numero=\"" + std::to_string(g) + "\" nom=\"Profil " + std::to_string(g) + "\" genre=\"1\"/>";
    x += "</profils-utilisateurs><affectations>";
    uint32_t numero = 1;
    for (uint32_t u = 1; u <= utilisateurs; ++u)
      for (uint32_t p = 1; p <= 10; ++p)
        x += "<affectation numero=\"" + std::to_string(numero++) + "\" profil-serveur=\"" + std::to_string(p) +
             "\" profil-utilisateur=\"" + std::to_string(1 + u % 10) + "\" utilisateur=\"" + std::to_string(u) +
             "\"/>";
    x += "</affectations></serveur-substitut>";
    Elements = utilisateurs + 10 + numero - 1;
    const std::string config = dossier_ + "/config.xml";
    std::ofstream(config) << x;
    ::chmod(config.c_str(), 0600);
    std::ofstream(dossier_ + "/b.base") << "base";
    if (!processus_.Lancer({TQ_PROGRAMME_SUBSTITUT, "--config", config, "--port-donnees", "0"})) return;
    std::string ligne;
    processus_.LireLigne(ligne);
    std::sscanf(ligne.c_str(), "listening donnees=127.0.0.1:%hu", &Port);
  }
  ~TSubstitutTransfert() {
    processus_.Arreter();
    std::error_code ec;
    if (!dossier_.empty()) std::filesystem::remove_all(dossier_, ec);
  }

  uint16_t Port = 0;
  // Records of one transfer: users, user profiles, assignments.
  size_t Elements = 0;

 private:
  std::string dossier_;
  TProcessusEssai processus_;
};

// range(0): users (the transfer carries 11 x users + 10 records).
void BM_TransfertUtilisateurs(benchmark::State& state) {
  const auto utilisateurs = static_cast<uint32_t>(state.range(0));
  TSubstitutTransfert serveur(utilisateurs);
  if (serveur.Port == 0) {
    state.SkipWithError("stand-in server not started");
    return;
  }
  auto client = std::make_unique<TWzClientDonnees>();
  client->OnVerifierVersionServeur = [](const TypeVersion&) { return true; };
  client->SetAdresseIpServeur("127.0.0.1");
  client->SetPortTcpServeur(std::to_string(serveur.Port));
  client->Activer({TModeCommunication::Tcp});
  bool fini = false;
  client->SurReponseLogin = [&](int32_t, uint32_t, TypeStatutConnection, TypeResultatReponseLogin) { fini = true; };
  if (AttendreQue([&] { return client->NumeroProfilServeur() != 0; }, 60000))
    client->Identifier(client->GetIdentConnexion(), CrypterIdentifiant("U1"), CrypterMotDePasse("P1"),
                       CrypterIdentifiant(""), CrypterMotDePasse(""));
  // The login fetches the users once before answering.
  if (!AttendreQue([&] { return fini; }, 120000) || !client->EstLogue()) {
    state.SkipWithError("no login");
    return;
  }
  for (auto _ : state) {
    if (!client->DemanderInfosUtilisateurs()) {
      state.SkipWithError("transfer failed");
      return;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * serveur.Elements));
  state.SetComplexityN(static_cast<int64_t>(serveur.Elements));
  state.counters["pic_rss_Mo"] = PicMemoireMo();
}
BENCHMARK(BM_TransfertUtilisateurs)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace tq

