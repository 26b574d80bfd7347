// The weightings "PONDERATION": the distinct coefficients by which the hours
// of a course count, each held as an unsigned value where 36000 stands for
// 1 (quarters, thirds and fifths are then whole). No two weightings share a
// value; 36000 is the default weighting. Stored in 8 bytes (IDENT, value);
// bases older than 6.0.99 hold the value alone and get new IDENTs.
#pragma once

#include <cstdint>
#include <functional>

#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypePonderationMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Valeur;  // the coefficient times 36000
};
static_assert(sizeof(TypePonderationMemoire) == 12);

inline constexpr int32_t kTaillePonderationStockee = 8;
inline constexpr int32_t kTaillePonderationStockeeAvant7 = 4;
inline constexpr uint32_t kPonderationUnite = 36000;
// The default weightings in their order of creation: 0, 1/4, 1/3, 1/2, 2/3,
// 3/4, 1, 5/4, 4/3, 3/2, 5/3, 7/4 and 2.
inline constexpr uint32_t kPonderationsParDefaut[] = {0,     9000,  12000, 18000, 24000, 27000, 36000,
                                                      45000, 48000, 54000, 60000, 63000, 72000};

class TNetPonderation : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetPonderation, TNetXiTQ)
  // Index 3: the value, unique.
  static constexpr int kIndexValeur = 3;
  // Creates one weighting of that value; true when it was created.
  using TCreationPonderation = std::function<bool(int32_t valeur)>;

  TNetPonderation(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // CreerPonderationsParDefaut through the weighting service.
  void ApresChargement() override;
  // Value 36000.
  bool EstEnregistrementParDefaut(const void* enregistrement) override;
  bool EstArticleParDefaut(uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // Only into an empty table: the thirteen defaults, in order, each through
  // creer (none: CreerPonderationParService). Without a weighting service
  // nothing is created, and the table says so once in the trace.
  void CreerPonderationsParDefaut(const TCreationPonderation& creer = {});
  // The article of that value, 0 when none; the cursor does not move.
  uint32_t ArticleDeValeur(uint32_t valeur) const;

 private:
  bool sansServiceSignale_ = false;
};

// Registers "PONDERATION" in base with the layout of that stored version.
TNetPonderation* DeclarerTablePonderation(TNetBase* base, const TypeVersion& version);
TNetPonderation* TablePonderationDe(TNetBase* base);
TNetPonderation* TablePonderationCourante();

// Zero-filled, value 36000.
void ViderEnregistrementPonderation(TypePonderationMemoire& ponderation);

// On the current base's table.
void CreerPonderationsParDefaut();
// The weighting of value 36000 becomes current; false when there is none.
bool ChercherPonderationParDefaut();
// The article of value 36000, 0 when none; the cursor is kept.
uint32_t GetPonderationParDefaut();
void SauverPositionPonderations();
void RestaurerPositionPonderations();

}  // namespace tq
