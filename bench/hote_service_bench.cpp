// The host's published service over loopback: Admin.Version through the
// SOAP handler with the journals off, the event log on and the trace on
// (requests per second; "rapport" is the rate over the rate with both off),
// and GET /wsdl of the whole description (about 1 MB; the aim is at least
// 500 requests per second). Each answer closes its connection. The same
// call through the SOAP front's older server, processed at once and at the
// idle step.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/client_http_banc.h"
#include "base/systeme/registre.h"
#include "host/journaux/journal_http_commun.h"
#include "host/publication/fiche_vrex_principal.h"
#include "host/publication/serveur_vrex_http.h"
#include "host/publication/traitement_requete_service_web.h"
#include "host/publication/traitement_requete_soap.h"
#include "platform/boucle/boucle.h"
#include "platform/soap/invocateur_soap.h"
#include "soap/compatibilite/compatibilite_vrex.h"
#include "soap/enregistrement_ports.h"

namespace tq {
namespace {

const std::string kIdentificationBanc = "Basic ZXNzYWk6bTB0";

struct TServiceBanc {
  TRegistreInvocables invocables;
  TRegistreTypes types;
  std::unique_ptr<TInvocateurSoap> invocateur;
  std::unique_ptr<TCompatibiliteVrexTq> convertisseur;
  TWzServeurHttp* serveur = nullptr;
  Ref<TLogHttpCommun> log;
  Ref<TTraceHttpCommun> trace;
  // The front on its older server, its settings in the temporary folder.
  TWzServeurHttp* serveurFront = nullptr;
  TFicheVrexPrincipal* front = nullptr;
  uint16_t portAncien = 0;

  // On the main loop, run by a thread of its own for the whole program; the
  // journals write into a fresh temporary folder.
  static TServiceBanc& Instance() {
    static TServiceBanc* s = [] {
      auto* s = new TServiceBanc;
      ServirSurBoucleBanc([s] {
        char modele[] = "/tmp/hote_service_bench_XXXXXX";
        if (!::mkdtemp(modele)) std::abort();
        EnregistrerPortsService(s->invocables, s->types, std::string(TInvocateurSoap::kEncodage), ioHasNamespace);
        s->invocateur = std::make_unique<TInvocateurSoap>(s->invocables, s->types);
        s->serveur = new TWzServeurHttp(ParametresServeurBanc());
        s->serveur->SetClasseConnexion<TConnexionServiceWeb>();
        auto wsdl = std::make_unique<TTraitementRequeteWsdlServiceWeb>();
        s->convertisseur = std::make_unique<TCompatibiliteVrexTq>(wsdl->DescriptionEncodee(), false);
        TAiguilleurHttp& a = s->serveur->Aiguilleur();
        a.AjouterLienUrl(0, "wsdl", std::move(wsdl));
        a.SetTraitementParDefaut(1, std::make_unique<TTraitementRequeteSoapServiceWeb>(
                                        *s->invocateur, *s->convertisseur, [] { return kIdentificationBanc; }));
        s->log = Nouveau<TLogHttpCommun>(std::string(modele));
        s->trace = Nouveau<TTraceHttpCommun>(std::string(modele));
        s->serveur->Journaux().Ajouter(Ref<IJournalHttp>(s->log.get()));
        s->serveur->Journaux().Ajouter(Ref<IJournalHttp>(s->trace.get()));
        s->serveur->Activer();
        DefinirEmplacementsRegistre({std::string(modele) + "/machine.xml", "", std::string(modele) + "/utilisateur.xml"});
        TRegistre registre;
        registre.SetRacine(TFicheVrexPrincipal::kRacine);
        registre.EcrireEntierMachine("PortIp", 0);
        registre.EcrireEntierMachine("TestNewHttp", 0);
        registre.EcrireChaineMachine("AdresseIp", "127.0.0.1");
        s->serveurFront = new TWzServeurHttp(ParametresServeurBanc());
        auto* wsdlFront = new TTraitementRequeteWsdlServiceWeb();
        s->front = new TFicheVrexPrincipal(*s->serveurFront, *wsdlFront, [] { return kIdentificationBanc; });
        s->front->SetVerificationDroit([] { return true; });
        s->front->DemarrerServeurHttp();
        s->portAncien = s->front->ServeurVrex().Port();
      }, [s](bool& fait) { s->front->TraiterRequetesDifferees(fait); });
      return s;
    }();
    return *s;
  }

  // 0: both off; 1: the event log; 2: the trace. Set on the main loop.
  void Journaux(int mode) {
    std::atomic<bool> fait{false};
    TBoucle::Principale().Poster([&] {
      log->SetActif(mode == 1);
      trace->SetActif(mode == 2);
      fait = true;
    });
    while (!fait) std::this_thread::yield();
  }

  // On the main loop.
  void DiffererAncien(bool differer) {
    std::atomic<bool> fait{false};
    TBoucle::Principale().Poster([&] {
      front->Parametres().DiffererTraitementSoap = differer;
      fait = true;
    });
    while (!fait) std::this_thread::yield();
  }
};

const std::string kCorpsVersionBanc =
    "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
    "<p:Version xmlns:p=\"urn:TqVrexAdmin-PortAdmin\"/></s:Body></s:Envelope>";
const std::string kRequeteVersionBanc =
    "POST /soap HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nSOAPAction: "
    "\"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\"\r\nAuthorization: " +
    kIdentificationBanc + "\r\nContent-Length: " + std::to_string(kCorpsVersionBanc.size()) + "\r\n\r\n" +
    kCorpsVersionBanc;

// One request on a connection of its own, read to the server's close.
size_t Echange(uint16_t port, const std::string& requete, std::string& tampon) {
  int fd = ConnecterHttpBanc(port);
  ::send(fd, requete.data(), requete.size(), MSG_NOSIGNAL);
  tampon.clear();
  char t[65536];
  for (ssize_t n; (n = ::recv(fd, t, sizeof t, 0)) > 0;) tampon.append(t, static_cast<size_t>(n));
  ::close(fd);
  return tampon.size();
}

double debitSansJournal = 0;

void BM_VersionSoap(benchmark::State& state) {
  TBoucleBanc boucle;
  TServiceBanc& s = TServiceBanc::Instance();
  const int mode = static_cast<int>(state.range(0));
  s.Journaux(mode);
  const std::string& requete = kRequeteVersionBanc;
  std::string tampon;
  auto debut = std::chrono::steady_clock::now();
  for (auto _ : state)
    if (Echange(s.serveur->Port(), requete, tampon) == 0 || tampon.find("</return>") == std::string::npos)
      state.SkipWithError("answer lost");
  double duree = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  s.Journaux(0);
  double debit = duree > 0 ? static_cast<double>(state.iterations()) / duree : 0;
  if (mode == 0) debitSansJournal = debit;
  state.counters["requetes_s"] = debit;
  state.counters["rapport"] = debitSansJournal > 0 ? debit / debitSansJournal : 0;
  state.SetLabel(mode == 0 ? "journaux off" : mode == 1 ? "journal des evenements" : "trace");
}
BENCHMARK(BM_VersionSoap)->DenseRange(0, 2)->UseRealTime();

// 0: processed at once; 1: at the idle step. "rapport" is the rate over the
// new server's with the journals off.
void BM_VersionSoapAncien(benchmark::State& state) {
  TBoucleBanc boucle;
  TServiceBanc& s = TServiceBanc::Instance();
  const bool differer = state.range(0) != 0;
  s.DiffererAncien(differer);
  std::string tampon;
  auto debut = std::chrono::steady_clock::now();
  for (auto _ : state)
    if (Echange(s.portAncien, kRequeteVersionBanc, tampon) == 0 || tampon.find("</return>") == std::string::npos)
      state.SkipWithError("answer lost");
  double duree = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  double debit = duree > 0 ? static_cast<double>(state.iterations()) / duree : 0;
  state.counters["requetes_s"] = debit;
  state.counters["rapport"] = debitSansJournal > 0 ? debit / debitSansJournal : 0;
  state.SetLabel(differer ? "au pas d'attente" : "aussitot");
}
BENCHMARK(BM_VersionSoapAncien)->DenseRange(0, 1)->UseRealTime();

// Deferred, beside n idle connections that the idle step looks through
// before it finds the call (each is closed by the layer after 10 s without
// a byte, longer than a run).
void BM_VersionSoapAncienConnexions(benchmark::State& state) {
  TBoucleBanc boucle;
  TServiceBanc& s = TServiceBanc::Instance();
  s.DiffererAncien(true);
  std::vector<int> inactives;
  for (int64_t i = 0; i < state.range(0); ++i) inactives.push_back(ConnecterHttpBanc(s.portAncien));
  std::string tampon;
  for (auto _ : state)
    if (Echange(s.portAncien, kRequeteVersionBanc, tampon) == 0 || tampon.find("</return>") == std::string::npos)
      state.SkipWithError("answer lost");
  for (int fd : inactives) ::close(fd);
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VersionSoapAncienConnexions)->RangeMultiplier(8)->Range(1, 512)->UseRealTime()->Complexity();

void BM_GetWsdl(benchmark::State& state) {
  TBoucleBanc boucle;
  TServiceBanc& s = TServiceBanc::Instance();
  const std::string requete = "GET /wsdl HTTP/1.1\r\nHost: serveur.exemple.fr:8080\r\n\r\n";
  std::string tampon;
  size_t octets = 0;
  auto debut = std::chrono::steady_clock::now();
  for (auto _ : state) {
    octets += Echange(s.serveur->Port(), requete, tampon);
    if (tampon.find("</definitions>") == std::string::npos && tampon.find("definitions>") == std::string::npos)
      state.SkipWithError("description cut");
  }
  double duree = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  state.counters["requetes_s"] = duree > 0 ? static_cast<double>(state.iterations()) / duree : 0;
  state.SetBytesProcessed(static_cast<int64_t>(octets));
}
BENCHMARK(BM_GetWsdl)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
