// The resource-relations service: a resource's relation with itself, and
// the deletion of any relation, after which the groupings, classes, TD
// groups and options it touched recount their head counts. No right is
// asked.
#pragma once

#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_relation_ressources.h"

namespace tq {

class TServiceRelationRessources : public TServicesTQ, public virtual IServiceRelationRessources {
 public:
  TQ_CLASSE(TServiceRelationRessources, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceRelationRessources)
  using TServicesTQ::TServicesTQ;

  // A second relation of the resource with itself is refused by the table.
  Ref<IResultat> Creer(uint32_t ANumeroRessource, uint32_t& ANumeroCree, bool AObligatoire) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroRelationRessources) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauRelationsRessources,
                                  TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
