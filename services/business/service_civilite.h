// The civility service: creates, renames and deletes the civilities of the
// current base. It tests no right. A default civility is never renamed nor
// deleted; a deletion first gives the default civility to the teachers and
// students that had it, through their services, in one transaction.
#pragma once

#include <string>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_civilite.h"

namespace tq {

class TServiceCivilite : public TServicesTQ, public virtual IServiceCivilite {
 public:
  TQ_CLASSE(TServiceCivilite, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceCivilite)
  using TServicesTQ::TServicesTQ;

  // The name cut to its first 5 characters.
  Ref<IResultat> Creer(const std::string& ANom, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroCivilite, const std::string& ANom) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroCivilite) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauCivilites,
                                  TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
