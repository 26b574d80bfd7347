// The personal subjects of resources "RELATIONRESSOURCEMATIERE": for a
// resource (by its genre) and a subject, the subject under which the
// resource shows it; none (0) is a valid personal subject. One relation per
// genre, resource and subject. Stored in 17 bytes (12 below 6.0.99: the
// genre, then the resource and subject as Numeros, no personal subject); a
// relation whose subject or resource is missing is deleted by its verifier.
//
// The routines work on the current base.
#pragma once

#include <cstdint>
#include <vector>

#include "base/meta/classes_finalisables.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"

namespace tq {

struct TypeRelationRessourceMatiereMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint8_t Genre;          // TypeGenreRessource of the resource
  uint32_t Ressource;     // article of "RESSOURCE"
  uint32_t Matiere;       // article of "MATIERE"
  uint32_t MatierePerso;  // article of "MATIERE", 0 for none
};
static_assert(sizeof(TypeRelationRessourceMatiereMemoire) == 24);

inline constexpr int32_t kTailleRelationRessourceMatiereStockee = 17;
inline constexpr int32_t kTailleRelationRessourceMatiereStockeeAvant7_0_0 = 12;

inline constexpr int kIndexRelationRessourceMatiereRessource = 3;  // (genre, resource, subject), unique
inline constexpr int kIndexRelationRessourceMatiereMatiere = 4;    // (subject, genre, resource)
inline constexpr int kIndexRelationRessourceMatiereGenre = 5;      // (genre, subject)
inline constexpr int kIndexRelationRessourceMatierePerso = 6;      // (personal subject, genre, resource)
inline constexpr int kIndexRelationRessourceMatiereSeule = 7;      // subject

class TNetRelationRessourceMatiere : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRelationRessourceMatiere, TNetXiTQ)
  TNetRelationRessourceMatiere(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
  TypeRelationRessourceMatiereMemoire* Courant() const {
    return static_cast<TypeRelationRessourceMatiereMemoire*>(GetXi());
  }
};

// The subject, then the resource, must exist; corrected by deletion. The
// personal subject is not checked.
class TVerificateurRessourceEtMatiere : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurRessourceEtMatiere, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

TNetRelationRessourceMatiere* DeclarerTableRelationRessourceMatiere(TNetBase* base, const TypeVersion& version);
TNetRelationRessourceMatiere* TableRelationsRessourceMatiereDe(TNetBase* base);
TNetRelationRessourceMatiere* TableRelationsRessourceMatiereCourante();

class TRelationRessourceMatiere : public TClasseNonInstanciable {
 public:
  // The personal subject of (the resource's genre, resource, subject) when
  // the relation exists (perhaps none); without relation the subject itself
  // when parDefaut, else none. No cursor moves.
  static uint32_t GetMatierePerso(uint32_t ressource, uint32_t matiere, bool parDefaut);
};
inline uint32_t GetArticleProtectionCours(uint32_t ressource, uint32_t matiere, bool parDefaut) {
  return TRelationRessourceMatiere::GetMatierePerso(ressource, matiere, parDefaut);
}

void ViderEnregistrementRelationRessourceMatiere(TypeRelationRessourceMatiereMemoire& relation);
void SauverPositionRelationsRessourceMatiere();
void RestaurerPositionRelationsRessourceMatiere();

// The relation (personal subject, genre, resource) made current (index 6);
// when none, false and the former current article loaded again.
bool ChercherRelationParMatierePerso(uint32_t matierePerso, uint8_t genre, uint32_t ressource);
// The same with the resource's genre, the cursor kept.
bool EstMatierePersoDeRessource(uint32_t matierePerso, uint32_t ressource);
// The relations of a resource (index 3) / of a subject (index 7); the array
// is emptied first.
void GetRelationsDeRessource(uint32_t ressource, std::vector<uint32_t>& relations);
void GetRelationsDeMatiere(uint32_t matiere, std::vector<uint32_t>& relations);
// The relation of the triple, 0 when none; its record into enregistrement.
uint32_t ChercherRelationRessourceMatiere(uint8_t genre, uint32_t ressource, uint32_t matiere,
                                          TypeRelationRessourceMatiereMemoire& enregistrement);
// Routine of subject walks: the current subject into the sorted list
// (without duplicates) when the current resource shows it under another
// subject; false.
bool AjouterMatiereSiPersonnalisee(std::vector<uint32_t>& liste);

}  // namespace tq
