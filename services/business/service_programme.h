// The teaching programmes of the resources, each bound at most to one
// teaching service (a subject with its resources and teachers). No right
// is asked.
#pragma once

#include <cstdint>
#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_programme.h"

namespace tq {

class TServiceProgramme : public TServicesTQ, public virtual IServiceProgramme {
 public:
  TQ_CLASSE(TServiceProgramme, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceProgramme)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Creer(uint32_t ANumeroRessource, const std::string& ANom, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroProgramme, const std::string& ANomProgramme) override;
  Ref<IResultat> ModifierDeploiement(uint32_t ANumeroProgramme, const bool& AEstDeploye) override;
  Ref<IResultat> SupprimerTableau(TArrayOfNumero* ATableauProgrammes, TypeOptionOperationTableau AOption) override;
  // Every resource is checked before anything changes; a resource given
  // twice still fails at its second link, the links before it kept.
  Ref<IResultat> AssocierUnService(uint32_t ANumeroProgramme, TArrayOfNumero* ATableauRessource,
                                   TArrayOfNumero* ATableauProf, uint32_t ANumeroMatiere) override;
  Ref<IResultat> EnleverLeServiceAssocie(uint32_t ANumeroProgramme) override;

 protected:
  void DeclarerProxies() override;

 private:
  void AffecterMatiere(uint32_t programme, uint32_t matiere);
  Ref<IResultat> SupprimerProgramme(uint32_t programme);
};

}  // namespace tq
