// The sub-family service: sub-families of a family created, renamed and
// deleted with the elements' assignments to them. While the CFA counters
// are on, the periods of the CFA family are default articles and stay. No
// right is asked.
#pragma once

#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_sous_famille.h"

namespace tq {

class TServiceSousFamille : public TServicesTQ, public virtual IServiceSousFamille {
 public:
  TQ_CLASSE(TServiceSousFamille, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceSousFamille)
  using TServicesTQ::TServicesTQ;

  // Names cut to 30 characters; unique in the family, ignoring case.
  Ref<IResultat> Creer(const std::string& ANom, uint32_t ANumeroFamille, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroSousFamille, const std::string& ANom) override;
  // The assignments first, in one transaction.
  Ref<IResultat> Supprimer(uint32_t ANumeroSousFamille) override;
  Ref<IResultat> SupprimerTableau(TArrayOfNumero* ATableauSousFamilles, TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
