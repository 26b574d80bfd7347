// The journeys between sites "TRAJETSITE": for a pair of sites (A, B) the
// duration of the journey from A to B (minutes when positive; a negative
// value counts days, or weeks by its low byte, see ContrainteDeDureeTrajet).
// One journey per ordered pair; both sites must exist.
#pragma once

#include <cstdint>
#include <vector>

#include "replica/base/net_xi_tq.h"

namespace tq {

#pragma pack(push, 1)
struct TypeTrajetSiteMemoire {
  uint32_t Numero;
  uint32_t Ident;
  uint32_t SiteA;  // articles of "SITE"
  uint32_t SiteB;
  int32_t DureeTrajet;
};
#pragma pack(pop)
static_assert(sizeof(TypeTrajetSiteMemoire) == 20);

// The same 16 bytes before 6.0.99 (TNetTrajetSiteAvant7_0_0).
inline constexpr int32_t kTailleTrajetSiteStocke = 16;

class TNetTrajetSite : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetTrajetSite, TNetXiTQ)
  // Indexes 3 (site A, site B), unique, and 4 (site B, site A).
  static constexpr int kIndexAB = 3;
  static constexpr int kIndexBA = 4;

  TNetTrajetSite(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // Both verifiers, correcting by deletion.
  void DeclarerVerificateurs() override;
  // The journeys of 0 between the default site and every other site, both
  // ways, created locally where they are missing; none without a default
  // site (logged).
  void ApresChargement() override;

  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
};

// Registers "TRAJETSITE" in base with the layout of that stored version.
TNetTrajetSite* DeclarerTableTrajetSite(TNetBase* base, const TypeVersion& version);
void InitialiserTrajetSite(TypeTrajetSiteMemoire& trajet);
// Empties trajets, then the journeys whose site A is site, then those whose
// site B is site; their number.
int32_t ListerTrajetsDeSite(TNetXi* table, uint32_t site, std::vector<uint32_t>& trajets);
inline int32_t ListerTrajetsDuSite(TNetXi* table, uint32_t site, std::vector<uint32_t>& trajets) {
  return ListerTrajetsDeSite(table, site, trajets);
}
// The duration of the journey (siteA, siteB); false when there is none.
bool ChercherDureeTrajetSite(TNetXi* table, uint32_t siteA, uint32_t siteB, int32_t& duree);
// Some journey has a negative duration.
bool ExisteTrajetSiteDureeNegative(TNetXi* table);

}  // namespace tq
