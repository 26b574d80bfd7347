// The client routines of the civilities, families and sub-families, teacher
// statuses, weightings, programme contents, course typologies, letter
// templates, web-publication variables and SMS templates. The model declares
// those it calls itself (model/base/crochets_modele.h); they are installed
// in its hooks and not declared again here.
#pragma once

#include <cstdint>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "model/entities/famille.h"

namespace tq {

class TArrayOfNumero;
struct TRoutinesParService;

// The element of that number and kind gains (loses) the sub-family; the new
// link becomes current when found.
bool AjouterSousFamilleAElementParService(uint32_t ANumeroSousFamille, uint32_t ANumeroElement,
                                          TypeGenreFamilles AGenre);
bool EnleverSousFamilleAElementParService(uint32_t ANumeroSousFamille, uint32_t ANumeroElement,
                                          TypeGenreFamilles AGenre);
// No element: true, no call.
bool SupprimerTableauRelationsFamilleParService(TArrayOfNumero* ATableauRelationsFamilles);
bool CreerSousFamilleParService(const TChaineCourte<30>& ANom, uint32_t ANumeroFamille);
bool ModifierNomSousFamilleParService(uint32_t ANumeroSousFamille, const TChaineCourte<30>& ANom);
bool ModifierNomSousFamilleCouranteParService(const TChaineCourte<30>& ANom);
// No element: true, no call. On failure the sub-families in error of the
// service's array result go into AArticlesEnErreur when given.
bool SupprimerTableauSousFamilleParService(TArrayOfNumero* ATableauSousFamilles, TArrayOfNumero* AArticlesEnErreur);
bool ModifierValeurPonderationParService(uint32_t ANumeroPonderation, uint32_t AValeur);
bool ModifierValeurPonderationCouranteParService(uint32_t AValeur);
// No element: true, no call.
bool SupprimerTableauPonderationParService(TArrayOfNumero* ATableauPonderation);
bool ModifierNoOrdreProgrammeContenuParService(uint32_t ANumeroProgrammeContenu, int32_t ANoOrdreProgrammeContenu,
                                               bool AAvecInversion);
bool ModifierValeurPublicationSurInternetParService(uint32_t ANumeroPublicationSurInternet,
                                                    const TChaineCourte<255>& AValeur, bool AModifie);
bool ModifierPubliePublicationSurInternetParService(uint32_t ANumeroPublicationSurInternet, bool APublie,
                                                    bool AModifie);
bool SupprimerPublicationSurInternetParService(uint32_t ANumeroPublicationSurInternet);
// An SMS template made on the record of that template; false, without a
// call, when it does not exist. The new template becomes current when found.
bool CreerSMSTypeSurModeleParService(uint32_t ANumeroModele);

// The model's routines of these entities, into its hooks.
void InstallerRoutinesAutres(TRoutinesParService& routines);

}  // namespace tq
