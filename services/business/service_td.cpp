/*
 * Adds the TD kind to the general resource service. Creation, in one partition or several, passes
 * TypeGenreRessource::TD to the inherited methods, which do the work. Changing the
 * outside-teaching flag is done here, on the shared resource table, so it has to check both the
 * right and the kind of the resource.
 */
#include "services/business/service_td.h"

#include "base/resultats/catalogue.h"
#include "model/entities/ressource.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"

namespace tq {

namespace {

constexpr int kDroitModificationTD = 23;

}  // namespace

Ref<IResultat> TServiceTD::Creer(const std::string& ACode, const std::string& ANom, uint32_t ANumeroPartition,
                                 bool ACreerRelationsTDs, uint32_t AEffectif, uint32_t& ANumeroCree) {
  TOperationService operation;
  // The caller gets the new number through ANumeroCree; the result object stays in this method.
  Ref<IResultat> ignore = CreerRessource(TypeGenreRessource::TD, ACode, ANom, "", ANumeroPartition, ACreerRelationsTDs,
                                         AEffectif, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceTD::CreerPourTableauPartition(const std::string& ACode, const std::string& ANom,
                                                     const std::vector<uint32_t>& ATableauPartition,
                                                     bool ACreerRelationsTDs, uint32_t AEffectif,
                                                     TypeOptionOperationTableau AOption,
                                                     std::vector<uint32_t>& ANumerosCrees) {
  TOperationService operation;
  return CreerDansPartitions(TypeGenreRessource::TD, ACode, ANom, ATableauPartition, ACreerRelationsTDs, AEffectif,
                             AOption, ANumerosCrees);
}

Ref<IResultat> TServiceTD::ModifierHorsEnseignement(uint32_t ANumeroRessource, bool AHorsEnseignement) {
  TOperationService operation;
  // Comes before the read, so a user without the right is refused whatever number is given.
  TOperationService::VerifierDroit(kDroitModificationTD);
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, r);
  // Resources of other kinds live in the same table and a number alone does not tell them apart.
  // Without this test the flag could be written on a resource that is not a TD.
  if (r.Genre != GenreTD) RefuserAvec<TResultatBaseContexteIncorrect>();
  r.HorsEnseignement = AHorsEnseignement;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  return nullptr;
}

Ref<IResultat> TServiceTD::ModifierHorsEnseignementTableau(const std::vector<uint32_t>& ATabRessources,
                                                           bool AHorsEnseignement, TypeOptionOperationTableau AOption) {
  TOperationService operation;
  // No check is made at this level: the right and the kind are tested again for each resource by
  // ModifierHorsEnseignement. The lambda captures by reference, so ModifierTableau must call it
  // before returning.
  return ModifierTableau(ATabRessources, AOption,
                         [&](uint32_t r) { return ModifierHorsEnseignement(r, AHorsEnseignement); });
}

void TServiceTD::DeclarerProxies() {
  DeclarerProxy(IServiceTD::IID, NouveauProxyArticles(InfoInterface<IServiceTD>()));
}

TQ_DECLARER_CLASSE(TServiceTD);

namespace {
const bool gTDRecense = RecenserService(40, &FabriquerService<TServiceTD>);
}  // namespace

}  // namespace tq
