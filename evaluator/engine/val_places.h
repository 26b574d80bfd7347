// TValPlaces: what an evaluation of one course over every place of the grid
// hands back, one record per grid index: the impossible weeks, the weeks the
// domain choice retained, whether the place can take the course, the
// symptoms and a value per week. The course service and the course sheet
// read the impossible weeks through GetDomainePlace. Shared by both engines.
//
// An index outside [0, NombrePlaces) reads empty and a write there is
// dropped; a table of 0 places is valid. Weeks beyond 1 to 52 are masked off.
#pragma once

#include <cstdint>
#include <vector>

#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "evaluator/engine/symptomes_place.h"

namespace tq {

class TDiagnostics;

struct TypeValPlace {
  int32_t Valeurs[52];
  TypeDomaine DomaineImpossible;
  // Per kind, the weeks it was found on: a symptom costs one store, and the
  // set of a week is read with Symptomes.
  TypeDomaine SemainesSymptomes[kNombreSymptomes];
  TypeDomaine DomaineChoisi;
  bool Placable;

  // The kinds found on the week (1 to 52; none for another).
  TypeSymptomes Symptomes(int semaine) const;
};

class TValPlaces : public TObject {
 public:
  TQ_CLASSE(TValPlaces, TObject)
  // Zeroed records; Domaine all weeks.
  explicit TValPlaces(int32_t nombrePlaces);

  int32_t NombrePlaces() const { return static_cast<int32_t>(places_.size()); }
  const std::vector<TypeValPlace>& Places() const { return places_; }
  // None outside the table.
  const TypeValPlace* Place(int32_t indice) const;

  // Zeroes every record; Domaine all weeks.
  void Vider();
  // The impossible weeks of the place within Domaine.
  TypeDomaine GetDomainePlace(int32_t indice) const;
  // Stores the chosen and impossible weeks within Domaine (the impossible
  // ones replaced) and answers whether the place can take the course: some
  // weeks chosen, none of them impossible, at least nombreSemaines of them.
  bool AffecterPlace(int32_t indice, int32_t nombreSemaines, const TypeDomaine& impossibles,
                     const TypeDomaine& choisies);
  // The symptom on the weeks: they become impossible unless it is a wish or
  // DAucune, each week's symptoms include it, and it goes on to the
  // diagnostics when given (avecCause: a symptom of the cause's resource).
  // A kind beyond the 28 is ignored.
  void AjouterSymptome(int32_t indice, const TypeDomaine& semaines, uint32_t cause, uint32_t ressource,
                       TDiagnostics* diagnostics, bool avecCause, TypeSymptome symptome) {
    // Inline: the evaluation files several symptoms per place of the grid.
    const auto k = static_cast<unsigned>(symptome);
    if (static_cast<uint32_t>(indice) >= places_.size() || k >= kNombreSymptomes) return;
    TypeValPlace& p = places_[static_cast<size_t>(indice)];
    const uint64_t w = BitsValides(semaines);
    if (!((kSymptomesNonBloquants >> k) & 1)) p.DomaineImpossible.Bits |= w;
    p.SemainesSymptomes[k].Bits |= w;
    if (diagnostics) Transmettre(diagnostics, indice, semaines, cause, ressource, avecCause, symptome);
  }
  // Adds each week's value (TMethodesMathematique::Additionner: the
  // infinities stay, sums saturate).
  void AjouterValeurs(int32_t indice, const int32_t (&valeurs)[52], const TypeDomaine& semaines);

  TypeDomaine Domaine{kSemainesValides};

 private:
  TypeValPlace* Ecrire(int32_t indice);
  static void Transmettre(TDiagnostics* diagnostics, int32_t indice, const TypeDomaine& semaines, uint32_t cause,
                          uint32_t ressource, bool avecCause, TypeSymptome symptome);

  std::vector<TypeValPlace> places_;
};

}  // namespace tq
