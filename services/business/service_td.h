// The TD service: TD groups of the partitions on top of the resource
// service's operations, one at a time or one in each of many partitions,
// and their outside-teaching flag (right 23).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/business/service_ressource.h"
#include "services/interfaces/service_td.h"

namespace tq {

class TServiceTD : public TServiceRessource, public virtual IServiceTD {
 public:
  TQ_CLASSE(TServiceTD, TServiceRessource)
  TQ_INTERFACES(TServiceRessource, IServiceTD)
  using TServiceRessource::TServiceRessource;

  Ref<IResultat> Creer(const std::string& ACode, const std::string& ANom, uint32_t ANumeroPartition,
                       bool ACreerRelationsTDs, uint32_t AEffectif, uint32_t& ANumeroCree) override;
  Ref<IResultat> CreerPourTableauPartition(const std::string& ACode, const std::string& ANom,
                                           const std::vector<uint32_t>& ATableauPartition, bool ACreerRelationsTDs,
                                           uint32_t AEffectif, TypeOptionOperationTableau AOption,
                                           std::vector<uint32_t>& ANumerosCrees) override;
  // Written also when the value is unchanged.
  Ref<IResultat> ModifierHorsEnseignement(uint32_t ANumeroRessource, bool AHorsEnseignement) override;
  Ref<IResultat> ModifierHorsEnseignementTableau(const std::vector<uint32_t>& ATabRessources, bool AHorsEnseignement,
                                                 TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
