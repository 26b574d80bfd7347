// The TDOptions port's cases, on the fixture's partitions of ptd (its unnamed
// ptd_sans_nom, part_a Essai A, part_b Essai B), its TD groups td_a (in
// part_a) and td_b (in part_b) and its option opt, the unnamed TD and option
// td_vide and opt_vide, and l2, which has no partition.
#include <string>
#include <vector>

#include "base/xi/curseur_xi.h"
#include "model/entities/partition.h"
#include "model/entities/ressource.h"
#include "tools/essai_vrex/tests/cas_vrex.h"

namespace tq {

namespace {

TArgumentCasVrex PartitionTDOptionsCas(const char* v) { return {"APartition", "unsignedInt", v}; }
TArgumentCasVrex CleTDOptionsCas(const char* v) { return {"ATDOption", "unsignedInt", v}; }
TArgumentCasVrex TableauTDOptionsCas(const char* v) { return {"ATableau", "unsignedInt[]", v}; }

std::string InvalidePartitionCas(const std::string& cle) { return "Clé de partition invalide : " + cle + "."; }
std::string InvalideTDOptionCas(const std::string& cle) { return "Clé de TD ou option invalide : " + cle + "."; }

std::vector<TCasVrex> CasTDOptions() {
  const std::string p = "TDOptions";
  return {
      // Keys: a partition needs a name; a TD or option key neither unnamed
      // resource, nor another genre.
      {p, "ClePartitionEstValide", {PartitionTDOptionsCas("@part_a")}, "true", ""},
      {p, "ClePartitionEstValide", {PartitionTDOptionsCas("@ptd_sans_nom")}, "false", ""},
      {p, "ClePartitionEstValide", {PartitionTDOptionsCas("0")}, "false", ""},
      {p, "ClesPartitionsValidesTableauDePartitions", {TableauTDOptionsCas("@part_b|@ptd_sans_nom|@part_a|@part_b")},
       "@part_b|@part_a|@part_b", ""},
      {p, "ClesPartitionsInvalidesTableauDePartitions", {TableauTDOptionsCas("@part_b|@ptd_sans_nom|0|@ptd_sans_nom")},
       "@ptd_sans_nom|0|@ptd_sans_nom", ""},
      {p, "CleTDOptionEstValide", {CleTDOptionsCas("@td_a")}, "true", ""},
      {p, "CleTDOptionEstValide", {CleTDOptionsCas("@opt")}, "true", ""},
      {p, "CleTDOptionEstValide", {CleTDOptionsCas("@td_vide")}, "false", ""},
      {p, "CleTDOptionEstValide", {CleTDOptionsCas("@opt_vide")}, "false", ""},
      {p, "CleTDOptionEstValide", {CleTDOptionsCas("@l1")}, "false", ""},
      {p, "ClesTDOptionsValidesTableauDeTDOptions", {TableauTDOptionsCas("@opt|@l1|@td_a|@opt|@td_vide")}, "@opt|@td_a|@opt",
       ""},
      {p, "ClesTDOptionsInvalidesTableauDeTDOptions", {TableauTDOptionsCas("@opt|@opt_vide|@td_b|@dupont")},
       "@opt_vide|@dupont", ""},
  };
}

}  // namespace

TQ_TABLE_CAS_VREX(TDOptions) { return CasTDOptions(); }

}  // namespace tq
