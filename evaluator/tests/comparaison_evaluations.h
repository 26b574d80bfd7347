// What the tests of both engines compare: two result tables and two result
// records, the first difference named (place, week, field), or nothing.
#pragma once

#include <cstdint>
#include <string>

#include "evaluator/course/evaluation_cours.h"
#include "evaluator/engine/val_places.h"

namespace tq::essai {

inline std::string DifferenceValPlaces(const TValPlaces& a, const TValPlaces& b) {
  if (a.NombrePlaces() != b.NombrePlaces()) return "number of places";
  if (a.Domaine.Bits != b.Domaine.Bits) return "Domaine";
  for (int32_t i = 0; i < a.NombrePlaces(); ++i) {
    const TypeValPlace &x = *a.Place(i), &y = *b.Place(i);
    const std::string ou = "place " + std::to_string(i) + ": ";
    if (x.DomaineImpossible.Bits != y.DomaineImpossible.Bits) return ou + "DomaineImpossible";
    if (x.DomaineChoisi.Bits != y.DomaineChoisi.Bits) return ou + "DomaineChoisi";
    if (x.Placable != y.Placable) return ou + "Placable";
    for (int s = 0; s < 52; ++s) {
      if (x.Valeurs[s] != y.Valeurs[s]) return ou + "week " + std::to_string(s + 1) + ": Valeurs";
      if (x.Symptomes(s + 1) != y.Symptomes(s + 1)) return ou + "week " + std::to_string(s + 1) + ": symptoms";
    }
  }
  return {};
}

inline std::string DifferenceResultats(const TypeResultatEvaluationCours& a, const TypeResultatEvaluationCours& b) {
  if (a.Cours != b.Cours) return "Cours";
  if (a.Place != b.Place) return "Place " + std::to_string(a.Place) + " / " + std::to_string(b.Place);
  if (a.Domaine.Bits != b.Domaine.Bits) return "Domaine";
  if (a.Complet != b.Complet) return "Complet";
  if (a.Trouve != b.Trouve) return "Trouve";
  if (a.Different != b.Different) return "Different";
  if (a.SansSemaine != b.SansSemaine) return "SansSemaine";
  return {};
}

}  // namespace tq::essai
