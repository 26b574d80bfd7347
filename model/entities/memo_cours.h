// The course memos "MEMOCOURS": a free text of up to 255 characters that a
// course refers to. Two memos may hold the same text. A memo that no course
// refers to is reported by its verifier and deleted. Stored in 260 bytes;
// bases older than 6.0.99 in 264 bytes, 4 unused bytes first, the IDENT
// kept.
#pragma once

#include <cstdint>
#include <string>

#include "base/chaines/chaine_courte.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"

namespace tq {

struct TypeMemoCoursMemoire {
  int32_t Numero;
  uint32_t Ident;
  Type_ChaineCourte255 Texte;
};
static_assert(sizeof(TypeMemoCoursMemoire) == 264);

inline constexpr int32_t kTailleMemoCoursStockee = 260;
inline constexpr int32_t kTailleMemoCoursStockeeAvant7 = 264;

class TNetMemoCours : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetMemoCours, TNetXiTQ)
  // Index 3: the text ignoring case, not unique.
  static constexpr int kIndexTexte = 3;

  TNetMemoCours(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  bool LireMemo(uint32_t memo, TypeMemoCoursMemoire& enregistrement) const;

  // A memo is correct when a course refers to it (the courses' memo
  // index); else it is reported and deleted.
  class TVerificateurMemoCours : public TVerificationArticleCorrectionSuppression {
   public:
    TQ_CLASSE(TVerificateurMemoCours, TVerificationArticleCorrectionSuppression)
    TErreur* Verifier(TOptionsVerification* options) override;
  };
};

// Registers "MEMOCOURS" in base with the layout of that stored version.
TNetMemoCours* DeclarerTableMemoCours(TNetBase* base, const TypeVersion& version);
TNetMemoCours* TableMemoCoursDe(TNetBase* base);
TNetMemoCours* TableMemoCoursCourante();

// The class operations on one memo of the current base; never instantiated.
class TMemoCours {
 public:
  TMemoCours() = delete;
  static bool Existe(uint32_t memo);
};

void SauverPositionMemos();
void RestaurerPositionMemos();
// The memo is an article of base's table.
bool ExisteMemoCours(TNetBase* base, uint32_t memo);
// Its text; empty when it does not exist.
std::string TexteMemoCours(TNetBase* base, uint32_t memo);

}  // namespace tq
