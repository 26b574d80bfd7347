// The places "LIEU": towns, each with a label of 30 characters unique
// ignoring case and perhaps a country (PAYS). Students live in one and are
// born in one. Stored in 39 bytes; bases older than 7.0.0 in 36, the
// country as a Numero and no IDENT (a new one is given on reading). A
// country that no longer exists leaves the place without one and is
// reported in the reading result. The table has no default article.
//
// The routines work on the current base and keep the table's cursor unless
// they say otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypeLieuMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Pays;  // article of "PAYS", 0 for none
  Type_ChaineCourte30 Libelle;
};
static_assert(sizeof(TypeLieuMemoire) == 12 + 31 + 1);

inline constexpr int32_t kTailleLieuStockee = 39;
inline constexpr int32_t kTailleLieuStockeeAvant7_0_0 = 36;

inline constexpr int kIndexLieuPays = 3;
inline constexpr int kIndexLieuLibelle = 4;  // unique

class TNetLieu : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetLieu, TNetXiTQ)
  TNetLieu(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
  TypeLieuMemoire* Courant() const { return static_cast<TypeLieuMemoire*>(GetXi()); }
  const TypeLieuMemoire* Adresse(uint32_t lieu) const;
};

TNetLieu* DeclarerTableLieu(TNetBase* base, const TypeVersion& version);
TNetLieu* TableLieuxDe(TNetBase* base);
TNetLieu* TableLieuxCourante();

void InitialiserLieu(TypeLieuMemoire& lieu);
// Always none: the table has no default article.
uint32_t GetLieuParDefaut();
void SauverPositionLieux();
void RestaurerPositionLieux();
// The places of the country (index 3), emptied first; their number.
int32_t ListerLieuxDePays(uint32_t pays, std::vector<uint32_t>& lieux);
inline int32_t ListerLieuxDuPays(uint32_t pays, std::vector<uint32_t>& lieux) { return ListerLieuxDePays(pays, lieux); }
void GetLibelleLieuCourant(Type_ChaineCourte30& libelle);
// Empty when the article does not exist.
void GetLibelleLieu(uint32_t lieu, Type_ChaineCourte30& libelle);
std::string GetNomLieu(uint32_t lieu);

}  // namespace tq
