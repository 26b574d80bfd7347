// The sub-families of the reservation requests "DEMRESERVATIONFAMILLE": the
// sub-families of rooms a request asks for, each at most once per request.
// Stored in 16 bytes from layout 7.0.0.0 on: 4 unused bytes, the IDENT, the
// IDENTs of the request and of the sub-family. A line whose request or
// sub-family is missing is deleted by its verifiers.
#pragma once

#include <cstdint>
#include <vector>

#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"

namespace tq {

struct TypeDemandeReservationFamilleMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Demande;      // article of "DEMRESERVATION"
  uint32_t SousFamille;  // article of "SOUSFAMILLE"
};
static_assert(sizeof(TypeDemandeReservationFamilleMemoire) == 16);

inline constexpr int32_t kTailleDemandeReservationFamilleStockee = 16;

class TNetDemandeReservationFamille : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetDemandeReservationFamille, TNetXiTQ)
  // (request, sub-family), unique; the sub-family.
  static constexpr int kIndexDemandeSousFamille = 3;
  static constexpr int kIndexSousFamille = 4;

  TNetDemandeReservationFamille(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
};

// The request must exist; corrected by deletion.
class TVerificateurDemandeDeDemandeFamille : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurDemandeDeDemandeFamille, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

// The sub-family must exist; corrected by deletion.
class TVerificateurSousFamilleDeDemandeFamille : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurSousFamilleDeDemandeFamille, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

// Registers "DEMRESERVATIONFAMILLE" in base (one layout whatever the version).
TNetDemandeReservationFamille* DeclarerTableDemandeReservationFamille(TNetBase* base, const TypeVersion& version);
TNetDemandeReservationFamille* TableDemandesReservationFamillesCourante();

// Zero-filled.
void InitialiserDemandeReservationFamille(TypeDemandeReservationFamilleMemoire& famille);
// On the current base, its cursor kept: the lines of the request, sorted.
void ListerFamillesDeDemande(uint32_t demande, std::vector<uint32_t>& familles);

}  // namespace tq
