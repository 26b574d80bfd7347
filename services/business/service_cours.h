// The course service: every change to the courses of the current base goes
// through it. Each operation holds the courses table's user-operation code
// for its whole run; the array forms treat their courses one by one, each in
// its own transaction, so the courses done before a failure stay done.
//
// Built so far: creation, resource relations, availabilities, protections,
// the course families (split and compaction), placement and placement
// states, the course week sets, with the frames the other operations share (the array frame, the
// course treatment section, the per-course change of an attribute on a week
// set); the operations not built yet raise a failure naming them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "services/business/service_donnee.h"
#include "services/interfaces/service_cours.h"

namespace tq {

struct INotifieurDebutFinOperationCours;
class TResultat;
struct TypeCoursMemoire;

// The course treatment section entered for the guard's life, left on every
// path.
class TSectionTraitementCours {
 public:
  TSectionTraitementCours();
  ~TSectionTraitementCours();
  TSectionTraitementCours(const TSectionTraitementCours&) = delete;
  TSectionTraitementCours& operator=(const TSectionTraitementCours&) = delete;
};

// Keeps the courses table's cursor for the guard's life.
class TGardeCurseurCours {
 public:
  TGardeCurseurCours();
  ~TGardeCurseurCours();
  TGardeCurseurCours(const TGardeCurseurCours&) = delete;
  TGardeCurseurCours& operator=(const TGardeCurseurCours&) = delete;
};

class TServiceCours : public TServiceDonnee, public virtual IServiceCours {
 public:
  TQ_CLASSE(TServiceCours, TServiceDonnee)
  TQ_INTERFACES(TServiceDonnee, IServiceCours)
  using TServiceDonnee::TServiceDonnee;

  // Raises the result (taken over) as an operation's failure.
  [[noreturn]] static void Lever(TResultat* resultat);

  // ---- creation and resource relations
  // The two lists of equal length, not empty; nothing is kept when a
  // relation or the new course's check fails.
  Ref<IResultat> Creer(uint32_t ANumeroMatiere, uint32_t ADuree, const std::vector<uint32_t>& AListeRessource,
                       const TDomaineDynArray& AListeDomaine, bool AEstVariable,
                       const TypeDomaineHebdomadaire& ADomaineCours, const TypeDomaineHebdomadaire& ADomainePotentiel,
                       int32_t ANombreSemaine, bool AEstMobile, bool AEstCumulable, uint32_t& ANumeroCree) override;
  // ANumeroCree is left as it was when no week of the course remains.
  Ref<IResultat> CreerRelationCours(const uint32_t& ANumeroCours, const uint32_t& ANumeroRessource,
                                    const TypeDomaineHebdomadaire& ADomaine, const bool& ATesterSiRessourceProtegee,
                                    uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierRelationCours(const uint32_t& ANumeroRelationCours,
                                       const TypeDomaineHebdomadaire& ADomaine) override;
  // The relation goes even when what comes before its deletion fails (the
  // failure goes to the debug log).
  Ref<IResultat> SupprimerRelationCours(const uint32_t& ANumeroRelationCours, const bool& AAussiLesFils) override;
  Ref<IResultat> SupprimerRelationCoursCoursEtRessource(const uint32_t& ANumeroCours,
                                                        const uint32_t& ANumeroRessource) override;
  // The father's k-th relation with a resource gets the weeks of the
  // children's k-th relations with it.
  Ref<IResultat> MAJRelationsCoursPourPereNumero(const uint32_t& ANumeroCours) override;
  Ref<IResultat> AjouterGroupeDeSalles(const uint32_t& ANumero, const uint32_t& ANumeroGroupeDeSalles,
                                       const TypeDomaineHebdomadaire& ADomaine) override;

  // ---- availabilities: a day range puts its rectangles on the father of a
  // child; a day or slot outside the grid, or a first slot after the last,
  // raise TResultatBaseContexteIncorrect.
  Ref<IResultat> AjouterUneDisponibilite(const uint32_t& ANumeroCours, const TypeGenreDisponibilite& AGenreDispo,
                                         const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour,
                                         const uint32_t& ADernierJour, const uint32_t& APlaceJourDebut,
                                         const uint32_t& APlaceJourFin,
                                         TypeResultatModificationDisponibilite& AResultat) override;
  Ref<IResultat> AjouterUneDisponibiliteDuTableau(
      const std::vector<uint32_t>& ATableauCours, const TypeGenreDisponibilite& AGenreDispo,
      const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour, const uint32_t& ADernierJour,
      const uint32_t& APlaceJourDebut, const uint32_t& APlaceJourFin, uint32_t& ANbTotalementTraites,
      uint32_t& ANbTraitesPartiellement, uint32_t& ANbProteges, const TypeOptionOperationTableau& AOption) override;
  Ref<IResultat> EnleverUneDisponibilite(const uint32_t& ANumeroCours, const TypeGenreDisponibilite& AGenreDispo,
                                         const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour,
                                         const uint32_t& ADernierJour, const uint32_t& APlaceJourDebut,
                                         const uint32_t& APlaceJourFin,
                                         TypeResultatModificationDisponibilite& AResultat) override;
  Ref<IResultat> EnleverUneDisponibiliteDuTableau(
      const std::vector<uint32_t>& ATableauCours, const TypeGenreDisponibilite& AGenreDispo,
      const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour, const uint32_t& ADernierJour,
      const uint32_t& APlaceJourDebut, const uint32_t& APlaceJourFin, uint32_t& ANbTotalementTraites,
      uint32_t& ANbTraitesPartiellement, uint32_t& ANbProteges, TypeOptionOperationTableau AOption) override;
  // The data service's routines on the course itself, their result dropped.
  Ref<IResultat> AjouterDisponibilite(const uint32_t& ANumeroCours, const uint32_t& ADebut, const uint32_t& AFin,
                                      const TypeDomaineHebdomadaire& ADomaine,
                                      const TypeGenreDisponibilite& AGenre) override;
  Ref<IResultat> EnleverDisponibilite(const uint32_t& ANumeroCours, const uint32_t& ADebut, const uint32_t& AFin,
                                      const TypeDomaineHebdomadaire& ADomaine,
                                      const TypeGenreDisponibilite& AGenre) override;
  Ref<IResultat> SupprimerDisponibilitesDuGenre(const uint32_t& ANumeroCours,
                                                const TypeGenreDisponibilite& AGenre) override;

  // ---- protections
  // A father and its children alike; the owner by login name.
  Ref<IResultat> ModifierProtection(uint32_t ANumeroCours, TypeProtectionAcces AProtection,
                                    const std::string& AProprietaire) override;
  // A designation the course already lists is refused by the table.
  Ref<IResultat> CreerProtection(const uint32_t& ANumeroCours, const TypeGenreAdministre& AGenreAdministre,
                                 const std::string& ANomAdministre) override;
  Ref<IResultat> SupprimerProtectionNumero(const uint32_t& ANumeroProtectionCours) override;
  Ref<IResultat> SupprimerProtections(const uint32_t& ANumeroCours) override;

  // ---- families
  // A refused split is the answer (TResultatBaseFractionnementImpossible),
  // not raised, and changes nothing.
  Ref<IResultat> Fractionner(const uint32_t& ANumeroCours, const TypeDomaineHebdomadaire& ADomaineScission,
                             const uint32_t& ANbSemainesScission, uint32_t& ANoCoursDansFraction,
                             uint32_t& ANoCoursHorsFraction) override;
  Ref<IResultat> CompacterTableau(const std::vector<uint32_t>& ATableauCours, std::vector<uint32_t>& ATableauCoursDest,
                                  TypeOptionOperationTableau AOption) override;

  // ---- placement and placement states
  // A place beyond the grid, or whose slot plus the duration passes the
  // day, raises TResultatBaseContexteIncorrect, forced or not.
  Ref<IResultat> ModifierPlaceSurDomaine(uint32_t ANumeroCours, uint32_t& ANumeroCoursDest, uint32_t APlace,
                                         TypeEtatCours AEtat, const TypeDomaineHebdomadaire& ADomaine,
                                         bool AForcerSurBleu, bool AForcerSurRouge, bool APlacementSurJourFerie,
                                         TypeEnsembleEtatCours AEtatsouLeVerrouillageEstActif,
                                         const TypeDomaineHebdomadaire& ADomaineTraitement) override;
  Ref<IResultat> DepositionnerTableau(const std::vector<uint32_t>& ATableauCours,
                                      TypeEnsembleEtatCours AEtatsouLeVerrouillageEstActif,
                                      const TypeDomaineHebdomadaire& ADomaineTraitement,
                                      std::vector<uint32_t>& ATableauCoursDest,
                                      TypeOptionOperationTableau AOption) override;
  Ref<IResultat> RendreNonPlacableTableau(const std::vector<uint32_t>& ATableauCours,
                                          std::vector<uint32_t>& ATableauCoursDest,
                                          TypeOptionOperationTableau AOption) override;
  Ref<IResultat> RendrePlacableTableau(const std::vector<uint32_t>& ATableauCours,
                                       std::vector<uint32_t>& ATableauCoursDest,
                                       TypeOptionOperationTableau AOption) override;
  Ref<IResultat> VerrouillerTableau(const std::vector<uint32_t>& ATableauCours,
                                    TypeOptionOperationTableau AOption) override;
  Ref<IResultat> DeverrouillerTableau(const std::vector<uint32_t>& ATableauCours,
                                      TypeOptionOperationTableau AOption) override;

  // ---- not built yet: each raises a failure naming it
  Ref<IResultat> DupliquerTableau(const std::vector<uint32_t>& ATableauCours,
                                  const TypeDomaineHebdomadaire& ADomaineDeReference,
                                  std::vector<uint32_t>& ATableauCoursDupliques,
                                  TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierPonderationTableau(const std::vector<uint32_t>& ATableauCours, uint32_t ANumeroPonderation,
                                            const TypeDomaineHebdomadaire& ADomaineTraitement,
                                            std::vector<uint32_t>& ATableauCoursDest,
                                            TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierPonderationT2Tableau(const std::vector<uint32_t>& ATableauCours, uint32_t ANumeroPonderation,
                                              const TypeDomaineHebdomadaire& ADomaineTraitement,
                                              std::vector<uint32_t>& ATableauCoursDest,
                                              TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierTypologieTableau(const std::vector<uint32_t>& ATableauCours, uint32_t ANumeroTypologie,
                                          const TypeDomaineHebdomadaire& ADomaineTraitement,
                                          std::vector<uint32_t>& ATableauCoursDest,
                                          TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierSiteTableau(const std::vector<uint32_t>& ATableauCours, uint32_t ANumeroSite,
                                     const TypeDomaineHebdomadaire& ADomaineTraitement,
                                     std::vector<uint32_t>& ATableauCoursDest,
                                     TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierMemoTableau(const std::vector<uint32_t>& ATableauCours, const std::string& AMemo,
                                     const TypeDomaineHebdomadaire& ADomaine, std::vector<uint32_t>& ATableauCoursDest,
                                     TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierMatiereTableauPere(const std::vector<uint32_t>& ATableauCours, uint32_t ANumeroMatiere,
                                            TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierMatiere(uint32_t ANumeroCours, uint32_t ANumeroMatiere,
                                 const TypeDomaineHebdomadaire& ADomaineTraitement,
                                 uint32_t& ANumeroCoursDest) override;
  Ref<IResultat> ModifierDureeTableau(const std::vector<uint32_t>& ATableauCours, uint32_t ADuree, bool AParLeHaut,
                                      bool AAutoriseSurIndisp, const TypeDomaineHebdomadaire& ADomaineTraitement,
                                      std::vector<uint32_t>& ATableauCOursDest,
                                      TypeOptionOperationTableau AOption) override;
  Ref<IResultat> RemplacerRessourcesPourTableau(const std::vector<uint32_t>& ATableauCoursSource,
                                                std::vector<uint32_t>& ATableauCoursDest,
                                                uint32_t ANumeroAncienneRessource,
                                                const std::vector<uint32_t>& ATableauNouvellesRessources,
                                                const TypeDomaineHebdomadaire& ADomaineTraitement,
                                                bool AAffectationPartielle,
                                                TypeOptionOperationTableau AOption) override;
  Ref<IResultat> AjouterRessourceNumero(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                        const TypeDomaineHebdomadaire& ADomaineAAjouter,
                                        bool AffectationPartielle) override;
  Ref<IResultat> SoustraireRessourceNumero(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                           const TypeDomaineHebdomadaire& ADomaineASoustraire,
                                           const TypeDomaineHebdomadaire& ADomaineTraitement,
                                           uint32_t ANumeroRelationCours, bool ARemplacementRess) override;
  Ref<IResultat> ModifierEffectifTableau(const std::vector<uint32_t>& ATableauCours, uint32_t AEffectif,
                                         TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierStatusExportVornexaTableau(const std::vector<uint32_t>& ATableauCours,
                                                    TypeStatusExportationVornexa AStatusExportVornexa,
                                                    TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierRegroupementDuTableau(const std::vector<uint32_t>& ATableauCours,
                                               uint32_t ANumeroRegroupementCours,
                                               TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierRespecterPausesTableau(const std::vector<uint32_t>& ATableauCours, bool ARespecterPauses,
                                                TypeOptionOperationTableau AOption) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauCours,
                                  const TypeDomaineHebdomadaire& ADomaineTraitement,
                                  TypeEnsembleEtatCours AEtatsouLeVerrouillageEstActifEnMono,
                                  TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierProprietesPlacementTableau(const std::vector<uint32_t>& ATableauCours,
                                                    const bool& AFractionnable, const TypeMobiliteCours& AMobilite,
                                                    TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierDomainesTableau(
      const std::vector<uint32_t>& ATableauCours, const TypeDomaineHebdomadaire& ADPAAjouter,
      const TypeDomaineHebdomadaire& ADPAEnlever, const TypeDomaineHebdomadaire& ADCAAjouter,
      const TypeDomaineHebdomadaire& ADCAEnlever, const bool& ADAffecteViaPeriode, const int32_t& ANouvNbSeances,
      const bool& AOnForce, const TypeEnsembleEtatCours& AEtatsOuLeVerrouillageEstActifEnMono,
      const bool& APlacementSurJourFerie, const uint32_t& APlaceFutur, const bool& AOnForcePlacementCours,
      const bool& ADeplacementDomaineAEnleverVersDomaineAJouter, const TypeDomaineHebdomadaire& APeriodeAffichage,
      std::vector<uint32_t>& ATableauCoursDest, TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierDomaineRessourceNumeroTableau(
      const uint32_t& ANumeroRessource, const std::vector<uint32_t>& ATableauCours,
      const TypeDomaineHebdomadaire& ADRCAAjouter, const TypeDomaineHebdomadaire& ADRCAEnlever,
      const bool& ACreerSiInexistante, const bool& AAffecterPartiellement, const bool& ARemplacementRessource,
      uint32_t& ANbCoursTraites, TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;

  // The work on one course of an array: its result, and the course it
  // leaves (the destination, set to the course before the call).
  using TTravailCours = std::function<Ref<IResultat>(uint32_t cours, uint32_t& destination)>;
  // The array frame: notifier of code, a modification collector on the
  // courses, each course through travail in array order; after a success
  // JournaliserOperation (code, True, course) when journaliser. destination
  // (when given) receives per course, in input order, the course travail
  // left, or the input course for a failure. The frame is no operation of
  // its own: a right a worker adds is asked per course on a direct call.
  Ref<IResultat> ExecuterTableauCours(uint8_t code, const std::vector<uint32_t>& cours,
                                      TypeOptionOperationTableau option, const TTravailCours& travail,
                                      std::vector<uint32_t>* destination, bool journaliser = true);

  // An attribute of the course record changed by the per-course frame:
  // table (none when the value is no article) and valeur, the value to
  // check; tient tells that a record holds it, affecter sets it.
  struct TAttributCours {
    TNetXi* table = nullptr;
    uint32_t valeur = 0;
    std::function<bool(const TypeCoursMemoire&)> tient;
    std::function<void(TypeCoursMemoire&)> affecter;
  };
  // The per-course change on the treatment weeks, in its own transaction
  // under right 32: a father's children (unless it is NonEvaluable) or the
  // course itself through the week-set step, then the family compacted;
  // destination the course the compaction gives.
  Ref<IResultat> ModifierAttributSurDomaine(uint32_t cours, const TypeDomaine& semaines,
                                            const TAttributCours& attribut, uint32_t& destination);

  // The split of the week-set step: its result (an error when it raised).
  virtual Ref<IResultat> FractionnerSurDomaine(uint32_t cours, const TypeDomaine& semaines, uint32_t nombre,
                                               uint32_t& dansFraction, uint32_t& horsFraction);
  // The compaction of a course's family: the course that carries the
  // course's weeks afterwards. Nothing inside a course treatment section.
  virtual uint32_t CompacterCours(uint32_t cours);

  // ---- the steps of the families (service_cours_familles.cpp)
  // Nil when the course may be split on the weeks, else the refusal.
  static Ref<IResultat> TesterFractionnement(const TypeCoursMemoire& c, const TypeDomaine& semaines,
                                             uint32_t nombre);
  // Splits the course: the weeks it took leave semaines.
  Ref<IResultat> ScinderCours(uint32_t cours, TypeDomaine& semaines, uint32_t nombre, uint32_t& dansFraction,
                              uint32_t& horsFraction);
  // A new child of pere made from modele without the weeks retirees and
  // with retire sessions less; its number.
  uint32_t CreerCoursFraction(uint32_t modele, uint32_t pere, const TypeDomaine& retirees, uint32_t retire);
  void ReduireCours(uint32_t cours, uint32_t retire, const TypeDomaine& retirees);
  // Whether b went into a: any failure rolls the merge back and answers false.
  bool FusionnerCoursFreres(uint32_t a, uint32_t b);
  virtual void FusionnerRelationsCours(uint32_t b, uint32_t a);
  void SupprimerCoursFils(uint32_t fils);
  // The father summarises its children again.
  void ReconstruirePere(uint32_t pere);
  void AjouterFilsAuPere(uint32_t fils, bool premier, TypeCoursMemoire& pere, std::string& memo);
  // The father's weeks the union of its children's, its sessions their sum,
  // its relations rebuilt.
  void RecalculerDomainesPere(uint32_t pere);
  // The course article with its relations, family links, availabilities,
  // protections and memo.
  void SupprimerArticleCours(uint32_t cours, bool avecFils);
  void CreerRelationParenteCours(uint32_t pere, uint32_t fils);
  // The source's relations made again on the target, within its weeks.
  void DupliquerRelationsCours(uint32_t source, uint32_t cible);
  // One memo per course: the text replaces it, an empty text deletes it.
  void AffecterMemoCours(uint32_t cours, const std::string& texte);
  // Each relation of a course that is not mobile kept within its weeks.
  void RestreindreRelationsCours(uint32_t cours);
  // The record written unless the course holds it already: a compaction
  // that changes nothing sends nothing.
  void EcrireCoursSiChange(uint32_t cours, TypeCoursMemoire& c);

  // ---- the course week sets (service_cours_domaines.cpp)
  // The arguments of the per-course worker, in the operation's order.
  struct TParametresDomainesCours {
    TypeDomaine DPAAjouter, DPAEnlever, DCAAjouter, DCAEnlever;
    bool AffecteViaPeriode = false;
    int32_t NouvNbSeances = 0;
    bool OnForce = false;
    TypeEnsembleEtatCours EtatsVerrouilles = 0;
    bool PlacementSurJourFerie = false;
    uint32_t PlaceFutur = 0;
    bool OnForcePlacementCours = false;
    bool DeplacementDomaineAEnleverVersDomaineAJouter = false;
    TypeDomaine PeriodeAffichage;
  };
  // The change of one course in its own transaction; destination the
  // course that carries it afterwards.
  Ref<IResultat> ModifierDomainesCours(uint32_t cours, const TParametresDomainesCours& p, uint32_t& destination);
  // False when the week editing check refuses the course.
  bool ModifierDomainesCoursCourant(uint32_t cours, const TParametresDomainesCours& p, uint32_t& destination);
  void AppliquerDomainesCoursCourant(uint32_t cours, const TParametresDomainesCours& p);
  // The three values into the record: an empty set or 0 leaves its field.
  static void AffecterDomainesCoursCourant(TypeCoursMemoire& c, TypeDomaine potentiel, TypeDomaine cours,
                                           uint32_t nombre);
  void ModifierDomainesRelationCours(uint32_t cours, uint32_t relation, const TParametresDomainesCours& p);
  // The weeks taken from the course's relations with the groups linked to
  // the resource, up to the first relation so changed.
  void RetirerDomaineRelationCours(uint32_t cours, uint32_t ressource, const TypeDomaine& semaines);

 private:
  // The start/end notifier of that user-operation code on the current base.
  static Ref<INotifieurDebutFinOperationCours> Notifieur(uint8_t code);
  void EtapeDomaine(uint32_t cours, const TypeDomaine& semaines, const TAttributCours& attribut);
  void EtapeEcriture(uint32_t cours, const TAttributCours& attribut);
  // The day-range forms: owner and rectangles, ajout or removal.
  Ref<IResultat> ChangerDisponibiliteJours(bool ajout, uint32_t cours, uint8_t genre, const TypeDomaine& semaines,
                                           uint32_t premierJour, uint32_t dernierJour, uint32_t debut, uint32_t fin,
                                           TypeResultatModificationDisponibilite& resultat);
  Ref<IResultat> ChangerDisponibiliteTableau(bool ajout, const std::vector<uint32_t>& cours, uint8_t genre,
                                             const TypeDomaine& semaines, uint32_t premierJour, uint32_t dernierJour,
                                             uint32_t debut, uint32_t fin, uint32_t& totalementTraites,
                                             uint32_t& traitesPartiellement, uint32_t& proteges,
                                             TypeOptionOperationTableau option);
  // The unplacement of one course of DepositionnerTableau (a father through
  // its children), and the state change of the state operations.
  Ref<IResultat> DepositionnerCours(uint32_t cours, TypeEnsembleEtatCours verrouilles, const TypeDomaine& semaines);
  Ref<IResultat> DepositionnerCoursNonPere(uint32_t cours, TypeEnsembleEtatCours verrouilles,
                                           const TypeDomaine& semaines);
  Ref<IResultat> ChangerEtatTableau(uint8_t code, const std::vector<uint32_t>& cours, TypeEnsembleEtatCours attendus,
                                    uint8_t nouvel, std::vector<uint32_t>* destination,
                                    TypeOptionOperationTableau option);
  // The father's relations with one resource rebuilt.
  void MAJRelationsCoursPereRessource(uint32_t pere, const std::vector<uint32_t>& fils, uint32_t ressource);
  // The child's relation matching relation (same resource, same rank) deleted.
  void SupprimerRelationCoursFils(uint32_t fils, uint32_t ressource, uint32_t rang);
};

}  // namespace tq
