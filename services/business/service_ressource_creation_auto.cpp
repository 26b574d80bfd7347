// The automatic creation of TDs and options in partitions, their names and
// codes numbered from two templates.
#include <algorithm>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/partition.h"
#include "model/entities/ressource.h"
#include "services/business/service_ressource.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_td.h"

namespace tq {

namespace {

// Creates numbered TDs or options in a list of partitions, or one given resource in several
// partitions. For the numbered kind, the two templates are first completed with class and
// partition text and cut to length; each creation then writes a counter into them, passing over
// numbers whose name is taken. Name search and code share that counter, so both carry the same
// number. Outcomes go into one collector, so a failed creation does not stop the next unless the
// collector itself is raised.
constexpr size_t kLongueurNomRessource = 30;
constexpr size_t kLongueurCodeRessource = 16;
// One call could otherwise try billions of creations.
constexpr uint32_t kNombreMaximalACreer = 1000;
constexpr char kPlaceCompteur[] = "##";

std::string Couper(const std::string& texte, size_t longueur) { return texte.substr(0, longueur); }

// Writes at least two digits, as wide as the ## they replace: 7 gives 07, but 123 takes three
// characters and lengthens the text.
std::string CompteurEcrit(uint32_t compteur) {
  return (compteur < 10 ? "0" : "") + std::to_string(compteur);
}

// place must come from a successful find of ##, since place + 2 skips exactly those two
// characters.
std::string AvecCompteurEnPlace(const std::string& modele, size_t place, uint32_t compteur) {
  return modele.substr(0, place) + CompteurEcrit(compteur) + modele.substr(place + 2);
}

}  // namespace

// The size limit applies to the class name and the partition name separately, and a negative one
// counts as 0. With a limit of 4, class Informatique and template TD ## give Info TD ##. The last
// cut falls on the end of the template, so long prefixes can push ## out; NomAvecCompteur then
// writes the counter in front.
std::string TServiceRessource::PreparerModeleNom(const std::string& nomClasse, const std::string& nomPartition,
                                                  bool avecNomPromo, bool avecNomPartition, int32_t tailleMax,
                                                  const std::string& modele) {
  const size_t taille = static_cast<size_t>(std::max(tailleMax, 0));
  std::string nom;
  if (avecNomPromo) nom += Couper(nomClasse, taille) + " ";
  if (avecNomPartition) nom += Couper(nomPartition, taille) + " ";
  return Couper(nom + modele, kLongueurNomRessource);
}

std::string TServiceRessource::PreparerModeleCode(const std::string& codeClasse, bool avecCodePromo,
                                                   const std::string& modele) {
  const std::string gabarit = Couper(modele, kLongueurCodeRessource);
  if (!avecCodePromo) return gabarit;
  std::string code = codeClasse + " " + gabarit;
  if (code.size() > kLongueurCodeRessource) {
    // The class code gives way, not the template: with TD## it keeps 16 - 1 - 4 = 11 characters
    // before the space. The comparison comes first because the unsigned subtraction would wrap for
    // a 16-character template.
    const size_t place = kLongueurCodeRessource - 1 > gabarit.size() ? kLongueurCodeRessource - 1 - gabarit.size() : 0;
    code = Couper(codeClasse, place) + " " + gabarit;
  }
  return Couper(code, kLongueurCodeRessource);
}

std::string TServiceRessource::NomAvecCompteur(const std::string& modele, uint32_t compteur) {
  const std::string ecrit = CompteurEcrit(compteur);
  const size_t place = modele.find(kPlaceCompteur);
  if (place != std::string::npos) {
    // Up to 99 the counter exactly fills the place of ##. From 100 it is wider, and a template
    // without room is refused instead of losing its end in the cut.
    if (compteur >= 100 && modele.size() + ecrit.size() > kLongueurNomRessource)
      RefuserAvec<TResultatBaseCreationImpossible>();
    return Couper(AvecCompteurEnPlace(modele, place, compteur), kLongueurNomRessource);
  }
  std::string radical = modele;
  // The template is shortened, not the counter, so different counters still give different names:
  // 30 characters with counter 7 become 07 and the first 28.
  if (radical.size() + ecrit.size() > kLongueurNomRessource) radical = Couper(radical, kLongueurNomRessource - ecrit.size());
  return Couper(ecrit + radical, kLongueurNomRessource);
}

std::string TServiceRessource::GenererCodeAvecCompteur(const std::string& modele, uint32_t compteur) {
  const size_t place = modele.find(kPlaceCompteur);
  if (place == std::string::npos) return modele;
  return Couper(AvecCompteurEnPlace(modele, place, compteur), kLongueurCodeRessource);
}

// compteur comes back as the number used in the returned name: if 01 and 02 are taken, a call with
// 1 returns the name with 03 and leaves 3 for the code.
std::string TServiceRessource::GenererNomAvecCompteur(const std::string& modele, uint8_t genre, uint32_t& compteur) {
  std::string nom = NomAvecCompteur(modele, compteur);
  while (NombreRessourcesDeNom(genre, nom) > 0) nom = NomAvecCompteur(modele, ++compteur);
  return nom;
}

Ref<IResultat> TServiceRessource::CreationAutomatiqueTDOptions(
    bool AAvecCodePromo, bool AAvecNomPromo, bool AAvecNomPartition, bool AHorsDecomptesHoraires,
    const std::string& AModeleCode, const std::string& AModeleNom, uint32_t ANombreACreer,
    const std::vector<uint32_t>& ATableauPartitions, bool ACreerTD, int32_t ATailleMaxDiplEtPart,
    TypeOptionOperationTableau AOption, std::vector<uint32_t>& ATableauResultat) {
  TOperationService operation;
  ATableauResultat.clear();
  // The limit counts creations per partition, not over the whole call.
  if (ANombreACreer > kNombreMaximalACreer) RefuserAvec<TResultatBaseContexteIncorrect>();
  auto* collecteur = Nouveau<TResultatBaseModificationTableauPartielle>();
  // Holds the collector until it is handed back or raised.
  Ref<IResultat> garde(collecteur);
  collecteur->SetTable(GetNetPartition()->Handle());
  const uint8_t genre = ACreerTD ? GenreTD : GenreOption;
  std::vector<uint32_t> crees;
  for (uint32_t numeroPartition : ATableauPartitions) {
    TypePartitionMemoire partition;
    // These reads stand outside the try: an exception here ends the whole call and leaves
    // ATableauResultat empty, instead of being noted against the partition.
    LireArticle(GetNetPartition(), numeroPartition, 0, &partition);
    TypeRessourceMemoire classe;
    LireRessource(partition.Classe, 0, classe);
    const std::string modeleNom = PreparerModeleNom(classe.Nom.Texte(), partition.Nom.Texte(), AAvecNomPromo,
                                                    ACreerTD && AAvecNomPartition, ATailleMaxDiplEtPart, AModeleNom);
    const std::string modeleCode = PreparerModeleCode(classe.Code.Texte(), AAvecCodePromo, AModeleCode);
    uint32_t compteur = 0;
    for (uint32_t i = 0; i < ANombreACreer; ++i) {
      try {
        // Numbering starts at 1 in each partition and moves on even after a failure, so the next
        // attempt does not repeat the failed number.
        ++compteur;
        const std::string nom = GenererNomAvecCompteur(modeleNom, genre, compteur);
        const std::string code = GenererCodeAvecCompteur(modeleCode, compteur);
        if (nom.empty()) RefuserAvec<TResultatBaseCreationImpossible>();
        uint32_t cree = 0;
        Ref<IResultat> resultat = CreerRessource(static_cast<TypeGenreRessource>(genre), code, nom, "",
                                                 numeroPartition, ACreerTD, 0, cree);
        // Noted at once, so the resource stays in the list even if one of the steps below throws
        // and is collected as a failure.
        if (cree) crees.push_back(cree);
        if (cree && ACreerTD && AHorsDecomptesHoraires) {
          Ref<IServiceTD> tds;
          GetServiceTDDeListe(ListeProxies(), tds);
          tds->ModifierHorsEnseignement(cree, true);
        }
        collecteur->AjouterResultat(resultat.get(), numeroPartition, AOption);
      } catch (const EResultat& e) {
        // Under OOT_AnnulerSiErreur the collector itself is raised here.
        if (dynamic_cast<TResultatOperationTableau*>(const_cast<EResultat&>(e).GetResultat().get()) == collecteur)
          throw;
        AjouterEchecAuCollecteur(*collecteur, e, numeroPartition, AOption);
      }
    }
  }
  // The caller gets the numbers in ascending order, not in order of creation as from
  // CreerDansPartitions.
  std::sort(crees.begin(), crees.end());
  crees.erase(std::unique(crees.begin(), crees.end()), crees.end());
  ATableauResultat = std::move(crees);
  Ref<IResultat> retour;
  collecteur->Retour(retour, AOption);
  return retour;
}

Ref<IResultat> TServiceRessource::CreerDansPartitions(TypeGenreRessource genre, const std::string& code,
                                                     const std::string& nom, const std::vector<uint32_t>& partitions,
                                                     bool creerRelationsTDs, uint32_t effectif,
                                                     TypeOptionOperationTableau option, std::vector<uint32_t>& crees) {
  crees.clear();
  // Filled apart from crees, which therefore stays empty if ExecuterTableau throws.
  std::vector<uint32_t> enOrdre;
  TOptionsExecutionTableau options;
  options.transactionAutour = this;
  Ref<IResultat> retour = ExecuterTableau(
      GetNetPartition(), partitions, option,
      [&](uint32_t partition, uint32_t&) {
        uint32_t cree = 0;
        Ref<IResultat> r = CreerRessource(genre, code, nom, "", partition, creerRelationsTDs, effectif, cree);
        if (cree) enOrdre.push_back(cree);
        return r;
      },
      options);
  crees = std::move(enOrdre);
  return retour;
}

}  // namespace tq
