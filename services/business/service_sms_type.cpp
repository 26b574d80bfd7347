/*
 * Creates, edits and deletes SMS template records, each handled as a TypeSMSTypeMemoire from the
 * table GetNetSMSType returns. An edit reads the whole record into a local copy, changes one field
 * and writes the whole copy back, so the other fields keep the values just read. Deletion first
 * goes through the SMS service to take the template off the messages that refer to it. The methods
 * working on one template return null once done, and a creation gives its number back through
 * ANumeroCree.
 */
#include "services/business/service_sms_type.h"

#include <cstring>

#include "model/entities/sms.h"
#include "replica/base/net_xi.h"
#include "services/business/article_porte.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_sms.h"

namespace tq {

Ref<IResultat> TServiceSMSType::CreerSurModele(TObjetNetArticle* ASMSType, uint32_t& ANumeroCree) {
  TOperationService operation;
  TNetSMSType* modeles = GetNetSMSType();
  TypeSMSTypeMemoire s;
  // The record is copied into s, so CreerArticle works from a local. The size given to
  // EnregistrementPorte is also the one memcpy reads; the two must stay equal.
  std::memcpy(&s, EnregistrementPorte(ASMSType, modeles, "SMSTYPE", sizeof s), sizeof s);
  CreerArticle(modeles, &s, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceSMSType::Creer(int32_t AGenreDestinataire, int32_t ACategorie, const std::string& ALibelle,
                                      uint32_t& ANumeroCree) {
  TOperationService operation;
  TypeSMSTypeMemoire s;
  // Runs before the assignments: it prepares the fields the caller does not supply, and run later
  // it could overwrite the three that are set here.
  InitialiserSMSType(s);
  s.Destinataire = AGenreDestinataire;
  s.Categorie = ACategorie;
  s.Libelle = ConvertirTexteEnChaine20(ALibelle);
  CreerArticle(GetNetSMSType(), &s, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceSMSType::Supprimer(uint32_t ANumeroSMSType, bool) {
  TOperationService operation;
  TNetSMSType* modeles = GetNetSMSType();
  VerifierArticle(modeles, ANumeroSMSType, 0);
  std::vector<uint32_t> sms;
  ListerSMSDuType(ANumeroSMSType, sms);
  if (!sms.empty()) {
    Ref<IServiceSMS> service;
    GetServiceSMSDeListe(ListeProxies(), service);
    // Template number 0 detaches the messages. This must precede SupprimerArticle, or they would
    // still carry the number of a deleted template.
    Ref<IResultat> detaches = service->ModifierSMSTypeTableau(sms, 0, OOT_ContinuerSiErreur);
  }
  SupprimerArticle(modeles, ANumeroSMSType);
  return nullptr;
}

Ref<IResultat> TServiceSMSType::ModifierLibelle(uint32_t ANumeroSMSType, const std::string& ALibelle) {
  TOperationService operation;
  TypeSMSTypeMemoire s;
  LireArticle(GetNetSMSType(), ANumeroSMSType, kRefuserArticleParDefaut, &s);
  s.Libelle = ConvertirTexteEnChaine20(ALibelle);
  ModifierArticle(GetNetSMSType(), ANumeroSMSType, &s);
  return nullptr;
}

Ref<IResultat> TServiceSMSType::ModifierTexte(uint32_t ANumeroSMSType, const std::string& ATexte) {
  TOperationService operation;
  TypeSMSTypeMemoire s;
  LireArticle(GetNetSMSType(), ANumeroSMSType, kRefuserArticleParDefaut, &s);
  s.Texte = ConvertirTexteEnChaine160(ATexte);
  ModifierArticle(GetNetSMSType(), ANumeroSMSType, &s);
  return nullptr;
}

Ref<IResultat> TServiceSMSType::ModifierEstDefaut(uint32_t ANumeroSMSType, bool AEstDefaut) {
  TOperationService operation;
  TypeSMSTypeMemoire s;
  LireArticle(GetNetSMSType(), ANumeroSMSType, kRefuserArticleParDefaut, &s);
  s.EstDefaut = AEstDefaut ? 1 : 0;
  ModifierArticle(GetNetSMSType(), ANumeroSMSType, &s);
  return nullptr;
}

Ref<IResultat> TServiceSMSType::ModifierEstDefautTableau(const std::vector<uint32_t>& ATableauSMSType, bool AEstDefaut,
                                                         TypeOptionOperationTableau AOption) {
  // Each number goes through ModifierEstDefaut, with its own read and write of the record.
  return ExecuterTableau(GetNetSMSType(), ATableauSMSType, AOption,
                         [this, AEstDefaut](uint32_t s, uint32_t&) { return ModifierEstDefaut(s, AEstDefaut); });
}

void TServiceSMSType::DeclarerProxies() {
  DeclarerProxy(IServiceSMSType::IID, NouveauProxyArticles(InfoInterface<IServiceSMSType>()));
}

TQ_DECLARER_CLASSE(TServiceSMSType);

namespace {
const bool gSMSTypeRecense = RecenserService(46, &FabriquerService<TServiceSMSType>);
}  // namespace

}  // namespace tq
