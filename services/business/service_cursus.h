// The curriculum and module services: labels and codes (right 38 to
// create, 39 to delete, 40 for any other change), a module added to a
// curriculum only when no (subject, typology) pair of its contributions is
// already there, and the cascades of the deletions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_cursus.h"
#include "services/interfaces/service_module.h"

namespace tq {

// Implements the curriculum interface. AjouterModule and EnleverModule work on the link between a
// curriculum and a module and never create or delete either record, while Supprimer calls
// EnleverTableauModule to clear the links before the curriculum goes.
class TServiceCursus : public TServicesTQ, public virtual IServiceCursus {
 public:
  TQ_CLASSE(TServiceCursus, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceCursus)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Creer(const std::string& ALibelle, const std::string& ACode, uint32_t& ANumeroCree) override;
  Ref<IResultat> AjouterModule(uint32_t ANumeroCursus, uint32_t ANumeroModule, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierLibelle(uint32_t ANumeroCursus, const std::string& ALibelle) override;
  Ref<IResultat> ModifierCode(uint32_t ANumeroCursus, const std::string& ACode) override;
  // Refused while the curriculum has a class; its resources are detached, not deleted.
  Ref<IResultat> Supprimer(uint32_t ANumeroCursus) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauCursus,
                                  TypeOptionOperationTableau AOption) override;
  // Expects both records to exist, and removes the link together with what was personalised on the
  // module's contributions.
  Ref<IResultat> EnleverModule(uint32_t ANumeroCursus, uint32_t ANumeroModule) override;
  Ref<IResultat> EnleverTableauModule(uint32_t ANumeroCursus, const std::vector<uint32_t>& ATableauModule,
                                      TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;
};

// Implements the module interface with the same three rights as the curricula. It does not handle
// links: they are made and removed by TServiceCursus.
class TServiceModule : public TServicesTQ, public virtual IServiceModule {
 public:
  TQ_CLASSE(TServiceModule, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceModule)
  using TServicesTQ::TServicesTQ;

  // Same path as CreerAvecCode, for callers that have no code to give.
  Ref<IResultat> Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  Ref<IResultat> CreerAvecCode(const std::string& ALibelle, const std::string& ACode, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierLibelle(uint32_t ANumeroModule, const std::string& ALibelle) override;
  Ref<IResultat> ModifierCode(uint32_t ANumeroModule, const std::string& ACode) override;
  // Refused as long as a curriculum contains the module, so the links have to be removed
  // beforehand.
  Ref<IResultat> Supprimer(uint32_t ANumeroModule) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauModules,
                                  TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
