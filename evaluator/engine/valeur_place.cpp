/*
 * Accumulates the value of one place week by week: each contribution goes raw into its category's
 * row and, weighted, into the total row. The weights are read through a pointer at the time of
 * each addition, so changing them later does not reweigh what is already summed. Malus and bonus
 * are only counted here, and enter the value in ValeurSemaine.
 */
#include "evaluator/engine/valeur_place.h"

#include <algorithm>

namespace tq {
namespace {

// Static storage, since values built without weights keep its address.
const TPoidsValeurs kPoidsFrais{};

}  // namespace

void TPoidsValeurs::DefinirPoids(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  // Categories 2, 3 and 7 stay at 0. DefinirPoids(50, 15, 500, -10) gives the fresh weights again.
  std::fill(Poids, Poids + kNombreCategoriesValeur, 0);
  Poids[1] = p1;
  Poids[0] = p2;
  Poids[4] = p3;
  Poids[5] = p4;
  Poids[6] = 1;
}

TValeurPlaceCours::TValeurPlaceCours(const TPoidsValeurs* poids) : poids_(poids ? poids : &kPoidsFrais) {
  // ecrit_ starts true, so this first call does clear the rows and leaves EstVide true.
  Reinitialiser();
}

void TValeurPlaceCours::Reinitialiser() {
  if (!ecrit_) return;
  std::fill(lignes_, lignes_ + 10, TypeVoies{});
  ecrit_ = false;
}

int64_t TValeurPlaceCours::Comparer(const TValeurPlace& autre, const TypeDomaine& semaines) const {
  const auto* b = dynamic_cast<const TValeurPlaceCours*>(&autre);
  // A value of another class compares as equal.
  if (!b) return 0;
  int64_t somme = 0;
  PourChaqueSemaineValide(semaines, [&](int w) {
    // Only totals are compared; malus and bonus play no part. The difference is taken in 64 bits
    // so that it cannot overflow.
    somme += int64_t(b->lignes_[kLigneTotal].Voie[w - 1]) - lignes_[kLigneTotal].Voie[w - 1];
  });
  return somme;
}

std::string TValeurPlaceCours::Texte() const {
  int64_t total = 0;
  for (int32_t v : lignes_[kLigneTotal].Voie) total += v;
  return "Total " + std::to_string(total);
}

void TValeurPlaceCours::AjouterValeur(int32_t n, int categorie, const TypeDomaine& semaines) {
  if (categorie < 0 || categorie >= kNombreCategoriesValeur) return;
  ecrit_ = true;
  // Category 7 is the total row itself, so n enters it unweighted; its weight of 0 in the fresh
  // weights and after DefinirPoids keeps it from counting twice.
  VoiesAjouter(lignes_[categorie].Voie, semaines.Bits, n);
  const int64_t produit = int64_t(n) * poids_->Poids[categorie];
  // The sign of the product decides, not that of the weight: with weight -10, n = 2 leaves the
  // total alone while n = -3 adds 30.
  if (produit > 0) VoiesAjouter(lignes_[kLigneTotal].Voie, semaines.Bits, voies::Enveloppe(produit));
}

void TValeurPlaceCours::AjouterValeurs(const int32_t (&valeurs)[52], int categorie, const TypeDomaine& semaines) {
  if (categorie < 0 || categorie >= kNombreCategoriesValeur) return;
  ecrit_ = true;
  const int64_t poids = poids_->Poids[categorie];
  int32_t* ligne = lignes_[categorie].Voie;
  int32_t* total = lignes_[kLigneTotal].Voie;
  PourChaqueSemaineValide(semaines, [&](int w) {
    ligne[w - 1] = voies::Enveloppe(int64_t(ligne[w - 1]) + valeurs[w - 1]);
    // Here the weight alone decides, so a negative value under a positive weight lowers the total:
    // -3 at weight 15 takes off 45.
    if (poids > 0) total[w - 1] = voies::Enveloppe(int64_t(total[w - 1]) + poids * valeurs[w - 1]);
  });
}

void TValeurPlaceCours::AjouterMalusBonus(const TypeDomaine& malus, const TypeDomaine& bonus) {
  ecrit_ = true;
  VoiesAjouter(lignes_[kLigneMalus].Voie, malus.Bits, 1);
  VoiesAjouter(lignes_[kLigneBonus].Voie, bonus.Bits, 1);
}

void TValeurPlaceCours::GetTotaux(int32_t (&totaux)[52]) const { std::copy_n(lignes_[kLigneTotal].Voie, 52, totaux); }

int32_t TValeurPlaceCours::Ligne(int ligne, int semaine) const {
  if (ligne < 0 || ligne > 9 || semaine < 1 || semaine > 52) return 0;
  return lignes_[ligne].Voie[semaine - 1];
}

int64_t TValeurPlaceCours::ValeurSemaine(int semaine) const {
  // A total of 120 with 2 bonuses and 1 malus gives 1120. A week outside 1 to 52 gives 0, as Ligne
  // returns 0 for each row.
  return int64_t(Ligne(kLigneTotal, semaine)) + 1000 * int64_t(Ligne(kLigneBonus, semaine)) -
         1000 * int64_t(Ligne(kLigneMalus, semaine));
}

}  // namespace tq
