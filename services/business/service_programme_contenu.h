// The contents of the teaching programmes, ranked 1, 2, ... in their
// programme by creation and deletion. No right is asked.
#pragma once

#include <cstdint>
#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_programme_contenu.h"

namespace tq {

class TServiceProgrammeContenu : public TServicesTQ, public virtual IServiceProgrammeContenu {
 public:
  TQ_CLASSE(TServiceProgrammeContenu, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceProgrammeContenu)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Creer(uint32_t ANumeroProgramme, const std::string& ANom, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroProgrammeContenu, const std::string& ANomProgrammeContenu) override;
  Ref<IResultat> ModifierDescription(uint32_t ANumeroProgrammeContenu,
                                     const std::string& ADescriptionProgrammeContenu) override;
  // With inversion the content holding the rank takes the moved one's, both
  // in one transaction; nothing changes when no content holds it.
  Ref<IResultat> ModifierNoOrdre(uint32_t ANumeroProgrammeContenu, int32_t ANoOrdreProgrammeContenu,
                                 bool AAvecInversion) override;
  Ref<IResultat> ModifierNbSeance(uint32_t ANumeroProgrammeContenu, int32_t ANbSeanceProgrammeContenu) override;
  Ref<IResultat> SupprimerTableau(TArrayOfNumero* ATableauProgrammeContenus, TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;

 private:
  Ref<IResultat> SupprimerContenu(uint32_t contenu);
};

}  // namespace tq
