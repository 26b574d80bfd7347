/*
 * Links the evaluator to the model and keeps what it must remember for each base. That state hangs
 * from the base's context and is made on first use: the set of evaluated courses, the placement
 * flag and a pool of resource evaluations. PrendreEvalRess lends from the pool of the current base
 * and RendreEvalRess gives back to it. The model reaches the evaluator through hooks, which a
 * static initialiser installs at start-up.
 */
#include "evaluator/course/crochets_evaluateur.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/meta/meta_info.h"
#include "evaluator/course/contraintes_communes.h"
#include "evaluator/course/evaluation_cours.h"
#include "evaluator/course/parametres_evaluation.h"
#include "evaluator/course/placement_cours.h"
#include "model/base/contexte_modele.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/walks/diagnostics.h"
#include "replica/parameters/grille.h"

namespace tq {

namespace {

// Owned by the base's context, so the pool, the set and the flag are separate for each base.
struct TEtatEvaluateurBase : TObject {
  std::unordered_set<uint32_t> CoursEvalues;
  bool PlacementParService = false;
  // The resource evaluations of one grid and set of day bounds.
  std::vector<std::unique_ptr<TEvalRess>> EvaluationsLibres;
  // Their places, places a day and the half-board values they were made with.
  std::array<int64_t, 6> CleEvaluations{};
};

TEtatEvaluateurBase* EtatEvaluateurDe(TSupNetBase* base) {
  if (!base) return nullptr;
  // Taken by reference, so that the object made on the next line is stored in the context itself.
  // The cast below is unchecked and relies on this slot holding no other type.
  std::unique_ptr<TObject>& etat = base->Contexte().EtatEvaluateur();
  if (!etat) etat = std::make_unique<TEtatEvaluateurBase>();
  return static_cast<TEtatEvaluateurBase*>(etat.get());
}

// Pools of more are not worth their memory: an evaluation holds one per
// resource of its cousins.
inline constexpr size_t kEvaluationsGardees = 64;

}  // namespace

// Lends an evaluation ready for use; the caller owns it until it passes it to RendreEvalRess. A
// pooled one serves only if the grid and the half-board values match the key: going from 5 days of
// 10 hours to 5 of 12 changes the places from 50 to 60, empties the pool and builds a new
// evaluation.
std::unique_ptr<TEvalRess> PrendreEvalRess(int32_t jours, int32_t heures, uint8_t genre) {
  const TParametresDemiPension* dp = ParametresDemiPensionCourants();
  // Multiplied in 64 bits before clamping, so that large dimensions cannot overflow.
  const int64_t places = std::clamp<int64_t>(int64_t{jours} * heures, 0, INT32_MAX);
  // The bounds are read from the set each time: it may have changed.
  const std::array<int64_t, 6> cle{places, heures, dp && dp->Activation(), dp ? dp->Debut() : -1, dp ? dp->Fin() : -1,
                                   dp ? dp->PlaceDemiJournee() : -1};
  std::unique_ptr<TEvalRess> e;
  if (TEtatEvaluateurBase* etat = EtatEvaluateurDe(GetBaseCourante())) {
    if (etat->CleEvaluations != cle) {
      // What is in the pool was built for the old key and must not be lent under the new one.
      etat->EvaluationsLibres.clear();
      etat->CleEvaluations = cle;
    } else if (!etat->EvaluationsLibres.empty()) {
      e = std::move(etat->EvaluationsLibres.back());
      etat->EvaluationsLibres.pop_back();
    }
  }
  if (!e) {
    TGrille grille;
    // At least one place a day, even for a grid of height 0.
    grille.SetNbPlacesParJour(std::max(heures, 1));
    grille.SetNbPlacesParSemaine(static_cast<int32_t>(places));
    e = std::make_unique<TEvalRess>(grille, dp);
  }
  // Done for new and pooled evaluations alike: the genre is not in the key, so a pooled one may
  // last have served a resource of another genre.
  e->Initialiser(genre);
  return e;
}

// Takes ownership in every case. Without a base, with 64 already in the pool, or with a number of
// places other than that of the current key, the evaluation is not kept and is destroyed on
// return.
void RendreEvalRess(std::unique_ptr<TEvalRess> evaluation) {
  TEtatEvaluateurBase* etat = EtatEvaluateurDe(GetBaseCourante());
  if (etat && evaluation && etat->EvaluationsLibres.size() < kEvaluationsGardees &&
      int64_t{evaluation->NombrePlaces()} == etat->CleEvaluations[0])
    etat->EvaluationsLibres.push_back(std::move(evaluation));
}

// Without a base, one static set is emptied at each call, so nothing one caller adds is seen by
// the next; a reference kept from an earlier call is emptied as well.
std::unordered_set<uint32_t>& CoursEvaluesDe(TSupNetBase* base) {
  if (!base) {
    static std::unordered_set<uint32_t> sansBase;
    sansBase.clear();
    return sansBase;
  }
  return EtatEvaluateurDe(base)->CoursEvalues;
}

bool& PlacementParServiceDe(TSupNetBase* base) {
  if (!base) {
    static bool sansBase;
    sansBase = false;
    return sansBase;
  }
  return EtatEvaluateurDe(base)->PlacementParService;
}

std::unordered_set<uint32_t>& CoursEvalues() { return CoursEvaluesDe(GetBaseCourante()); }
void AjouterCoursEvalue(std::unordered_set<uint32_t>& ensemble, uint32_t cours) { ensemble.insert(cours); }
void ViderCoursEvaluesOuverture(TSupNetBase* base) { CoursEvaluesDe(base).clear(); }
void ViderCoursEvaluesFermeture(TSupNetBase* base) { CoursEvaluesDe(base).clear(); }

namespace {

// DOccupe to DOccupeProtege: another course holds the place.
inline constexpr TypeSymptomes kSymptomesOccupation = 0x1Eu;

// Without search, on the potential weeks, holidays kept, no locked state,
// the default weights; false when no week was evaluated.
bool PlacesLibres(uint32_t cours, const TypeDomaine& semaines, bool parPlace, std::vector<uint8_t>& libres) {
  // Emptied first, so that a false return leaves no places from an earlier call.
  libres.clear();
  const int32_t places = NombrePlacesParSemaine();
  TypeCoursMemoire c;
  // The course is read before its potential weeks are compared; with none of them among the weeks
  // asked for, nothing is evaluated.
  if (places <= 0 || !TCours::Lire(cours, c) || InterDomaines(semaines, c.DomainePotentiel).EstVide()) return false;
  TypeResultatEvaluationCours r;
  libres.resize(static_cast<size_t>(places));
  if (parPlace) {
    TValPlaces table(places);
    EvaluerPlacesCours(cours, semaines, &table, nullptr, false, false, false, 0, kParametresEvaluationDefaut, r);
    // With the table, a place is free when the domain recorded for it shares no week with those
    // asked for.
    for (int32_t i = 0; i < places; ++i) libres[static_cast<size_t>(i)] = InterDomaines(table.GetDomainePlace(i), semaines).EstVide();
  } else {
    // Here only occupation by another course counts: 0x1E covers bits 1 to 4, so a mask of 0x04
    // makes the place not free, while 0x20, some other symptom, leaves it free.
    TDiagnostics diagnostics(static_cast<uint32_t>(places));
    EvaluerPlacesCours(cours, semaines, nullptr, &diagnostics, false, false, false, 0, kParametresEvaluationDefaut, r);
    for (int32_t i = 0; i < places; ++i)
      libres[static_cast<size_t>(i)] = (diagnostics.GetMasqueSymptomes(i, semaines) & kSymptomesOccupation) == 0;
  }
  return true;
}

// At the course's place, the weeks of the resource-group entries that the
// resource's relations cause; none for a course off the grid.
TypeDomaine SemainesNonLibres(uint32_t cours, uint32_t ressource, const TypeDomaine& semaines) {
  // Evaluates the course where it stands and gathers the weeks of the diagnostic entries whose
  // cause is a relation to this resource. A course that cannot be read, is not placed or lies
  // outside the grid gives an empty domain.
  const int32_t places = NombrePlacesParSemaine(), parJour = NombrePlacesParJour();
  TypeCoursMemoire c;
  if (places <= 0 || parJour <= 0 || !TCours::Lire(cours, c) || !EstEtatPlace(c.Etat) ||
      c.Place >= static_cast<uint32_t>(places))
    return {};
  // The number of days comes from the totals: 50 places at 10 a day make 5 days.
  const auto evaluation =
      CreerEvaluationCours(cours, places / parJour, parJour, kParametresEvaluationDefaut, 0, {}, semaines);
  const std::unique_ptr<TDiagnosticPlace> d = evaluation->CreerDiagnostic();
  const TypePlace p = evaluation->Contexte().Master().GetPlace(static_cast<int32_t>(c.Place));
  evaluation->EvaluerPlace(p, *d, false);
  TypeDomaine resultat;
  // An entry counts if its symptom is in the resource-group mask and its cause can be read as a
  // relation of the wanted resource; the weeks of several entries are united.
  for (const TypeEntreeDiagnostic& e : d->GetListe()) {
    TypeRelationCoursMemoire r;
    if ((kSymptomesGroupeRessource >> static_cast<unsigned>(e.Symptome) & 1) && e.Cause &&
        TRelationCours::Lire(e.Cause, r) && r.Ressource == ressource)
      resultat.Bits |= e.Domaine.Bits;
  }
  return InterDomaines(resultat, semaines);
}

}  // namespace

// Overwrites the hooks each time, so a repeated call has no further effect.
void InstallerEvaluateur() {
  TCrochetsEvaluateur& e = CrochetsModele().Evaluateur;
  e.ViderCoursEvalues = [](TSupNetBase* base) { CoursEvaluesDe(base).clear(); };
  e.PlacesLibresCours = PlacesLibres;
  e.SemainesNonLibresRessource = SemainesNonLibres;
  // Places the course again with its own recorded state, place and potential weeks. Returns the
  // identifier of the resulting course, or 0 if the course cannot be read.
  e.PlacerCours = [](uint32_t cours) -> uint32_t {
    TypeCoursMemoire c;
    if (!TCours::Lire(cours, c)) return 0;
    TypeResultatPlacement r;
    PlacerCours(cours, static_cast<TypeEtatCours>(c.Etat), static_cast<int32_t>(c.Place), c.DomainePotentiel, false, 0,
                TypeDomaine{kSemainesValides}, false, r);
    return r.CoursFinal;
  };
}

// Declared so that every program that links the evaluator keeps this file,
// whose initialiser installs the hooks.
TQ_DECLARER_CLASSE(TEvaluationCours);

namespace {
// The comma operator runs the installation, then gives the constant its value.
[[maybe_unused]] const bool gEvaluateurInstalle = (InstallerEvaluateur(), true);
}  // namespace

}  // namespace tq
