// The grouping service: groupings on top of the resource service's
// operations, with their components (classes, TD groups, options) put on
// and taken off the grouping's child and simple courses, and the recount of
// every grouping's head count. No right of its own.
#pragma once

#include <cstdint>
#include <string>

#include "services/business/service_ressource.h"
#include "services/interfaces/service_groupe.h"

namespace tq {

class TServiceGroupe : public TServiceRessource, public virtual IServiceGroupe {
 public:
  TQ_CLASSE(TServiceGroupe, TServiceRessource)
  TQ_INTERFACES(TServiceRessource, IServiceGroupe)
  using TServiceRessource::TServiceRessource;

  Ref<IResultat> Creer(const std::string& ACode, const std::string& ANom, uint32_t AEffectif,
                       uint32_t& ANumeroCree) override;
  // A protected course of the grouping refuses the component, unless its
  // group check corrected it.
  Ref<IResultat> AjouterComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) override;
  // Protected courses are skipped silently.
  Ref<IResultat> SoustraireComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) override;
  Ref<IResultat> MettreAJourEffectifCalculeTousLesGroupes(TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;

 private:
  // The component and the grouping read; both kinds checked.
  void LireComposanteEtGroupe(uint32_t composante, uint32_t groupe);
  // The child and simple courses of the grouping on any valid week.
  std::vector<uint32_t> CoursSuivantLeGroupe(uint32_t groupe);
};

}  // namespace tq
