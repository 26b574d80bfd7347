// The site table "SITE": the places where an establishment teaches, by name
// (unique, ignoring case) with a colour. The default site is the one named
// by the translation of "SupEtatNomSiteDefaut".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replica/base/net_xi_tq.h"

namespace tq {

#pragma pack(push, 1)
struct TypeSiteMemoire {
  uint32_t Numero;
  uint32_t Ident;
  uint8_t Nom[31];  // string[30]
  uint8_t Reserve;
  int32_t Couleur;
};
#pragma pack(pop)
static_assert(sizeof(TypeSiteMemoire) == 44);

inline constexpr int32_t kTailleSiteStocke = 39;
// Before 6.0.99: the name as a string[31].
inline constexpr int32_t kTailleSiteStockeAvant7 = 40;
// The system colour 15, a new default site's.
inline constexpr int32_t kCouleurSiteParDefaut = static_cast<int32_t>(0xFF00000F);

class TNetSite : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetSite, TNetXiTQ)
  TNetSite(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  bool EstEnregistrementParDefaut(const void* enregistrement) override;
  bool EstArticleParDefaut(uint32_t article) override;
  // The sites of the base create the default site when it is missing.
  void ApresChargement() override;

  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  // IDENT, the name, the colour of a stored record.
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
};

// Registers "SITE" in base with the layout of that stored version.
TNetSite* DeclarerTableSite(TNetBase* base, const TypeVersion& version);
void InitialiserSite(TypeSiteMemoire& site);
std::string NomSite(const TypeSiteMemoire& site);
void SetNomSite(TypeSiteMemoire& site, const std::string& nom);
// The name equals the translation of "SupEtatNomSiteDefaut" (exactly).
bool EstNomSiteParDefaut(const std::string& nom);
// Positions the table on the default site; false when there is none.
bool ChercherSiteParDefaut(TNetXi* sites);
// The default site's article, 0 when there is none; the cursor is kept.
uint32_t GetArticleSiteParDefaut(TNetXi* sites);
// Empties articles, then every site in article order; their number.
int32_t ListerSites(TNetXi* sites, std::vector<uint32_t>& articles);

}  // namespace tq
