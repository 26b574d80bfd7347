// The civilities "CIVILITE": the titles of address ("M.", "Mme"...) that
// teachers and students refer to, a name of at most 5 characters, unique
// ignoring case. The empty name and the three translated titles are the
// default articles, asked of the civility service when missing after a
// load. Stored in 10 bytes; bases older than 7.0.0 in 6 bytes, the name
// alone (the IDENT is given on reading).
#pragma once

#include <cstdint>
#include <string>

#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypeCiviliteMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint8_t Nom[6];  // string[5]
};
static_assert(sizeof(TypeCiviliteMemoire) == 16);

inline constexpr int32_t kTailleCiviliteStockee = 10;
inline constexpr int32_t kTailleCiviliteStockeeAvant7 = 6;
inline constexpr int kLongueurNomCivilite = 5;

class TNetCivilite : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetCivilite, TNetXiTQ)
  static constexpr int kIndexNom = 3;

  TNetCivilite(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // CreerCivilitesParDefaut.
  void ApresChargement() override;
  // The name is one of the four default names (the same 5 characters).
  bool EstEnregistrementParDefaut(const void* enregistrement) override;
  bool EstArticleParDefaut(uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // The civility of that name (ignoring case), 0 when none; the cursor does
  // not move.
  uint32_t ChercherCivilite(const std::string& nom) const;
  // The civility of empty name, 0 when none; the cursor does not move.
  uint32_t GetCiviliteParDefaut() const { return ChercherCivilite(std::string()); }
  // Each missing default civility is asked of the civility service: the
  // empty name, then M, Mlle and Mme; the table is then left without a
  // current article. Without the service nothing is made (noted once in the
  // journal).
  void CreerCivilitesParDefaut();

 private:
  bool serviceAbsentNote_ = false;
};

// Registers "CIVILITE" in base with the layout of that stored version.
TNetCivilite* DeclarerTableCivilite(TNetBase* base, const TypeVersion& version);
TNetCivilite* TableCiviliteCourante();

// The four default names, cut to 5 characters: the empty one, then the
// translations of "SupCivilite/DefautM", "SupCivilite/DefautMlle" and
// "SupCivilite/DefautMme" ("M.", "Mlle", "Mme" when the language module has
// none).
std::string NomCiviliteParDefaut(int rang);
inline constexpr int kNombreCivilitesParDefaut = 4;

void ViderEnregistrementCivilite(TypeCiviliteMemoire& civilite);
std::string NomCivilite(const TypeCiviliteMemoire& civilite);
void SetNomCivilite(TypeCiviliteMemoire& civilite, const std::string& nom);

// On the current base.
uint32_t GetCiviliteParDefaut();
bool ExisteCivilite(const std::string& nom);
void CreerCivilitesParDefaut();
void SauverPositionCivilites();
void RestaurerPositionCivilites();
// The civility of empty name in base, 0 when none (a new teacher's).
uint32_t ArticleCiviliteParDefaut(TNetBase* base);

}  // namespace tq
