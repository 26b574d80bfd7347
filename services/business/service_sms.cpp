/*
 * Records sent SMS messages and keeps their type, status, error text and cost up to date. A
 * message is created either from a ready-made record or from separate values, and in both cases
 * the articles it refers to are verified before it is stored. Later changes read the stored
 * record, alter the fields concerned and write it back. The table methods pass the single-message
 * methods to ExecuterTableau.
 */
#include "services/business/service_sms.h"

#include <cstring>

#include "base/resultats/catalogue.h"
#include "model/entities/eleve.h"
#include "model/entities/ressource.h"
#include "model/entities/sms.h"
#include "replica/base/net_xi.h"
#include "services/business/article_porte.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"

namespace tq {

Ref<IResultat> TServiceSMS::CreerSurModele(TObjetNetArticle* ASMS, uint32_t& ANumeroCree) {
  TOperationService operation;
  TNetSMS* sms = GetNetSMS();
  TypeSMSMemoire s;
  // Copies the carried record into a local one, so the checks and the creation work on the same
  // bytes. EnregistrementPorte is given the expected table and size along with the object.
  std::memcpy(&s, EnregistrementPorte(ASMS, sms, "SMS", sizeof s), sizeof s);
  // The references of the record are checked as a creation checks them.
  VerifierArticle(GetNetSMSType(), s.SMSType, kAccepterNul);
  // The recipient's genre selects the table to check against. When it yields no table, the
  // recipient number is stored without a check.
  if (TNetXi* destinataires = sms->TableDestinataires(s.GenreDestinataire))
    VerifierArticle(destinataires, s.Destinataire, kAccepterNul);
  CreerArticle(sms, &s, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceSMS::Creer(const std::string& APNSMID, double ADateEnvoi, uint32_t ANumeroRessource,
                                  uint32_t ANumeroEleve, int32_t AGenreDestinataire, uint32_t ANumeroSMSType,
                                  const std::string& ATelephone, const std::string& ATexte, uint32_t& ANumeroCree) {
  TOperationService operation;
  // Only one recipient number can be stored, so giving both is refused. Resource 12 with student 0
  // stores 12, and two zeros are accepted and store 0.
  if (ANumeroRessource != 0 && ANumeroEleve != 0)
    Ref<IResultat>(Nouveau<TResultatBaseAnnulationTraitementAvecErreur>())->Declencher();
  if (ATelephone.empty()) Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();
  VerifierArticle(GetNetRessource(), ANumeroRessource, kAccepterNul);
  VerifierArticle(GetNetEleve(), ANumeroEleve, kAccepterNul);
  VerifierArticle(GetNetSMSType(), ANumeroSMSType, kAccepterNul);
  TypeSMSMemoire s;
  InitialiserSMS(s);
  s.PNSMID = ConvertirTexteEnChaine15(APNSMID);
  s.DateEnvoi = ADateEnvoi;
  // Stored as the caller gives it. It must match the kind of number passed, since Destinataire
  // alone does not tell a resource from a student.
  s.GenreDestinataire = AGenreDestinataire;
  s.Destinataire = ANumeroEleve != 0 ? ANumeroEleve : ANumeroRessource;
  s.SMSType = ANumeroSMSType;
  s.Telephone = ConvertirTexteEnChaine20(ATelephone);
  s.Texte = ConvertirTexteEnChaine160(ATexte);
  CreerArticle(GetNetSMS(), &s, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceSMS::Supprimer(uint32_t ANumeroSMS, bool) {
  TOperationService operation;
  VerifierArticle(GetNetSMS(), ANumeroSMS, 0);
  SupprimerArticle(GetNetSMS(), ANumeroSMS);
  return nullptr;
}

Ref<IResultat> TServiceSMS::SupprimerTableau(const std::vector<uint32_t>& ATableauSMS, TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetSMS(), ATableauSMS, AOption, [this](uint32_t s, uint32_t&) { return Supprimer(s, false); }, options);
}

Ref<IResultat> TServiceSMS::ModifierSMSType(uint32_t ANumeroSMSEnvoye, uint32_t ANumeroSMSType) {
  TOperationService operation;
  // A type of 0 is accepted and leaves the message without a type.
  VerifierArticle(GetNetSMSType(), ANumeroSMSType, kAccepterNul);
  TNetSMS* sms = GetNetSMS();
  TypeSMSMemoire s;
  LireArticle(sms, ANumeroSMSEnvoye, kRefuserArticleParDefaut, &s);
  // An unchanged type causes no write.
  if (s.SMSType != ANumeroSMSType) {
    s.SMSType = ANumeroSMSType;
    ModifierArticle(sms, ANumeroSMSEnvoye, &s);
  }
  return nullptr;
}

Ref<IResultat> TServiceSMS::ModifierSMSTypeTableau(const std::vector<uint32_t>& ATableauSMSEnvoyes,
                                                   uint32_t ANumeroSMSType, TypeOptionOperationTableau AOption) {
  return ExecuterTableau(GetNetSMS(), ATableauSMSEnvoyes, AOption,
                         [this, ANumeroSMSType](uint32_t s, uint32_t&) { return ModifierSMSType(s, ANumeroSMSType); });
}

Ref<IResultat> TServiceSMS::ModifierEtat(uint32_t ANumeroSMS, int32_t ACodeStatut, const std::string& AErreur,
                                        double ACout) {
  TOperationService operation;
  TNetSMS* sms = GetNetSMS();
  TypeSMSMemoire s;
  LireArticle(sms, ANumeroSMS, kRefuserArticleParDefaut, &s);
  // The three fields are replaced together on each call, so an earlier error text does not survive
  // a later status.
  s.CodeStatut = ACodeStatut;
  s.Erreur = ConvertirTexteEnChaine100(AErreur);
  s.Cout = ACout;
  ModifierArticle(sms, ANumeroSMS, &s);
  return nullptr;
}

void TServiceSMS::DeclarerProxies() {
  DeclarerProxy(IServiceSMS::IID, NouveauProxyArticles(InfoInterface<IServiceSMS>()));
}

TQ_DECLARER_CLASSE(TServiceSMS);

namespace {
const bool gSMSRecense = RecenserService(47, &FabriquerService<TServiceSMS>);
}  // namespace

}  // namespace tq
