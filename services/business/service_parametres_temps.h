// The calendar-parameter service: the first date, the locked weeks and the
// automatic closing of the current base's calendar set. A new first date
// unlocks every week and removes the public holidays outside the new year
// and the reservation requests of its weeks, in one transaction. Closing
// the past weeks locks every week before today's (today from the sets'
// clock).
#pragma once

#include "services/framework/services_tq.h"
#include "services/interfaces/service_parametres_temps.h"

namespace tq {

class TServiceParametresTemps : public TServicesTQ, public virtual IServiceParametresTemps {
 public:
  TQ_CLASSE(TServiceParametresTemps, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceParametresTemps)
  using TServicesTQ::TServicesTQ;

  // The same date again still runs the cascade.
  void ModifierPremiereDate(double ADate) override;
  void ModifierDomaineVerrouillage(const TypeDomaineHebdomadaire& ADomaine) override;
  void ModifierClotureAutomatique(bool AClotureAutomatique) override;
  // Nothing without a calendar set.
  void CloturerLesSemainesEcoulees() override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
