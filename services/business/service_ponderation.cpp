/*
 * Creates, revalues and deletes weighting records, refusing to delete one that a course still
 * refers to. Both deletions end in the same private step, which looks the number up in a sorted
 * list of the weightings in use. The single deletion builds that list for its one number; the
 * array deletion builds it once and lends it to each element. The list is a snapshot taken before
 * the first deletion, so it holds only while the courses' references do not change during the run.
 */
#include "services/business/service_ponderation.h"

#include <algorithm>
#include <vector>

#include "base/containers/arrays.h"
#include "base/resultats/catalogue.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/cours.h"
#include "model/entities/ponderation.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"

namespace tq {

namespace {

// The weightings the courses refer to, sorted, each once: one walk of the
// courses, whatever the number of weightings asked about.
std::vector<uint32_t> PonderationsUtilisees(TNetCours* cours) {
  std::vector<uint32_t> utilisees;
  // Without a course table or its Xi the list comes back empty, and SupprimerSiLibre then finds no
  // weighting in use.
  if (!cours || !cours->GetXi()) return utilisees;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, cours->GetXi(), 0);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto* c = static_cast<const TypeCoursMemoire*>(adresse);
    // A course holds two references, and zero in either means none, so it is left out of the list.
    for (uint32_t p : {c->Ponderation, c->PonderationT2})
      if (p) utilisees.push_back(p);
  }
  std::sort(utilisees.begin(), utilisees.end());
  // unique merges neighbours only, hence the sort before it: {7, 3, 7} becomes {3, 7, 7}, then {3,
  // 7}.
  utilisees.erase(std::unique(utilisees.begin(), utilisees.end()), utilisees.end());
  return utilisees;
}

}  // namespace

Ref<IResultat> TServicePonderation::Creer(uint32_t AValeur, uint32_t& ANumeroCree) {
  TOperationService operation;
  TypePonderationMemoire p;
  ViderEnregistrementPonderation(p);
  p.Valeur = AValeur;
  CreerArticle(GetNetPonderation(), &p, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServicePonderation::ModifierValeur(uint32_t ANumeroPonderation, uint32_t AValeur) {
  TOperationService operation;
  TNetPonderation* ponderations = GetNetPonderation();
  TypePonderationMemoire p;
  // The whole record is read first, so that writing it back changes Valeur alone.
  LireArticle(ponderations, ANumeroPonderation, kRefuserArticleParDefaut, &p);
  p.Valeur = AValeur;
  ModifierArticle(ponderations, ANumeroPonderation, &p);
  return nullptr;
}

// utilisees must be sorted, as PonderationsUtilisees leaves it, or the binary search may miss a
// weighting in use.
void TServicePonderation::SupprimerSiLibre(uint32_t ponderation, const std::vector<uint32_t>& utilisees) {
  TNetPonderation* ponderations = GetNetPonderation();
  VerifierArticle(ponderations, ponderation, kRefuserArticleParDefaut);
  if (std::binary_search(utilisees.begin(), utilisees.end(), ponderation))
    Ref<IResultat>(Nouveau<TResultatBaseAnnulationElementAffecteAAutreElement>())->Declencher();
  SupprimerArticle(ponderations, ponderation);
}

Ref<IResultat> TServicePonderation::Supprimer(uint32_t ANumeroPonderation) {
  TOperationService operation;
  // Checked before the walk: an unknown weighting costs no walk.
  VerifierArticle(GetNetPonderation(), ANumeroPonderation, kRefuserArticleParDefaut);
  SupprimerSiLibre(ANumeroPonderation, PonderationsUtilisees(GetNetCours()));
  return nullptr;
}

Ref<IResultat> TServicePonderation::SupprimerTableau(TArrayOfNumero* ATableauPonderation,
                                                     TypeOptionOperationTableau AOption) {
  TOperationService operation;
  const std::vector<uint32_t> articles = ArticlesDuTableau(ATableauPonderation);
  const std::vector<uint32_t> utilisees = articles.empty() ? std::vector<uint32_t>{} : PonderationsUtilisees(GetNetCours());
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  // A weighting that courses use is refused, listed once, among the refused.
  options.refusSansErreur = true;
  return ExecuterTableau(
      GetNetPonderation(), articles, AOption,
      [&](uint32_t a, uint32_t&) -> Ref<IResultat> {
        SupprimerSiLibre(a, utilisees);
        return nullptr;
      },
      options);
}

void TServicePonderation::DeclarerProxies() {
  DeclarerProxy(IServicePonderation::IID, NouveauProxyArticles(InfoInterface<IServicePonderation>()));
}

TQ_DECLARER_CLASSE(TServicePonderation);

namespace {
// The constant exists for its initialiser, which registers the factory while the program's static
// objects are set up.
const bool gPonderationRecense = RecenserService(28, &FabriquerService<TServicePonderation>);
}  // namespace

}  // namespace tq
