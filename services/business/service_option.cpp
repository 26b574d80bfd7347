/*
 * Creates options by calling the creation functions inherited from the resource service with the
 * kind fixed to Option, in one partition or in each of a list. The numbers of the new options come
 * back through the last reference parameter.
 */
#include "services/business/service_option.h"

#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"

namespace tq {

Ref<IResultat> TServiceOption::Creer(const std::string& ACode, const std::string& ANom, uint32_t ANumeroPartition,
                                     uint32_t AEffectif, uint32_t& ANumeroCree) {
  // Declared first so that it outlives the inherited call and spans the whole creation.
  TOperationService operation;
  Ref<IResultat> ignore =
      CreerRessource(TypeGenreRessource::Option, ACode, ANom, "", ANumeroPartition, true, AEffectif, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceOption::CreerPourTableauPartition(const std::string& ACode, const std::string& ANom,
                                                         const std::vector<uint32_t>& ATableauPartition,
                                                         uint32_t AEffectif, TypeOptionOperationTableau AOption,
                                                         std::vector<uint32_t>& ANumerosCrees) {
  TOperationService operation;
  return CreerDansPartitions(TypeGenreRessource::Option, ACode, ANom, ATableauPartition, true, AEffectif, AOption,
                             ANumerosCrees);
}

void TServiceOption::DeclarerProxies() {
  DeclarerProxy(IServiceOption::IID, NouveauProxyArticles(InfoInterface<IServiceOption>()));
}

TQ_DECLARER_CLASSE(TServiceOption);

namespace {
// Nothing reads this flag: its initialiser runs as the program loads and hands over the factory.
const bool gOptionRecense = RecenserService(24, &FabriquerService<TServiceOption>);
}  // namespace

}  // namespace tq
