// The admission modalities "MODALITEADMISSION": a label of 60 characters,
// unique ignoring case, that students refer to. The table carries the data
// version 4.0.6.0. Stored in 65 bytes; bases older than 7.0.0 in 61, the
// label alone (a new IDENT is given on reading). No default article.
//
// The routines work on the current base and keep the table's cursor unless
// they say otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "base/chaines/chaine_courte.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypeModaliteAdmissionMemoire {
  int32_t Numero;
  uint32_t Ident;
  Type_ChaineCourte60 Libelle;
};
static_assert(sizeof(TypeModaliteAdmissionMemoire) == 8 + 61 + 3);

inline constexpr int32_t kTailleModaliteAdmissionStockee = 65;
inline constexpr int32_t kTailleModaliteAdmissionStockeeAvant7_0_0 = 61;

inline constexpr int kIndexModaliteAdmissionLibelle = 3;  // unique

class TNetModaliteAdmission : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetModaliteAdmission, TNetXiTQ)
  TNetModaliteAdmission(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
  TypeModaliteAdmissionMemoire* Courant() const { return static_cast<TypeModaliteAdmissionMemoire*>(GetXi()); }
  const TypeModaliteAdmissionMemoire* Adresse(uint32_t modalite) const;
};

TNetModaliteAdmission* DeclarerTableModaliteAdmission(TNetBase* base, const TypeVersion& version);
TNetModaliteAdmission* TableModalitesAdmissionDe(TNetBase* base);
TNetModaliteAdmission* TableModalitesAdmissionCourante();

void InitialiserModaliteAdmission(TypeModaliteAdmissionMemoire& modalite);
// Always none: the table has no default article.
uint32_t GetModaliteAdmissionParDefaut();
void SauverPositionModalitesAdmission();
void RestaurerPositionModalitesAdmission();
std::string GetLibelleModaliteAdmissionCourante();
// Empty when the article does not exist.
std::string GetLibelleModaliteAdmission(uint32_t modalite);
inline std::string TexteModaliteAdmission(uint32_t modalite) { return GetLibelleModaliteAdmission(modalite); }

}  // namespace tq
