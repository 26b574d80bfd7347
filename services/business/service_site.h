// The site service: sites, the journeys between every two of them (both
// ways, made with each new site), and the site settings. It tests no right.
// A deletion moves the site's courses to no site and its rooms to the
// default site, in one transaction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/resultats/resultat_operation_tableau.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_site.h"

namespace tq {

class TServiceSite : public TServicesTQ, public virtual IServiceSite {
 public:
  TQ_CLASSE(TServiceSite, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceSite)
  using TServicesTQ::TServicesTQ;

  // The name cut to 30 characters, unique case aside.
  Ref<IResultat> Creer(const std::string& ANom, int32_t ACouleur, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroSite, const std::string& ANom) override;
  Ref<IResultat> ModifierCouleur(uint32_t ANumeroSite, int32_t ACouleur) override;
  Ref<IResultat> ModifierDureeTrajet(uint32_t ANumeroTrajetSite, int32_t ADureeTrajet) override;
  // The default site only when forced; its rooms are then left without site.
  Ref<IResultat> Supprimer(uint32_t ANumeroSite, bool AForcerSiParDefaut) override;
  void ModifierActivation(TypeGenreActivation AGenreActivation) override;
  void ModifierActivationPause(uint32_t ANumeroPause, bool AActivation) override;
  void ModifierPositionPause(uint32_t ANumeroPause, uint32_t APosition) override;
  void ModifierMaxChangementsProf(uint32_t AMaxChangement) override;
  void ModifierMaxChangementsEleves(uint32_t AMaxChangement) override;

 protected:
  void DeclarerProxies() override;

 private:
  void CreerTrajet(uint32_t siteA, uint32_t siteB);
  Ref<IResultat> SupprimerTrajet(uint32_t trajet);
  Ref<IResultat> SupprimerTrajetsTableau(const std::vector<uint32_t>& trajets, TypeOptionOperationTableau option);
  // Rooms of the default site being deleted: no site, their courses refreshed.
  void RetirerSiteDesSalles(const std::vector<uint32_t>& salles);
};

}  // namespace tq
