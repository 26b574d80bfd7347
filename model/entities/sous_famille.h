// The sub-families "SOUSFAMILLE": the values of a family, unique in it
// ignoring case. While the configuration's CFA counters are on, the periods
// "T1", "T2", "T3", "A1" and "A2" of the family "CFA" are default articles,
// made locally after a load from own files when missing. Stored in 39
// bytes; bases older than 6.0.99 in 20 bytes (a 15-character name, the
// family as a Numero, no IDENT).
//
// The routines work on the current base's tables and keep the cursors of
// the tables they do not say they move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"

namespace tq {

struct TypeSousFamilleMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Famille;  // article of "FAMILLE"
  Type_ChaineCourte30 Nom;
};
static_assert(offsetof(TypeSousFamilleMemoire, Nom) == 12);

inline constexpr int32_t kTailleSousFamilleStockee = 39;
inline constexpr int32_t kTailleSousFamilleStockeeAvant7 = 20;
// The CFA periods, in their order of creation.
inline constexpr const char* kPeriodesCFA[] = {"T1", "T2", "T3", "A1", "A2"};

class TNetSousFamille : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetSousFamille, TNetXiTQ)
  // Index 3 (family, name ignoring case), unique.
  static constexpr int kIndexFamilleNom = 3;

  TNetSousFamille(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  // With the CFA counters on, the missing periods of the family "CFA".
  void ApresChargement() override;
  // With the CFA counters on: a period of a default family.
  bool EstEnregistrementParDefaut(const void* enregistrement) override;
  bool EstArticleParDefaut(uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  TypeSousFamilleMemoire* Courant() const { return static_cast<TypeSousFamilleMemoire*>(GetXi()); }
  // The record of an article, none when it is no article.
  const TypeSousFamilleMemoire* Adresse(uint32_t sousFamille) const;
  // The sub-family (family, name) by index 3, 0 when none; the cursor does
  // not move.
  uint32_t NumeroDeFamilleEtNom(uint32_t famille, const std::string& nom) const;
  // Calls f(article, record) for the sub-families of the family in name
  // order until it answers true; that answer.
  template <class F>
  bool PourSousFamillesDe(uint32_t famille, F f) const {
    if (!GetXi() || !famille) return false;
    TypeSousFamilleMemoire cle{};
    cle.Famille = famille;
    TypeIterateurXi it;
    XiIterateurDepuisCle(it, GetXi(), kIndexFamilleNom, &cle);
    const void* adresse = nullptr;
    while (XiIterateurSuivantAdresse(it, adresse)) {
      const auto* s = static_cast<const TypeSousFamilleMemoire*>(adresse);
      if (s->Famille != famille) break;
      if (f(it.Article, *s)) return true;
    }
    return false;
  }
};

// The family of the sub-family must exist; corrected by deleting it.
class TVerificateurFamilleDeSousFamille : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurFamilleDeSousFamille, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

// Registers "SOUSFAMILLE" in base with the layout of that stored version.
TNetSousFamille* DeclarerTableSousFamille(TNetBase* base, const TypeVersion& version);
TNetSousFamille* TableSousFamillesDe(TNetBase* base);
TNetSousFamille* TableSousFamillesCourante();

void InitialiserSousFamille(TypeSousFamilleMemoire& sousFamille);
void SauverPositionSousFamilles();
void RestaurerPositionSousFamilles();
// Empties sousFamilles, then the sub-families of the family in name order;
// their number.
int32_t ListerSousFamillesDeFamille(uint32_t famille, std::vector<uint32_t>& sousFamilles);
// The sub-family of the family with that name (index 3), 0 when none.
uint32_t ChercherSousFamilleParNom(const std::string& nom, uint32_t famille);
// The routine sees each sub-family of the family in name order as the
// current article, with donnees, until it answers true (the next one is
// found before the call); that answer. The sub-family that answered true
// stays current unless garderPosition.
bool PourChaqueSousFamilleDeFamille(uint32_t famille, TRoutineXi routine, void* donnees, bool garderPosition);
// The same for the current family.
bool PourChaqueSousFamilleDeFamilleCourante(TRoutineXi routine, void* donnees, bool garderPosition);
uint32_t NombreSousFamillesDeFamilleCourante();
// 0 when the family does not exist.
uint32_t NombreSousFamillesDeFamille(uint32_t famille);
inline uint32_t CompterSousFamillesDeFamille(uint32_t famille) { return NombreSousFamillesDeFamille(famille); }
// The rank from 1 among the sub-families of its family in name order; 0
// when it is none.
uint32_t RangSousFamille(uint32_t sousFamille);
inline uint32_t RangSousFamilleDansFamille(uint32_t sousFamille) { return RangSousFamille(sousFamille); }
// 0 when it is none.
uint32_t GetFamilleDeSousFamille(uint32_t sousFamille);

}  // namespace tq
