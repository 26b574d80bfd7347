// The service's remote road, measured: the test host serving base 0, which
// replicates the stand-in's hosting of a generated planning of n courses; a
// subject created per iteration through CreerMatiere over a new loopback
// connection, the subject service running on the stand-in and its orders
// coming back into base 0 (p50, p99).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/fichiers/ressource_texte.h"
#include "bench/substitut_mesure.h"
#include "net/tests/substitut_heberge_essai.h"
#include "platform/boucle/boucle.h"
#include "platform/tests/serveur_http_essai.h"
#include "replica/base/application_netlib.h"
#include "tools/essai_vrex/serveur_vrex.h"
#include "tools/serveur_substitut/planning_heberge.h"
#include "tools/serveur_substitut/tests/client_heberge_essai.h"

namespace tq {
namespace {

// The stand-in on a planning of n courses, base 0 loaded from it and
// connected as the administrator, the test host (encoded form, no
// credentials) serving it.
class TBancRouteDistanteVrex {
 public:
  explicit TBancRouteDistanteVrex(int64_t cours)
      : daemon_(TQ_PROGRAMME_SUBSTITUT, "vrex_route_distante_bench", [cours](const std::string& dossier) {
          std::ofstream(dossier + "/config.xml") << essai::ConfigurationSubstitutHeberge();
          const std::string donnees = dossier + "/donnees";
          std::filesystem::create_directory(donnees);
          TProcessusEssai generateur;
          if (!generateur.Lancer({TQ_PROGRAMME_GENERATEUR, "--cours", std::to_string(cours), "--graine", "7",
                                  donnees + "/planning.tvq"}) ||
              generateur.Attendre() != 0)
            std::abort();
        }) {
    DefinirClasseApplication(essai::TApplicationClientHeberge::ClasseStatique());
    GetApplicationQuorv();
    essai::AjouterSuperviseurGenerateur();
    auto* base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
    client_ = std::make_unique<essai::TClientHeberge>(daemon_.Donnees());
    // The tests run from left to right: base 0 must be of the expected type before the login, and
    // the login must succeed before the base is loaded.
    if (!base || !client_->Loguer("ADMIN", "admin") || !client_->Charger(base)) std::abort();
    SetIndexBaseCourante(0);
    TParametresServeurHttp p;
    p.Adresse = "127.0.0.1";
    // Port 0 lets the system pick a free port, so the requests have to ask Port() for the real
    // one.
    p.Port = 0;
    serveur_ = std::make_unique<TServeurEssaiVrex>(p, TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte(),
                                                    false, std::string(), false);
    std::string erreur;
    if (!serveur_->Demarrer(erreur)) std::abort();
  }
  // Takes things down in reverse: the server that serves base 0, then the client that feeds it,
  // then the application. The default application class is put back last, for whatever runs next
  // in the process.
  ~TBancRouteDistanteVrex() {
    serveur_->Arreter();
    serveur_.reset();
    client_.reset();
    SetNumeroServeurCourant(0);
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }

  uint16_t Port() const { return serveur_->Port(); }
  // The orders base 0 has run (read while its loop stands still).
  size_t Ordres() const { return client_->donnees.Executions.size(); }

 private:
  mesure::TDaemonSubstitutMesure daemon_;
  std::unique_ptr<essai::TClientHeberge> client_;
  std::unique_ptr<TServeurEssaiVrex> serveur_;
};

// The number keeps the subjects of one run apart: 12 gives the label Mesure 12 and the code M12.
std::string RequeteCreationRouteDistante(int64_t i) {
  const std::string corps =
      "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body><p:CreerMatiere "
      "xmlns:p=\"urn:TqVrexDonnees-PortMatieres\"><ALibelle xsi:type=\"xsd:string\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">Mesure " +
      std::to_string(i) + "</ALibelle><ACode xsi:type=\"xsd:string\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">M" +
      std::to_string(i) + "</ACode></p:CreerMatiere></s:Body></s:Envelope>";
  return "POST /Matieres HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
         "SOAPAction: \"urn:TqVrex2009:TqVrexDonnees-PortMatieres#CreerMatiere\"\r\nContent-Length: " +
         std::to_string(corps.size()) + "\r\n\r\n" + corps;
}

void BM_Vrex_CreationRouteDistante(benchmark::State& state) {
  TBancRouteDistanteVrex banc(state.range(0));
  // Orders already run while loading are counted before the loop's thread starts, so that they are
  // not credited to the creations.
  const size_t avant = banc.Ordres();
  TBoucle& boucle = TBoucle::Principale();
  // The loop runs on its own thread, because this one blocks while it waits for each answer.
  std::thread service([&] { boucle.Executer({}); });
  std::vector<double> durees;
  int64_t creees = 0;
  bool refus = false;
  for (auto _ : state) {
    const std::string requete = RequeteCreationRouteDistante(creees);
    // The clock starts after the request is composed, so the percentiles leave that out, while the
    // library's own time per iteration includes it.
    const auto debut = std::chrono::steady_clock::now();
    TClientEssai client(banc.Port());
    client.Envoyer(requete);
    const std::string reponse = client.LireTout();
    durees.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut).count());
    // The flag is never cleared, so one bad answer condemns the whole run.
    refus = refus || reponse.find("Fault>") != std::string::npos || reponse.find("return") == std::string::npos;
    ++creees;
  }
  boucle.Terminer();
  // The loop must have stopped before the orders are counted again and before the bench is
  // destroyed.
  service.join();
  // Each creation brought its orders into base 0.
  if (refus || banc.Ordres() < avant + static_cast<size_t>(creees)) {
    state.SkipWithError("a creation failed or its orders did not come");
    return;
  }
  std::sort(durees.begin(), durees.end());
  state.counters["p50_us"] = durees[durees.size() / 2];
  // Of 200 sorted durations, the median is read at index 100 and this one at index 198.
  state.counters["p99_us"] = durees[durees.size() * 99 / 100];
  state.SetItemsProcessed(creees);
  state.SetComplexityN(state.range(0));
}
// Real time is used because the work happens in another thread and another process, which this
// thread's CPU time would miss.
BENCHMARK(BM_Vrex_CreationRouteDistante)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Complexity();

}  // namespace
}  // namespace tq
