// The value of one place for the evaluated course, week by week: seven rows
// of raw contributions by category, the weighted total, and the malus and
// bonus counts. The value of a week is Total + 1000 * Bonus - 1000 * Malus;
// higher is better.
//
// The weights belong to one evaluation (TPoidsValeurs), never to the
// process: a search that sets none gets the fresh ones. Rows are 32-bit and
// wrap; a weighted contribution is computed in 64 bits, and counts only when
// positive (AjouterValeur) or when its weight is (AjouterValeurs).
#pragma once

#include <cstdint>
#include <string>

#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "evaluator/engine/voies.h"

namespace tq {

// Categories: 0 a resource's wish, 1 the course's wish, 2 a resource's and 3
// the course's unavailability, 4 TD groups of a partition together, 5
// courses of one subject on near days, 6 the resource evaluation, 7 the
// total row itself.
inline constexpr int kNombreCategoriesValeur = 8;
inline constexpr int kLigneTotal = 7;
inline constexpr int kLigneMalus = 8;
inline constexpr int kLigneBonus = 9;

struct TPoidsValeurs {
  int32_t Poids[kNombreCategoriesValeur] = {15, 50, 0, 0, 500, -10, 1, 0};

  // All zero, then category 1 := p1, 0 := p2, 4 := p3, 5 := p4 and 6 := 1.
  void DefinirPoids(int32_t p1, int32_t p2, int32_t p3, int32_t p4);
};

class TValeurPlace : public TObject {
 public:
  TQ_CLASSE(TValeurPlace, TObject)
  virtual void Reinitialiser() = 0;
  // Over the weeks, the sum of autre's value minus this one's: positive
  // when autre is better.
  virtual int64_t Comparer(const TValeurPlace& autre, const TypeDomaine& semaines) const = 0;
  virtual std::string Texte() const = 0;
};

class TValeurPlaceCours : public TValeurPlace {
 public:
  TQ_CLASSE(TValeurPlaceCours, TValeurPlace)
  // All rows zero; poids (the evaluation's, kept by address) must outlive
  // the value; none: the fresh weights.
  explicit TValeurPlaceCours(const TPoidsValeurs* poids = nullptr);

  void Reinitialiser() override;
  int64_t Comparer(const TValeurPlace& autre, const TypeDomaine& semaines) const override;
  std::string Texte() const override;

  // Each week: row[categorie] += n, Total += n * weight when positive. A
  // category outside 0 to 7 is ignored.
  void AjouterValeur(int32_t n, int categorie, const TypeDomaine& semaines);
  // Each week w: row[categorie] += valeurs[w - 1], Total += weight *
  // valeurs[w - 1] when the weight is positive.
  void AjouterValeurs(const int32_t (&valeurs)[52], int categorie, const TypeDomaine& semaines);
  // Malus += 1 on each week of malus, Bonus += 1 on each week of bonus.
  void AjouterMalusBonus(const TypeDomaine& malus, const TypeDomaine& bonus);
  void GetTotaux(int32_t (&totaux)[52]) const;
  // Row 0 to 9 of week 1 to 52; 0 outside.
  int32_t Ligne(int ligne, int semaine) const;
  // Total + 1000 * Bonus - 1000 * Malus of the week.
  int64_t ValeurSemaine(int semaine) const;
  // Nothing added since the reset: every row is zero.
  bool EstVide() const { return !ecrit_; }

 private:
  const TPoidsValeurs* poids_;
  // Most places get no value: a reset clears only rows written since.
  bool ecrit_ = true;
  TypeVoies lignes_[10];
};

}  // namespace tq
