// The course groupings "REGROUPEMENTCOURS": named groupings of courses (a
// course refers to its grouping), names of 8 characters unique ignoring
// case. Stored in 13 bytes; bases older than 6.0.99 in 9 bytes, the name
// alone, with new IDENTs.
#pragma once

#include <cstdint>
#include <string>

#include "base/chaines/chaine_courte.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypeRegroupementCoursMemoire {
  int32_t Numero;
  uint32_t Ident;
  Type_ChaineCourte8 Nom;
};
static_assert(sizeof(TypeRegroupementCoursMemoire) == 20);

inline constexpr int32_t kTailleRegroupementCoursStocke = 13;
inline constexpr int32_t kTailleRegroupementCoursStockeAvant7 = 9;

class TNetRegroupementCours : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRegroupementCours, TNetXiTQ)
  // Index 3: the name, unique ignoring case.
  static constexpr int kIndexNom = 3;

  TNetRegroupementCours(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
};

// Registers "REGROUPEMENTCOURS" in base with the layout of that stored version.
TNetRegroupementCours* DeclarerTableRegroupementCours(TNetBase* base, const TypeVersion& version);
TNetRegroupementCours* TableRegroupementCoursCourante();

// Zero-filled.
void InitialiserRegroupement(TypeRegroupementCoursMemoire& regroupement);

// Names of 8 characters.
inline std::string TexteDeChaineCourte(const Type_ChaineCourte8& s) { return ChaineCourte8VersChaine(s); }
inline Type_ChaineCourte8 ChaineCourte8DeTexte(std::string_view texte) { return ChaineVersChaineCourte8(texte); }
template <int M>
Type_ChaineCourte8 CopierVersChaineCourte8(const TChaineCourte<M>& source) {
  return CopierChaineCourte8(source);
}

}  // namespace tq
