// The weighting service: weightings created, revalued and deleted when no
// course uses them (the default weighting, 36000, stays). No right is asked;
// a repeated value is refused by the table.
#pragma once

#include "services/framework/services_tq.h"
#include "services/interfaces/service_ponderation.h"

namespace tq {

class TServicePonderation : public TServicesTQ, public virtual IServicePonderation {
 public:
  TQ_CLASSE(TServicePonderation, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServicePonderation)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Creer(uint32_t AValeur, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierValeur(uint32_t ANumeroPonderation, uint32_t AValeur) override;
  // Refused (a cancellation) while a course refers to it, by either field.
  Ref<IResultat> Supprimer(uint32_t ANumeroPonderation) override;
  // The courses are walked once for the whole array.
  Ref<IResultat> SupprimerTableau(TArrayOfNumero* ATableauPonderation, TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;

 private:
  void SupprimerSiLibre(uint32_t ponderation, const std::vector<uint32_t>& utilisees);
};

}  // namespace tq
