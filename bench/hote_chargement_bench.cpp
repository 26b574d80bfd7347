// The host's load of a hosted planning, from the choice of its data server
// (state 20) to the publication (state 30), against the stand-in run as a
// program on a generated planning of n courses: the whole road, the stream's
// transfer, the read of base 0 with its services connected, the recounts
// after the user information, and the peak memory of this process.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "base/application/application_quorv.h"
#include "bench/substitut_genere_banc.h"
#include "base/application/krw_timer.h"
#include "base/systeme/registre.h"
#include "host/client/ecran_client_nouveau.h"
#include "host/client/fiche_net_client.h"
#include "host/client/sup_net_base_service_web.h"
#include "host/http/serveur_wz_http.h"
#include "host/publication/fiche_vrex_principal.h"
#include "host/publication/traitement_requete_service_web.h"
#include "model/base/gestionnaire_fichier.h"
#include "net/client/etat_connexion.h"
#include "net/tests/processus_essai.h"
#include "net/tests/substitut_heberge_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "platform/boucle/boucle.h"
#include "platform/dossiers/programme.h"
#include "replica/base/application_netlib.h"

namespace tq {
namespace {

class TApplicationChargementBanc : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationChargementBanc, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t index) override { return new TSupNetBaseServiceWeb(index); }
};

// Linux gives this peak in kB, and it never falls during normal running, so a peak from an earlier
// size carries over. atol skips the blanks and stops at the unit; a missing line gives 0.
long PicMemoireChargementKo() {
  std::ifstream f("/proc/self/status");
  for (std::string ligne; std::getline(f, ligne);)
    if (ligne.rfind("VmHWM:", 0) == 0) return std::atol(ligne.c_str() + 6);
  return 0;
}

// The process's application, registry and supervisor, once.
void PreparerProcessusChargement(const std::string& dossier) {
  static bool fait = false;
  if (fait) return;
  fait = true;
  DefinirEmplacementsRegistre({dossier + "/machine.xml", "", dossier + "/utilisateur.xml"});
  TRegistre r;
  r.SetRacine(TFicheVrexPrincipal::kRacine);
  r.EcrireEntier("PortIp", 0);
  r.EcrireChaine("AdresseIp", "127.0.0.1");
  if (!DefinirClasseApplication(TApplicationChargementBanc::ClasseStatique()) || !GetApplicationQuorv()) std::abort();
  essai::AjouterSuperviseurGenerateur();
}

using THorloge = std::chrono::steady_clock;

double Millisecondes(THorloge::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_ChargementPlanningHeberge(benchmark::State& state) {
  static std::map<int64_t, std::unique_ptr<TSubstitutGenereBanc>> daemons;
  auto& daemon = daemons[state.range(0)];
  if (!daemon) daemon = std::make_unique<TSubstitutGenereBanc>(state.range(0), "hote_chargement_bench");
  PreparerProcessusChargement(daemon->Dossier());
  DefinirLigneDeCommande(std::vector<std::string>{"tq_service_web", "-P", "Planning", "-ST",
                                                  std::to_string(daemon->Donnees()), "-SA", "127.0.0.1"});
  TWzServeurHttp serveur{TParametresServeurHttp{}};
  serveur.SetClasseConnexion<TConnexionServiceWeb>();
  auto w = std::make_unique<TTraitementRequeteWsdlServiceWeb>();
  // Taken before the move empties w; the object itself stays where it is, now held through the
  // router.
  TTraitementRequeteWsdlServiceWeb& wsdl = *w;
  serveur.Aiguilleur().AjouterLienUrl(TAiguilleurHttp::kMethodeGet, "wsdl", std::move(w));
  double flux = 0, lecture = 0, recomptes = 0;
  long pic = 0;
  for (auto _ : state) {
    std::unique_ptr<TFicheNetClient> net;
    // front and net need each other, so the lambda captures net by reference and must not run
    // before net is filled below.
    TFicheVrexPrincipal front(serveur, wsdl, [&net] { return net->AutorisationAttendue; });
    front.SetVerificationDroit([] { return true; });
    net = std::make_unique<TFicheNetClient>(&front);
    TEcranClientNouveau ecran;
    net->SetEcran(&ecran);
    ecran.SetModules(net.get(), &front);
    ecran.Login().Identifiant = CrypterIdentifiant("ADMIN");
    ecran.Login().MotDePasse = CrypterMotDePasse("admin");
    THorloge::time_point demande{};
    // Each kind's handler timed apart.
    auto lire = net->ClientDonnees().SurLireStream;
    net->ClientDonnees().SurLireStream = [&](TWzClientServeur& c, TStream* f, uint8_t genre,
                                             const TypeIdentifiantCrypte& l) {
      const THorloge::time_point debut = THorloge::now();
      // Time since the last stamp made in the idle step. With stamps at 10 and 12 ms and the
      // handler entered at 52 ms, flux grows by 40 ms.
      if (genre == StreamBase) flux += Millisecondes(debut - demande);
      const bool r = lire(c, f, genre, l);
      (genre == StreamBase ? lecture : recomptes) += Millisecondes(THorloge::now() - debut);
      return r;
    };
    ecran.SetEtatClient(TypeEtatClient::DeconnecteDuControleur);
    TKrwTimer garde;
    // A guard of 600,000 ms, or 10 minutes: it ends the loop short of EnEdition, and the check
    // after the loop then aborts.
    garde.SetInterval(600000);
    garde.SetOnTimer([](TObject*) { TBoucle::Principale().Terminer(); });
    TBoucle::TEtapes e;
    e.Idle = [&](bool& fait) {
      if (ecran.GetEtatClient() == TypeEtatClient::EnEdition) return TBoucle::Principale().Terminer();
      // Stamped again on each pass in this state, just before the step that may leave it, so the
      // last stamp is the one that counts.
      if (ecran.GetEtatClient() == TypeEtatClient::Logue) demande = THorloge::now();
      net->TraiterEtatClient(fait);
    };
    TBoucle::Principale().Executer(e);
    if (ecran.GetEtatClient() != TypeEtatClient::EnEdition) std::abort();
    pic = std::max(pic, PicMemoireChargementKo());
    state.PauseTiming();
    // Stopped while net still exists, because front's lambda reads it. net goes next, before the
    // front and screen it was given.
    front.ArreterServeurHttp();
    net.reset();
    // The current base, its loaded flag and the server number outlive the iteration's objects;
    // they are reset so that the next load starts afresh.
    TGestionnaireFichier::FermerBaseCourante();
    BaseChargee = false;
    SetNumeroServeurCourant(0);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["flux_ms"] = flux / n;
  state.counters["lecture_services_ms"] = lecture / n;
  state.counters["infos_recomptes_ms"] = recomptes / n;
  state.counters["pic_Mo"] = static_cast<double>(pic) / 1024;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChargementPlanningHeberge)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace tq
