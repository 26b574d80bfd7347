// The diagnostic of one place for the evaluated course: its entries (a
// symptom, the relation through which it arises, the weeks, the courses that
// stand in the way) and, per week, which groups of symptoms block it.
//
// Entries of a kind beyond the 28 are dropped (Ajouter answers -1). The
// obstructing courses are counted always and kept only when the diagnostic
// was made to keep them. Memory from the evaluation's arena when given.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <span>
#include <string>
#include <vector>

#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "evaluator/engine/symptomes_place.h"

namespace tq {

class TCousinage;

// A thing that stands in the way at a place.
struct TInfoGenant {
  TypeDomaine Domaine;
  uint32_t Numero = 0;  // normally the obstructing course
  int32_t Valeur = 0;   // 1, or the hours the obstructing course adds
};

struct TypeEntreeDiagnostic {
  uint32_t Cause = 0;  // the evaluated course's relation; 0: the course itself
  TypeSymptome Symptome = TypeSymptome::DAucune;
  TypeDomaine Domaine;
  int32_t NombreGenants = 0;
};

class TDiagnosticPlaceBasic : public TObject {
 public:
  TQ_CLASSE(TDiagnosticPlaceBasic, TObject)
  explicit TDiagnosticPlaceBasic(bool garderGenants = false,
                                 std::pmr::memory_resource* arene = std::pmr::get_default_resource());

  virtual void Vider();
  // A copy of the entry without obstructing courses; its index.
  virtual int32_t Ajouter(const TypeEntreeDiagnostic& entree);
  const std::pmr::vector<TypeEntreeDiagnostic>& GetListe() const { return entrees_; }
  int32_t Nombre() const { return static_cast<int32_t>(entrees_.size()); }
  bool GardeGenants() const { return garderGenants_; }
  // The kept obstructing courses of an entry, newest first; empty when they
  // are not kept or for an index outside the list.
  std::vector<TInfoGenant> Genants(int32_t indice) const;

 protected:
  std::pmr::vector<TypeEntreeDiagnostic> entrees_;
  // Obstructing courses, each with its entry's index, oldest first.
  struct TGenantEntree {
    int32_t Entree;
    TInfoGenant Genant;
  };
  std::pmr::vector<TGenantEntree> genants_;
  bool garderGenants_;
};

class TDiagnosticPlace : public TDiagnosticPlaceBasic {
 public:
  TQ_CLASSE(TDiagnosticPlace, TDiagnosticPlaceBasic)
  using TDiagnosticPlaceBasic::TDiagnosticPlaceBasic;

  // No symptom, DomaineDiagnostic back to DomaineInitial, no entry.
  void Vider() override;
  int32_t Ajouter(const TypeEntreeDiagnostic& entree) override;
  bool EstDomaineVide() const { return DomaineDiagnostic.EstVide(); }
  // Nothing but DAucune and the wishes.
  bool EstSansBlocage() const { return (Symptomes & ~kSymptomesNonBloquants) == 0; }
  // Ignored for a negative index or one beyond the list.
  void AjouterGenant(int32_t indice, uint32_t numero, int32_t valeur, const TypeDomaine& semaines);
  // DHorsGrille, no cause, every week.
  void AjouterHorsGrille();
  std::string Texte() const { return TexteSymptomes(Symptomes); }
  // [0] the course group, [1] the resource group, [2] a holiday, among the
  // symptoms of the entries that hold the week.
  virtual void GroupesSemaine(int semaine, bool (&groupes)[3]) const = 0;

  TypeSymptomes Symptomes = 0;
  TypeDomaine DomaineInitial;
  TypeDomaine DomaineDiagnostic;
};

class TDiagnosticPlaceCours : public TDiagnosticPlace {
 public:
  TQ_CLASSE(TDiagnosticPlaceCours, TDiagnosticPlace)
  explicit TDiagnosticPlaceCours(const TypeDomaine& semaines, bool garderGenants = false,
                                 std::pmr::memory_resource* arene = std::pmr::get_default_resource());

  void Vider() override;
  int32_t Ajouter(const TypeEntreeDiagnostic& entree) override;
  void GroupesSemaine(int semaine, bool (&groupes)[3]) const override;
  // The weeks of GroupesSemaine's group g (0 to 2), as a mask.
  uint64_t SemainesGroupe(int g) const { return semainesGroupes_[g]; }

 private:
  // The weeks held by an entry of each group.
  uint64_t semainesGroupes_[3] = {};
};

// An entry (symptom, the cousin's relation, the cousin's weeks) and the
// cousin's course standing in the way with value 1 on the same weeks;
// ...Semaines: on the weeks given.
void AjouterDiagnosticCousin(TDiagnosticPlace& diagnostic, TypeSymptome symptome, const TCousinage& cousin);
void AjouterDiagnosticCousinSemaines(TDiagnosticPlace& diagnostic, TypeSymptome symptome, const TCousinage& cousin,
                                     const TypeDomaine& semaines);

}  // namespace tq
