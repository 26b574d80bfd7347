// The recipients of the reservation requests "DEMRESERVATIONDESTINATAIRE":
// the user groups and users who must answer a request, each at most once
// per request (the designations compare ignoring case). Stored in 49 bytes
// from layout 7.0.0.0 on: 4 unused bytes, the IDENT, the request's IDENT and
// the designation in its 37-byte form; an unknown designation kind fails the
// read. A recipient of a missing request is deleted by its verifier. No SQL
// description.
//
// The routines work on the current base's table and keep its cursor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"
#include "replica/parameters/designation_utilisateur.h"

namespace tq {

struct TypeDemandeReservationDestinataireMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Demande;  // article of "DEMRESERVATION"
  TypeDesignationUtilisateur Designation;
};
static_assert(offsetof(TypeDemandeReservationDestinataireMemoire, Designation) == 12);

inline constexpr int32_t kTailleDemandeReservationDestinataireStockee = 49;

// Bit n for the designation kind n (TypeGenreAdministre).
using TypeEnsembleGenresAdministre = uint8_t;
inline constexpr TypeEnsembleGenresAdministre kGenresAdministreTous = 0x03;

class TNetDemandeReservationDestinataire : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetDemandeReservationDestinataire, TNetXiTQ)
  static constexpr int kIndexDemande = 3;
  // (designation, request), unique.
  static constexpr int kIndexDesignationDemande = 4;

  TNetDemandeReservationDestinataire(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
  void ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t article,
                                 TErreur*& erreurs) override;
};

// The request must exist; corrected by deleting the recipient.
class TVerificateurDemandeDeDemandeDestinataire : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurDemandeDeDemandeDestinataire, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

// Registers "DEMRESERVATIONDESTINATAIRE" in base (one layout whatever the version).
TNetDemandeReservationDestinataire* DeclarerTableDemandeReservationDestinataire(TNetBase* base,
                                                                                const TypeVersion& version);
TNetDemandeReservationDestinataire* TableDemandesReservationDestinatairesCourante();

// Zero-filled.
void InitialiserDemandeReservationDestinataire(TypeDemandeReservationDestinataireMemoire& destinataire);

class TDemandeReservationDestinataire : public TClasseNonInstanciable {
 public:
  // A copy of the recipient; false and a zeroed record when it is none.
  static bool Lire(uint32_t destinataire, TypeDemandeReservationDestinataireMemoire& enregistrement);
  // The recipients of the request whose designation kind is in genres,
  // sorted.
  static void ListerDestinataires(uint32_t demande, TypeEnsembleGenresAdministre genres,
                                  std::vector<uint32_t>& destinataires);
  // The texts (group or login names) of those designations, in the same order.
  static void ListerTextesDestinataires(uint32_t demande, TypeEnsembleGenresAdministre genres,
                                        std::vector<std::string>& textes);
  // The recipient of the request with that designation (index 4), 0 when none.
  static uint32_t Chercher(uint32_t demande, const TypeDesignationUtilisateur& designation);
};

}  // namespace tq
