/*
 * Each function fetches a service from the caller's list into a Ref and makes a single call on it
 * with OOT_AnnulerSiErreur. No result is checked here, so a failure reaches the caller only as an
 * exception.
 */
#include "services/business/cascades.h"

#include "model/entities/apport_matiere.h"
#include "model/entities/famille.h"
#include "model/entities/numero_genre_famille.h"
#include "services/interfaces/service_apport_matiere.h"
#include "services/interfaces/service_famille.h"
#include "services/interfaces/service_personnalisation_cursus.h"

namespace tq {

// Number and genre travel in one object, which the Ref keeps alive during the call.
void EnleverSousFamillesDeLElement(TListeProxiesServicesInvocables* liste, uint32_t element, uint8_t genreFamille) {
  Ref<IServiceFamille> familles;
  GetServiceFamilleDeListe(liste, familles);
  Ref<TNumeroEtGenreFamille> paire(Nouveau<TNumeroEtGenreFamille>());
  paire->Numero = element;
  // The parameter is a plain uint8_t, which spares the header the model's includes; the enum is
  // restored here.
  paire->Genre = static_cast<TypeGenreFamilles>(genreFamille);
  familles->EnleverSousFamillesAElementDuGenre(paire.get(), OOT_AnnulerSiErreur);
}

void SupprimerApportsDeLElement(TListeProxiesServicesInvocables* liste, uint32_t element, uint8_t genreApport) {
  Ref<IServiceApportMatiere> apports;
  GetServiceApportMatiereDeListe(liste, apports);
  Ref<TNumeroEtGenreApport> paire(Nouveau<TNumeroEtGenreApport>());
  paire->Numero = element;
  paire->Genre = genreApport;
  apports->SupprimerApportsDeLElementDuGenre(paire.get(), OOT_AnnulerSiErreur);
}

// No genre is involved, so the number is passed directly.
void EnleverPersonnalisationsDApport(TListeProxiesServicesInvocables* liste, uint32_t apport) {
  Ref<IServicePersonnalisationCursus> personnalisations;
  GetServicePersonnalisationCursusDeListe(liste, personnalisations);
  personnalisations->EnleverTousDApport(apport, OOT_AnnulerSiErreur);
}

}  // namespace tq
