// The course-grouping service: groupings named by 8 characters (unique
// ignoring case, refused by the table), deleted once no course uses them.
// No right is asked.
#pragma once

#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_regroupement_cours.h"

namespace tq {

class TServiceRegroupementCours : public TServicesTQ, public virtual IServiceRegroupementCours {
 public:
  TQ_CLASSE(TServiceRegroupementCours, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceRegroupementCours)
  using TServicesTQ::TServicesTQ;

  // The name cut to 8 characters.
  Ref<IResultat> Creer(const std::string& ANom, uint32_t& ANumeroCree) override;
  // TResultatBaseElementAffecteAAutreElement while a course uses it.
  Ref<IResultat> Supprimer(uint32_t ANumeroRegroupementCours) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
