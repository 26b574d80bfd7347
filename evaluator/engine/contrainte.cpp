/*
 * Feeds cousins from the course context into constraints, then answers for each place from what
 * was recorded. Initialiser makes the per-place store, resets the derived class's counters and
 * passes the relevant cousins on. The threshold pattern spreads each cousin over the starts that
 * would overlap it and adds its weight under the evaluated course's relation. Evaluer then
 * compares those totals with the threshold and reports the weeks above it, so it needs an
 * Initialiser that got as far as making the counters.
 */
#include "evaluator/engine/contrainte.h"

#include <algorithm>

namespace tq {

void EvaluerContrainte(TContrainteEval& contrainte, const TypePlace& p, TDiagnosticPlace& diagnostic) {
  if (!diagnostic.EstDomaineVide()) contrainte.Evaluer(p, diagnostic);
}

TCousinsParPlace::TCousinsParPlace(const TypeRectanglePlaces& rectangle, std::pmr::memory_resource* arene)
    : rectangle_(rectangle), places_(arene) {}

void TCousinsParPlace::Ajouter(const TypePlace& p, const TCousinageTQ& cousin, const TypeDomaine& semaines) {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i < 0) return;
  // Made on the first entry: most kinds of most courses record none.
  if (places_.empty()) places_.resize(static_cast<size_t>(NombrePlacesRectangle(rectangle_)));
  places_[static_cast<size_t>(i)].push_back({&cousin, semaines});
}

// The span points into the place's own vector, so a later Ajouter at that place may invalidate it.
std::span<const TCousinsParPlace::TEntree> TCousinsParPlace::Liste(const TypePlace& p) const {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i < 0 || places_.empty()) return {};
  return places_[static_cast<size_t>(i)];
}

// The context is stored first because the relevance tests and start limits read it.
// ReinitialiserCousins must run before any cousin is added, since it makes the counters they go
// into. Cousins to count come before those to take away, and type 2 cousins are read only if the
// class asks for them.
bool TContrainteCousins::Initialiser(TContexteEvalCours& contexte) {
  contexte_ = &contexte;
  cousins_ = std::make_unique<TCousinsParPlace>(contexte.GetRectangleGrille(), contexte.Arene());
  if (!AvecCousins(contexte)) return false;
  ReinitialiserCousins();
  const TGestionCousinages& g = contexte.Cousinages;
  for (const TCousinageTQ* c : g.Liste(kCousinsACompter, Genre))
    if (EstCousinPertinent(*c)) AjouterCousin(*c);
  for (const TCousinageTQ* c : g.Liste(kCousinsARetirer, Genre))
    if (EstCousinPertinent(*c)) RetirerCousin(*c);
  if (Requiert(nullptr))
    for (const TCousinageTQ* c : g.Liste(kCousinsEnPlus, Genre))
      if (EstCousinPertinent(*c)) AjouterCousin(*c);
  return AvecEffet();
}

bool TContrainteCousins::EstCousinPertinent(const TCousinageTQ& cousin) {
  // A class that requires whole relations accepts cousins outside the study too; the others need
  // at least one week in common with it.
  return Requiert(nullptr) || !InterDomaines(cousin.Domaine, contexte_->Domaine).EstVide();
}

TypeDomaine TContrainteCousins::DomaineEnregistre(const TypePlace& p, const TCousinageTQ& cousin) const {
  if (IgnorerDomainesEnregistres || !contexte_->AvecOccupation()) return {};
  return contexte_->GetDomaineOccupation(p, cousin.CoursCousin);
}

TypeDomaine TContrainteCousins::AjouterCousinPlace(const TypePlace& p, const TCousinageTQ& cousin) {
  // Weeks already recorded for the cousin's course at this place are left out, so they are not
  // counted again: weeks 1 to 4 with week 2 recorded give 1, 3 and 4.
  const TypeDomaine w{cousin.Domaine.Bits & ~DomaineEnregistre(p, cousin).Bits & kSemainesValides};
  if (!w.EstVide()) cousins_->Ajouter(p, cousin, w);
  return w;
}

void TContrainteCousins::EnregistrerCousin(const TypePlace& p, const TCousinageTQ& cousin, const TypeDomaine& semaines) {
  if (!semaines.EstVide()) cousins_->Ajouter(p, cousin, semaines);
}

bool TContrainteCousins::DansJours(const TCousinageTQ& cousin) const {
  return RectangleContientJour(contexte_->RectangleDebuts, cousin.Place.Jour);
}

int32_t TContrainteCousins::PremierDebut(const TCousinageTQ& cousin) const {
  // For a cousin at hour 5 and a course of 3 slots, the earliest overlapping start is 5 - 3 + 1 =
  // 3, then raised to the first permitted start if that is later.
  const int64_t d = int64_t(cousin.Place.Heure) - contexte_->Duree + 1;
  return static_cast<int32_t>(std::max<int64_t>(contexte_->RectangleDebuts.Premiere.Heure, d));
}

int32_t TContrainteCousins::DernierDebut(const TCousinageTQ& cousin) const {
  // For a cousin at hour 5 lasting 2 slots, the last overlapping start is 5 + 2 - 1 = 6, lowered
  // to the last permitted start. After both limits this can fall before PremierDebut, meaning no
  // overlap.
  const int64_t d = int64_t(cousin.Place.Heure) + cousin.Duree - 1;
  return static_cast<int32_t>(std::min<int64_t>(contexte_->RectangleDebuts.Derniere.Heure, d));
}

// ------------------------------------------------------------ thresholds

void TContrainteSeuilStd::ReinitialiserCousins() {
  cumuls_ = std::make_unique<TCumulParPlaceParId>(contexte_->GetRectangleGrille(), true, contexte_->Arene());
}

bool TContrainteSeuilStd::EstCousinPertinent(const TCousinageTQ& cousin) {
  // RectangleCumul is virtual, so a class that widens it also widens which cousins are relevant.
  return TContrainteCousins::EstCousinPertinent(cousin) && !EstRectangleVide(RectangleCumul(cousin));
}

TypeRectanglePlaces TContrainteSeuilStd::RectangleCumul(const TCousinageTQ& cousin) {
  if (!DansJours(cousin)) return RectangleVide();
  const int32_t premier = PremierDebut(cousin), dernier = DernierDebut(cousin);
  if (dernier < premier) return RectangleVide();
  return RectangleDe({cousin.Place.Jour, premier}, {cousin.Place.Jour, dernier});
}

void TContrainteSeuilStd::AjouterCousin(const TCousinageTQ& cousin) {
  const TypeRectanglePlaces r = RectangleCumul(cousin);
  TypeIterateurPlaces it;
  it.Initialiser(r);
  for (TypePlace p; it.Suivant(p);) {
    const TypeDomaine w = AjouterCousinPlace(p, cousin);
    // Only the weeks just kept are added to the totals, which keeps them in step with the
    // per-place store.
    if (!w.EstVide()) Cumuler(p, w, cousin);
  }
}

void TContrainteSeuilStd::Cumuler(const TypePlace& p, const TypeDomaine& semaines, const TCousinageTQ& cousin) {
  // The key is the evaluated course's relation, so each of its relations has its own total; the
  // cousin's relation goes along as detail.
  cumuls_->Obtenir(cousin.Relation).Ajouter(p, &cousin, Poids(cousin), semaines, cousin.RelationCousin);
}

bool TContrainteSeuilStd::AvecEffet() { return cumuls_ && cumuls_->Nombre() > 0; }

void TContrainteSeuilStd::Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) {
  for (int32_t i = 0; i < cumuls_->Nombre(); ++i) {
    TCumulParPlace& parPlace = cumuls_->Element(i);
    const TCumul* c = parPlace.GetCumul(p);
    if (!c) continue;
    // Weeks the diagnostic no longer holds are not examined.
    const TypeDomaine w = InterDomaines(diagnostic.DomaineDiagnostic, c->Domaine);
    if (w.EstVide()) continue;
    // A negative threshold acts as 0.
    const int32_t seuil = std::max(0, Seuil(parPlace.Id(), *contexte_));
    // Reaching the threshold is not exceeding it: with a threshold of 4, a Max of 4 stops here and
    // 5 goes on. When AvecBits is set, Max is not enough to decide and the weeks are worked out.
    if (!c->AvecBits && c->Max <= seuil) continue;
    const TypeDomaine x = c->SemainesAuDela(seuil, w);
    if (x.EstVide()) continue;
    // One symptom per relation, to which every detail at the place is attached, with course 0 for
    // a detail that has no cousin.
    const int32_t entree = diagnostic.Ajouter({parPlace.Id(), Symptome(), x, 0});
    for (const TDetailCumul& d : parPlace.Details(p))
      diagnostic.AjouterGenant(entree, d.Cousin ? d.Cousin->CoursCousin : 0, d.Valeur, d.Domaine);
  }
}

}  // namespace tq
