// The half-board service: each operation changes one value of the current
// base's "DP" set through its setter (kept for rollback, sent when the base
// records its changes).
#pragma once

#include "services/framework/services_tq.h"
#include "services/interfaces/service_demi_pension.h"

namespace tq {

class TServiceDemiPension : public TServicesTQ, public virtual IServiceDemiPension {
 public:
  TQ_CLASSE(TServiceDemiPension, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceDemiPension)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> ModifierActivation(bool AActivation) override;
  Ref<IResultat> ModifierDebut(uint32_t ADebut) override;
  Ref<IResultat> ModifierFin(uint32_t AFin) override;
  Ref<IResultat> ModifierDureeService(uint32_t ADureeService) override;
  // The genres, then the half-board on exactly when they are not none.
  Ref<IResultat> ModifierGenresRessources(TypeListeGenreRessource AGenresRessourcesDemiPension) override;
  Ref<IResultat> ModifierRegroupementAutourDP(bool ARegroupement) override;
  Ref<IResultat> ModifierEspacementMinimumClasse(uint32_t AEspacementMinimum) override;
  Ref<IResultat> ModifierEspacementMinimumProfesseur(uint32_t AEspacementMinimum) override;
  Ref<IResultat> ModifierPlaceDemiJournee(uint32_t APlaceDemiJournee) override;
  // A pause outside 1 to 4, or a place above 255, is refused (EResultat)
  // and changes nothing.
  Ref<IResultat> ModifierPauseActive(uint8_t APause, bool AActive) override;
  Ref<IResultat> ModifierPausePlace(uint8_t APause, uint32_t APlace) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
