// The student memberships "RelationRessourceEleve": one article per
// (resource, student) link, the resource a class, TD group or option whose
// genre the record keeps. Stored in 13 bytes; bases older than 7.0.0 in 12,
// the references as Numeros and no IDENT (a new one is given on reading).
// Both references are required; a relation whose resource or student is
// missing is deleted by its verifiers.
//
// Walks load the linked article (a student, or a resource) as the current
// one of its table and keep the cursors of the relations and of that table;
// they work from the relations collected first, so that a routine may delete
// any relation. The routines work on the current base.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/meta/classes_finalisables.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"

namespace tq {

struct TypeRelationRessourceEleveMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint8_t Genre;  // the resource's: Classe, TD or Option
  uint8_t Reserve[3];
  uint32_t Ressource;  // RESSOURCE
  uint32_t Eleve;      // ELEVE
};
static_assert(sizeof(TypeRelationRessourceEleveMemoire) == 20);

inline constexpr int32_t kTailleRelationRessourceEleveStockee = 13;
inline constexpr int32_t kTailleRelationRessourceEleveStockeeAvant7_0_0 = 12;

inline constexpr int kIndexRelationEleveRessource = 3;  // (genre, resource, student), unique
inline constexpr int kIndexRelationEleveEleve = 4;      // (student, genre, resource)
inline constexpr int kIndexRelationEleveGenre = 5;      // (genre, student)

class TNetRelationRessourceEleve : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRelationRessourceEleve, TNetXiTQ)
  TNetRelationRessourceEleve(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
  TypeRelationRessourceEleveMemoire* Courant() const {
    return static_cast<TypeRelationRessourceEleveMemoire*>(GetXi());
  }
  const TypeRelationRessourceEleveMemoire* Adresse(uint32_t relation) const;
};

// The resource must exist; corrected by deleting the relation.
class TVerificateurRessourceDeRelationRessourceEleve : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurRessourceDeRelationRessourceEleve, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};
// The student must exist; corrected by deleting the relation.
class TVerificateurEleveDeRelationRessourceEleve : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurEleveDeRelationRessourceEleve, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

TNetRelationRessourceEleve* DeclarerTableRelationRessourceEleve(TNetBase* base, const TypeVersion& version);
TNetRelationRessourceEleve* TableRelationsRessourceEleveDe(TNetBase* base);
TNetRelationRessourceEleve* TableRelationsRessourceEleveCourante();

// For the tables below the memberships (resources, course walks): the
// students of the resource under that genre (index 3 order) / the resources
// of the student's relations (index 4 order); no cursor moves.
void CollecterElevesDeRessource(TNetBase* base, uint32_t ressource, uint8_t genre, std::vector<uint32_t>& eleves);
void CollecterRessourcesDeEleve(TNetBase* base, uint32_t eleve, std::vector<uint32_t>& ressources);

// Zero, genre Classe.
void InitialiserRelationRessourceEleve(TypeRelationRessourceEleveMemoire& relation);
void SauverPositionRelationsRessourceEleve();
void RestaurerPositionRelationsRessourceEleve();

// Exact searches: the relation current when found; otherwise false and the
// former current relation loaded again.
bool ChercherRelationParRessource(uint8_t genre, uint32_t ressource, uint32_t eleve);
bool ChercherRelationParEleve(uint32_t eleve, uint8_t genre, uint32_t ressource);
bool ChercherRelationParGenreEtEleve(uint8_t genre, uint32_t eleve);
inline bool ChercherInscriptionGenreEleve(uint8_t genre, uint32_t eleve) {
  return ChercherRelationParGenreEtEleve(genre, eleve);
}
// The cursor kept.
bool ChercherRelationRessourceEleve(uint32_t eleve, uint32_t classe);
bool ExisteInscriptionEleve(uint8_t genre, uint32_t ressource, uint32_t eleve);
bool EstEleveDansTDOuOption(uint32_t eleve, uint32_t ressource);
inline bool ExisteRelationTDOuOptionEleve(uint32_t eleve, uint32_t ressource) {
  return EstEleveDansTDOuOption(eleve, ressource);
}
// The relation linking them (under the resource's genre), 0 when none.
uint32_t GetRelationRessourceEleve(uint32_t ressource, uint32_t eleve);
bool EstEleveDansUneClasse(uint32_t eleve);
uint32_t NombreClassesDeEleveCourant();
inline uint32_t CompterPromotionsEleveCourant() { return NombreClassesDeEleveCourant(); }

// The lists empty the array first and return its length.
int32_t ListerRelationsDeEleve(uint32_t eleve, std::vector<uint32_t>& relations);
// (A class operation: the resource relations have a routine of that name.)
class TRelationRessourceEleve : public TClasseNonInstanciable {
 public:
  static int32_t ListerRelationsDeRessource(uint32_t ressource, std::vector<uint32_t>& relations);
};
// The student's TD groups (options) whose owner is the class.
int32_t ListerTDsDeEleveDansClasse(uint32_t classe, uint32_t eleve, std::vector<uint32_t>& ressources);
int32_t ListerOptionsDeEleveDansClasse(uint32_t classe, uint32_t eleve, std::vector<uint32_t>& ressources);
inline int32_t ListerTDsEleveDeClasse(uint32_t classe, uint32_t eleve, std::vector<uint32_t>& ressources) {
  return ListerTDsDeEleveDansClasse(classe, eleve, ressources);
}
inline int32_t ListerOptionsEleveDeClasse(uint32_t classe, uint32_t eleve, std::vector<uint32_t>& ressources) {
  return ListerOptionsDeEleveDansClasse(classe, eleve, ressources);
}

// Walks, until the routine answers true; that answer.
using TRoutineRelationEleve = std::function<bool()>;
// The students of (genre, resource); a genre other than 2 to 4 walks nothing.
bool PourChaqueEleveDeRessource(uint8_t genre, uint32_t ressource, const TRoutineRelationEleve& routine);
bool PourChaqueEleveDeRessourceCourante(uint8_t genre, const TRoutineRelationEleve& routine);
bool PourChaqueEleveDeClasse(uint32_t classe, const TRoutineRelationEleve& routine);
// The student's resources of one genre.
bool PourChaqueClasseDeEleve(uint32_t eleve, const TRoutineRelationEleve& routine);
bool PourChaqueTDDeEleve(uint32_t eleve, const TRoutineRelationEleve& routine);
bool PourChaqueOptionDeEleve(uint32_t eleve, const TRoutineRelationEleve& routine);
inline bool PourChaquePromotionDeEleve(uint32_t eleve, const TRoutineRelationEleve& routine) {
  return PourChaqueClasseDeEleve(eleve, routine);
}
bool PourChaqueClasseDeEleveCourant(const TRoutineRelationEleve& routine);
bool PourChaqueTDDeEleveCourant(const TRoutineRelationEleve& routine);
// Every resource of the student.
bool PourChaqueRessourceDeEleve(uint32_t eleve, const TRoutineRelationEleve& routine);
bool PourChaqueRessourceDeEleveCourant(const TRoutineRelationEleve& routine);

// A student other than s is in a TD group or option of a and in one of b.
bool OntElevesCommunsHormis(uint32_t a, uint32_t b, uint32_t eleve);
inline bool ExisteAutreEleveCommun(uint32_t a, uint32_t b, uint32_t eleve) { return OntElevesCommunsHormis(a, b, eleve); }
// With a resource P current in the resources table: a link between P and r
// is refused (both in one same container, or one of P's courses on a place
// where r is occupied). The resources cursor is kept.
bool EstLienRessourcesRefuse(uint32_t r);
// Whether the student may be put into the resource; the list receives the
// student's classes and TD groups that the insertion concerns.
bool PreparerInsertionEleveDansRessource(uint32_t eleve, uint32_t ressource, std::vector<uint32_t>& liste);
inline bool VerifierInsertionEleveDansRessource(uint32_t eleve, uint32_t ressource, std::vector<uint32_t>& liste) {
  return PreparerInsertionEleveDansRessource(eleve, ressource, liste);
}

}  // namespace tq
