// What the tests of both engines compare: two result tables and two result
// records, the first difference named (place, week, field), or nothing.
#pragma once

#include <cstdint>
#include <string>

#include "evaluator/course/evaluation_cours.h"
#include "evaluator/engine/val_places.h"
#include "model/walks/diagnostics.h"

namespace tq::essai {

// Returns the first difference found, or an empty string when the tables agree. Within a place the
// week sets and Placable come before the weekly fields, so a difference in Placable hides one in
// Valeurs.
inline std::string DifferenceValPlaces(const TValPlaces& a, const TValPlaces& b) {
  if (a.NombrePlaces() != b.NombrePlaces()) return "number of places";
  if (a.Domaine.Bits != b.Domaine.Bits) return "Domaine";
  for (int32_t i = 0; i < a.NombrePlaces(); ++i) {
    // The counts were found equal above, so i lies inside both tables and neither pointer is null.
    const TypeValPlace &x = *a.Place(i), &y = *b.Place(i);
    const std::string ou = "place " + std::to_string(i) + ": ";
    if (x.DomaineImpossible.Bits != y.DomaineImpossible.Bits) return ou + "DomaineImpossible";
    if (x.DomaineChoisi.Bits != y.DomaineChoisi.Bits) return ou + "DomaineChoisi";
    if (x.Placable != y.Placable) return ou + "Placable";
    for (int s = 0; s < 52; ++s) {
      if (x.Valeurs[s] != y.Valeurs[s]) return ou + "week " + std::to_string(s + 1) + ": Valeurs";
      // Symptoms are compared as the set each week reads, so bits filed outside weeks 1 to 52
      // would not show.
      if (x.Symptomes(s + 1) != y.Symptomes(s + 1)) return ou + "week " + std::to_string(s + 1) + ": symptoms";
    }
  }
  return {};
}

// Fields are checked in a fixed order and only the first that differs is named; Place also gives
// both values, as in "Place 3 / 7".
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

// The three diagnostics place by place: the symptoms of each week, the
// weeks in conflict and on holidays.
inline std::string DifferenceDiagnostics(const TDiagnostics& a, const TDiagnostics& b) {
  // Must come first: the loops below take their bound from a and use the same index on b.
  if (a.NombrePlaces() != b.NombrePlaces()) return "number of places";
  if (a.PremierMasque().Bits != b.PremierMasque().Bits || a.SecondMasque().Bits != b.SecondMasque().Bits)
    return "masks";
  // The three arrays run in parallel: entry k of each concerns the same diagnostic, so their
  // orders must stay the same.
  const char* noms[] = {"course diagnostic", "resources diagnostic", "complete diagnostic"};
  const TDiagnostic* da[] = {&a.DiagnosticCours(), &a.DiagnosticRessources(), &a.DiagnosticComplet()};
  const TDiagnostic* db[] = {&b.DiagnosticCours(), &b.DiagnosticRessources(), &b.DiagnosticComplet()};
  // One diagnostic is gone through for all its places before the next, so a difference in the
  // course diagnostic is reported ahead of any in the resources one.
  for (int k = 0; k < 3; ++k)
    for (int32_t i = 0; i < static_cast<int32_t>(a.NombrePlaces()); ++i) {
      const std::string ou = std::string(noms[k]) + ", place " + std::to_string(i) + ": ";
      if (da[k]->GetSemainesConflits(i).Bits != db[k]->GetSemainesConflits(i).Bits) return ou + "conflict weeks";
      if (da[k]->GetSemainesJoursFeries(i).Bits != db[k]->GetSemainesJoursFeries(i).Bits) return ou + "holiday weeks";
      for (int s = 1; s <= 52; ++s) {
        // A set of one week, bit s for week s (week 1 is 2), so that the message can name the
        // week.
        const TypeDomaine w{uint64_t{1} << s};
        if (da[k]->GetMasqueSymptomes(i, w) != db[k]->GetMasqueSymptomes(i, w))
          return ou + "week " + std::to_string(s) + ": symptoms";
      }
    }
  return {};
}

// Order counts: two lists with the same distinct entries in another order differ, and the first
// rank that does not match, counted from 0, is named.
inline std::string DifferenceListes(const TypeNumerosEtDomaines& a, const TypeNumerosEtDomaines& b) {
  // Equal lengths are needed before b is read with a's indices.
  if (a.size() != b.size()) return "lengths " + std::to_string(a.size()) + " / " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].Numero != b[i].Numero || DomaineVersInt64(a[i].Domaine) != DomaineVersInt64(b[i].Domaine) ||
        a[i].Genre != b[i].Genre)
      return "rank " + std::to_string(i);
  return {};
}

}  // namespace tq::essai
