// The teacher-status settings service: each operation changes one value of
// the current base's "STPR" set through its setter.
#pragma once

#include "services/framework/services_tq.h"
#include "services/interfaces/service_parametres_statut_professeur.h"

namespace tq {

class TServiceParametresStatutProfesseur : public TServicesTQ, public virtual IServiceParametresStatutProfesseur {
 public:
  TQ_CLASSE(TServiceParametresStatutProfesseur, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceParametresStatutProfesseur)
  using TServicesTQ::TServicesTQ;

  // The flag, and the default contribution turned between weekly and yearly
  // (times 52, or div 52), both in one transaction; nothing for the current
  // flag. A yearly contribution that 32 bits cannot hold is refused
  // (EResultat) before anything changes.
  Ref<IResultat> ModifierApportEnAnnuel(bool AApportEnAnnuel) override;
  Ref<IResultat> ModifierApportParDefaut(int32_t AApport) override;
  Ref<IResultat> ModifierNbMoisParDefaut(int32_t ANbMois) override;
  Ref<IResultat> ModifierT3MinParDefaut(int32_t AT3Min) override;
  Ref<IResultat> ModifierCycleT1(int32_t ACycleT1) override;
  Ref<IResultat> ModifierSeuilHSS(int32_t ASeuil) override;
  Ref<IResultat> ModifierMaxHSS(int32_t ASeuil) override;
  Ref<IResultat> ModifierSeuilHSA(int32_t ASeuil) override;
  Ref<IResultat> ModifierMaxHSA(int32_t ASeuil) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
