// The teacher-diploma links "RELPROFDIPLOME": a teacher and a diploma, both
// resources, linked at most once. Stored in 16 bytes from layout 7.0.0.0 on:
// 4 reserved bytes (written 0, never read), the IDENT, then the IDENTs of
// the teacher and the diploma. A link whose teacher or diploma is missing is
// reported by its verifier and deleted.
#pragma once

#include <cstdint>
#include <vector>

#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypeRelationProfesseurDiplomeMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Professeur;  // articles of "RESSOURCE"
  uint32_t Diplome;
};
static_assert(sizeof(TypeRelationProfesseurDiplomeMemoire) == 16);

inline constexpr int32_t kTailleRelationProfesseurDiplomeStockee = 16;

class TNetRelationProfesseurDiplome : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRelationProfesseurDiplome, TNetXiTQ)
  // Index 3 (teacher, diploma), unique; index 4 the diploma.
  static constexpr int kIndexProfesseurDiplome = 3;
  static constexpr int kIndexDiplome = 4;

  TNetRelationProfesseurDiplome(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
};

// Registers "RELPROFDIPLOME" in base (one layout whatever the version).
TNetRelationProfesseurDiplome* DeclarerTableRelationProfesseurDiplome(TNetBase* base, const TypeVersion& version);
TNetRelationProfesseurDiplome* TableRelationProfesseurDiplomeCourante();

// Zero-filled.
void InitialiserRelationProfesseurDiplome(TypeRelationProfesseurDiplomeMemoire& relation);
// On the current base; no cursor moves. Empty the list, then the diplomas
// of the teacher / the teachers of the diploma, in article order.
void DiplomesDuProfesseur(uint32_t professeur, std::vector<uint32_t>& diplomes);
void ProfesseursDuDiplome(uint32_t diplome, std::vector<uint32_t>& professeurs);
// The link article, 0 when none.
uint32_t ChercherRelationProfesseurDiplome(uint32_t professeur, uint32_t diplome);

}  // namespace tq
