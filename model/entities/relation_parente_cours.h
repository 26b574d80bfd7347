// The course parent relations "RELATIONPARENTECOURS": each child course is
// linked to its father (a course has one father at most), and a father with
// its children is a course family whose children share the father's weeks.
// Stored in 12 bytes (older bases: 8 bytes, the courses as Numeros).
//
// The routines below work on the current base's tables, on the courses
// table's current article (the current course) unless they take a course,
// and keep the relation table's cursor. Week unions hold weeks 1 to 52 only.
#pragma once

#include <cstdint>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "base/meta/classes_finalisables.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypeRelationParenteCoursMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t CoursPere;  // articles of "COURS"
  uint32_t CoursFils;
};
static_assert(sizeof(TypeRelationParenteCoursMemoire) == 16);

inline constexpr int32_t kTailleRelationParenteCoursStocke = 12;
inline constexpr int32_t kTailleRelationParenteCoursStockeAvant7 = 8;

class TNetRelationParenteCours : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRelationParenteCours, TNetXiTQ)
  // Indexes 3 (father, child) and 4 (child), unique.
  static constexpr int kIndexPereFils = 3;
  static constexpr int kIndexFils = 4;

  TNetRelationParenteCours(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // Both verifiers, correcting by deletion.
  void DeclarerVerificateurs() override;
  // A relation created or modified: the visibility of its father's family.
  void ApresModification(int genre, uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

 protected:
  // The older layout: the child course takes its father's extracted flag.
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
};

// Registers "RELATIONPARENTECOURS" in base with the layout of that stored version.
TNetRelationParenteCours* DeclarerTableRelationParenteCours(TNetBase* base, const TypeVersion& version);
// The table of a base / of the current base; none without one.
TNetRelationParenteCours* TableRelationsParenteCoursDe(TNetBase* base);
TNetRelationParenteCours* TableRelationsParenteCoursCourante();

// The father of a course (0: none) and the children of a father in article
// order, from the relations of base; no cursor moves.
uint32_t ChercherCoursPere(TNetBase* base, uint32_t cours);
std::vector<uint32_t> ListerCoursFils(TNetBase* base, uint32_t pere);

class TRelationParenteCours : public TClasseNonInstanciable {
 public:
  // The relations where the course is father (index 3 order), then the one
  // where it is child.
  static void GetRelationsDuCours(uint32_t cours, std::vector<uint32_t>& relations);
};

void ViderEnregistrementRelationParenteCours(TypeRelationParenteCoursMemoire& relation);
void SauverPositionRelationsParenteCours();
void RestaurerPositionRelationsParenteCours();

// A father: true; a child: the courses table goes to its father, true when
// it exists; a simple course: false.
bool EstCoursPereAvecFils();
// True when the current course fathers a relation whose child exists; the
// courses table is then on that first child (index 3 order).
bool PositionnerSurPremierCoursFils();
// The current course when it is no child, else its father (0: none).
uint32_t GetCoursPereCourant();

// The union of the placed weeks of the placed (Impose, Pose) children of the
// current course / of a course; of the placed siblings of a child, itself
// excluded.
void GetDomainePlaceDesFils(TypeDomaine& semaines);
void GetDomainePlaceDesFilsDuCours(uint32_t cours, TypeDomaine& semaines);
void GetDomainePlaceDesFreres(TypeDomaine& semaines);
void GetDomainePlaceDesFreresDuCours(uint32_t cours, TypeDomaine& semaines);
// The placed / wished weeks and the weeks count of the family's father (the
// current course when a father, its father when a child); empty, 0 otherwise.
void GetDomaineCoursPere(TypeDomaine& semaines);
void GetDomainePotentielCoursPere(TypeDomaine& semaines);
uint32_t GetNombreSemainesCoursPere();
// The weeks counts of the siblings of the current child course, itself excluded.
uint32_t GetNombreSemainesDesFreres();

// The routine is called with the father current first (avecPere), then with
// each child current, in article order, whose relation still holds when its
// turn comes; the first true ends the walk and is the answer. The routine may
// change relations. The courses table ends on the father.
bool PourChaqueCoursFils(TRoutineXi routine, void* donnees, bool avecPere);
bool PourChaqueCoursFilsMethode(TMethodeXi methode, bool avecPere, void* donnees);
// For a child course (false for any other): each sibling current in turn (the
// course itself with avecSoi), in index 3 order; the next relation is found
// before the call. The courses table ends on the course.
bool PourChaqueCoursFrere(TRoutineXi routine, void* donnees, bool avecSoi);
// Each relation of the current course (father or child) current in turn, in
// article order; those deleted meanwhile are skipped. Both cursors restored.
bool PourChaqueRelationDuCours(TRoutineXi routine, void* donnees);

uint32_t CompterCoursFils();
// Children whose state is Impose or Pose / EnEchec, APoser or NonPlacable.
uint32_t CompterCoursFilsPlaces();
uint32_t CompterCoursFilsNonPlaces();

}  // namespace tq
