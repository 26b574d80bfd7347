/*
 * Creates, renames and deletes sub-families, each of which stores the number of its family.
 * Deletion also removes the relation records that point to the sub-family, and the array form
 * repeats the single deletion for each number. A rename reads the record, replaces the name in the
 * copy and writes it back, so the family link is kept.
 */
#include "services/business/service_sous_famille.h"

#include <vector>

#include "base/containers/arrays.h"
#include "model/entities/famille.h"
#include "model/entities/relation_famille.h"
#include "model/entities/sous_famille.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"

namespace tq {

Ref<IResultat> TServiceSousFamille::Creer(const std::string& ANom, uint32_t ANumeroFamille, uint32_t& ANumeroCree) {
  TOperationService operation;
  // Checked before anything is built, because the number is stored as is in s.Famille and a wrong
  // one would leave the sub-family without a parent.
  VerifierArticle(GetNetFamille(), ANumeroFamille, 0);
  TypeSousFamilleMemoire s;
  InitialiserSousFamille(s);
  s.Nom = Type_ChaineCourte30::DepuisTexte(ANom);
  s.Famille = ANumeroFamille;
  CreerArticle(GetNetSousFamille(), &s, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceSousFamille::ModifierNom(uint32_t ANumeroSousFamille, const std::string& ANom) {
  TOperationService operation;
  TNetSousFamille* sousFamilles = GetNetSousFamille();
  TypeSousFamilleMemoire s;
  LireArticle(sousFamilles, ANumeroSousFamille, kRefuserArticleParDefaut, &s);
  s.Nom = Type_ChaineCourte30::DepuisTexte(ANom);
  ModifierArticle(sousFamilles, ANumeroSousFamille, &s);
  return nullptr;
}

Ref<IResultat> TServiceSousFamille::Supprimer(uint32_t ANumeroSousFamille) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetSousFamille* sousFamilles = GetNetSousFamille();
  VerifierArticle(sousFamilles, ANumeroSousFamille, kRefuserArticleParDefaut);
  std::vector<uint32_t> relations;
  // The relation numbers are gathered in a separate list before the first deletion, so the loop
  // does not walk the relation table while removing from it.
  ListerRelationsFamilleDeSousFamille(ANumeroSousFamille, relations);
  TNetRelationFamille* appartenances = GetNetRelationFamille();
  for (uint32_t r : relations) SupprimerArticle(appartenances, r);
  // Comes last, so that no relation is left naming a sub-family already gone.
  SupprimerArticle(sousFamilles, ANumeroSousFamille);
  return resultat;
}

Ref<IResultat> TServiceSousFamille::SupprimerTableau(TArrayOfNumero* ATableauSousFamilles,
                                                     TypeOptionOperationTableau AOption) {
  TOperationService operation;
  const std::vector<uint32_t> articles = ArticlesDuTableau(ATableauSousFamilles);
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  // Going through Supprimer makes each sub-family take its own relations with it; a direct
  // SupprimerArticle here would leave them behind.
  return ExecuterTableau(
      GetNetSousFamille(), articles, AOption, [this](uint32_t a, uint32_t&) { return Supprimer(a); }, options);
}

void TServiceSousFamille::DeclarerProxies() {
  DeclarerProxy(IServiceSousFamille::IID, NouveauProxyArticles(InfoInterface<IServiceSousFamille>()));
}

TQ_DECLARER_CLASSE(TServiceSousFamille);

namespace {
const bool gSousFamilleRecense = RecenserService(38, &FabriquerService<TServiceSousFamille>);
}  // namespace

}  // namespace tq
