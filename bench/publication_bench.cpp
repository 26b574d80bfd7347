// The web-publication settings' pass at each load: the built-in tree of
// 1,046 variables declared again over a table that already holds it, as
// after every load but the first (aim: under 20 ms, and no call to the
// publication service).
#include <benchmark/benchmark.h>

#include <string>

#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/base/crochets_modele.h"
#include "model/entities/publication_internet.h"

namespace tq {
namespace {

using mesure::TApplicationModeleEnCours;

void BM_SecondePasseArbrePublication(benchmark::State& state) {
  TApplicationModeleEnCours application;
  TNetPublicationSurInternet* table = TablePublicationSurInternetDe(application.base);
  int64_t appels = 0;
  TRoutinesParService& client = CrochetsModele().Client;
  // The first pass through a service that creates locally.
  client.CreerPublicationSurInternet = [&](uint32_t pere, const std::string& nom, uint32_t indice,
                                           const std::string& valeur, uint8_t type, bool publie, bool modifie) {
    ++appels;
    TypePublicationSurInternetMemoire v =
        THttpParametres::EnregistrementDeCreation(pere, nom, indice, valeur, type, publie, modifie);
    uint32_t article = 0;
    Ref<IResultat> echec(table->CreerArticle(&v, article));
    return !echec && XiLire(table->GetXi(), article);
  };
  client.ModifierValeurPublicationSurInternetCourante = [&](const std::string&, bool) { return ++appels, false; };
  client.ModifierPubliePublicationSurInternetCourante = [&](bool, bool) { return ++appels, false; };
  client.SupprimerPublicationSurInternetCourante = [&] { return ++appels, false; };
  table->CreerArbreParDefaut();
  if (table->NombreArticles() != ArbreParDefaut().size()) state.SkipWithError("tree not built");
  appels = 0;
  for (auto _ : state) table->CreerArbreParDefaut();
  if (appels != 0) state.SkipWithError("the second pass called the service");
  state.counters["variables"] = static_cast<double>(table->NombreArticles());
  client.CreerPublicationSurInternet = nullptr;
  client.ModifierValeurPublicationSurInternetCourante = nullptr;
  client.ModifierPubliePublicationSurInternetCourante = nullptr;
  client.SupprimerPublicationSurInternetCourante = nullptr;
}
BENCHMARK(BM_SecondePasseArbrePublication)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
