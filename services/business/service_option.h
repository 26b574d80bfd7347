// The option service: options of the partitions on top of the resource
// service's operations, one at a time or one in each of many partitions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/business/service_ressource.h"
#include "services/interfaces/service_option.h"

namespace tq {

class TServiceOption : public TServiceRessource, public virtual IServiceOption {
 public:
  TQ_CLASSE(TServiceOption, TServiceRessource)
  TQ_INTERFACES(TServiceRessource, IServiceOption)
  using TServiceRessource::TServiceRessource;

  Ref<IResultat> Creer(const std::string& ACode, const std::string& ANom, uint32_t ANumeroPartition, uint32_t AEffectif,
                       uint32_t& ANumeroCree) override;
  Ref<IResultat> CreerPourTableauPartition(const std::string& ACode, const std::string& ANom,
                                           const std::vector<uint32_t>& ATableauPartition, uint32_t AEffectif,
                                           TypeOptionOperationTableau AOption,
                                           std::vector<uint32_t>& ANumerosCrees) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
