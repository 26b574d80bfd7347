// The TDOptions port's cases, on the fixture's partitions of ptd (its unnamed
// ptd_sans_nom, part_a Essai A, part_b Essai B), its TD groups td_a (in
// part_a) and td_b (in part_b) and its option opt, the unnamed TD and option
// td_vide and opt_vide, and l2, which has no partition.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "base/core/ressources.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/partition.h"
#include "model/entities/ressource.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_temps.h"
#include "soap/catalogue/ports_vrex.h"
#include "tools/essai_vrex/tests/cas_vrex.h"

namespace tq {

namespace {

// Builds the partition key argument as parameter name, XSD type and value in text form. The value
// can be a fixture name such as "@part_a", a name bound by an earlier case such as "@part_l2", or
// a plain number: "0" is passed to ClePartitionEstValide, which must answer false.
TArgumentCasVrex PartitionTDOptionsCas(const char* v) { return {"APartition", "unsignedInt", v}; }
// One parameter name serves TDs and options alike, so the same helper also feeds keys of the wrong
// kind: "@l1" and "@td_vide" must be refused where "@td_a" and "@opt" are accepted.
// PersonnalisationTableauDeMatieresTDOption gets the key "0" through it and must give the subjects
// back unchanged, "@maths|@physique".
TArgumentCasVrex CleTDOptionsCas(const char* v) { return {"ATDOption", "unsignedInt", v}; }
// An array is one text with "|" between its items, and both order and duplicates count:
// "@part_b|@ptd_sans_nom|@part_a|@part_b" must come out of the validity filter as
// "@part_b|@part_a|@part_b". The argument keeps its value in a std::string, so a c_str() taken on
// a temporary, as for the joined partition list, only has to last for this call.
TArgumentCasVrex TableauTDOptionsCas(const char* v) { return {"ATableau", "unsignedInt[]", v}; }

// The fault expected for one refused partition key, which is passed in the "@nom" form of the
// cases. An array holding one bad key is refused as a whole: "@part_l2|@ptd_sans_nom" must give
// this text for "@ptd_sans_nom" and leave "@part_l2" in place, which the case after it checks.
std::string InvalidePartitionCas(const std::string& cle) { return "Clé de partition invalide : " + cle + "."; }
// Covers a single refused key only. With several, the expected text is in the plural and lists
// them, "Clés de TD ou options invalides : @td_vide et @l1.", so the table spells that one out.
std::string InvalideTDOptionCas(const std::string& cle) { return "Clé de TD ou option invalide : " + cle + "."; }

// Takes the text as a std::string so that a case can compute it. The length cases use this to go
// exactly one character over a limit: 31 for a name of at most 30, 17 for a code of 16, 81 for an
// identifier of 80 and 74 for a long label of 73.
TArgumentCasVrex TexteTDOptionsCas(const char* nom, std::string v) { return {nom, "string", std::move(v)}; }
// Takes the parameter name as well, for numbers and for keys that have no helper of their own,
// such as AMatiere with "@maths". The number stays text: an AEffectif of "1000" must be refused by
// the 999 limit, while "12", the value already stored, must pass.
TArgumentCasVrex NombreTDOptionsCas(const char* nom, const char* v) { return {nom, "unsignedInt", v}; }
// CasDiplomesTDOptions looks for this exact parameter name to turn it into ADiplome. If the
// spelling changed here alone, the diploma twins would be sent with the promotion's parameter
// name.
TArgumentCasVrex PromotionTDOptionsCas(const char* v) { return {"APromotion", "unsignedInt", v}; }

// For the operations that take TDs only, where an option is a wrong key too: PartitionsTableauDeTD
// on "@td_a|@opt" must refuse "@opt" with this text, although "@opt" passes the check for a TD or
// option key.
std::string InvalideTDCas(const std::string& cle) { return "Clé de TD invalide : " + cle + "."; }

// Writes real keys in the array form of the cases, so that a list read from the base can be used
// as an expected answer or as an argument: 4, 6 and 9 give "4|6|9", and an empty list gives an
// empty text.
std::string JoindreTDOptionsCas(const std::vector<uint32_t>& cles) {
  std::string r;
  // The separator goes in front of each key but the first. An empty r marks the first one
  // reliably, since a number never converts to an empty text.
  for (uint32_t c : cles) r += (r.empty() ? "" : "|") + std::to_string(c);
  return r;
}

// Every partition article, the unnamed ones too, and the unnamed ones alone.
std::vector<uint32_t> PartitionsCas(bool sansNomSeulement) {
  // Reads the partition table itself rather than asking the port, so the expected counts and lists
  // do not come from the operations they are meant to check.
  void* t = TablePartitionsCourante()->GetXi();
  std::vector<uint32_t> r;
  TypePartitionMemoire e;
  // Positions start at 1 and the count is itself a valid position, hence the <=. An empty table
  // gives an empty list.
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
    // The position only drives the walk. What is collected is the article number found there,
    // because that is the key the port answers with, and the list keeps the order of the
    // positions.
    const uint32_t a = XiArticleALaPosition(t, p, 0);
    // The read comes first in the condition because e is reused from one turn to the next: if it
    // fails, the name is not looked at and the article is left out. With articles named "", "Essai
    // A" and "Essai B", false keeps the three and true keeps only the first.
    if (XiLireDans(t, a, &e) && (!sansNomSeulement || e.Nom.Vue().empty())) r.push_back(a);
  }
  return r;
}

// The cases on the promotion names; the diploma twins are made from them.
std::vector<TCasVrex> CasTDOptions() {
  // s is the second line of the fault when a service turns a request down. A refusal by the port's
  // own checks, such as a name that is too long or an invalid key, is expected without it, so its
  // presence in a case tells which side refused. Two cases need care: the owner change reserved to
  // administrators carries it, and the failed deletion of "@td_x" and "@td_y" does not.
  const std::string p = "TDOptions", s = "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";
  // Not const, unlike the lists below, because the options are appended to it and the whole is
  // then sorted.
  std::vector<uint32_t> tdOptions = RessourcesGenreCasVrex(GenreTD);
  const std::vector<uint32_t> options = RessourcesGenreCasVrex(GenreOption);
  // The port counts and lists TDs and options together, so NombreTDOptions is checked against the
  // size of the two lists joined.
  tdOptions.insert(tdOptions.end(), options.begin(), options.end());
  // TousLesTDOptions must answer in ascending key order with both genres mixed. With TDs 4 and 9
  // and option 6, the join gives 4, 9, 6 and the sort 4, 6, 9, so the expected text is "4|6|9".
  // Without the sort the options would be expected after the TDs.
  std::sort(tdOptions.begin(), tdOptions.end());
  // Read while the table is being built, before its cases can create anything. The cases that
  // compare with this list therefore stand ahead of the one that creates "Groupes L2"; placed
  // after it, they would find one partition more than expected.
  const std::vector<uint32_t> partitions = PartitionsCas(false);
  // The calendar label expected of both td_a and opt. It is looked up through the translation call
  // instead of being spelled out in the cases, so they follow the label's text. For an array of
  // two the expected answer is this label twice with "|" between.
  const std::string defaut = TraduireDefaut("SupConstDéfaut2");
  // A daily maximum just longer than the day, worked out from the grid so that the case holds when
  // the grid changes. With 24 places, 24 / 2 is 12 and the text is "12h30", which
  // ModifierMHJTDOption must refuse as too long. The cases around it send "3h00", the stored
  // value, and "4h00", which gets as far as the service.
  const std::string jour = std::to_string(NombrePlacesParJour() / 2) + "h30";
  // The date cases count days from this date. Days 14 to 20 are the third week and days 21 to 27
  // the fourth. The course "@simple" has td_a on weeks 3 and 5, so the first range must find it
  // and the second must answer nothing. Fixed dates would break as soon as the base started on
  // another day.
  const TDateTime premiere = GetBaseCourante()->ParametresTemps()->PremiereDate();
  // The order of the cases matters, since later ones use what earlier ones made or changed.
  // "=@part_l2" as an answer binds the new key to that name for the cases after it. After answer
  // and fault come the service calls expected, where a bare interface name goes with cases that
  // must send it nothing, then the service method that refuses. Renamed entries get their old name
  // back and created TDs, options and partitions are deleted again, because the diploma twins run
  // on the same base and expect the same answers.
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
      {p, "ClesTDOptionsValidesTableauDeTDOptions", {TableauTDOptionsCas("@opt|@l1|@td_a|@opt|@td_vide")},
       "@opt|@td_a|@opt", ""},
      {p, "ClesTDOptionsInvalidesTableauDeTDOptions", {TableauTDOptionsCas("@opt|@opt_vide|@td_b|@dupont")},
       "@opt_vide|@dupont", ""},
      // Counts and lists: every partition article, the unnamed ones that
      // every key check refuses included.
      {p, "NombrePartitions", {}, std::to_string(partitions.size()), ""},
      {p, "ToutesLesPartitions", {}, JoindreTDOptionsCas(partitions), ""},
      {p, "ClesPartitionsInvalidesTableauDePartitions", {TableauTDOptionsCas(JoindreTDOptionsCas(partitions).c_str())},
       JoindreTDOptionsCas(PartitionsCas(true)), ""},
      {p, "NombreTDOptions", {}, std::to_string(tdOptions.size()), ""},
      {p, "TousLesTDOptions", {}, JoindreTDOptionsCas(tdOptions), ""},
      // By code: cut to 16 characters, then byte for byte.
      {p, "TousLesTDOptionsDeCode", {TexteTDOptionsCas("ACode", "CODE-DE-SEIZE-16-ET-PLUS")}, "@td_b", ""},
      {p, "TousLesTDOptionsDeCode", {TexteTDOptionsCas("ACode", "code-de-seize-16")}, "", ""},
      {p, "TousLesTDOptionsDeCode", {TexteTDOptionsCas("ACode", "OPT")}, "@opt", ""},
      {p, "TDOptionEstUnTD", {CleTDOptionsCas("@td_a")}, "true", ""},
      {p, "TDOptionEstUnTD", {CleTDOptionsCas("@opt")}, "false", ""},
      {p, "TDOptionEstUnTD", {CleTDOptionsCas("@td_vide")}, "", InvalideTDOptionCas("@td_vide")},
      {p, "RestreindreTableauDeTDOptionsAuxTD", {TableauTDOptionsCas("@td_b|@opt|@td_a|@td_b")}, "@td_b|@td_a|@td_b", ""},
      {p, "RestreindreTableauDeTDOptionsAuxOptions", {TableauTDOptionsCas("@opt|@td_a|@opt")}, "@opt|@opt", ""},
      // Partitions: created through the class's server routine, checked first.
      {p, "CreerPartitionDeLaPromotion", {PromotionTDOptionsCas("@l2"), TexteTDOptionsCas("ANom", std::string(31, 'p'))},
       "", "Le nom de la partition ne doit pas dépasser 30 caractères.",
       {"IServicePartition"}},
      {p, "CreerPartitionDeLaPromotion", {PromotionTDOptionsCas("@l2"), TexteTDOptionsCas("ANom", " Groupes")}, "",
       "Le nom de la partition ne doit ni commencer ni finir par un espace.",
       {"IServicePartition"}},
      {p, "CreerPartitionDeLaPromotion", {PromotionTDOptionsCas("@l2"), TexteTDOptionsCas("ANom", "")}, "",
       "Le nom de la partition ne doit pas être vide.",
       {"IServicePartition"}},
      {p, "CreerPartitionDeLaPromotion", {PromotionTDOptionsCas("@td_a"), TexteTDOptionsCas("ANom", "Groupes")}, "",
       "Clé de diplôme invalide : @td_a.",
       {"IServicePartition"}},
      {p, "CreerPartitionDeLaPromotion", {PromotionTDOptionsCas("@l2"), TexteTDOptionsCas("ANom", "Groupes L2")},
       "=@part_l2", "", {"IServicePartition.Creer('Groupes L2', @l2)"}},
      {p, "NomPartition", {PartitionTDOptionsCas("@part_l2")}, "Groupes L2", ""},
      {p, "PromotionPartition", {PartitionTDOptionsCas("@part_l2")}, "@l2", ""},
      // A name the class already has: the service refuses it.
      {p, "CreerPartitionDeLaPromotion", {PromotionTDOptionsCas("@l2"), TexteTDOptionsCas("ANom", "Groupes L2")}, "",
       "Impossible de créer la partition « Groupes L2 » de la promotion @l2." + s,
       {"IServicePartition.Creer('Groupes L2', @l2)"}, "=IServicePartition.Creer"},
      // Lookup by class and name.
      {p, "AccederPartitionParPromotionEtNom", {PromotionTDOptionsCas("@ptd"), TexteTDOptionsCas("ANom", "Essai B")},
       "@part_b", ""},
      {p, "AccederPartitionParPromotionEtNom", {PromotionTDOptionsCas("@l2"), TexteTDOptionsCas("ANom", "Essai B")}, "",
       "Aucune partition de la promotion @l2 ne porte le nom « Essai B »."},
      // Deletion: nothing while a key is invalid, each key sent once.
      {p, "SupprimerTableauDePartitions", {TableauTDOptionsCas("@part_l2|@ptd_sans_nom")}, "",
       InvalidePartitionCas("@ptd_sans_nom"),
       {"IServicePartition"}},
      {p, "ClePartitionEstValide", {PartitionTDOptionsCas("@part_l2")}, "true", ""},
      {p, "SupprimerTableauDePartitions", {TableauTDOptionsCas("@part_l2|@part_l2")}, "", "",
       {"IServicePartition.SupprimerTableau([@part_l2], 1)"}},
      {p, "ClePartitionEstValide", {PartitionTDOptionsCas("@part_l2")}, "false", ""},
      {p, "SupprimerPartition", {PartitionTDOptionsCas("@ptd_sans_nom")}, "", InvalidePartitionCas("@ptd_sans_nom")},
      // Names: nothing sent for the same name.
      {p, "NomsTableauDePartitions", {TableauTDOptionsCas("@part_b|@part_a")}, "Essai B|Essai A", ""},
      {p, "NomsTableauDePartitions", {TableauTDOptionsCas("@part_a|@ptd_sans_nom")}, "",
       InvalidePartitionCas("@ptd_sans_nom")},
      {p, "ModifierNomPartition", {PartitionTDOptionsCas("@part_a"), TexteTDOptionsCas("ANom", "Essai A")}, "", "",
       {"IServicePartition"}},
      {p, "ModifierNomPartition", {PartitionTDOptionsCas("@part_a"), TexteTDOptionsCas("ANom", "Essai A ")}, "",
       "Le nom de la partition ne doit ni commencer ni finir par un espace.",
       {"IServicePartition"}},
      {p, "ModifierNomPartition", {PartitionTDOptionsCas("@part_a"), TexteTDOptionsCas("ANom", "Essai B")}, "",
       "Échec de la modification du nom de la partition @part_a." + s, {}, "=IServicePartition.ModifierNom"},
      {p, "ModifierNomPartition", {PartitionTDOptionsCas("@part_a"), TexteTDOptionsCas("ANom", "Essai C")}, "", "",
       {"IServicePartition.ModifierNom(@part_a, 'Essai C')"}},
      {p, "NomPartition", {PartitionTDOptionsCas("@part_a")}, "Essai C", ""},
      {p, "ModifierNomPartition", {PartitionTDOptionsCas("@part_a"), TexteTDOptionsCas("ANom", "Essai A")}, "", ""},
      // Classes and partitions.
      {p, "PromotionsTableauDePartitions", {TableauTDOptionsCas("@part_a|@part_b")}, "@ptd|@ptd", ""},
      {p, "PartitionsPromotion", {PromotionTDOptionsCas("@ptd")}, "@part_a|@part_b", ""},
      {p, "PartitionsPromotion", {PromotionTDOptionsCas("@td_a")}, "", "Clé de diplôme invalide : @td_a."},
      {p, "PartitionTD", {{"ATD", "unsignedInt", "@td_b"}}, "@part_b", ""},
      {p, "PartitionTD", {{"ATD", "unsignedInt", "@groupe_td"}}, "0", ""},
      {p, "PartitionsTableauDeTD", {TableauTDOptionsCas("@td_a|@td_b")}, "@part_a|@part_b", ""},
      {p, "PartitionsTableauDeTD", {TableauTDOptionsCas("@td_a|@opt")}, "", InvalideTDCas("@opt")},
      {p, "TDPartition", {PartitionTDOptionsCas("@part_a")}, "@td_a", ""},
      {p, "TDPartition", {PartitionTDOptionsCas("@ptd_sans_nom")}, "", InvalidePartitionCas("@ptd_sans_nom")},
      {p, "PromotionTDOption", {CleTDOptionsCas("@opt")}, "@ptd", ""},
      {p, "PromotionsTableauDeTDOptions", {TableauTDOptionsCas("@td_a|@groupe_td")}, "@ptd|0", ""},
      {p, "TDOptionsPromotion", {PromotionTDOptionsCas("@ptd")}, "@td_a|@td_b|@opt", ""},
      // Sorts: by class then partition name, TDs before options.
      {p, "TrierTableauDePartitionsParCle", {TableauTDOptionsCas("@part_b|@part_a|@part_b")}, "@part_a|@part_b|@part_b",
       ""},
      {p, "TrierTableauDePartitionsParPromotion", {TableauTDOptionsCas("@part_b|@part_a|@part_b")},
       "@part_a|@part_b|@part_b", ""},
      {p, "TrierTableauDePartitionsParPromotion", {TableauTDOptionsCas("@part_b|@ptd_sans_nom")}, "",
       InvalidePartitionCas("@ptd_sans_nom")},
      {p, "TrierTableauDeTDOptionsParCle", {TableauTDOptionsCas("@opt|@td_a")}, "@td_a|@opt", ""},
      {p, "TrierTableauDeTDOptionsParPromotionEtPartition", {TableauTDOptionsCas("@opt|@td_b|@td_a|@opt")},
       "@td_a|@td_b|@opt|@opt", ""},
      {p, "TrierTableauDeTDOptionsParPromotionEtPartition", {TableauTDOptionsCas("@opt|@td_vide")}, "",
       InvalideTDOptionCas("@td_vide")},
      {p, "TrierTableauDeTDOptionsParIdentifiant", {TableauTDOptionsCas("@td_a|@td_b")}, "@td_b|@td_a", ""},
      // TD groups and options: creation checks all before any call.
      {p, "CreerTD", {PartitionTDOptionsCas("@ptd_sans_nom"), TexteTDOptionsCas("ANom", "TD X"),
                      TexteTDOptionsCas("ACode", "TDX")}, "", InvalidePartitionCas("@ptd_sans_nom"), {"IServiceTD"}},
      {p, "CreerTD", {PartitionTDOptionsCas("@part_b"), TexteTDOptionsCas("ANom", ""), TexteTDOptionsCas("ACode", "")},
       "", "Le nom du TD ou de l'option ne doit pas être vide.",
       {"IServiceTD"}},
      {p, "CreerTD", {PartitionTDOptionsCas("@part_b"), TexteTDOptionsCas("ANom", "TD X"),
                      TexteTDOptionsCas("ACode", std::string(17, 'c'))}, "", "Le code ne doit pas dépasser 16 caractères.",
       {"IServiceTD"}},
      {p, "CreerTD", {PartitionTDOptionsCas("@part_b"), TexteTDOptionsCas("ANom", "TD X"),
                      TexteTDOptionsCas("ACode", "TDX")}, "=@td_x", "", {"IServiceTD.Creer('TDX', 'TD X', @part_b, 1, 0)"}},
      {p, "PartitionTD", {{"ATD", "unsignedInt", "@td_x"}}, "@part_b", ""},
      {p, "AccederTDParPartitionNomEtCode", {PartitionTDOptionsCas("@part_b"), TexteTDOptionsCas("ANom", "TD X"),
                                             TexteTDOptionsCas("ACode", "TDX")}, "@td_x", ""},
      {p, "AccederTDParPartitionNomEtCode", {PartitionTDOptionsCas("@part_a"), TexteTDOptionsCas("ANom", "TD X"),
                                             TexteTDOptionsCas("ACode", "TDX")}, "",
       "Aucun TD de la partition @part_a ne porte le nom « TD X » et le code « TDX »."},
      {p, "CreerTD", {PartitionTDOptionsCas("@part_b"), TexteTDOptionsCas("ANom", "TD R"),
                      TexteTDOptionsCas("ACode", "TDR")}, "",
       "Impossible de créer le TD « TD R » (code « TDR ») de la partition @part_b." + s, {}, "IServiceTD.Creer"},
      // The identifier refused (another TD has it): the TD stays.
      {p, "CreerTDAvecIdentifiant", {PartitionTDOptionsCas("@part_b"), TexteTDOptionsCas("ANom", "TD Y"),
                                     TexteTDOptionsCas("ACode", "TDY"), TexteTDOptionsCas("AIdentifiant", "TDO-01")},
       "", "Le TD « TD Y » (code « TDY ») de la partition @part_b est créé, mais l'identifiant « TDO-01 » n'a pas pu lui "
       "être donné." + s, {}, "=IServiceRessource.ModifierIdentifiant"},
      {p, "AccederTDParPartitionNomEtCode", {PartitionTDOptionsCas("@part_b"), TexteTDOptionsCas("ANom", "TD Y"),
                                             TexteTDOptionsCas("ACode", "TDY")}, "=@td_y", ""},
      {p, "CreerTDAvecIdentifiant", {PartitionTDOptionsCas("@part_b"), TexteTDOptionsCas("ANom", "TD Z"),
                                     TexteTDOptionsCas("ACode", "TDZ"), TexteTDOptionsCas("AIdentifiant", "TDO-Z")},
       "=@td_z", ""},
      {p, "AccederTDOptionParIdentifiant", {TexteTDOptionsCas("AIdentifiant", "TDO-Z")}, "@td_z", ""},
      {p, "AccederTDOptionParIdentifiant", {TexteTDOptionsCas("AIdentifiant", "TDO-99")}, "",
       "Aucun TD ni aucune option n'a l'identifiant « TDO-99 »."},
      // An option goes into its class's unnamed partition, 0 without one.
      {p, "CreerOptionDeLaPromotion", {PromotionTDOptionsCas("@ptd"), TexteTDOptionsCas("ANom", "Option X"),
                                       TexteTDOptionsCas("ACode", "OX")}, "=@opt_x", "",
       {"IServiceOption.Creer('OX', 'Option X', @ptd_sans_nom, 0)"}},
      {p, "AccederOptionParPromotionNomEtCode", {PromotionTDOptionsCas("@ptd"), TexteTDOptionsCas("ANom", "Option X"),
                                                 TexteTDOptionsCas("ACode", "OX")}, "@opt_x", ""},
      {p, "AccederOptionParPromotionNomEtCode", {PromotionTDOptionsCas("@ptd"), TexteTDOptionsCas("ANom", "Option X"),
                                                 TexteTDOptionsCas("ACode", "OY")}, "",
       "Aucune option de la promotion @ptd ne porte le nom « Option X » et le code « OY »."},
      {p, "CreerOptionDeLaPromotion", {PromotionTDOptionsCas("@l2"), TexteTDOptionsCas("ANom", "Option L2"),
                                       TexteTDOptionsCas("ACode", "OL2")}, "",
       "Impossible de créer l'option « Option L2 » (code « OL2 ») de la promotion @l2." + s,
       {"IServiceOption.Creer('OL2', 'Option L2', 0, 0)"}, "=IServiceOption.Creer"},
      {p, "CreerOptionDeLaPromotionAvecIdentifiant",
       {PromotionTDOptionsCas("@ptd"), TexteTDOptionsCas("ANom", "Option I"), TexteTDOptionsCas("ACode", "OI"),
        TexteTDOptionsCas("AIdentifiant", " OPT")}, "",
       "L'identifiant du TD ou de l'option ne doit ni commencer ni finir par un espace."},
      {p, "CreerOptionDeLaPromotionAvecIdentifiant",
       {PromotionTDOptionsCas("@ptd"), TexteTDOptionsCas("ANom", "Option I"), TexteTDOptionsCas("ACode", "OI"),
        TexteTDOptionsCas("AIdentifiant", "OPT-I")}, "=@opt_i", ""},
      {p, "IdentifiantTDOption", {CleTDOptionsCas("@opt_i")}, "OPT-I", ""},
      // Deletion: the collected check first, then the keys still there.
      {p, "SupprimerTableauDeTDOptions", {TableauTDOptionsCas("@td_x|@opt_vide")}, "", InvalideTDOptionCas("@opt_vide")},
      {p, "SupprimerTableauDeTDOptions", {TableauTDOptionsCas("@td_x|@td_y|@td_x")}, "",
       "Impossible de supprimer les TD ou options de clés @td_x et @td_y.", {}, "IServiceRessource.SupprimerTableau"},
      {p, "SupprimerTableauDeTDOptions", {TableauTDOptionsCas("@td_x|@td_y|@td_z|@opt_x")}, "", ""},
      {p, "SupprimerTDOption", {CleTDOptionsCas("@opt_i")}, "", ""},
      {p, "CleTDOptionEstValide", {CleTDOptionsCas("@td_x")}, "false", ""},
      // Reads.
      {p, "NomTDOption", {CleTDOptionsCas("@td_a")}, "Essai TD A", ""},
      {p, "NomsTableauDeTDOptions", {TableauTDOptionsCas("@td_a|@opt")}, "Essai TD A|Essai option", ""},
      {p, "NomsTableauDeTDOptions", {TableauTDOptionsCas("@td_vide|@l1|@opt")}, "",
       "Clés de TD ou options invalides : @td_vide et @l1."},
      {p, "CodeTDOption", {CleTDOptionsCas("@opt")}, "OPT", ""},
      {p, "CodesTableauDeTDOptions", {TableauTDOptionsCas("@td_a|@td_b")}, "TDA|CODE-DE-SEIZE-16", ""},
      {p, "IdentifiantTDOption", {CleTDOptionsCas("@td_a")}, "TDO-01", ""},
      {p, "IdentifiantsTableauDeTDOptions", {TableauTDOptionsCas("@td_a|@td_b")}, "TDO-01|", ""},
      {p, "EffectifSaisiTDOption", {CleTDOptionsCas("@td_a")}, "12", ""},
      {p, "EffectifsSaisisTableauDeTDOptions", {TableauTDOptionsCas("@td_a|@opt")}, "12|0", ""},
      {p, "CursusTDOption", {CleTDOptionsCas("@td_a")}, "0", ""},
      {p, "CursusTableauDeTDOptions", {TableauTDOptionsCas("@td_a|@opt")}, "0|0", ""},
      {p, "NombreEtudiantsTDOption", {CleTDOptionsCas("@td_a")}, "10", ""},
      {p, "NombresEtudiantsTableauDeTDOptions", {TableauTDOptionsCas("@td_a|@opt")}, "10|0", ""},
      {p, "MHJTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("ASeparateur", "h")}, "3h00", ""},
      {p, "MHJTableauDeTDOptions", {TableauTDOptionsCas("@td_a|@opt"), TexteTDOptionsCas("ASeparateur", ":")},
       "3:00|0:00", ""},
      {p, "MHHTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("ASeparateur", "")}, "15h00", ""},
      {p, "MHHTableauDeTDOptions", {TableauTDOptionsCas("@opt"), TexteTDOptionsCas("ASeparateur", "h")}, "0h00", ""},
      {p, "LibelleLongTDOption", {CleTDOptionsCas("@td_a")}, "TD du matin", ""},
      {p, "LibellesLongsTableauDeTDOptions", {TableauTDOptionsCas("@opt|@td_a")}, "|TD du matin", ""},
      {p, "ProprietaireTDOption", {CleTDOptionsCas("@td_a")}, "", ""},
      {p, "ProprietairesTableauDeTDOptions", {TableauTDOptionsCas("@td_a|@opt")}, "|", ""},
      {p, "CalendrierTDOption", {CleTDOptionsCas("@td_a")}, defaut, ""},
      {p, "CalendriersTableauDeTDOptions", {TableauTDOptionsCas("@td_a|@opt")}, defaut + "|" + defaut, ""},
      {p, "HorsDecompteHoraireTDOption", {CleTDOptionsCas("@td_a")}, "false", ""},
      {p, "HorsDecompteHoraireTableauDeTDOptions", {TableauTDOptionsCas("@td_a|@opt")}, "false|false", ""},
      // The occupation of td_a's unplaced course (3 hours on 2 weeks).
      {p, "OccupationAnnuelleTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("ASeparateur", "")}, "6.00", ""},
      {p, "OccupationsAnnuellesTableauDeTDOptions", {TableauTDOptionsCas("@opt|@td_a"), TexteTDOptionsCas("ASeparateur", "h")},
       "0h00|6h00", ""},
      {p, "TauxOccupationAnnuelleTDOption", {CleTDOptionsCas("@opt")}, "  0 %", ""},
      {p, "TauxOccupationAnnuelleTableauDeTDOptions", {TableauTDOptionsCas("@opt")}, "  0 %", ""},
      {p, "VolumeHoraireAnnuelTDOption", {CleTDOptionsCas("@opt"), TexteTDOptionsCas("ASeparateur", "")}, "0.00/2390.00",
       ""},
      {p, "VolumesHorairesAnnuelsTableauDeTDOptions", {TableauTDOptionsCas("@opt"), TexteTDOptionsCas("ASeparateur", "h")},
       "0h00/2390h00", ""},
      // Value writes: nothing sent for the stored value.
      {p, "ModifierNomTDOption", {CleTDOptionsCas("@td_b"), TexteTDOptionsCas("ANom", std::string(31, 'n'))}, "",
       "Le nom du TD ou de l'option ne doit pas dépasser 30 caractères."},
      {p, "ModifierNomTDOption", {CleTDOptionsCas("@td_b"), TexteTDOptionsCas("ANom", "Essai TD B")}, "", ""},
      {p, "ModifierNomTDOption", {CleTDOptionsCas("@td_b"), TexteTDOptionsCas("ANom", "Essai TD C")}, "", ""},
      {p, "NomTDOption", {CleTDOptionsCas("@td_b")}, "Essai TD C", ""},
      {p, "ModifierNomTDOption", {CleTDOptionsCas("@td_b"), TexteTDOptionsCas("ANom", "Essai TD B")}, "", ""},
      {p, "ModifierCodeTDOption", {CleTDOptionsCas("@opt"), TexteTDOptionsCas("ACode", "opt")}, "", ""},
      {p, "CodeTDOption", {CleTDOptionsCas("@opt")}, "OPT", ""},
      {p, "ModifierCodeTDOption", {CleTDOptionsCas("@opt"), TexteTDOptionsCas("ACode", "OPX")}, "",
       "Échec de la modification du code du TD ou de l'option @opt." + s, {}, "IServiceRessource.ModifierCode"},
      {p, "ModifierIdentifiantTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("AIdentifiant", std::string(81, 'i'))},
       "", "L'identifiant du TD ou de l'option ne doit pas dépasser 80 caractères."},
      {p, "ModifierIdentifiantTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("AIdentifiant", "TDO-01")}, "", ""},
      {p, "ModifierEffectifSaisiTDOption", {CleTDOptionsCas("@td_a"), NombreTDOptionsCas("AEffectif", "1000")}, "",
       "L'effectif ne doit pas dépasser 999."},
      {p, "ModifierEffectifSaisiTDOption", {CleTDOptionsCas("@td_a"), NombreTDOptionsCas("AEffectif", "12")}, "", ""},
      {p, "ModifierEffectifSaisiTDOption", {CleTDOptionsCas("@td_a"), NombreTDOptionsCas("AEffectif", "14")}, "",
       "Échec de la modification de l'effectif du TD ou de l'option @td_a." + s, {},
       "IServiceRessource.ModifierEffectifSaisi"},
      {p, "ModifierCursusTDOption", {CleTDOptionsCas("@td_a"), NombreTDOptionsCas("ACursus", "@dupont")}, "",
       "Clé de cursus invalide : @dupont."},
      {p, "ModifierMHJTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("AMHJ", "3h00")}, "", ""},
      {p, "ModifierMHJTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("AMHJ", jour)}, "",
       "La durée dépasse le maximum permis."},
      {p, "ModifierMHJTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("AMHJ", "4h00")}, "",
       "Échec de la modification du maximum d'heures par jour du TD ou de l'option @td_a." + s, {},
       "IServiceRessource.ModifierMaxHeuresJour"},
      {p, "ModifierMHHTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("AMHH", "15h00")}, "", ""},
      {p, "ModifierMHHTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("AMHH", "999h00")}, "",
       "La durée dépasse le maximum permis."},
      {p, "ModifierMHHTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("AMHH", "16h00")}, "",
       "Échec de la modification du maximum d'heures par semaine du TD ou de l'option @td_a." + s, {},
       "IServiceRessource.ModifierMaxHeuresHebdo"},
      {p, "ModifierLibelleLongTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("ALibelleLong", std::string(74, 'l'))},
       "", "Le libellé long ne doit pas dépasser 73 caractères."},
      {p, "ModifierLibelleLongTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("ALibelleLong", "TD du matin")}, "",
       ""},
      {p, "ModifierProprietaireTDOption", {CleTDOptionsCas("@td_a"), TexteTDOptionsCas("AProprietaire", "X")}, "",
       "Seul un administrateur peut modifier le propriétaire du TD ou de l'option." + s},
      {p, "NePasPrendreEnCompteLeTDOptionDansLesDecomptesHoraires",
       {CleTDOptionsCas("@opt"), {"AHorsDecompte", "boolean", "false"}}, "", ""},
      {p, "NePasPrendreEnCompteLeTDOptionDansLesDecomptesHoraires",
       {CleTDOptionsCas("@opt"), {"AHorsDecompte", "boolean", "true"}}, "",
       "Échec de la modification des heures dues du TD ou de l'option @opt." + s, {},
       "IServiceTD.ModifierHorsEnseignement"},
      // Personalised subjects.
      {p, "PersonnalisationMatiereTDOption", {CleTDOptionsCas("@td_a"), NombreTDOptionsCas("AMatiere", "@maths")},
       "@physique", ""},
      {p, "PersonnalisationMatiereTableauDeTDOptions",
       {TableauTDOptionsCas("@td_a|@opt"), NombreTDOptionsCas("AMatiere", "@maths")}, "@physique|@maths", ""},
      {p, "PersonnalisationTableauDeMatieresTDOption",
       {CleTDOptionsCas("0"), {"ATableau", "unsignedInt[]", "@maths|@physique"}}, "@maths|@physique", ""},
      {p, "TableauDeMatierePersonnaliseeTDOption", {CleTDOptionsCas("@td_a")}, "@maths", ""},
      {p, "ModifierPersonnalisationMatiereTDOption",
       {CleTDOptionsCas("@td_a"), NombreTDOptionsCas("AMatiere", "@maths"),
        NombreTDOptionsCas("AMatierePerso", "@physique")}, "", ""},
      {p, "ModifierPersonnalisationMatiereTDOption",
       {CleTDOptionsCas("@opt"), NombreTDOptionsCas("AMatiere", "@maths"),
        NombreTDOptionsCas("AMatierePerso", "@physique")}, "", ""},
      {p, "PersonnalisationMatiereTDOption", {CleTDOptionsCas("@opt"), NombreTDOptionsCas("AMatiere", "@maths")},
       "@physique", ""},
      // The subject itself takes the personalisation away.
      {p, "ModifierPersonnalisationMatiereTDOption",
       {CleTDOptionsCas("@opt"), NombreTDOptionsCas("AMatiere", "@maths"),
        NombreTDOptionsCas("AMatierePerso", "@maths")}, "", ""},
      {p, "PersonnalisationMatiereTDOption", {CleTDOptionsCas("@opt"), NombreTDOptionsCas("AMatiere", "@maths")},
       "@maths", ""},
      // Groupings.
      {p, "RegroupementsTDOption", {CleTDOptionsCas("@td_a")}, "@groupe_essai", ""},
      {p, "TDOptionsRegroupement", {{"ARegroupement", "unsignedInt", "@groupe_essai"}}, "@td_a", ""},
      {p, "AjouterTDOptionAuRegroupement", {CleTDOptionsCas("@td_a"), {"ARegroupement", "unsignedInt", "@groupe_essai"}},
       "", "",
       {"IServiceGroupe"}},
      {p, "AjouterTDOptionAuRegroupement", {CleTDOptionsCas("@opt"), {"ARegroupement", "unsignedInt", "@groupe_essai"}},
       "", "", {"IServiceGroupe.AjouterComposante(@opt, @groupe_essai)"}},
      {p, "TDOptionsRegroupement", {{"ARegroupement", "unsignedInt", "@groupe_essai"}}, "@td_a|@opt", ""},
      {p, "EnleverTDOptionDuRegroupement", {CleTDOptionsCas("@opt"), {"ARegroupement", "unsignedInt", "@groupe_essai"}},
       "", ""},
      {p, "EnleverTDOptionDuRegroupement", {CleTDOptionsCas("@opt"), {"ARegroupement", "unsignedInt", "@groupe_essai"}},
       "", ""},
      {p, "TDOptionsRegroupement", {{"ARegroupement", "unsignedInt", "@groupe_essai"}}, "@td_a", ""},
      // Courses.
      {p, "CoursTDOption", {CleTDOptionsCas("@td_a")}, "@simple", ""},
      {p, "TDOptionsCours", {{"ACours", "unsignedInt", "@simple"}}, "@td_a", ""},
      {p, "CoursTDOptionEntre2Dates",
       {CleTDOptionsCas("@td_a"), {"ADate1", "date", DateXsdCasVrex(premiere + 14)},
        {"ADate2", "date", DateXsdCasVrex(premiere + 20)}}, "@simple", ""},
      {p, "CoursTDOptionEntre2Dates",
       {CleTDOptionsCas("@td_a"), {"ADate1", "date", DateXsdCasVrex(premiere + 21)},
        {"ADate2", "date", DateXsdCasVrex(premiere + 27)}}, "", ""},
      {p, "DomaineTDOptionDansLeCours", {CleTDOptionsCas("@td_a"), {"ACours", "unsignedInt", "@simple"}}, "3|5", ""},
      {p, "DomaineTDOptionDansLeCours", {CleTDOptionsCas("@td_b"), {"ACours", "unsignedInt", "@simple"}}, "", ""},
      {p, "ModifierDomaineTDOptionDansLeCours",
       {CleTDOptionsCas("@td_b"), {"ACours", "unsignedInt", "@simple"}, {"ADomaine", "unsignedShort[]", ""}}, "", ""},
      {p, "ModifierDomaineTDOptionDansLeCours",
       {CleTDOptionsCas("@td_a"), {"ACours", "unsignedInt", "@simple"}, {"ADomaine", "unsignedShort[]", "4"}}, "",
       "Échec de la modification du domaine du TD ou de l'option @td_a dans le cours @simple." + s, {},
       "IServiceCours.ModifierRelation"},
      {p, "DomaineTDOptionDansLeCours", {CleTDOptionsCas("@td_a"), {"ACours", "unsignedInt", "@simple"}}, "3|5", ""},
      // Links: the relation from the first to the second; the parts' links.
      {p, "TDOptionsSontLies", {{"ATDOption1", "unsignedInt", "@td_a"}, {"ATDOption2", "unsignedInt", "@td_b"}}, "true",
       ""},
      {p, "TDOptionsSontLies", {{"ATDOption1", "unsignedInt", "@td_b"}, {"ATDOption2", "unsignedInt", "@td_a"}}, "false",
       ""},
      {p, "TDOptionsSontLies", {{"ATDOption1", "unsignedInt", "@td_b"}, {"ATDOption2", "unsignedInt", "@l1"}}, "",
       InvalideTDOptionCas("@l1")},
      {p, "TDOptionsLiesATDOption", {CleTDOptionsCas("@td_a")}, "@td_b", ""},
  };
}

// Each "@nom" of the text, and not a longer name, as "@jumeau".
void RemplacerNomTDOptionsCas(std::string& texte, const std::string& nom, const std::string& jumeau) {
  // nom must not be empty, or the search could stay on the same spot; the caller's names start
  // with "@". Taking "@part_l2|@part_l2" with the twin "@part_l2_d": the match at 0 is replaced
  // and the search goes on from 10, the second match at 11 ends the text and is replaced too, and
  // the search from 21 finds nothing.
  for (size_t i = texte.find(nom); i != std::string::npos; i = texte.find(nom, i)) {
    const size_t fin = i + nom.size();
    // A letter, digit or underscore right after the match means a longer name, so "@opt" is left
    // alone inside "@opt_x". A bar, a full stop, a space or the end of the text closes the name.
    // The cast is needed because the texts hold accented letters, whose bytes can be negative as
    // plain char, and std::isalnum is undefined for negative values other than EOF.
    if (fin < texte.size() && (std::isalnum(static_cast<unsigned char>(texte[fin])) || texte[fin] == '_')) {
      // Moves past the part that matched before searching again; staying at i would find the same
      // longer name for ever.
      i = fin;
      continue;
    }
    texte.replace(i, nom.size(), jumeau);
    // Goes on after the inserted text. The twin name begins with the name it replaces, so a search
    // from i would meet it again at once.
    i += jumeau.size();
  }
}

// The diploma forms answer what their promotion twins answer.
std::vector<TCasVrex> CasDiplomesTDOptions() {
  // Maps each promotion operation to its diploma form. The keys must be spelled as in
  // CasTDOptions: an operation that is not found here gets no twin, and nothing reports it.
  // Operations that have no promotion in their name or arguments, such as CreerTD, are left out on
  // purpose of the lookup and appear once in the result.
  const std::map<std::string, std::string> jumelles = {
      {"CreerPartitionDeLaPromotion", "CreerPartition"},
      {"AccederPartitionParPromotionEtNom", "AccederPartitionParDiplomeEtNom"},
      {"CreerOptionDeLaPromotion", "CreerOption"},
      {"CreerOptionDeLaPromotionAvecIdentifiant", "CreerOptionAvecIdentifiant"},
      {"AccederOptionParPromotionNomEtCode", "AccederOptionParDiplomeNomEtCode"},
      {"PromotionPartition", "DiplomePartition"},
      {"PromotionsTableauDePartitions", "DiplomesTableauDePartitions"},
      {"PartitionsPromotion", "PartitionsDiplome"},
      {"PromotionTDOption", "DiplomeTDOption"},
      {"PromotionsTableauDeTDOptions", "DiplomesTableauDeTDOptions"},
      {"TDOptionsPromotion", "TDOptionsDiplome"},
      {"TrierTableauDePartitionsParPromotion", "TrierTableauDePartitionsParDiplome"},
      {"TrierTableauDeTDOptionsParPromotionEtPartition", "TrierTableauDeTDOptionsParDiplomeEtPartition"},
  };
  // The promotion cases go in whole and first, with the twins behind them. The twins depend on
  // that: "Groupes L2" can be created a second time in the same class only because the promotion
  // cases have deleted it by then, and TDOptionsDiplome expects just "@td_a|@td_b|@opt", without
  // the options made and removed before.
  std::vector<TCasVrex> cas = CasTDOptions();
  // Maps the names bound by the twins so far to their own, for example "@part_l2" to "@part_l2_d".
  // It fills up as the loop advances, so a case that creates a key has to stand before the cases
  // that use it.
  std::map<std::string, std::string> noms;
  // Walks a second, freshly built list, because appending to cas while iterating over it could
  // invalidate the iteration. c is a copy, so it can be rewritten freely. Both lists are built
  // before the cases run and so hold the same computed counts and keys.
  for (TCasVrex c : CasTDOptions()) {
    const auto j = jumelles.find(c.Operation);
    // An operation without a diploma form is already in cas and is not run twice.
    if (j == jumelles.end()) continue;
    c.Operation = j->second;
    // Only the parameter's name changes. Its value, such as "@l2" or "@ptd", is the same key in
    // both forms, and the other parameters keep their names.
    for (TArgumentCasVrex& a : c.Arguments)
      if (a.Nom == "APromotion") a.Nom = "ADiplome";
    // Applies the names bound by earlier twins. This has to come before the case's own new key is
    // recorded below: done afterwards, "=@part_l2" would be renamed here and then get "_d" a
    // second time.
    for (const auto& [nom, jumeau] : noms) {
      // PromotionPartition, for example, is asked about "@part_l2"; its twin DiplomePartition must
      // ask about "@part_l2_d", as the first partition has been deleted by then.
      for (TArgumentCasVrex& a : c.Arguments) RemplacerNomTDOptionsCas(a.Valeur, nom, jumeau);
      // The lookup of "Option X" expects "@opt_x", and its twin must expect "@opt_x_d", the option
      // made by CreerOption. The expected service calls are copied unchanged; those of the twinned
      // cases name only fixture keys such as "@l2" and "@ptd_sans_nom".
      RemplacerNomTDOptionsCas(c.Attendu, nom, jumeau);
      // Fault texts quote keys as well, so a key made by a twin has to read the same here as in
      // the arguments.
      RemplacerNomTDOptionsCas(c.Faute, nom, jumeau);
    }
    // A key the twin makes has a name of its own.
    if (c.Attendu.rfind("=@", 0) == 0) {
      // Reached only when the expected answer starts with "=@", which binds a new key; a plain
      // "@opt_x" is compared and binds nothing. Dropping the "=" leaves the name as the other
      // cases write it, so "=@part_l2" records "@part_l2" with the twin "@part_l2_d".
      noms[c.Attendu.substr(1)] = c.Attendu.substr(1) + "_d";
      // The answer keeps its "=", so the twin binds "@part_l2_d" and leaves "@part_l2" to the
      // promotion cases.
      c.Attendu += "_d";
    }
    // Added in the order of the promotion cases, which keeps each creation ahead of the lookups
    // that rely on it.
    cas.push_back(c);
  }
  return cas;
}

}  // namespace

// Hands over the joined list. CasTDOptions alone would leave the diploma operations without a
// case.
TQ_TABLE_CAS_VREX(TDOptions) { return CasDiplomesTDOptions(); }

}  // namespace tq
