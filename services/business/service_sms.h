// The SMS sent, to a resource or to a student. No right is asked and no
// operation runs in a transaction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_sms.h"

namespace tq {

// Both creation methods return the new article's number through ANumeroCree, and the other methods
// take such numbers back. Refusals are raised, so the single-message methods return a null result
// when they succeed.
class TServiceSMS : public TServicesTQ, public virtual IServiceSMS {
 public:
  TQ_CLASSE(TServiceSMS, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceSMS)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> CreerSurModele(TObjetNetArticle* ASMS, uint32_t& ANumeroCree) override;
  // At most one of ANumeroRessource and ANumeroEleve may be non-zero, and ATelephone must not be
  // empty. ANumeroSMSType may be 0.
  Ref<IResultat> Creer(const std::string& APNSMID, double ADateEnvoi, uint32_t ANumeroRessource, uint32_t ANumeroEleve,
                       int32_t AGenreDestinataire, uint32_t ANumeroSMSType, const std::string& ATelephone,
                       const std::string& ATexte, uint32_t& ANumeroCree) override;
  // AForcerSiParDefaut has no effect here: the implementation leaves the parameter unnamed, and
  // the table deletion passes false.
  Ref<IResultat> Supprimer(uint32_t ANumeroSMS, bool AForcerSiParDefaut) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauSMS, TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierSMSType(uint32_t ANumeroSMSEnvoye, uint32_t ANumeroSMSType) override;
  Ref<IResultat> ModifierSMSTypeTableau(const std::vector<uint32_t>& ATableauSMSEnvoyes, uint32_t ANumeroSMSType,
                                        TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierEtat(uint32_t ANumeroSMS, int32_t ACodeStatut, const std::string& AErreur,
                              double ACout) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
