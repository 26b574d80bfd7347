/*
 * Civilities are short named records that teachers and students refer to by number. Creation and
 * renaming fill a local record and write it through the table. Deletion has to free the number
 * first: it looks up the teachers and students that hold it, hands them to their own services with
 * the default civility, then removes the article, all under one transaction guard.
 */
#include "services/business/service_civilite.h"

#include "model/entities/civilite.h"
#include "model/entities/eleve.h"
#include "model/entities/ressource.h"
#include "replica/base/net_xi.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"
#include "services/interfaces/service_eleve.h"
#include "services/interfaces/service_professeur.h"

namespace tq {

Ref<IResultat> TServiceCivilite::Creer(const std::string& ANom, uint32_t& ANumeroCree) {
  TOperationService operation;
  TypeCiviliteMemoire c;
  // The record is a plain local, so it is emptied before the name is set; otherwise its other
  // fields could be stored with indeterminate values.
  ViderEnregistrementCivilite(c);
  SetNomCivilite(c, ANom);
  CreerArticle(GetNetCivilite(), &c, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceCivilite::ModifierNom(uint32_t ANumeroCivilite, const std::string& ANom) {
  TOperationService operation;
  TNetCivilite* civilites = GetNetCivilite();
  TypeCiviliteMemoire c;
  LireArticle(civilites, ANumeroCivilite, kRefuserArticleParDefaut, &c);
  SetNomCivilite(c, ANom);
  ModifierArticle(civilites, ANumeroCivilite, &c);
  return nullptr;
}

Ref<IResultat> TServiceCivilite::Supprimer(uint32_t ANumeroCivilite) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetCivilite* civilites = GetNetCivilite();
  // Comes before the reassignments, so a refusal is raised while teachers and students are still
  // unchanged.
  VerifierArticle(civilites, ANumeroCivilite, kRefuserArticleParDefaut);
  // Read once and used for both groups, so teachers and students end on the same civility.
  const uint32_t parDefaut = civilites->GetCiviliteParDefaut();
  if (std::vector<uint32_t> professeurs; ListerProfesseursDeCivilite(ANumeroCivilite, professeurs) > 0) {
    Ref<IServiceProfesseur> service;
    GetServiceProfesseurDeListe(ListeProxies(), service);
    service->ModifierCiviliteDuTableau(professeurs, parDefaut, OOT_AnnulerSiErreur);
  }
  if (std::vector<uint32_t> eleves; ListerElevesDeLaCivilite(ANumeroCivilite, eleves) > 0) {
    Ref<IServiceEleve> service;
    GetServiceEleveDeListe(ListeProxies(), service);
    service->ModifierCiviliteTableau(eleves, parDefaut, OOT_AnnulerSiErreur);
  }
  SupprimerArticle(civilites, ANumeroCivilite);
  return resultat;
}

Ref<IResultat> TServiceCivilite::SupprimerTableau(const std::vector<uint32_t>& ATableauCivilites,
                                                  TypeOptionOperationTableau AOption) {
  // No operation is opened here: each call of Supprimer opens its own, with its own transaction
  // guard.
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetCivilite(), ATableauCivilites, AOption, [this](uint32_t a, uint32_t&) { return Supprimer(a); },
      options);
}

void TServiceCivilite::DeclarerProxies() {
  DeclarerProxy(IServiceCivilite::IID, NouveauProxyArticles(InfoInterface<IServiceCivilite>()));
}

TQ_DECLARER_CLASSE(TServiceCivilite);

namespace {
const bool gCiviliteRecense = RecenserService(10, &FabriquerService<TServiceCivilite>);
}  // namespace

}  // namespace tq
