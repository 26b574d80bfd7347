/*
 * Keeps what the evaluation of one course finds at each grid index. Symptoms are filed as one week
 * set per kind and regrouped by week only when read; the chosen weeks are then set against the
 * impossible ones to decide whether the place can take the course. Vider brings the table back to
 * its initial state, Domaine included.
 */
#include "evaluator/engine/val_places.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "base/valeurs/mathematique.h"
#include "evaluator/engine/symptomes_place.h"
#include "model/walks/diagnostics.h"

namespace tq {

// Vider zeroes the records as bytes.
static_assert(std::is_trivially_copyable_v<TypeValPlace>);

TypeSymptomes TypeValPlace::Symptomes(int semaine) const {
  if (semaine < 1 || semaine > 52) return 0;
  TypeSymptomes s = 0;
  // Moves bit semaine of each kind's week set to bit k of the result: DOccupe (kind 1) filed on
  // week 3 gives 2 for week 3.
  for (int k = 0; k < kNombreSymptomes; ++k) s |= static_cast<TypeSymptomes>(SemainesSymptomes[k].Bits >> semaine & 1) << k;
  return s;
}

TValPlaces::TValPlaces(int32_t nombrePlaces) : places_(static_cast<size_t>(nombrePlaces > 0 ? nombrePlaces : 0)) {
  Vider();
}

const TypeValPlace* TValPlaces::Place(int32_t indice) const {
  return indice >= 0 && indice < NombrePlaces() ? &places_[static_cast<size_t>(indice)] : nullptr;
}

TypeValPlace* TValPlaces::Ecrire(int32_t indice) {
  return indice >= 0 && indice < NombrePlaces() ? &places_[static_cast<size_t>(indice)] : nullptr;
}

void TValPlaces::Vider() {
  if (!places_.empty()) std::memset(static_cast<void*>(places_.data()), 0, places_.size() * sizeof(TypeValPlace));
  Domaine = TypeDomaine{kSemainesValides};
}

TypeDomaine TValPlaces::GetDomainePlace(int32_t indice) const {
  const TypeValPlace* p = Place(indice);
  // Domaine is applied at the read because AjouterSymptome files impossible weeks without it.
  return p ? InterDomaines(p->DomaineImpossible, Domaine) : TypeDomaine{};
}

bool TValPlaces::AffecterPlace(int32_t indice, int32_t nombreSemaines, const TypeDomaine& impossibles,
                               const TypeDomaine& choisies) {
  TypeValPlace* p = Ecrire(indice);
  if (!p) return false;
  p->DomaineChoisi = InterDomaines(choisies, Domaine);
  // Overwrites the weeks that symptoms had made impossible; SemainesSymptomes still holds those
  // symptoms.
  p->DomaineImpossible = InterDomaines(impossibles, Domaine);
  const uint64_t c = p->DomaineChoisi.Bits;
  // The test for 0 matters when nombreSemaines is 0, which an empty choice would otherwise
  // satisfy. Weeks 3 and 4 chosen (0x18) with nombreSemaines 2 pass if only week 5 (0x20) is
  // impossible, and fail if week 4 is.
  p->Placable = c != 0 && (c & p->DomaineImpossible.Bits) == 0 && std::popcount(c) >= nombreSemaines;
  return p->Placable;
}

void TValPlaces::Transmettre(TDiagnostics* diagnostics, int32_t indice, const TypeDomaine& semaines, uint32_t cause,
                             uint32_t ressource, bool avecCause, TypeSymptome symptome) {
  // Passes the weeks as received, not the masked set that AjouterSymptome stored.
  AjouterSymptomeDiagnostics(diagnostics, indice, semaines, cause, ressource, avecCause, symptome);
}

void TValPlaces::AjouterValeurs(int32_t indice, const int32_t (&valeurs)[52], const TypeDomaine& semaines) {
  TypeValPlace* p = Ecrire(indice);
  if (!p) return;
  // Adding 0 leaves a value as it is, infinities included; adding to 0
  // gives the value (a fill writes each record once).
  for (uint64_t w = BitsValides(semaines); w; w &= w - 1) {
    // Bit w stands for week w, kept at index w - 1; bit 0 must be masked off beforehand or the
    // index would be -1.
    const int s = std::countr_zero(w) - 1;
    const int32_t v = valeurs[s];
    int32_t& x = p->Valeurs[s];
    if (!v) continue;
    if (!x) x = v;
    else TMethodesMathematique::Additionner(x, v);
  }
}

}  // namespace tq
