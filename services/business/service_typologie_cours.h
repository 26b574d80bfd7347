// The course typology service: no right is asked. A new typology takes the
// duration of "Aucun"; a structure change removes the curriculum
// personalisations of the contributions of that type first; a typology
// that courses or contributions carry is kept.
#pragma once

#include <cstdint>
#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_typologie_cours.h"

namespace tq {

class TServiceTypologieCours : public TServicesTQ, public virtual IServiceTypologieCours {
 public:
  TQ_CLASSE(TServiceTypologieCours, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceTypologieCours)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Creer(const std::string& ANom, TypeStructureTypologie AStructure, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroTypologieCours, const std::string& ANom) override;
  Ref<IResultat> ModifierDuree(uint32_t ANumeroTypologieCours, int32_t ADuree) override;
  Ref<IResultat> ModifierStructure(uint32_t ANumeroTypologieCours, TypeStructureTypologie AStructure) override;
  Ref<IResultat> ModifierCouleur(uint32_t ANumeroTypologieCours, int32_t ACouleur) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroTypologieCours) override;
  Ref<IResultat> SupprimerTableau(TArrayOfNumero* ATableauTypologieCours, TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
