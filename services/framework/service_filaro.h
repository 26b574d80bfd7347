// The service that receives the entries of a form typed in a browser; this
// program does nothing with them.
#pragma once

#include <string>

#include "services/framework/services_base.h"
#include "services/interfaces/service_filaro.h"

namespace tq {

class TServiceFilaro : public TServicesBase, public virtual IServiceFilaro {
 public:
  TQ_CLASSE(TServiceFilaro, TServicesBase)
  TQ_INTERFACES(TServicesBase, IServiceFilaro)
  using TServicesBase::TServicesBase;

  // Nil; nothing changes.
  Ref<IResultat> TraiterSaisiesNet(const std::u16string& AXMSaisies, TDictionnaireFlux* ADictionnaireFlux) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
