// The room service: rooms and room groups on top of the resource service's
// operations. A group is a room whose room count is above 1; its rooms are
// linked to it by resource relations. Right 29 guards the room fields, and
// the group moves and dissociations when a caller asks them directly.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "services/business/service_ressource.h"
#include "services/interfaces/service_salle.h"

namespace tq {

class TServiceSalle : public TServiceRessource, public virtual IServiceSalle {
 public:
  TQ_CLASSE(TServiceSalle, TServiceRessource)
  TQ_INTERFACES(TServiceRessource, IServiceSalle)
  using TServiceRessource::TServiceRessource;

  Ref<IResultat> Creer(const std::string& ACode, const std::string& ANom, uint32_t AEffectif,
                       uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierNBSalleDuTableau(const std::vector<uint32_t>& ATableauRessources, uint32_t ANbSalle,
                                          TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierNombreSalles(uint32_t ANumeroRessource, uint32_t ANombreSalles) override;
  // A group's rooms follow it, each room once however the groups nest.
  Ref<IResultat> ModifierSite(uint32_t ANumeroRessource, uint32_t ANumeroSite) override;
  Ref<IResultat> ModifierSiteDuTableau(const std::vector<uint32_t>& ATableauRessources, uint32_t ANumeroSite,
                                       TypeOptionOperationTableau AOption) override;
  // A room has at most one label: a second call rewrites it.
  Ref<IResultat> AjouterLibelleSalle(uint32_t ANumeroRessource, const std::string& ALibelle,
                                     uint32_t& ANumeroCree) override;
  // Group 0: the rooms leave their group and join none.
  Ref<IResultat> ModifierGroupeDeSalleDuTableau(const std::vector<uint32_t>& ATableauSalles, uint32_t ANumeroGroupe,
                                                TypeOptionOperationTableau AOption) override;
  Ref<IResultat> DissocierLesSallesDuGroupe(uint32_t ANumeroGroupeDeSalles) override;
  Ref<IResultat> EffacerLibelleSalle(uint32_t ANumeroRessource) override;
  Ref<IResultat> GenererSallesDuGroupe(const uint32_t& ANumeroGroupeDeSalles,
                                       const std::vector<uint32_t>& ASallesChoisies,
                                       const TypeDomaineHebdomadaire& ADomaine) override;
  // The last generation's passes and occupation grids built.
  size_t DernieresPasses() const { return dernieresPasses_; }
  size_t DernieresReconstructions() const { return dernieresReconstructions_; }
  Ref<IResultat> ModifierEmailResponsable(uint32_t ANumeroRessource, const std::string& AEmail) override;

 protected:
  void DeclarerProxies() override;

 private:
  void DeplacerSalle(uint32_t salle, uint32_t site, std::set<uint32_t>& visitees);
  // A room read with those options; another genre is the wrong context.
  void LireSalle(uint32_t salle, uint32_t options, TypeRessourceMemoire& r);

  size_t dernieresPasses_ = 0;
  size_t dernieresReconstructions_ = 0;
};

}  // namespace tq
