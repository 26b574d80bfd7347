// The countries "PAYS": a code of 3 characters, a name and a nationality of
// 30, the name and the nationality each unique ignoring case. Students name
// them as their birth country; places (LIEU) lie in one. Stored in 70 bytes;
// bases older than 7.0.0 in 66, without IDENT (a new one is given on
// reading). The table has no default article.
//
// The routines work on the current base and keep the table's cursor unless
// they say otherwise. The short-string helpers of the 25-character names and
// the 3-character codes that the students use sit here too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypePaysMemoire {
  int32_t Numero;
  uint32_t Ident;
  Type_ChaineCourte3 Code;
  Type_ChaineCourte30 Nom;
  Type_ChaineCourte30 Nationalite;
};
static_assert(sizeof(TypePaysMemoire) == 8 + 4 + 31 + 31 + 2);

inline constexpr int32_t kTaillePaysStockee = 70;
inline constexpr int32_t kTaillePaysStockeeAvant7_0_0 = 66;

inline constexpr int kIndexPaysCode = 3;
inline constexpr int kIndexPaysNom = 4;          // unique
inline constexpr int kIndexPaysNationalite = 5;  // unique

class TNetPays : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetPays, TNetXiTQ)
  TNetPays(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
  TypePaysMemoire* Courant() const { return static_cast<TypePaysMemoire*>(GetXi()); }
  // The record of an article, none when it is no article.
  const TypePaysMemoire* Adresse(uint32_t pays) const;
};

// Registers "PAYS" in base with the layout of that stored version.
TNetPays* DeclarerTablePays(TNetBase* base, const TypeVersion& version);
TNetPays* TablePaysDe(TNetBase* base);
TNetPays* TablePaysCourante();

void InitialiserPays(TypePaysMemoire& pays);
// Always none: the table has no default article.
uint32_t GetPaysParDefaut();
void SauverPositionPays();
void RestaurerPositionPays();
std::string GetNationalitePaysCourant();
// Empty when the article does not exist.
std::string GetNationalitePays(uint32_t pays);
inline std::string TexteNationalitePays(uint32_t pays) { return GetNationalitePays(pays); }

// The 25-character names of the students.
inline std::string NomCourtVersChaine(const Type_ChaineCourte25& nom) { return nom.Texte(); }
inline Type_ChaineCourte25 ChaineVersNomCourt(std::string_view texte) {
  return Type_ChaineCourte25::DepuisTexte(texte);
}
// Same length and bytes (case counts).
inline bool EstMemeNomCourt(const Type_ChaineCourte25& a, const Type_ChaineCourte25& b) { return a.Egale(b); }
template <int N>
Type_ChaineCourte25 CopierNomCourt(const TChaineCourte<N>& source) {
  return Type_ChaineCourte25::Copier(source);
}
// The country codes, a string[3] in four bytes.
inline std::string CodePaysVersChaine(const Type_ChaineCourte3& code) { return code.Texte(); }
inline Type_ChaineCourte3 ChaineVersCodePays(std::string_view texte) { return Type_ChaineCourte3::DepuisTexte(texte); }
template <int N>
Type_ChaineCourte3 CopierCodePays(const TChaineCourte<N>& source) {
  return Type_ChaineCourte3::Copier(source);
}

}  // namespace tq
