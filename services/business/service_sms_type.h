// The SMS templates. No right is asked and no operation runs in a
// transaction; a deleted template first leaves the SMS made from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_sms_type.h"

namespace tq {

class TServiceSMSType : public TServicesTQ, public virtual IServiceSMSType {
 public:
  TQ_CLASSE(TServiceSMSType, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceSMSType)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> CreerSurModele(TObjetNetArticle* ASMSType, uint32_t& ANumeroCree) override;
  Ref<IResultat> Creer(int32_t AGenreDestinataire, int32_t ACategorie, const std::string& ALibelle,
                       uint32_t& ANumeroCree) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroSMSType, bool AForcerSiParDefaut) override;
  Ref<IResultat> ModifierLibelle(uint32_t ANumeroSMSType, const std::string& ALibelle) override;
  Ref<IResultat> ModifierTexte(uint32_t ANumeroSMSType, const std::string& ATexte) override;
  Ref<IResultat> ModifierEstDefaut(uint32_t ANumeroSMSType, bool AEstDefaut) override;
  Ref<IResultat> ModifierEstDefautTableau(const std::vector<uint32_t>& ATableauSMSType, bool AEstDefaut,
                                          TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
