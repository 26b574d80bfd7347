// The client routines of the subjects, their contributions, the curricula
// and modules, the curriculum personalisations and the calendars. The
// model declares those it calls itself (model/base/crochets_modele.h); they
// are installed in its hooks and not declared again here.
#pragma once

#include <cstdint>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "replica/parameters/designation_utilisateur.h"

namespace tq {

class TArrayOfNumero;
struct TRoutinesParService;

bool ModifierCodeMatiereParService(uint32_t ANumeroMatiere, const TChaineCourte<16>& ACode);
bool ModifierCodeMatiereCouranteParService(const TChaineCourte<16>& ACode);
bool ModifierLibelleMatiereParService(uint32_t ANumeroMatiere, const TChaineCourte<30>& ALibelle);
bool ModifierLibelleMatiereCouranteParService(const TChaineCourte<30>& ALibelle);
bool ModifierNomCompletMatiereParService(uint32_t ANumeroMatiere, const TChaineCourte<65>& ANomComplet);
bool ModifierNomCompletMatiereCouranteParService(const TChaineCourte<65>& ANomComplet);
bool ModifierIdentifiantMatiereParService(uint32_t ANumeroMatiere, const TChaineCourte<80>& AIdentifiant);
bool ModifierIdentifiantMatiereCouranteParService(const TChaineCourte<80>& AIdentifiant);
bool ModifierCoeffMatiereParService(uint32_t ANumeroMatiere, uint32_t ACoeff);
bool ModifierCoeffMatiereCouranteParService(uint32_t ACoeff);
bool ModifierMaxHeuresJourMatiereParService(uint32_t ANumeroMatiere, uint32_t AMaxHeuresJour);
bool ModifierMaxHeuresJourMatiereCouranteParService(uint32_t AMaxHeuresJour);
bool ModifierMaxHeuresHebdoMatiereParService(uint32_t ANumeroMatiere, uint32_t AMaxHeuresHebdo);
bool ModifierMaxHeuresHebdoMatiereCouranteParService(uint32_t AMaxHeuresHebdo);
bool ModifierProprioMatiereParService(uint32_t ANumeroMatiere, const TypeReferenceUtilisateur& AProprietaire);
bool ModifierProprioMatiereCouranteParService(const TypeReferenceUtilisateur& AProprietaire);
// An empty array: true, no call. On failure the subjects in error of the
// service's array result go into AArticlesEnErreur when given.
bool SupprimerTableauMatiereParService(const std::vector<uint32_t>& ATableauMatieres,
                                       TArrayOfNumero* AArticlesEnErreur);
// AGenre: a TypeGenreApport; the new contribution becomes current when
// found.
bool AjouterApportALaMatierePourLElementDuGenreParService(int32_t AQuotite, uint32_t ANumeroMatiere,
                                                          uint32_t ANumeroElement, uint8_t AGenre, uint32_t ANumeroType,
                                                          bool AAvecAjout);
bool ModifierQuotiteApportMatiereParService(uint32_t ANumeroApportMatiere, int32_t ADuree);
bool ModifierQuotiteApportMatiereCourantParService(int32_t ADuree);
bool ModifierTypeApportMatiereParService(uint32_t ANumeroApportMatiere, uint32_t ANumeroType);
bool ModifierTypeApportMatiereCourantParService(uint32_t ANumeroType);
bool ModifierMatiereApportMatiereParService(uint32_t ANumeroApportMatiere, uint32_t ANumeroMatiere);
bool ModifierMatiereApportMatiereCourantParService(uint32_t ANumeroMatiere);
bool SupprimerApportMatiereParService(uint32_t ANumeroApportMatiere);
bool CreerCursusParService(const TChaineCourte<50>& ALibelle, const TChaineCourte<20>& ACode);
bool ModifierLibelleCursusParService(uint32_t ANumeroCursus, const TChaineCourte<50>& ALibelle);
bool ModifierLibelleCursusCourantParService(const TChaineCourte<50>& ALibelle);
bool ModifierCodeCursusParService(uint32_t ANumeroCursus, const TChaineCourte<20>& ACode);
bool ModifierCodeCursusCourantParService(const TChaineCourte<20>& ACode);
bool SupprimerTableauCursusParService(const std::vector<uint32_t>& ATableauCursus);
// The new link becomes current when found.
bool AjouterModuleCursusParService(uint32_t ANumeroCursus, uint32_t ANumeroModule);
bool EnleverModuleCursusParService(uint32_t ANumeroCursus, uint32_t ANumeroModule);
bool CreerModuleAvecCodeParService(const TChaineCourte<50>& ALibelle, const TChaineCourte<20>& ACode);
bool ModifierLibelleModuleParService(uint32_t ANumeroModule, const TChaineCourte<50>& ALibelle);
bool ModifierLibelleModuleCourantParService(const TChaineCourte<50>& ALibelle);
bool ModifierCodeModuleParService(uint32_t ANumeroModule, const TChaineCourte<20>& ACode);
bool ModifierCodeModuleCourantParService(const TChaineCourte<20>& ACode);
bool SupprimerTableauModuleParService(const std::vector<uint32_t>& ATableauModules);
bool MettreA0CalendrierPersonnalisationCursusParService(uint32_t ANumeroPersonnalisationCursus);
bool SupprimerPersonnalisationCursusParService(uint32_t ANumeroPersonnalisationCursus);

// The model's subject routines, into its hooks.
void InstallerRoutinesMatieres(TRoutinesParService& routines);

}  // namespace tq
