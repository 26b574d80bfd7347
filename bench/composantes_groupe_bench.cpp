// The group check of every course of a planning with 500 groups of three
// classes each: a course holds one group and that group's three classes,
// one course in four with a class on fewer weeks than its group (a
// correction to send), one in eight with a class of another group (the
// group to remove). The range is the number of courses; no correction is
// sent.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/modele_base_mesure.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/walks/composantes_groupe.h"

namespace tq {
namespace {

constexpr uint64_t kAnneeGroupes = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
constexpr int kGroupes = 500;

uint32_t RessourceGroupes(TNetBase* b, uint8_t genre, const std::string& nom) {
  TypeRessourceMemoire r{};
  r.Genre = genre;
  r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  r.Code = Type_ChaineCourte16::DepuisTexte(nom.substr(0, 16));
  uint32_t article = 0;
  Ref<IResultat>(TableRessourcesDe(b)->CreerArticle(&r, article));
  return article;
}

struct TPlanningGroupes {
  explicit TPlanningGroupes(int64_t n) {
    TNetBase* b = application.base;
    for (int g = 0; g < kGroupes; ++g) {
      groupes.push_back(RessourceGroupes(b, GenreGroupe, "G" + std::to_string(g)));
      for (int k = 0; k < 3; ++k) {
        const uint32_t classe = RessourceGroupes(b, GenreClasse, "C" + std::to_string(g) + "-" + std::to_string(k));
        classes.push_back(classe);
        TypeRelationRessourcesMemoire lien;
        InitialiserRelationRessources(lien);
        lien.Ressource1 = groupes.back();
        lien.Ressource2 = classe;
        uint32_t article = 0;
        Ref<IResultat>(TableRelationsRessourcesDe(b)->CreerArticle(&lien, article));
      }
    }
    for (int64_t i = 0; i < n; ++i) {
      TypeCoursMemoire c{};
      c.Parente = CoursSimple;
      c.DomaineCours.Bits = kAnneeGroupes;
      c.DomainePotentiel.Bits = kAnneeGroupes;
      uint32_t k = 0;
      Ref<IResultat>(TableCoursDe(b)->CreerArticle(&c, k));
      cours.push_back(k);
      const size_t g = static_cast<size_t>(i % kGroupes);
      Relier(groupes[g], k, kAnneeGroupes);
      for (size_t j = 0; j < 3; ++j) {
        size_t classe = 3 * g + j;
        if (i % 8 == 7 && j == 2) classe = 3 * ((g + 1) % kGroupes);
        Relier(classes[classe], k, i % 4 == 1 && j == 0 ? kAnneeGroupes & 0xFFFF : kAnneeGroupes);
      }
    }
  }
  void Relier(uint32_t ressource, uint32_t k, uint64_t semaines) {
    TypeRelationCoursMemoire r{};
    r.Ressource = ressource;
    r.Cours = k;
    r.Semaines.Bits = semaines;
    uint32_t article = 0;
    Ref<IResultat>(TableRelationsCoursDe(application.base)->CreerArticle(&r, article));
  }
  mesure::TApplicationModeleEnCours application;
  std::vector<uint32_t> groupes, classes, cours;
};

void BM_EstGroupeCoursIncoherent(benchmark::State& state) {
  const int64_t n = state.range(0);
  TPlanningGroupes p(n);
  int64_t incoherents = 0;
  for (auto _ : state) {
    incoherents = 0;
    for (uint32_t k : p.cours) incoherents += EstGroupeCoursIncoherentArticle(k, false) ? 1 : 0;
    benchmark::DoNotOptimize(incoherents);
  }
  // One course in four and one in eight.
  state.counters["incoherents"] = static_cast<double>(incoherents);
  state.SetComplexityN(n);
}
BENCHMARK(BM_EstGroupeCoursIncoherent)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
