// The reference engine's place diagnostics and place values: entries in an
// array that grows by 10, obstructing courses in lists of cells from a block
// allocator, the groups of a week found by walking the entries, value rows
// added week by week.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "base/memoire/allocateur_par_bloc.h"
#include "evaluator/engine/cousinage.h"
#include "evaluator/engine/symptomes_place.h"
#include "evaluator/engine/valeur_place.h"

namespace tq::reference {

// A cell of a block allocator: its weeks as bits.
struct TInfoGenant {
  uint64_t Domaine;
  uint32_t Numero;
  int32_t Valeur;
  TInfoGenant* Suivant;
};

struct TypeDiagnostic {
  uint32_t Cause = 0;
  TypeSymptome Symptome = TypeSymptome::DAucune;
  TypeDomaine Domaine;
  int32_t NombreGenants = 0;
  TInfoGenant* Genants = nullptr;
};
using TypeListeDiagnostics = std::vector<TypeDiagnostic>;

class TDiagnosticPlaceBasic : public TObject {
 public:
  TQ_CLASSE(TDiagnosticPlaceBasic, TObject)
  TDiagnosticPlaceBasic() = default;

  virtual void Vider();
  // -1 for a kind beyond the 28.
  virtual int32_t Ajouter(const TypeDiagnostic& entree);
  // The storage trimmed to the count, handed out.
  void GetListe(TypeListeDiagnostics& liste);
  int32_t Nombre() const { return nombre_; }

 protected:
  TAllocateurRawObjects<TInfoGenant> allocateur_{10};
  int32_t nombre_ = 0;
  TypeListeDiagnostics entrees_;  // its size is the capacity
};

class TDiagnosticPlace : public TDiagnosticPlaceBasic {
 public:
  TQ_CLASSE(TDiagnosticPlace, TDiagnosticPlaceBasic)
  void Vider() override;
  int32_t Ajouter(const TypeDiagnostic& entree) override;
  bool EstDomaineVide() const { return DomaineDiagnostic.EstVide(); }
  bool EstSansBlocage() const;
  void AjouterGenant(int32_t indice, uint32_t numero, int32_t valeur, const TypeDomaine& semaines);
  void AjouterHorsGrille();
  std::string Texte() const;
  virtual void GroupesSemaine(int semaine, bool (&groupes)[3]) const = 0;

  TypeSymptomes Symptomes = 0;
  TypeDomaine DomaineInitial;
  TypeDomaine DomaineDiagnostic;
};

class TDiagnosticPlaceCours : public TDiagnosticPlace {
 public:
  TQ_CLASSE(TDiagnosticPlaceCours, TDiagnosticPlace)
  explicit TDiagnosticPlaceCours(const TypeDomaine& semaines);
  void GroupesSemaine(int semaine, bool (&groupes)[3]) const override;
};

void AjouterDiagnosticCousin(TDiagnosticPlace& diagnostic, TypeSymptome symptome, const TCousinage& cousin);
void AjouterDiagnosticCousinSemaines(TDiagnosticPlace& diagnostic, TypeSymptome symptome, const TCousinage& cousin,
                                     const TypeDomaine& semaines);

// Ten rows of 52 weeks: categories 0 to 6, Total, Malus, Bonus.
class TValeurPlaceCours : public TObject {
 public:
  TQ_CLASSE(TValeurPlaceCours, TObject)
  explicit TValeurPlaceCours(const TPoidsValeurs* poids = nullptr);

  void Reinitialiser();
  int64_t Comparer(const TValeurPlaceCours& autre, const TypeDomaine& semaines) const;
  void AjouterValeur(int32_t n, int categorie, const TypeDomaine& semaines);
  void AjouterValeurs(const int32_t (&valeurs)[52], int categorie, const TypeDomaine& semaines);
  void AjouterMalusBonus(const TypeDomaine& malus, const TypeDomaine& bonus);
  void GetTotaux(int32_t (&totaux)[52]) const;
  int32_t Ligne(int ligne, int semaine) const;

 private:
  TPoidsValeurs poids_;
  int32_t lignes_[10][52];
};

}  // namespace tq::reference
