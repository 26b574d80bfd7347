// The subject relations "RELATIONMATIERE": an incompatibility between two
// subjects, which the placement keeps apart. (a, b) and (b, a) are two
// relations; a relation of a subject with itself counts only while the
// subject has no daily maximum. Stored in 12 bytes (IDENTs); bases older
// than 7.0.0 in 8 bytes holding the subjects' Numeros, each record then
// given a new IDENT in reading order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypeRelationMatieresMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Matiere1;  // articles of "MATIERE"
  uint32_t Matiere2;
};
static_assert(sizeof(TypeRelationMatieresMemoire) == 16);

inline constexpr int32_t kTailleRelationMatieresStockee = 12;
inline constexpr int32_t kTailleRelationMatieresStockeeAvant7 = 8;

class TNetRelationMatieres : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRelationMatieres, TNetXiTQ)
  // Indexes 3 (first, second) and 4 (second, first), both unique.
  static constexpr int kIndex12 = 3;
  static constexpr int kIndex21 = 4;

  TNetRelationMatieres(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // The second subject's verifier, then the first's; both delete.
  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
};

// Registers "RELATIONMATIERE" in base with the layout of that stored version.
TNetRelationMatieres* DeclarerTableRelationMatieres(TNetBase* base, const TypeVersion& version);
TNetRelationMatieres* TableRelationMatieresCourante();
void InitialiserRelationMatieres(TypeRelationMatieresMemoire& relation);
void SauverPositionRelationsMatieres();
void RestaurerPositionRelationsMatieres();

// On the current base. The relation (a, b) exists; for a = b only while a
// has no daily maximum. No cursor moves.
bool SontMatieresIncompatibles(uint32_t a, uint32_t b);
// Empties relations, then appends every relation whose first subject is
// matiere (index 3 order); their number.
int32_t ListerRelationsMatieresDeMatiere(uint32_t matiere, std::vector<uint32_t>& relations);
// The relation (a, b) by exact search in index 3.
bool ChercherRelationMatieres(uint32_t a, uint32_t b, uint32_t& relation);
// The second subjects of matiere's relations in index 3 order, itself only
// while it has no daily maximum (base's tables).
std::vector<uint32_t> ListerMatieresIncompatiblesDans(TNetBase* base, uint32_t matiere);

}  // namespace tq
