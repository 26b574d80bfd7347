// The client routines of the course service. The model declares those it
// calls itself (model/base/crochets_modele.h); they are installed in its
// hooks and not declared again here.
#pragma once

#include <cstdint>
#include <vector>

#include "base/domaines/domaine_hebdomadaire.h"
#include "model/entities/disponibilites.h"
#include "model/entities/etats_cours.h"
#include "model/entities/placement_cours.h"

namespace tq {

class TAssociationCardinalDomaine;
struct TRoutinesParService;

// A course of that subject and duration, its resources on their weeks; true
// when the new course is in the local table, which makes it current.
bool CreerCoursParService(uint32_t ANumeroMatiere, uint32_t ADuree, const TAssociationCardinalDomaine& ARessources,
                          bool AEstVariable, const TypeDomaineHebdomadaire& ADomaine);
bool CreerCoursMobileParService(uint32_t ANumeroMatiere, uint32_t ADuree,
                                const TAssociationCardinalDomaine& ARessources, bool AEstVariable,
                                const TypeDomaineHebdomadaire& ADomainePotentiel, int32_t ANombreSemaine,
                                bool AEstCumulable);
// The course that carries the change (the failure is not tested); 0 when
// the call raises.
uint32_t ModifierMatiereCoursParService(uint32_t ANumeroCours, uint32_t ANumeroMatiere,
                                        const TypeDomaineHebdomadaire& ADomaineTraitement);
// The course that carries the change; ANumeroCours on any failure.
uint32_t ModifierDureeCoursParService(uint32_t ANumeroCours, uint32_t ADuree, bool AParLeHaut, bool AAutoriseSurIndisp,
                                      const TypeDomaineHebdomadaire& ADomaineTraitement);
// The placed course; 0 on failure. AReserve plays no part.
uint32_t ModifierPlaceCoursSurDomaineParService(uint32_t ANumeroCours, uint32_t APlace, TypeEtatCours AEtat,
                                                const TypeDomaineHebdomadaire& ADomaine, bool AForcerSurBleu,
                                                bool AForcerSurRouge, bool APlacementSurJourFerie,
                                                TypeEnsembleEtatCours AEtatsouLeVerrouillageEstActif, bool AReserve,
                                                const TypeDomaineHebdomadaire& ADomaineTraitement);
// ANombreEchecs: the courses in error of the service's array result.
bool SupprimerTableauCoursParService(const std::vector<uint32_t>& ATableauCours, int32_t& ANombreEchecs,
                                     const TypeDomaineHebdomadaire& ADomaineTraitement,
                                     TypeEnsembleEtatCours AEtatsouLeVerrouillageEstActifEnMono);
bool ModifierProprietesPlacementCoursParService(uint32_t ANumeroCours, bool AFractionnable,
                                                TypeMobiliteCours AMobilite);
// No call when nothing is to change (four empty week sets, no new session
// count) or no course is given; the destination is empty on failure.
void ModifierDomainesCoursParService(
    const std::vector<uint32_t>& ATableauCours, const TypeDomaineHebdomadaire& ADPAAjouter,
    const TypeDomaineHebdomadaire& ADPAEnlever, const TypeDomaineHebdomadaire& ADCAAjouter,
    const TypeDomaineHebdomadaire& ADCAEnlever, bool ADAffecteViaPeriode, int32_t ANouvNbSeances, bool AOnForce,
    TypeEnsembleEtatCours AEtatsOuLeVerrouillageEstActifEnMono, bool APlacementSurJourFerie, uint32_t APlaceFutur,
    bool AOnForcePlacementCours, bool ADeplacementDomaineAEnleverVersDomaineAJouter,
    const TypeDomaineHebdomadaire& APeriodeAffichage, std::vector<uint32_t>& ATableauCoursDest);
// The new relation becomes current in its table; true only when found.
bool CreerRelationCoursParService(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                  const TypeDomaineHebdomadaire& ADomaine);
bool SupprimerRelationCoursParService(uint32_t ANumeroRelationCours, bool AAussiLesFils);

// The model's course routines, into its hooks.
void InstallerRoutinesCours(TRoutinesParService& routines);

}  // namespace tq
