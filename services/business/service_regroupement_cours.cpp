/*
 * Creates course groupings and deletes those that no course uses, the check on courses being made
 * here before the table is touched.
 */
#include "services/business/service_regroupement_cours.h"

#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/cours.h"
#include "model/entities/regroupement_cours.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"

namespace tq {

Ref<IResultat> TServiceRegroupementCours::Creer(const std::string& ANom, uint32_t& ANumeroCree) {
  TOperationService operation;
  TypeRegroupementCoursMemoire r;
  // The record is initialised before the name is set, so the other fields do not depend on what
  // the stack held.
  InitialiserRegroupement(r);
  r.Nom = ChaineCourte8DeTexte(ANom);
  CreerArticle(GetNetRegroupementCours(), &r, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceRegroupementCours::Supprimer(uint32_t ANumeroRegroupementCours) {
  TOperationService operation;
  TNetRegroupementCours* regroupements = GetNetRegroupementCours();
  // The grouping's existence is checked first, so an unknown number is not mistaken for a grouping
  // without courses.
  VerifierArticle(regroupements, ANumeroRegroupementCours, 0);
  // A single course is enough to refuse: the exception leaves before SupprimerArticle, and no
  // course keeps the number of a deleted grouping.
  if (std::vector<uint32_t> cours; ListerCoursDeRegroupement(ANumeroRegroupementCours, cours) > 0)
    Ref<IResultat>(Nouveau<TResultatBaseElementAffecteAAutreElement>())->Declencher();
  SupprimerArticle(regroupements, ANumeroRegroupementCours);
  return nullptr;
}

void TServiceRegroupementCours::DeclarerProxies() {
  DeclarerProxy(IServiceRegroupementCours::IID, NouveauProxyArticles(InfoInterface<IServiceRegroupementCours>()));
}

TQ_DECLARER_CLASSE(TServiceRegroupementCours);

namespace {
const bool gRegroupementCoursRecense = RecenserService(33, &FabriquerService<TServiceRegroupementCours>);
}  // namespace

}  // namespace tq
