// The small tables that courses refer to, at a university's size: n course
// memos read again from the data server's stream value (aim: 10^5 under
// 150 ms), and the look-up of a typology by its name among n typologies
// (aim: under 1 µs).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/memo_cours.h"
#include "model/entities/typologie_cours.h"

namespace tq {
namespace {

using mesure::TBaseModeleMesure;
using mesure::ValeurEcrite;

// Texts of 20 to 200 characters; one in ten repeats an earlier one.
std::string TexteMemoBench(std::mt19937& alea, std::vector<std::string>& deja) {
  if (!deja.empty() && alea() % 10 == 0) return deja[alea() % deja.size()];
  std::string t(20 + alea() % 181, ' ');
  for (char& c : t) c = static_cast<char>('a' + alea() % 26);
  deja.push_back(t);
  return t;
}

void BM_RelireMemosCours(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::string valeur;
  {
    TBaseModeleMesure b;
    std::mt19937 alea(43);
    std::vector<std::string> deja;
    TNetMemoCours* memos = TableMemoCoursDe(&b);
    for (int64_t i = 0; i < n; ++i) {
      TypeMemoCoursMemoire m{};
      m.Texte = Type_ChaineCourte255::DepuisTexte(TexteMemoBench(alea, deja));
      uint32_t article = 0;
      Ref<IResultat>(memos->CreerArticle(&m, article));
    }
    valeur = ValeurEcrite(b);
  }
  TBaseModeleMesure b;
  TMemoryStream flux;
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  for (auto _ : state) {
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(b.Relire(&f, nullptr));
    if (r && r->EstErreur()) state.SkipWithError(TexteResultatDetaille(r.get()).c_str());
    if (TableMemoCoursDe(&b)->NombreArticles() != static_cast<uint32_t>(n)) state.SkipWithError("memos lost");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_RelireMemosCours)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// The look-up that ChercherTypologieParNom makes on the current base's
// table, by names in another case than they are stored.
void BM_ChercherTypologieParNom(benchmark::State& state) {
  const int64_t n = state.range(0);
  TBaseModeleMesure b;
  TNetTypologieCours* typologies = TableTypologieCoursDe(&b);
  std::vector<std::string> noms;
  for (int64_t i = 0; i < n; ++i) {
    TypeTypologieCoursMemoire t;
    InitialiserTypologie(t);
    const std::string nom = "Typo " + std::to_string(i);
    t.Nom = ChaineCourte13DeTexte(nom);
    uint32_t article = 0;
    Ref<IResultat>(typologies->CreerArticle(&t, article));
    noms.push_back("TYPO " + std::to_string(i));
  }
  size_t i = 0;
  for (auto _ : state) {
    const uint32_t article = typologies->ArticleDeNom(noms[i++ % noms.size()]);
    if (!article) state.SkipWithError("typology not found");
    benchmark::DoNotOptimize(article);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ChercherTypologieParNom)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace tq
