/*
 * Writes configuration parameters into the settings object of the current base. The plain
 * operations are one setter call. The two that change how head counts are managed go further:
 * under an operation object and a transaction guard they write the setting, then have the group
 * service recompute the groups, and one of them may go on to remove links through the resource
 * service. Both other services are reached through this service's own proxy list.
 */
#include "services/business/service_parametres_configuration.h"

#include <vector>

#include "model/entities/liens_partie.h"
#include "model/settings/parametres_configuration.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_groupe.h"
#include "services/interfaces/service_ressource.h"

namespace tq {

void TServiceParametresConfiguration::ModifierLienSelonAutresClasses(bool ALiensSelonAutresClasses) {
  GetParametresConfiguration()->SetLienSelonAutresClasses(ALiensSelonAutresClasses);
}

void TServiceParametresConfiguration::ModifierActivationModuleEtCursus(bool AModulesEtCursusActives) {
  GetParametresConfiguration()->SetModulesEtCursusActives(AModulesEtCursusActives);
}

void TServiceParametresConfiguration::ModifierSuiviModificationPageHTML(bool ASuiviModificationPageHTML) {
  GetParametresConfiguration()->SetSuiviModificationPageHTML(ASuiviModificationPageHTML);
}

void TServiceParametresConfiguration::ModifierActivationCFA(bool AActivationCFA) {
  GetParametresConfiguration()->SetActivationCFA(AActivationCFA);
}

// The root file given here is the one the settings keep as NomFichierCompletHTML.
void TServiceParametresConfiguration::ModifierFichierRacineHTML(const std::string& AFichierRacineHTML) {
  GetParametresConfiguration()->SetNomFichierCompletHTML(AFichierRacineHTML);
}

void TServiceParametresConfiguration::MettreAJourEffectifsDesGroupes() {
  // The group service is looked up at each call, not kept. Both callers have a transaction guard
  // open at this point and write their setting first, so that the recomputation runs with it in
  // place.
  Ref<IServiceGroupe> groupes;
  GetServiceGroupeDeListe(ListeProxies(), groupes);
  groupes->MettreAJourEffectifCalculeTousLesGroupes(OOT_ContinuerSiErreur);
}

void TServiceParametresConfiguration::ModifierGestionParEleves(bool AGestionParEleves) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // resultat is declared before the guard and so outlives it; the guard's scope covers each way
  // out below, including the early returns.
  TGardeTransaction transaction(*this, resultat);
  GetParametresConfiguration()->SetGestionParEleves(AGestionParEleves);
  MettreAJourEffectifsDesGroupes();
  // Links are only removed when the management by students is switched off; switching it on ends
  // here.
  if (AGestionParEleves) return;
  std::vector<uint32_t> liens;
  if (ListerLiensPartieExternes(liens) == 0) return;
  TNetLiensPartie* table = GetNetLiensPartie();
  // The links' ends first: each removal changes the table.
  std::vector<std::pair<uint32_t, uint32_t>> extremites;
  // A link whose record can't be read is left out. With links 4 and 9 listed, 4 joining resources
  // 10 and 11 and 9 unreadable, extremites holds just (10, 11).
  for (uint32_t l : liens)
    // (the record is packed: its fields are copied, never bound)
    if (TypeLienPartieMemoire lu; table->GetArticle(l, &lu))
      extremites.emplace_back(uint32_t{lu.Ressource1}, uint32_t{lu.Ressource2});
  Ref<IServiceRessource> ressources;
  GetServiceRessourceDeListe(ListeProxies(), ressources);
  for (const auto& [a, b] : extremites) ressources->SupprimerLien(a, b, true);
}

void TServiceParametresConfiguration::ModifierGestionEffectif(bool AGestionEffectif) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  GetParametresConfiguration()->SetGestionEffectifSaisi(AGestionEffectif);
  MettreAJourEffectifsDesGroupes();
}

void TServiceParametresConfiguration::ModifierConserverTrace(bool AConserverTrace) {
  GetParametresConfiguration()->SetConserverTrace(AConserverTrace);
}

void TServiceParametresConfiguration::ModifierJoursConservationJournal(uint32_t ANbJoursConservations) {
  GetParametresConfiguration()->SetJoursConservationJournaux(ANbJoursConservations);
}

void TServiceParametresConfiguration::SupprimerLesJournauxInutiles() {}

void TServiceParametresConfiguration::ModifierIndicatifSMSDefaut(const std::string& AIndicatifSMS) {
  GetParametresConfiguration()->SetIndicatifSMSDefaut(AIndicatifSMS);
}

void TServiceParametresConfiguration::DeclarerProxies() {
  DeclarerProxy(IServiceParametresConfiguration::IID,
                NouveauProxyArticles(InfoInterface<IServiceParametresConfiguration>()));
}

TQ_DECLARER_CLASSE(TServiceParametresConfiguration);

namespace {
const bool gParametresConfigurationRecense = RecenserService(5, &FabriquerService<TServiceParametresConfiguration>);
}  // namespace

}  // namespace tq
