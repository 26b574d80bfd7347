/*
 * Turns each course into a few bits per day, merges the bits of a resource's other courses per
 * start and week, and reports the weeks where placing the course would push the resource over its
 * limit. AvecCousins collects the limits by relation, and EstCousinPertinent uses them to drop
 * cousins of unlimited resources. ReinitialiserCousins must run before AjouterCousin, since it
 * sets the half-day bounds that Bits reads and creates the accumulators. Evaluer then compares the
 * count with and without the course's own bits.
 */
#include "evaluator/course/contrainte_djt.h"

#include <bit>

#include "evaluator/course/contraintes_communes.h"
#include "evaluator/course/parametres_evaluation.h"
#include "evaluator/engine/evaluation.h"
#include "model/settings/parametres_demi_pension.h"

namespace tq {

namespace {

// Bit 3x, 3x + 1 and 3x + 2 of the ten days that fit.
inline constexpr uint32_t kBitsApresMidi = 0x09249249u;
inline constexpr uint32_t kBitsMatin = kBitsApresMidi << 1;
inline constexpr uint32_t kBitsJour = kBitsApresMidi << 2;

const TClasseContrainte kClasseDJT{"TContrainteDJT", &CreerContrainte<TContrainteDJT>, nullptr};

}  // namespace

std::pair<int32_t, int32_t> CompterJoursTravailles(uint32_t bits) {
  const uint32_t jours = bits & kBitsJour;
  // Shifting the half-day bits onto the day bit leaves only days with neither half. One day with
  // bits 7 gives (1, 2), and one with bits 4 gives (1, 1).
  const uint32_t seuls = jours & ~((bits & kBitsApresMidi) << 2) & ~((bits & kBitsMatin) << 1);
  return {std::popcount(jours),
          std::popcount(bits & kBitsApresMidi) + std::popcount(bits & kBitsMatin) + std::popcount(seuls)};
}

void TContrainteDJT::ReinitialiserCousins() {
  const TParametresDemiPension* dp = ParametresDemiPensionCourants();
  if (dp && dp->Activation() && dp->Debut() < dp->Fin()) {
    FinMatin = static_cast<int32_t>(dp->Debut());
    DebutApresMidi = static_cast<int32_t>(dp->Fin()) + 1;
  } else {
    // Without a lunch window both bounds fall on the same slot, or on 0 when there are no
    // settings.
    FinMatin = DebutApresMidi = dp ? static_cast<int32_t>(dp->PlaceDemiJournee()) : 0;
  }
  cumuls_ = std::make_unique<TCumulParPlaceParId>(contexte_->GetRectangleGrille(), false, contexte_->Arene());
}

bool TContrainteDJT::AvecCousins(TContexteEvalCours& contexte) {
  limites_.clear();
  for (const TRelationCoursTQ* r : contexte.Relations()) {
    if (!r->Ressource) continue;
    const TypeRessourceMemoire& e = r->Ressource->Enregistrement;
    if (e.JoursParSemaineMaximum != 0 || e.DemiJoursParSemaineMaximum != 0)
      limites_[r->Relation] = {e.JoursParSemaineMaximum, e.DemiJoursParSemaineMaximum};
  }
  return !limites_.empty();
}

bool TContrainteDJT::EstCousinPertinent(const TCousinageTQ& cousin) {
  return TContrainteCousins::EstCousinPertinent(cousin) && limites_.count(cousin.Relation) != 0;
}

uint32_t TContrainteDJT::Bits(const TypePlace& p, int32_t duree) const {
  if (p.Jour < 0 || p.Jour >= 10) return 0;
  // The day bit is always set. With FinMatin 4 and DebutApresMidi 7, two slots at 3 give 6
  // (morning), at 5 give 4 (day alone) and at 6 give 5 (afternoon).
  const uint32_t b = (p.Heure > FinMatin ? 4u : 6u) | (int64_t(DebutApresMidi) < int64_t(p.Heure) + duree ? 1u : 0u);
  return b << (3 * p.Jour);
}

void TContrainteDJT::AjouterCousin(const TCousinageTQ& cousin) {
  const uint32_t b = Bits(cousin.Place, cousin.Duree);
  TCumulParPlace& compteurs = cumuls_->Obtenir(cousin.Relation);
  TypeIterateurPlaces it;
  it.Initialiser(contexte_->RectangleDebuts);
  for (TypePlace p; it.Suivant(p);) {
    const TypeDomaine w = AjouterCousinPlace(p, cousin);
    // Bits are stored only for the weeks that AjouterCousinPlace returned for this start.
    if (!w.EstVide()) compteurs.AjouterBits(p, &cousin, static_cast<int32_t>(b), w);
  }
}

void TContrainteDJT::Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) {
  if (!cumuls_) return;
  const uint32_t o = Bits(p, contexte_->Duree);
  for (int32_t i = 0; i < cumuls_->Nombre(); ++i) {
    TCumulParPlace& compteurs = cumuls_->Element(i);
    const TCumul* c = compteurs.GetCumul(p);
    if (!c) continue;
    const auto l = limites_.find(compteurs.Id());
    if (l == limites_.end()) continue;
    const int32_t J = l->second.Jours, DJ = l->second.DemiJours;
    uint64_t jours = 0, demiJours = 0;
    for (uint64_t w = BitsValides(diagnostic.DomaineDiagnostic); w; w &= w - 1) {
      const int s = std::countr_zero(w);
      // Bit s of the domain goes with lane s - 1.
      const auto v = static_cast<uint32_t>(c->Compteurs.Voie[s - 1]);
      const auto [j1, d1] = CompterJoursTravailles(v);
      // Merging with OR keeps a day or half-day already worked from counting twice.
      const auto [j2, d2] = CompterJoursTravailles(v | o);
      // The course must itself raise the count. With a limit of 4, a fifth day fails, but a week
      // already at 5 days does not when the course falls on one of them. A limit of 0 means none.
      if (J > 0 && J < j2 && j1 < j2) jours |= w & -w;
      if (DJ > 0 && DJ < d2 && d1 < d2) demiJours |= w & -w;
    }
    if (jours) diagnostic.Ajouter({compteurs.Id(), TypeSymptome::DMaxJoursTravailles, TypeDomaine{jours}, 0});
    if (demiJours)
      diagnostic.Ajouter({compteurs.Id(), TypeSymptome::DMaxDemiJoursTravailles, TypeDomaine{demiJours}, 0});
  }
}

TQ_DECLARER_CLASSE(TContrainteDJT);

namespace {
[[maybe_unused]] const bool gDeclareeDJT = (DeclarerClasseContrainte(18, &kClasseDJT), true);
}  // namespace

}  // namespace tq
