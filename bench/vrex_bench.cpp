// The service's SOAP front: Version over HTTP on the test host, and the
// reduction of answers to XML Schema base types beside writing them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/fichiers/ressource_texte.h"
#include "platform/boucle/boucle.h"
#include "platform/soap/ecrivain_soap.h"
#include "platform/tests/serveur_http_essai.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/compatibilite/compatibilite_vrex.h"
#include "soap/enregistrement_ports.h"
#include "tools/essai_vrex/serveur_vrex.h"

using namespace tq;

namespace {

// Measures two sides of the SOAP service: the rewriting of answers into simple types, and a whole
// Version call over HTTP. For the first, TPortsVrex registers the ports and writes an answer from
// generated data, and Reduire times ConvertirReponse on that text, then compares it with the time
// of writing. For the second, a test host runs on the main loop in its own thread while the bench
// thread acts as client. Both get the service description from the same resource.
std::string DescriptionBanc() { return TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte(); }

struct TPortsVrex {
  TPortsVrex() { EnregistrerPortsService(invocables, types, "iso-8859-1", ioHasNamespace); }
  // The answer the runtime writes for an operation with its result.
  void Ecrire(std::string& sortie, const char* interface, const char* operation, const void* retour) {
    // The interface and operation names must be registered ones, since the descriptions found are
    // dereferenced directly.
    const TDescriptionInterface* itf = invocables.Chercher(interface);
    const TDescriptionOperation* op = itf->ChercherOperation(operation);
    // One null slot for each message part plus one, so the array is not empty even for an
    // operation without parts; the result travels separately in retour.
    const std::vector<const void*> valeurs(op->Parties.size() + 1, nullptr);
    ecrivain.Ecrire(sortie, *itf, *op, retour, valeurs.data(), types, true);
  }
  TRegistreInvocables invocables;
  TRegistreTypes types;
  TEcrivainSoap ecrivain;
};

ArrayOfTTqVrexCleMatiere Cles(int64_t n) {
  ArrayOfTTqVrexCleMatiere r(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) r[static_cast<size_t>(i)] = static_cast<TTqVrexCleMatiere>(i + 1);
  return r;
}

ArrayOfTTqVrexTypeSeance Seances(int64_t n) {
  ArrayOfTTqVrexTypeSeance r(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    TTqVrexTypeSeance& s = r[static_cast<size_t>(i)];
    s.Matiere = static_cast<TTqVrexCleMatiere>(i + 1);
    s.Duree = 0.0625;
    s.TableauEnseignant = {static_cast<TTqVrexCleEnseignant>(i + 1)};
    s.TableauSalle = {static_cast<TTqVrexCleSalle>(i + 2), static_cast<TTqVrexCleSalle>(i + 3)};
    s.TypeCours = "Cours magistral";
    // Starts are 1/48 apart, so i = 24 gives 40000.5. Many of these fractions have no short
    // decimal form, which gives the numbers of an answer varied lengths.
    s.JourEtHeureDebut = 40000 + static_cast<double>(i) / 48;
  }
  return r;
}

// Reduces the answer as the host does, and reports the time of one
// reduction over the time of writing the answer.
void Reduire(benchmark::State& state, const char* interface, const char* operation, const void* retour) {
  TPortsVrex p;
  std::string reponse;
  p.Ecrire(reponse, interface, operation, retour);
  TCompatibiliteVrexTq c(DescriptionBanc(), true);
  const TypeFiltreMessagesVrex filtre = c.GetFiltre("TqVrex2009");
  std::string reduite;
  for (auto _ : state) {
    c.ConvertirReponse(reponse, reduite, filtre);
    benchmark::DoNotOptimize(reduite.data());
  }
  using Horloge = std::chrono::steady_clock;
  // Few rounds for large answers keep this second measure short. Both loops below make the same
  // number of rounds, so the ratio needs no division by it: 6 ms of reduction against 12 ms of
  // writing gives 0.5.
  const int tours = state.range(0) >= 10000 ? 3 : 30;
  const auto t0 = Horloge::now();
  for (int i = 0; i < tours; ++i) c.ConvertirReponse(reponse, reduite, filtre);
  const auto t1 = Horloge::now();
  for (int i = 0; i < tours; ++i) p.Ecrire(reponse, interface, operation, retour);
  const auto t2 = Horloge::now();
  state.counters["reduction_sur_ecriture"] = std::chrono::duration<double>(t1 - t0).count() /
                                              std::chrono::duration<double>(t2 - t1).count();
  state.counters["octets"] = static_cast<double>(reponse.size());
  state.SetComplexityN(state.range(0));
}

}  // namespace

static void BM_Vrex_ReduireCles(benchmark::State& state) {
  const ArrayOfTTqVrexCleMatiere cles = Cles(state.range(0));
  // The result goes through a const void*, so the compiler cannot check it: the array's type must
  // be the one the named operation returns.
  Reduire(state, "ITqVrexMatieres", "ToutesLesMatieres", &cles);
}
BENCHMARK(BM_Vrex_ReduireCles)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

static void BM_Vrex_ReduireStructures(benchmark::State& state) {
  const ArrayOfTTqVrexTypeSeance seances = Seances(state.range(0));
  Reduire(state, "ITqVrexCours", "DetailDesSeancesPlaceesDuCours", &seances);
}
BENCHMARK(BM_Vrex_ReduireStructures)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// One Version call per iteration over a new loopback connection, the test
// host serving on its loop in another thread.
static void BM_Vrex_VersionHttp(benchmark::State& state) {
  TParametresServeurHttp parametres;
  parametres.Adresse = "127.0.0.1";
  // Port 0 lets the system pick a free port; the client asks the host for the real one after the
  // start.
  parametres.Port = 0;
  TServeurEssaiVrex serveur(parametres, DescriptionBanc(), false, {}, false);
  std::string erreur;
  if (!serveur.Demarrer(erreur)) {
    state.SkipWithError(erreur.c_str());
    return;
  }
  const std::string corps =
      "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
      "<p:Version xmlns:p=\"urn:TqVrexAdmin-PortAdmin\"/></s:Body></s:Envelope>";
  // The length is computed from the body, so the body can be edited without touching the headers.
  // The action must still name the same port and operation as the body.
  const std::string requete = "POST /Admin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
                              "SOAPAction: \"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\"\r\nContent-Length: " +
                              std::to_string(corps.size()) + "\r\n\r\n" + corps;
  TBoucle& boucle = TBoucle::Principale();
  // From here until the join, the main loop runs in this thread, so the bench thread must not run
  // it itself.
  std::thread service([&] { boucle.Executer({}); });
  size_t octets = 0;
  for (auto _ : state) {
    TClientEssai client(serveur.Port());
    client.Envoyer(requete);
    octets += client.LireTout().size();
  }
  // The order matters: the loop is told to end, its thread is joined, and only then is the host
  // stopped, when no other thread is serving it.
  boucle.Terminer();
  service.join();
  serveur.Arreter();
  state.counters["octets_par_appel"] = static_cast<double>(octets) / static_cast<double>(state.iterations());
}
// The host works in another thread, whose processor time the default measure of the bench thread
// would leave out; hence real time.
BENCHMARK(BM_Vrex_VersionHttp)->Unit(benchmark::kMicrosecond)->UseRealTime();
