// The service that receives the entries of a form typed in a browser; this
// program does nothing with them.
#pragma once

#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_filaro.h"

namespace tq {

class TServiceFilaro : public TServicesTQ, public virtual IServiceFilaro {
 public:
  TQ_CLASSE(TServiceFilaro, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceFilaro)
  using TServicesTQ::TServicesTQ;

  // Nil; nothing changes.
  Ref<IResultat> TraiterSaisiesNet(const std::u16string& AXMSaisies, TDictionnaireFlux* ADictionnaireFlux) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
