/*
 * Limits the days a teacher works in a year, counted as distinct (day, week) pairs. AvecCousins
 * picks the limited relations, AjouterCousin gathers the weeks worked into one mask per day, and
 * Evaluer refuses the weeks that would open a new day once the limit is reached. While the weeks
 * of a course are being chosen, the domain evaluator tests sets of weeks through
 * ListerRelationsDepassement. Its refusals go into the supplementary entries, which Evaluer adds
 * to the diagnostic of the same place and ReinitialiserCousins empties.
 */
#include "evaluator/course/contrainte_presence_annuelle.h"

#include <algorithm>
#include <bit>

#include "evaluator/course/contraintes_communes.h"

namespace tq {

namespace {

const TClasseContrainte kClassePresenceAnnuelle{"TContrainteMaxPresenceAnnuelle",
                                                &CreerContrainte<TContrainteMaxPresenceAnnuelle>,
                                                &TContrainteMaxPresenceAnnuelle::RequiertClasse};

bool EstLimiteeAnnee(const TRelationCoursTQ& r) {
  return r.Ressource && r.Enregistrement.GenreRessource == GenreProfesseur &&
         r.Ressource->Enregistrement.JoursParAnMaximum > 0;
}

int SemainesPresence(uint64_t w) { return std::popcount(w & kSemainesValides); }

}  // namespace

const std::vector<TypeEntreeDiagnostic>* TDiagSuppParPlace::Liste(int32_t indice) const {
  auto it = places_.find(indice);
  return it == places_.end() ? nullptr : &it->second;
}

bool TContrainteMaxPresenceAnnuelle::RequiertClasse(TContexteEvalCours* contexte) {
  if (contexte)
    for (TRelationCoursTQ* r : contexte->Relations())
      if (EstLimiteeAnnee(*r)) r->Requise = true;
  return true;
}

bool TContrainteMaxPresenceAnnuelle::AvecCousins(TContexteEvalCours& contexte) {
  relations_.clear();
  jours_.clear();
  for (const TRelationCoursTQ* r : contexte.Relations()) {
    if (!EstLimiteeAnnee(*r)) continue;
    // The index is the size before the row is added, so rows follow the order of the course's
    // relations; a relation met twice keeps its first row.
    auto [it, nouvelle] = relations_.try_emplace(r->Relation, jours_.size());
    if (nouvelle) jours_.emplace_back();
    jours_[it->second].Limite = r->Ressource->Enregistrement.JoursParAnMaximum;
  }
  return !relations_.empty();
}

int32_t TContrainteMaxPresenceAnnuelle::NombreJours() const {
  // Bounded by the 32 entries of the day arrays.
  return std::clamp(contexte_->GetRectangleGrille().Largeur, 0, 32);
}

void TContrainteMaxPresenceAnnuelle::AjouterCousin(const TCousinageTQ& cousin) {
  if (cousin.Place.Jour < 0) return;
  // Recorded at every start, as the other kinds record their cousins.
  TypeIterateurPlaces it;
  it.Initialiser(contexte_->RectangleDebuts);
  for (TypePlace p; it.Suivant(p);) AjouterCousinPlace(p, cousin);
  if (EstRectangleVide(contexte_->RectangleDebuts)) return;
  // at() relies on EstCousinPertinent having let through known relations only.
  TJours& j = jours_[relations_.at(cousin.Relation)];
  const int jour = cousin.Place.Jour & 31;
  j.Compteurs = true;
  // ORed, so two courses on the same day in the same week count as one day of presence.
  j.Jours[jour] |= BitsValides(cousin.Domaine);
  const TypeCoursMemoire& c = contexte_->EnregistrementCours;
  // Zero unless the course is placed; the own days are kept apart because
  // ListerRelationsDepassement counts them on request.
  const uint64_t propres = EstEtatPlace(c.Etat) ? BitsValides(InterDomaines(contexte_->Domaine, c.DomaineCours)) : 0;
  if (propres && cousin.RelationCousin == cousin.Relation && cousin.RelationTQ) {
    j.CompteursPropres = true;
    j.Propres[jour] |= BitsValides(cousin.RelationTQ->Enregistrement.Semaines) & propres;
  }
}

void TContrainteMaxPresenceAnnuelle::Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) {
  const int32_t n = NombreJours();
  for (const TRelationCoursTQ* r : contexte_->Relations()) {
    auto k = relations_.find(r->Relation);
    if (k == relations_.end()) continue;
    const TJours& j = jours_[k->second];
    if (!j.Compteurs) continue;
    int64_t total = 0;
    for (int32_t x = 0; x < n; ++x) total += SemainesPresence(j.Jours[x]);
    // Below the limit one more day still fits. At the limit, only weeks already worked on that day
    // pass: with a limit of 3, weeks 1 and 2 worked on day 0 and week 1 on day 1, a start on day 1
    // for weeks 1 and 2 is refused in week 2 alone.
    if (total < j.Limite) continue;
    const uint64_t jour = p.Jour >= 0 && p.Jour < n ? j.Jours[p.Jour & 31] : 0;
    const uint64_t w = BitsValides(diagnostic.DomaineDiagnostic) &
                       (contexte_->DomaineCopie.Bits | r->Enregistrement.Semaines.Bits) & ~jour;
    if (w) diagnostic.Ajouter({r->Relation, TypeSymptome::DMaxJoursAnnuelsRessource, TypeDomaine{w}, 0});
  }
  if (const auto* l = supplementaires_.Liste(contexte_->Master().GetIndice(p)))
    for (const TypeEntreeDiagnostic& e : *l) diagnostic.Ajouter(e);
}

// Counts the pairs twice for each limited relation: t1 as things stand, t2 with the weeks A added
// on the day of the place. A relation missing from semaines is tested with no week, so it is not
// listed.
void TContrainteMaxPresenceAnnuelle::ListerRelationsDepassement(const TypePlace& p, bool avecPropres,
                                                                std::vector<uint32_t>& liste,
                                                                const TSemainesParRelation& semaines) const {
  liste.clear();
  const int32_t n = NombreJours();
  // The counters are kept at the starts only: elsewhere they are empty.
  const bool debut = RectangleContient(contexte_->RectangleDebuts, p);
  for (const auto& [relation, indice] : relations_) {
    // A relation without cousins counts no day of its own yet.
    const TJours& j = jours_[indice];
    auto a = semaines.find(relation);
    const uint64_t A = a == semaines.end() ? 0 : BitsValides(a->second);
    const bool propres = debut && avecPropres && j.CompteursPropres;
    int64_t t1 = 0, t2 = 0;
    for (int32_t x = 0; x < n; ++x) {
      // The weeks under test are taken out of the own days, since the course would leave its
      // current day in those weeks; t2 then adds them back on the new day.
      const uint64_t d = (debut ? j.Jours[x] : 0) | (propres ? j.Propres[x] & ~A : 0);
      t1 += SemainesPresence(d);
      t2 += SemainesPresence(x == p.Jour ? d | A : d);
    }
    // A relation already over its limit is listed only if A adds a day: with a limit of 10, t1 =
    // t2 = 12 passes while t1 = 10, t2 = 11 does not.
    if (j.Limite < t2 && t1 < t2) liste.push_back(relation);
  }
  // In the order of the course's relations, as the counters were made.
  std::sort(liste.begin(), liste.end(), [this](uint32_t a, uint32_t b) { return relations_.at(a) < relations_.at(b); });
}

std::unique_ptr<TEvaluateurDomaine> TContrainteMaxPresenceAnnuelle::GetEvaluateurDomaine() {
  return std::make_unique<TEvaluateurDomaineMaxPresenceAnnuelle>(*this);
}

// ------------------------------------------------------------ domain evaluator

void TEvaluateurDomaineMaxPresenceAnnuelle::Preparer(const TypePlace& p, const TypeDomaine&) {
  place_ = p;
  trouvees_.clear();
  DernierRefus = true;
}

int TEvaluateurDomaineMaxPresenceAnnuelle::Accepter(int semaine, bool completer, const TypeDomaine& choisies) {
  const TContexteEvalCours& ctx = *contrainte_.Contexte();
  semaines_.clear();
  // The candidate week is tested together with those already chosen; a number outside 1 to 52 adds
  // none and tests the chosen weeks alone.
  const uint64_t c = choisies.Bits | (semaine >= 1 && semaine <= 52 ? uint64_t{1} << semaine : 0);
  for (const TRelationCoursTQ* r : ctx.Relations())
    semaines_[r->Relation] = TypeDomaine{c & r->Enregistrement.Semaines.Bits & kSemainesValides};
  contrainte_.ListerRelationsDepassement(place_, completer, liste_, semaines_);
  if (liste_.empty()) {
    // Stays false until the next Preparer, even if later weeks are refused.
    DernierRefus = false;
    return kAccepter;
  }
  for (uint32_t r : liste_) {
    auto it = std::find_if(trouvees_.begin(), trouvees_.end(), [r](const auto& t) { return t.first == r; });
    if (it == trouvees_.end()) it = trouvees_.insert(trouvees_.end(), {r, TypeDomaine{}});
    it->second.Bits |= semaines_[r].Bits;
  }
  return kRefuser;
}

void TEvaluateurDomaineMaxPresenceAnnuelle::Completer(const TypePlace& p, const TypeDomaine& possibles,
                                                      const TypeDomaine&, const TypeDomaine&) {
  // One accepted week at the place is enough to leave its diagnostic without these entries.
  if (!DernierRefus) return;
  const int32_t indice = contrainte_.Contexte()->Master().GetIndice(p);
  for (const auto& [r, w] : trouvees_)
    contrainte_.Supplementaires().Ajouter(indice,
                                          {r, TypeSymptome::DMaxJoursAnnuelsRessource, InterDomaines(w, possibles), 0});
}

TQ_DECLARER_CLASSE(TContrainteMaxPresenceAnnuelle);

namespace {
[[maybe_unused]] const bool gDeclareePresenceAnnuelle = (DeclarerClasseContrainte(17, &kClassePresenceAnnuelle), true);
}  // namespace

}  // namespace tq
