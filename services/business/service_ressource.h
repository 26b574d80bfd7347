// The resource service: every change to the resources of the planning
// (teachers, groupings, classes, TD groups, options, rooms), their
// relations and partial links, labels, subjects, protections and
// availabilities. The six services of the kinds derive from it and keep
// its operations; each declares its interface's proxy with
// DeclarerSerialisateursRessource for the inherited operations.
//
// Rights by kind (creation, modification, deletion): teachers 15, 17, 16;
// classes 18, 20, 19; TD groups and options 21, 23, 22; rooms 27, 29, 28;
// groupings none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/business/resultat_modification_disponibilite.h"
#include "services/business/service_donnee.h"
#include "services/interfaces/service_ressource.h"

namespace tq {

class TOperationService;
class TProxyAutoServiceInvocable;
struct TDemandeDisponibilite;
struct TypeRessourceMemoire;

class TServiceRessource : public TServiceDonnee, public virtual IServiceRessource {
 public:
  TQ_CLASSE(TServiceRessource, TServiceDonnee)
  TQ_INTERFACES(TServiceDonnee, IServiceRessource)
  using TServiceDonnee::TServiceDonnee;

  Ref<IResultat> CreerRessource(TypeGenreRessource AGenre, const std::string& ACode, const std::string& ANom,
                                const std::string& APrenom, uint32_t ANumeroPartition, bool ACreerRelationsTDs,
                                uint32_t AEffectif, uint32_t& ANumeroCree) override;
  Ref<IResultat> Dupliquer(uint32_t ANumeroRessource, uint32_t ANumeroPartition, uint32_t& ANumeroCree) override;
  Ref<IResultat> CreationAutomatiqueTDOptions(bool AAvecCodePromo, bool AAvecNomPromo, bool AAvecNomPartition,
                                              bool AHorsDecomptesHoraires, const std::string& AModeleCode,
                                              const std::string& AModeleNom, uint32_t ANombreACreer,
                                              const std::vector<uint32_t>& ATableauPartitions, bool ACreerTD,
                                              int32_t ATailleMaxDiplEtPart, TypeOptionOperationTableau AOption,
                                              std::vector<uint32_t>& ATableauResultat) override;
  Ref<IResultat> CreerRelationRessources(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2, uint32_t& ANumeroCree,
                                         bool AObligatoire) override;
  Ref<IResultat> AjouterLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2, bool AObligatoire,
                             uint32_t& ANumeroCree) override;
  Ref<IResultat> AjouterLiensAvecTableauRessources(uint32_t ANumeroRessource,
                                                   const std::vector<uint32_t>& ATableauRessources,
                                                   uint32_t& ANbLiensCrees, TypeOptionOperationTableau AOption,
                                                   bool AObligatoire) override;
  Ref<IResultat> AjouterLibelleClasse(uint32_t ANumeroRessource, const std::string& ALibelle,
                                      uint32_t& ANumeroCree) override;
  Ref<IResultat> AjouterMatiere(uint32_t ANumeroRessource, uint32_t ANumeroMatiere, TypeGenreRessource AGenreRessource,
                                uint32_t& ANumeroCree, uint32_t ANumeroMatierePerso) override;
  Ref<IResultat> AjouterMatiereAuxRessources(const std::vector<uint32_t>& ATableauRessources, uint32_t ANumeroMatiere,
                                             TypeGenreRessource AGenreRessource, TypeOptionOperationTableau AOption,
                                             uint32_t ANumeroMatierePerso) override;
  Ref<IResultat> AjouterProtectionsAuTableau(const std::vector<uint32_t>& ATableauRessources,
                                             const std::vector<std::string>& ATableauGroupes,
                                             const std::vector<std::string>& ATableauUsers,
                                             TypeOptionOperationTableau AOption) override;
  Ref<IResultat> AjouterUneDisponibilite(const uint32_t& ANumeroRessource, const TypeGenreDisponibilite& AGenreDispo,
                                         const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour,
                                         const uint32_t& ADernierJour, const uint32_t& APlaceJourDebut,
                                         const uint32_t& APlaceJourFin,
                                         TypeResultatModificationDisponibilite& AResultat) override;
  Ref<IResultat> AjouterUneDisponibiliteDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                  const TypeGenreDisponibilite& AGenreDispo,
                                                  const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour,
                                                  const uint32_t& ADernierJour, const uint32_t& APlaceJourDebut,
                                                  const uint32_t& APlaceJourFin, uint32_t& ANbTotalementTraites,
                                                  uint32_t& ANbTraitesPartiellement, uint32_t& ANbProteges,
                                                  const TypeOptionOperationTableau& AOption) override;
  Ref<IResultat> AjouterDisponibilite(const uint32_t& ANumeroRessource, const uint32_t& ADebut, const uint32_t& AFin,
                                      const TypeDomaineHebdomadaire& ADomaine,
                                      const TypeGenreDisponibilite& AGenre) override;
  Ref<IResultat> Modifier(uint32_t ANumeroRessource, TObjetNetArticle* ARessource) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroRessource, const std::string& ANom) override;
  Ref<IResultat> ModifierNomTableau(const std::vector<uint32_t>& ATableauRessources, const std::string& ANom,
                                    TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierCode(uint32_t ANumeroRessource, const std::string& ACode) override;
  Ref<IResultat> ModifierCodeTableau(const std::vector<uint32_t>& ATableauRessources, const std::string& ACode,
                                     TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierMaxHeuresJour(uint32_t ANumeroRessource, uint32_t AMaxHeuresJour) override;
  Ref<IResultat> ModifierMHJDuTableau(const std::vector<uint32_t>& ATableauRessources, uint32_t AMaxHeuresJour,
                                      TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierMHHDuTableau(const std::vector<uint32_t>& ATableauRessources, uint32_t AMaxHeuresHebdo,
                                      TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierMaxHeuresHebdo(uint32_t ANumeroRessource, uint32_t AMaxHeuresHebdo) override;
  Ref<IResultat> ModifierEffectifDuTableau(const std::vector<uint32_t>& ATableauRessources, uint32_t AEffectif,
                                           TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierEffectifSaisi(uint32_t ANumeroRessource, uint32_t AEffectif) override;
  Ref<IResultat> MettreAJourEffectifCalcule(uint32_t ANumeroRessource) override;
  Ref<IResultat> ModifierCursus(uint32_t ANumeroRessource, uint32_t ANumeroCursus) override;
  Ref<IResultat> ModifierCursusDuTableau(const std::vector<uint32_t>& ATableauRessources, uint32_t ANumeroCursus,
                                         TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierCalendrier(uint32_t ANumeroRessource, uint32_t ANumeroCalendrier) override;
  Ref<IResultat> ModifierCalendrierDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                             uint32_t ANumeroCalendrier, TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierPublication(uint32_t ANumeroRessource, bool AEstPublie) override;
  Ref<IResultat> ModifierPublicationTableau(const std::vector<uint32_t>& ATableauRessources, bool AEstPublie,
                                            TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierAccesLimite(uint32_t ANumeroRessource, TypeProtectionAcces AProtection,
                                     const std::string& AProprietaire) override;
  Ref<IResultat> ModifierAccesLimiteTableau(const std::vector<uint32_t>& ATableauRessources,
                                            TypeProtectionAcces AProtection, const std::string& AProprietaire,
                                            TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierProprio(uint32_t ANumeroRessource, const std::string& AProprietaire) override;
  Ref<IResultat> ModifierProprioTableau(const std::vector<uint32_t>& ATableauRessources,
                                        const std::string& ACodeUtilisateur,
                                        TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierIdentifiant(uint32_t ANumeroRessource, const std::string& AIdentifiant) override;
  Ref<IResultat> MettreAJourDomaineModifie(uint32_t ANumeroRessource, bool AAjout,
                                           const TypeDomaineHebdomadaire& ADomaine) override;
  Ref<IResultat> ModifierMatierePerso(uint32_t ANumeroRessource, uint32_t ANumeroMatiere, uint32_t ANumeroMatierePerso,
                                      bool AUniquement) override;
  Ref<IResultat> ModifierMatierePersoDuTableau(const std::vector<uint32_t>& ATableauRessources, uint32_t ANumeroMatiere,
                                               uint32_t ANumeroMatierePerso, bool AUniquement,
                                               TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierObligatoireLiensEntreLesRessources(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                                                            bool AObligatoire) override;
  Ref<IResultat> TransformerLiensFacultatifsEnObligatoirePourPartiesAvecElevesCommuns() override;
  Ref<IResultat> TransformerLiensObligatoiresEnFacultatifs() override;
  Ref<IResultat> Supprimer(uint32_t ANumeroRessource) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauRessources,
                                  TypeOptionOperationTableau AOption) override;
  Ref<IResultat> EffacerIdentifiantTableau(const std::vector<uint32_t>& ATableauRessources,
                                           TypeOptionOperationTableau AOption) override;
  Ref<IResultat> SupprimerRelationsEntreLesRessources(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2) override;
  Ref<IResultat> SupprimerLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2, bool AMemeObligatoire) override;
  Ref<IResultat> SupprimerLiensTableau(uint32_t ANumeroRessource1, const std::vector<uint32_t>& ATableauRessources,
                                       bool AMemeObligatoire, TypeOptionOperationTableau AOption) override;
  Ref<IResultat> SupprimerTousLesLiens(uint32_t ANumeroRessource, bool AMemeObligatoire,
                                       TypeOptionOperationTableau AOption) override;
  Ref<IResultat> EffacerLibelleClasse(uint32_t ANumeroRessource) override;
  Ref<IResultat> EnleverMatiere(uint32_t ANumeroRessource, TypeGenreRessource AGenreRessource,
                                uint32_t ANumeroMatiere) override;
  Ref<IResultat> EnleverToutesLesMatieres(uint32_t ANumeroRessource, TypeOptionOperationTableau AOption) override;
  Ref<IResultat> EnleverMatieresDesRessources(const std::vector<uint32_t>& ATabMatieres,
                                              const std::vector<uint32_t>& ATabRessources,
                                              TypeOptionOperationTableau AOption) override;
  Ref<IResultat> EnleverProtections(uint32_t ANumeroRessource, const std::vector<std::string>& ATableauGroupes,
                                    const std::vector<std::string>& ATableauUsers,
                                    TypeOptionOperationTableau AOption) override;
  Ref<IResultat> EnleverProtectionsAuTableau(const std::vector<uint32_t>& ATableauRessources,
                                             const std::vector<std::string>& ATableauGroupes,
                                             const std::vector<std::string>& ATableauUsers,
                                             TypeOptionOperationTableau AOption) override;
  Ref<IResultat> EnleverToutesLesProtections(uint32_t ANumeroRessource, TypeOptionOperationTableau AOption) override;
  Ref<IResultat> EnleverUneDisponibilite(const uint32_t& ANumeroRessource, const TypeGenreDisponibilite& AGenreDispo,
                                         const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour,
                                         const uint32_t& ADernierJour, const uint32_t& APlaceJourDebut,
                                         const uint32_t& APlaceJourFin,
                                         TypeResultatModificationDisponibilite& AResultat) override;
  Ref<IResultat> EnleverUneDisponibiliteDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                  const TypeGenreDisponibilite& AGenreDispo,
                                                  const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour,
                                                  const uint32_t& ADernierJour, const uint32_t& APlaceJourDebut,
                                                  const uint32_t& APlaceJourFin, uint32_t& ANbTotalementTraites,
                                                  uint32_t& ANbTraitesPartiellement, uint32_t& ANbProteges,
                                                  TypeOptionOperationTableau AOption) override;
  Ref<IResultat> SupprimerDisponibilites(const uint32_t& ANumeroRessource) override;
  Ref<IResultat> SuppressionDisponibiliteTableau(const std::vector<uint32_t>& ATableauRessources) override;

  // The serialisers of the article-number parameters of the inherited
  // operations, on the proxy of any interface derived from this one.
  static void DeclarerSerialisateursRessource(TProxyAutoServiceInvocable* proxy);

  // The templates of the automatic creation of TDs and options: the name
  // stem (the class's and the partition's names cut to tailleMax, each
  // followed by a space, then the template; 30 characters at most), the code
  // stem (the class's code cut so that code, space and template fit in 16),
  // and the counter's place: "##" in the stem, or before a name stem without
  // it, written on two digits at least.
  static std::string PreparerModeleNom(const std::string& nomClasse, const std::string& nomPartition,
                                       bool avecNomPromo, bool avecNomPartition, int32_t tailleMax,
                                       const std::string& modele);
  static std::string PreparerModeleCode(const std::string& codeClasse, bool avecCodePromo,
                                        const std::string& modele);
  // TResultatBaseCreationImpossible when a counter of 100 or more no
  // longer fits the name.
  static std::string NomAvecCompteur(const std::string& modele, uint32_t compteur);
  static std::string GenererCodeAvecCompteur(const std::string& modele, uint32_t compteur);
  // The first name from the counter on that no resource of the kind holds;
  // the counter is moved past the names it skipped.
  static std::string GenererNomAvecCompteur(const std::string& modele, uint8_t genre, uint32_t& compteur);

  // The rights of a kind; 0 for none (groupings, or no such kind).
  static int DroitCreation(uint8_t genre);
  static int DroitModification(uint8_t genre);
  static int DroitSuppression(uint8_t genre);

 protected:
  void DeclarerProxies() override;

  // The stored record (options of LireArticle).
  void LireRessource(uint32_t ressource, uint32_t options, TypeRessourceMemoire& r);
  // The modification right of the stored kind, when it has one.
  static void VerifierDroitModification(const TypeRessourceMemoire& r);
  // The relations' copies of the resource's code and name, written where
  // they differ from the resource.
  void RafraichirRelationsRessource(uint32_t ressource);
  // A grouping's computed head count from its classes, TD groups and
  // options; other kinds are left alone.
  void RecalculerEffectifGroupe(uint32_t ressource);
  // Every grouping that has the resource as component.
  void RecalculerGroupesContenant(uint32_t ressource);
  // An array form on resources: modifier on each, in the collector of
  // modifications; with transactionAutour, one transaction around the loop
  // under OOT_AnnulerSiErreur.
  Ref<IResultat> ModifierTableau(const std::vector<uint32_t>& ressources, TypeOptionOperationTableau option,
                                 const std::function<Ref<IResultat>(uint32_t)>& modifier,
                                 bool transactionAutour = false);

 private:
  using TOperationDisponibilite =
      std::function<Ref<IResultat>(uint32_t ressource, TypeResultatModificationDisponibilite& etat)>;

  Ref<IResultat> CopierPersonnalisationsCursus(uint32_t source, uint32_t copie);
  // The deletion's steps, inside the transaction of Supprimer.
  void SupprimerRessource(uint32_t ressource);
  // Every resource relation in which the resource stands, either side.
  void SupprimerRelationsRessource(uint32_t ressource);
  // A teacher's quotas, programmes, documents, letters, SMS and preferred
  // diplomas.
  void SupprimerCascadeProfesseur(uint32_t professeur);
  bool PreparerDisponibilite(uint32_t ressource, const TypeDomaineHebdomadaire& domaine, uint32_t premierJour,
                             uint32_t dernierJour, uint32_t debut, uint32_t fin, TypeRessourceMemoire& r,
                             TDemandeDisponibilite& d, Ref<IResultat>& resultat,
                             TypeResultatModificationDisponibilite& etat);
  // The weeks the rooms of the group use, by place, within semaines.
  void CumulerDisponibilitesSalles(uint32_t groupe, uint64_t semaines, std::vector<uint64_t>& usage);
  void VerifierDroitDisponibiliteAjoute(const TOperationService& operation, uint32_t ressource);
  // The two-pass array form of an availability change, counted by answer.
  Ref<IResultat> DisponibiliteDuTableau(const std::vector<uint32_t>& ressources, bool ajout,
                                        const TOperationDisponibilite& operationArticle, uint32_t& totalementTraites,
                                        uint32_t& partiellementTraites, uint32_t& proteges,
                                        TypeOptionOperationTableau option);
};

}  // namespace tq
