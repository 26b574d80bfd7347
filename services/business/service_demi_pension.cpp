/*
 * Writes the half-board settings of the current base, one setter call for most operations, and
 * registers the service with its factory and proxy. Operations on a pause first go through a
 * shared range check, so a wrong number is refused before anything is set. Choosing the resource
 * genres is the one operation that changes two values, and it does so in a transaction. The
 * service keeps no state of its own.
 */
#include "services/business/service_demi_pension.h"

#include <cstdint>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "model/settings/parametres_demi_pension.h"
#include "services/framework/creation_services.h"
#include "services/framework/proxy_auto.h"

namespace tq {

TQ_RESSOURCE(ServiceDemiPension, RS_PauseIncorrecte_D, "Numéro de pause incorrect : %d (de 1 à 4).");
TQ_RESSOURCE(ServiceDemiPension, RS_PlaceIncorrecte_D, "Place de pause incorrecte : %d (de 0 à 255).");

namespace {

// Pauses are numbered from 1, so 0 is refused as well as anything above kNombrePauses. The refusal
// text spells out "1 à 4" itself, so a change of the constant needs a change of that text too.
void VerifierPause(uint8_t pause) {
  if (pause < 1 || pause > TParametresDemiPension::kNombrePauses)
    RefuserOperation(Formater(ChargerRessource(ServiceDemiPension_RS_PauseIncorrecte_D), {pause}));
}

}  // namespace

Ref<IResultat> TServiceDemiPension::ModifierActivation(bool AActivation) {
  GetParametresDemiPension()->SetActivation(AActivation);
  return nullptr;
}

Ref<IResultat> TServiceDemiPension::ModifierDebut(uint32_t ADebut) {
  GetParametresDemiPension()->SetDebut(ADebut);
  return nullptr;
}

Ref<IResultat> TServiceDemiPension::ModifierFin(uint32_t AFin) {
  GetParametresDemiPension()->SetFin(AFin);
  return nullptr;
}

Ref<IResultat> TServiceDemiPension::ModifierDureeService(uint32_t ADureeService) {
  GetParametresDemiPension()->SetDuree(ADureeService);
  return nullptr;
}

// The mask also decides the activation, which overwrites whatever ModifierActivation set before: 0
// switches the half-board off, 5 switches it on. The transaction groups the two changes.
Ref<IResultat> TServiceDemiPension::ModifierGenresRessources(TypeListeGenreRessource AGenresRessourcesDemiPension) {
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TParametresDemiPension* dp = GetParametresDemiPension();
  dp->SetGenresRessources(AGenresRessourcesDemiPension);
  dp->SetActivation(AGenresRessourcesDemiPension != 0);
  return resultat;
}

Ref<IResultat> TServiceDemiPension::ModifierRegroupementAutourDP(bool ARegroupement) {
  GetParametresDemiPension()->SetRegroupementAutourDP(ARegroupement);
  return nullptr;
}

Ref<IResultat> TServiceDemiPension::ModifierEspacementMinimumClasse(uint32_t AEspacementMinimum) {
  GetParametresDemiPension()->SetEspacementMinimumClasse(AEspacementMinimum);
  return nullptr;
}

Ref<IResultat> TServiceDemiPension::ModifierEspacementMinimumProfesseur(uint32_t AEspacementMinimum) {
  GetParametresDemiPension()->SetEspacementMinimumProfesseur(AEspacementMinimum);
  return nullptr;
}

Ref<IResultat> TServiceDemiPension::ModifierPlaceDemiJournee(uint32_t APlaceDemiJournee) {
  GetParametresDemiPension()->SetPlaceDemiJournee(APlaceDemiJournee);
  return nullptr;
}

Ref<IResultat> TServiceDemiPension::ModifierPauseActive(uint8_t APause, bool AActive) {
  VerifierPause(APause);
  GetParametresDemiPension()->SetPauseActive(APause, AActive);
  return nullptr;
}

Ref<IResultat> TServiceDemiPension::ModifierPausePlace(uint8_t APause, uint32_t APlace) {
  VerifierPause(APause);
  // The test must come before the cast to uint8_t, which keeps only the low eight bits: 300 would
  // otherwise be stored as 44.
  if (APlace > UINT8_MAX) RefuserOperation(Formater(ChargerRessource(ServiceDemiPension_RS_PlaceIncorrecte_D), {APlace}));
  GetParametresDemiPension()->SetPausePlace(APause, static_cast<uint8_t>(APlace));
  return nullptr;
}

void TServiceDemiPension::DeclarerProxies() {
  auto* proxy = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
  proxy->DeclarerInterface(InfoInterface<IServiceDemiPension>());
  DeclarerProxy(IServiceDemiPension::IID, proxy);
}

TQ_DECLARER_CLASSE(TServiceDemiPension);

namespace {
// The constant exists for its initializer, which registers the factory when the program's static
// objects are built.
const bool gDemiPensionRecense = RecenserService(1, &FabriquerService<TServiceDemiPension>);
}  // namespace

}  // namespace tq
