// The configuration-parameter service: each operation sets one parameter of
// the current base's "CFG" set. The management by students and by entered
// head counts also recompute the groups' head counts through the group
// service; leaving the management by students removes the part links
// between resources of different owners. Those cascades run in one
// transaction with the setting.
#pragma once

#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_parametres_configuration.h"

namespace tq {

class TServiceParametresConfiguration : public TServicesTQ, public virtual IServiceParametresConfiguration {
 public:
  TQ_CLASSE(TServiceParametresConfiguration, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceParametresConfiguration)
  using TServicesTQ::TServicesTQ;

  void ModifierLienSelonAutresClasses(bool ALiensSelonAutresClasses) override;
  void ModifierActivationModuleEtCursus(bool AModulesEtCursusActives) override;
  void ModifierSuiviModificationPageHTML(bool ASuiviModificationPageHTML) override;
  void ModifierActivationCFA(bool AActivationCFA) override;
  void ModifierFichierRacineHTML(const std::string& AFichierRacineHTML) override;
  void ModifierGestionParEleves(bool AGestionParEleves) override;
  void ModifierGestionEffectif(bool AGestionEffectif) override;
  void ModifierConserverTrace(bool AConserverTrace) override;
  void ModifierJoursConservationJournal(uint32_t ANbJoursConservations) override;
  // Does nothing.
  void SupprimerLesJournauxInutiles() override;
  void ModifierIndicatifSMSDefaut(const std::string& AIndicatifSMS) override;

 protected:
  void DeclarerProxies() override;

 private:
  void MettreAJourEffectifsDesGroupes();
};

}  // namespace tq
