// The Familles port through the SOAP invoker, on bases of 10 to 10^4
// families, one in two of rooms and the others of subjects, each of 4
// rubriques, and one family of as many rubriques as there are families:
// the list of the room families, the rubriques of the large family, and the
// sort by label of every rubrique drawn in random order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/vrex_mesure.h"
#include "model/entities/famille.h"
#include "model/entities/sous_famille.h"

namespace tq {
namespace {

constexpr uint32_t kGraineRubriquesVrex = 103;

struct TBaseRubriquesVrex : TPortsMesureVrex {
  explicit TBaseRubriquesVrex(int64_t n) {
    TNetFamille* familles = TableFamilleCourante();
    TNetSousFamille* sousFamilles = TableSousFamillesCourante();
    std::mt19937 alea(kGraineRubriquesVrex);
    const auto rubrique = [&](uint32_t famille) {
      TypeSousFamilleMemoire s;
      InitialiserSousFamille(s);
      s.Famille = famille;
      // Labels in no order, distinct in their family.
      s.Nom = Type_ChaineCourte30::DepuisTexte("Rubrique " + std::to_string(alea()) + " " +
                                                std::to_string(rubriques.size()));
      uint32_t a = 0;
      Ref<IResultat>(sousFamilles->CreerArticle(&s, a));
      rubriques.push_back(a);
    };
    for (int64_t i = 0; i <= n; ++i) {
      TypeFamilleMemoire f;
      InitialiserFamille(f);
      f.Genres = GenresFamilles(i % 2 ? GF_Salles : GF_Matieres);
      SetNomFamille(f, "Famille " + std::to_string(alea()) + " " + std::to_string(i));
      uint32_t a = 0;
      Ref<IResultat>(familles->CreerArticle(&f, a));
      if (i == n) {
        grande = a;
        for (int64_t j = 0; j < n; ++j) rubrique(a);
      } else {
        for (int j = 0; j < 4; ++j) rubrique(a);
      }
    }
    EnregistrerPorts();
  }

  uint32_t grande = 0;  // the family of n rubriques
  std::vector<uint32_t> rubriques;
};

template <class Corps>
void MesurerRubriquesVrex(benchmark::State& state, const char* operation, Corps&& corps) {
  TBaseRubriquesVrex b(state.range(0));
  const std::string c = corps(b);
  for (auto _ : state) benchmark::DoNotOptimize(b.Appeler("Familles", operation, c));
  state.counters["octets"] = static_cast<double>(b.reponse.size());
  state.SetComplexityN(state.range(0));
}

void BM_ToutesLesFamillesDuGenreSalleVrex(benchmark::State& state) {
  MesurerRubriquesVrex(state, "ToutesLesFamillesDuGenreSalle", [](TBaseRubriquesVrex&) { return std::string(); });
}
void BM_ToutesLesRubriquesDeLaFamilleVrex(benchmark::State& state) {
  MesurerRubriquesVrex(state, "ToutesLesRubriquesDeLaFamille", [](TBaseRubriquesVrex& b) {
    return "<AFamille xsi:type=\"xsd:unsignedInt\">" + std::to_string(b.grande) + "</AFamille>";
  });
}
void BM_TrierTableauDeRubriquesParLibelleVrex(benchmark::State& state) {
  MesurerRubriquesVrex(state, "TrierTableauDeRubriquesParLibelle", [](TBaseRubriquesVrex& b) {
    std::vector<uint32_t> cles = b.rubriques;
    std::shuffle(cles.begin(), cles.end(), std::mt19937(kGraineRubriquesVrex));
    return TableauMesureVrex("ATableau", cles);
  });
}

BENCHMARK(BM_ToutesLesFamillesDuGenreSalleVrex)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToutesLesRubriquesDeLaFamilleVrex)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrierTableauDeRubriquesParLibelleVrex)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq
