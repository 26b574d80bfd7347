// The resources of the reservation requests "DEMRESERVATIONRESSOURCE": each
// resource named in a request, with its state there (initially free, with
// problems, assigned). Stored in 17 bytes from layout 7.0.0.0 on: 4 unused
// bytes, the IDENT, the IDENTs of the request and of the resource, the state.
// A line whose request or resource is missing is deleted by its verifiers.
//
// The routines work on the current base's tables and keep their cursors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"
#include "replica/parameters/types_valeurs.h"

namespace tq {

enum TypeEtatRessourceDemande : uint8_t { erd_InitialLibre = 0, erd_InitialProblemes = 1, erd_Affectes = 2 };
// Bit n for the state n.
using TypeEnsembleEtatsRessourceDemande = uint8_t;

struct TypeDemandeReservationRessourceMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Demande;    // article of "DEMRESERVATION"
  uint32_t Ressource;  // article of "RESSOURCE"
  uint8_t Etat;        // TypeEtatRessourceDemande; any byte as stored
};
static_assert(offsetof(TypeDemandeReservationRessourceMemoire, Etat) == 16);

inline constexpr int32_t kTailleDemandeReservationRessourceStockee = 17;

class TNetDemandeReservationRessource : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetDemandeReservationRessource, TNetXiTQ)
  static constexpr int kIndexDemande = 3;
  static constexpr int kIndexRessource = 4;

  TNetDemandeReservationRessource(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
};

// The request must exist; corrected by deletion.
class TVerificateurDemandeDeDemandeRessource : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurDemandeDeDemandeRessource, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

// The resource must exist; corrected by deletion.
class TVerificateurRessourceDeDemandeRessource : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurRessourceDeDemandeRessource, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

// Registers "DEMRESERVATIONRESSOURCE" in base (one layout whatever the version).
TNetDemandeReservationRessource* DeclarerTableDemandeReservationRessource(TNetBase* base, const TypeVersion& version);
TNetDemandeReservationRessource* TableDemandesReservationRessourcesCourante();

// Zero-filled.
void ViderEnregistrementDemandeRessource(TypeDemandeReservationRessourceMemoire& enregistrement);
// "erd_InitialLibre", "erd_InitialProblemes", "erd_Affectes"; empty for
// another value.
std::string TexteEtatRessourceDemande(uint8_t etat);

class TDemandeReservationRessource : public TClasseNonInstanciable {
 public:
  // The lines of the request whose resource exists, has a genre in genres
  // and whose state is in etats; sorted, without duplicates.
  static void ListerLignes(uint32_t demande, TypeListeGenreRessource genres, std::vector<uint32_t>& lignes,
                           TypeEnsembleEtatsRessourceDemande etats);
  // The resources of those lines, sorted, without duplicates.
  static void ListerRessources(uint32_t demande, TypeListeGenreRessource genres, std::vector<uint32_t>& ressources,
                               TypeEnsembleEtatsRessourceDemande etats);
};

}  // namespace tq
