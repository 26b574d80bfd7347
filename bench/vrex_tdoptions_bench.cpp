// The TDOptions port through the SOAP invoker, on generated plannings of
// 10^3 to 10^5 courses where every class has a partition of two TD groups
// beside the generator's own: every TD group and option, the sort by class
// and partition of all of them drawn in random order, the TD groups linked
// as parts to one, and the courses of the busiest TD group over the year.
// Each class's groups share its courses.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/temps/date_heure.h"
#include "base/xi/curseur_xi.h"
#include "bench/vrex_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/liens_partie.h"
#include "model/entities/partition.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/walks/parcours_relations.h"
#include "model/walks/totaux_occupation.h"
#include "replica/parameters/parametres_temps.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

// Times calls on the TDOptions port against a generated planning enriched before the ports are
// registered. The constructor gives the classes a further partition with linked groups, then
// collects the keys the requests need: all TD groups and options, the busiest TD group, and one
// that has links. Each benchmark pairs an operation with a function that writes its request body
// from those keys. The shared measuring function builds both once and times only the calls.
constexpr uint32_t kGraineTDOptionsVrex = 113;
// Weeks 1 to 52.
constexpr uint64_t kAnneeTDOptionsVrex = ((uint64_t{1} << 53) - 1) & ~uint64_t{1};

struct TPlanningTDOptionsVrex : TPortsMesureVrex {
  // The order matters: the partitions are added before the recount and before the keys are
  // collected, so the new groups are in the lists and can be chosen as the busiest or the linked
  // one.
  explicit TPlanningTDOptionsVrex(int64_t n) {
    GenererPlanning(*application.base, {.NombreCours = static_cast<uint32_t>(n), .Graine = kGraineTDOptionsVrex});
    uint32_t sansCours = 0;
    // The list of classes is complete before the loop starts, so the groups created inside it do
    // not change what is walked. The third argument only receives a key that is not used here.
    for (uint32_t classe : RessourcesMesureVrex(application.base, GenreClasse, sansCours)) AjouterPartition(classe);
    RecompterToutesRessources();
    InitialiserPlacesExclues();
    EnregistrerPorts();
    // tdCharge is set from the TD groups alone. The options are appended afterwards and their own
    // busiest key is dropped, so an option is never the subject of the courses benchmark.
    tdOptions = RessourcesMesureVrex(application.base, GenreTD, tdCharge);
    uint32_t optionChargee = 0;
    const std::vector<uint32_t> options = RessourcesMesureVrex(application.base, GenreOption, optionChargee);
    tdOptions.insert(tdOptions.end(), options.begin(), options.end());
    // Stops at the first key with at least one link. TD groups stand before options in the list,
    // so they are tried first, and tdLie stays 0 if nothing is linked.
    for (uint32_t td : tdOptions) {
      std::vector<uint32_t> liees;
      if (ListerRessourcesLieesParLiensPartie(td, false, false, liees) > 0) {
        tdLie = td;
        break;
      }
    }
  }
  // A partition "Groupes" of the class holding two TD groups, contained by
  // the class, each in half its courses, linked as parts.
  void AjouterPartition(uint32_t classe) {
    TypePartitionMemoire p;
    InitialiserPartition(p);
    p.Nom = Type_ChaineCourte30::DepuisTexte("Groupes");
    p.Classe = classe;
    uint32_t partition = 0;
    // A non-null result counts as a failure. The groups below store the partition's key, so
    // without one nothing more is added for this class.
    if (Ref<IResultat>(TablePartitionsCourante()->CreerArticle(&p, partition)) || partition == 0) return;
    uint32_t groupes[2] = {};
    for (uint32_t g = 0; g < 2; ++g) {
      TypeRessourceMemoire td;
      TRessource::InitialiserEnregistrement(td, GenreTD, 0);
      td.Nom = Type_ChaineCourte30::DepuisTexte("Groupe " + std::to_string(g + 1));
      // The class's key makes the codes differ between classes although the group names repeat:
      // class 12 gets 12-1 and 12-2.
      td.Code = Type_ChaineCourte16::DepuisTexte(std::to_string(classe) + "-" + std::to_string(g + 1));
      td.Partition = partition;
      if (Ref<IResultat>(TableRessourcesCourante()->CreerArticle(&td, groupes[g]))) return;
      TypeRelationRessourcesMemoire contient;
      InitialiserRelationRessources(contient);
      // Ressource1 is the containing class and Ressource2 the group it contains.
      contient.Ressource1 = classe;
      contient.Ressource2 = groupes[g];
      uint32_t numero = 0;
      Ref<IResultat>(TableRelationsRessourcesCourante()->CreerArticle(&contient, numero));
    }
    // The class's courses shared between its two groups, over the year.
    std::vector<uint32_t> cours;
    CollecterCoursDeRessource(application.base, classe, cours);
    // Courses alternate between the groups: of five, the first group takes those at indexes 0, 2
    // and 4 and the second those at 1 and 3. The two loads therefore differ by one course at most.
    for (size_t i = 0; i < cours.size(); ++i) {
      TypeRelationCoursMemoire dans{};
      dans.Ressource = groupes[i % 2];
      dans.Cours = cours[i];
      // The mask has bits 1 to 52 set and bit 0 clear, so the group attends its course in each of
      // those weeks.
      dans.Semaines.Bits = kAnneeTDOptionsVrex;
      uint32_t numero = 0;
      Ref<IResultat>(TableRelationsCoursCourante()->CreerArticle(&dans, numero));
    }
    // A single record links the pair, and it needs both group keys, hence its place after the loop
    // that creates them.
    TypeLienPartieMemoire lien;
    InitialiserLienPartie(lien);
    lien.Ressource1 = groupes[0];
    lien.Ressource2 = groupes[1];
    uint32_t numero = 0;
    Ref<IResultat>(TableLiensPartieCourante()->CreerArticle(&lien, numero));
  }
  // This overload hides the base's three-argument Appeler, so the call inside has to name the base
  // class.
  size_t Appeler(const std::string& operation, const std::string& corps) {
    return TPortsMesureVrex::Appeler("TDOptions", operation, corps);
  }

  std::vector<uint32_t> tdOptions;
  uint32_t tdCharge = 0;
  uint32_t tdLie = 0;
};

// Generation, enrichment and the writing of the body all happen before the timed loop, and every
// iteration sends the same body. The counters are read after it, so octets is the size of the last
// response held.
void MesurerTDOptionsVrex(benchmark::State& state, const std::string& operation,
                          std::string (*corps)(TPlanningTDOptionsVrex&)) {
  TPlanningTDOptionsVrex p(state.range(0));
  const std::string c = corps(p);
  for (auto _ : state) benchmark::DoNotOptimize(p.Appeler(operation, c));
  state.counters["td_options"] = static_cast<double>(p.tdOptions.size());
  state.counters["octets"] = static_cast<double>(p.reponse.size());
  state.SetComplexityN(state.range(0));
}

std::string CleTDOptionsVrex(uint32_t cle) {
  return "<ATDOption xsi:type=\"xsd:unsignedInt\">" + std::to_string(cle) + "</ATDOption>";
}
// Month and day are padded to two digits, as xsd:date requires: 5 March 2024 gives 2024-03-05.
std::string DateTDOptionsVrex(const char* nom, TDateTime d) {
  int a = 0, m = 0, j = 0;
  DecoderDate(d, a, m, j);
  char texte[16];
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", a, m, j);
  return std::string("<") + nom + " xsi:type=\"xsd:date\">" + texte + "</" + nom + ">";
}

// The operation takes no argument, and the unused parameter is there to match the function
// pointer's type.
std::string SansArgumentTDOptionsVrex(TPlanningTDOptionsVrex&) { return {}; }
// The sort is given a shuffled copy, because the collected list is already grouped with TD groups
// before options. The fixed seed repeats the same order for the same list.
std::string MelangesTDOptionsVrex(TPlanningTDOptionsVrex& p) {
  std::vector<uint32_t> cles = p.tdOptions;
  std::shuffle(cles.begin(), cles.end(), std::mt19937(kGraineTDOptionsVrex));
  return TableauMesureVrex("ATableau", cles);
}
std::string LieTDOptionsVrex(TPlanningTDOptionsVrex& p) { return CleTDOptionsVrex(p.tdLie); }
// Adding 364 to the first date covers 365 days with both ends counted, that is 52 weeks and one
// day.
std::string AnneeTDOptionsVrex(TPlanningTDOptionsVrex& p) {
  const TDateTime premiere = GetBaseCourante()->ParametresTemps()->PremiereDate();
  return CleTDOptionsVrex(p.tdCharge) + DateTDOptionsVrex("ADate1", premiere) +
         DateTDOptionsVrex("ADate2", premiere + 364);
}

void BM_TousLesTDOptionsVrex(benchmark::State& state) {
  MesurerTDOptionsVrex(state, "TousLesTDOptions", &SansArgumentTDOptionsVrex);
}
void BM_TrierTableauDeTDOptionsParPromotionEtPartitionVrex(benchmark::State& state) {
  MesurerTDOptionsVrex(state, "TrierTableauDeTDOptionsParPromotionEtPartition", &MelangesTDOptionsVrex);
}
void BM_TDOptionsLiesATDOptionVrex(benchmark::State& state) {
  MesurerTDOptionsVrex(state, "TDOptionsLiesATDOption", &LieTDOptionsVrex);
}
void BM_CoursTDOptionEntre2DatesVrex(benchmark::State& state) {
  MesurerTDOptionsVrex(state, "CoursTDOptionEntre2Dates", &AnneeTDOptionsVrex);
}

// Fitted as linear because the answer lists every TD group and option, and the added ones grow by
// two per class.
BENCHMARK(BM_TousLesTDOptionsVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
// The fit follows the usual cost of a comparison sort, with N the number of courses rather than of
// keys sorted.
BENCHMARK(BM_TrierTableauDeTDOptionsParPromotionEtPartitionVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);
// A TD group's links and courses stay about as many whatever the planning's size.
BENCHMARK(BM_TDOptionsLiesATDOptionVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoursTDOptionEntre2DatesVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
