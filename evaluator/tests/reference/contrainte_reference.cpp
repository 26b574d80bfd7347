/*
 * Prepares a constraint from the cousins of a context, then judges places one at a time.
 * Initialiser has to run first: it filters the cousins, hands them to AjouterCousin or
 * RetirerCousin and reports whether the constraint can have an effect. The threshold pattern
 * spreads a cousin over the starts at which the course would overlap it and adds its weight to a
 * counter per relation and place. Evaluer later compares those counters with a threshold and adds
 * entries to the diagnostic. The context is kept as a plain pointer, so it must outlive the
 * evaluation.
 */
#include "evaluator/tests/reference/contrainte_reference.h"

#include <algorithm>

namespace tq::reference {

// A diagnostic with no weeks left skips the constraint altogether.
void EvaluerContrainte(TContrainteEval& contrainte, const TypePlace& p, TDiagnosticPlace& diagnostic) {
  if (diagnostic.EstDomaineVide()) return;
  contrainte.Evaluer(p, diagnostic);
}

bool TContrainteCousins::Initialiser(TContexteEvalCours& contexte) {
  contexte_ = &contexte;
  // The table stores cousin numbers, so it is replaced together with the numbering below; keeping
  // one without the other would make old numbers point to the wrong cousins.
  cousinsParPlace_ = std::make_unique<TInfosParPlace>(contexte.Master().Grille);
  numerotes_.clear();
  numeros_.clear();
  if (!AvecCousins(contexte)) return false;
  // Runs before the first AjouterCousin, since derived classes create there the counters that it
  // fills.
  ReinitialiserCousins();
  // The order matters: type 0 is added, then type 1 removed, and type 2 added last and only for a
  // constraint that requires.
  for (TCousinageTQ* c : contexte.Cousinages.Liste(0, Genre))
    if (EstCousinPertinent(*c)) AjouterCousin(*c);
  for (TCousinageTQ* c : contexte.Cousinages.Liste(1, Genre))
    if (EstCousinPertinent(*c)) RetirerCousin(*c);
  if (Requiert(nullptr))
    for (TCousinageTQ* c : contexte.Cousinages.Liste(2, Genre))
      if (EstCousinPertinent(*c)) AjouterCousin(*c);
  return AvecEffet();
}

// A requiring constraint keeps cousins even when they share no week with the context; otherwise
// one common valid week is enough.
bool TContrainteCousins::EstCousinPertinent(const TCousinageTQ& cousin) {
  if (Requiert(nullptr)) return true;
  return (cousin.Domaine.Bits & contexte_->Domaine.Bits & kSemainesValides) != 0;
}

TypeDomaine TContrainteCousins::DomaineEnregistre(const TypePlace& p, const TCousinageTQ& cousin) const {
  if (IgnorerDomainesEnregistres || !contexte_->Occupation()) return {};
  return contexte_->Occupation()->GetDomaineNumero(p, cousin.CoursCousin);
}

// Keeps the cousin's weeks that the occupation does not already record for its course at this
// place. With cousin weeks 3, 4 and 5 and week 4 recorded, weeks 3 and 5 are stored and returned.
// The result may be empty.
TypeDomaine TContrainteCousins::AjouterCousinPlace(const TypePlace& p, const TCousinageTQ& cousin) {
  TypeDomaine w;
  const TypeDomaine enregistre = DomaineEnregistre(p, cousin);
  BoucleSemaines(cousin.Domaine, [&](int s) {
    if (!(enregistre.Bits >> s & 1)) w.Bits |= uint64_t{1} << s;
  });
  EnregistrerCousin(p, cousin, w);
  return w;
}

void TContrainteCousins::EnregistrerCousin(const TypePlace& p, const TCousinageTQ& cousin,
                                           const TypeDomaine& semaines) {
  if (semaines.EstVide()) return;
  // The number is the list size before insertion, so the first cousin gets 0 and a known cousin
  // keeps its number. Cousins with no weeks returned earlier and use up no number.
  auto [it, nouveau] = numeros_.try_emplace(&cousin, static_cast<uint32_t>(numerotes_.size()));
  if (nouveau) numerotes_.push_back(&cousin);
  cousinsParPlace_->Ajouter(p, it->second, semaines);
}

bool TContrainteCousins::DansJours(const TCousinageTQ& cousin) const {
  const TypeRectanglePlaces& r = contexte_->RectangleDebuts;
  return !EstRectangleVide(r) && cousin.Place.Jour >= r.Premiere.Jour && cousin.Place.Jour <= r.Derniere.Jour;
}

// Earliest start that still reaches the cousin: for a cousin at hour 10 and a course of 3, 10 - 3
// + 1 = 8, which covers 8, 9 and 10. The 64-bit sum avoids overflow before the clamp to the
// allowed starts.
int32_t TContrainteCousins::PremierDebut(const TCousinageTQ& cousin) const {
  const int64_t debut = int64_t(cousin.Place.Heure) - contexte_->Duree + 1;
  return static_cast<int32_t>(std::max<int64_t>(contexte_->RectangleDebuts.Premiere.Heure, debut));
}

// Latest start that still touches the cousin: at hour 10 with duration 2 it is 11, its last hour,
// unless the allowed starts end sooner.
int32_t TContrainteCousins::DernierDebut(const TCousinageTQ& cousin) const {
  const int64_t fin = int64_t(cousin.Place.Heure) + cousin.Duree - 1;
  return static_cast<int32_t>(std::min<int64_t>(contexte_->RectangleDebuts.Derniere.Heure, fin));
}

// ---------------------------------------------------------------- thresholds

void TContrainteSeuilStd::ReinitialiserCousins() {
  cumuls_ = std::make_unique<TCumulParPlaceParId>(contexte_->Master().Grille, true);
}

bool TContrainteSeuilStd::EstCousinPertinent(const TCousinageTQ& cousin) {
  return TContrainteCousins::EstCousinPertinent(cousin) && !EstRectangleVide(RectangleCumul(cousin));
}

TypeRectanglePlaces TContrainteSeuilStd::RectangleCumul(const TCousinageTQ& cousin) {
  if (!DansJours(cousin)) return RectangleVide();
  const int32_t premier = PremierDebut(cousin), dernier = DernierDebut(cousin);
  // The clamps can cross. With the overlap ending at 11 but starts allowed only from 12, no start
  // meets the cousin.
  if (dernier < premier) return RectangleVide();
  return RectangleDe({cousin.Place.Jour, premier}, {cousin.Place.Jour, dernier});
}

void TContrainteSeuilStd::AjouterCousin(const TCousinageTQ& cousin) {
  const TypeRectanglePlaces r = RectangleCumul(cousin);
  if (EstRectangleVide(r)) return;
  for (int32_t j = r.Premiere.Jour; j <= r.Derniere.Jour; ++j)
    for (int32_t h = r.Premiere.Heure; h <= r.Derniere.Heure; ++h) {
      const TypePlace p{j, h};
      const TypeDomaine w = AjouterCousinPlace(p, cousin);
      if (!w.EstVide()) Cumuler(p, w, cousin);
    }
}

// Counters are grouped by the course's relation, while the cousin's relation is passed as the
// source of the amount.
void TContrainteSeuilStd::Cumuler(const TypePlace& p, const TypeDomaine& semaines, const TCousinageTQ& cousin) {
  cumuls_->Obtenir(cousin.Relation)->Ajouter(p, &cousin, Poids(cousin), semaines, cousin.RelationCousin);
}

bool TContrainteSeuilStd::AvecEffet() { return cumuls_ && cumuls_->Nombre() > 0; }

void TContrainteSeuilStd::Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) {
  for (int32_t i = 0; i < cumuls_->Nombre(); ++i) {
    TCumulParPlace* parPlace = cumuls_->Element(i);
    const TCumul* c = parPlace->GetCumul(p);
    if (!c) continue;
    const TypeDomaine w{diagnostic.DomaineDiagnostic.Bits & c->Domaine & kSemainesValides};
    if (w.EstVide()) continue;
    int32_t seuil = Seuil(parPlace->Id(), *contexte_);
    // A negative threshold counts as 0, so a week needs a positive total to be reported.
    if (seuil < 0) seuil = 0;
    // Max is never below a week's counter, so this rejects the place without looping over the
    // weeks.
    if (c->Max <= seuil) continue;
    const TypeDomaine x = c->SemainesAuDela(seuil, w);
    if (x.EstVide()) continue;
    TypeDiagnostic e;
    e.Cause = parPlace->Id();
    e.Symptome = Symptome();
    e.Domaine = x;
    // One entry per relation over its threshold; the contributors are then attached to it with
    // their full week sets, not just the weeks in excess.
    const int32_t entree = diagnostic.Ajouter(e);
    for (const TDetailCumul* d = c->Details; d; d = d->Suivant)
      diagnostic.AjouterGenant(entree, d->Cousin ? static_cast<const TCousinageTQ*>(d->Cousin)->CoursCousin : 0,
                               d->Valeur, TypeDomaine{d->Domaine});
  }
}

}  // namespace tq::reference
