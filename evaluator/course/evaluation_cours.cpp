/*
 * Runs a course through the evaluation engine and turns the outcome into table rows, diagnostics
 * and a result. A master context is built from the grid and the weeks, the evaluator makes an
 * evaluation of it, and Remplir walks the places, adding symptoms first and values after. A
 * search, when asked for, runs before that fill; what it diagnosed at each start can be handed
 * over, so that the fill evaluates just the places left. The weights are set before either step.
 */
#include "evaluator/course/evaluation_cours.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/walks/diagnostics.h"
#include "replica/parameters/grille.h"

namespace tq {

namespace {

// The public-holiday class's slot.
inline constexpr int kRangJourFerie = 3;

int32_t SemainesDuDomaine(const TypeDomaine& d) { return std::popcount(d.Bits & kSemainesValides); }
TypeDomaine SemainesHors(const TypeDomaine& a, const TypeDomaine& b) {
  return TypeDomaine{a.Bits & ~b.Bits & kSemainesValides};
}

// The resource of each cause relation, read once per fill: the causes are
// the course's few relations, met at nearly every place.
class TRessourcesDesCauses {
 public:
  // A relation that cannot be read is remembered with resource 0 too, so it is not read again at
  // the next place. Cause 0 means no relation and never enters the list.
  uint32_t De(uint32_t cause) {
    if (!cause) return 0;
    for (const auto& [c, r] : lues_)
      if (c == cause) return r;
    TypeRelationCoursMemoire r;
    const uint32_t ressource = TRelationCours::Lire(cause, r) ? r.Ressource : 0;
    lues_.emplace_back(cause, ressource);
    return ressource;
  }

 private:
  std::vector<std::pair<uint32_t, uint32_t>> lues_;
};

// The search's diagnostic at each start, kept for the fill after it, which
// would evaluate the same place on the same weeks again.
class TDiagnosticsDeRecherche : public TSuiviRecherche {
 public:
  explicit TDiagnosticsDeRecherche(const TypeRectanglePlaces& grille)
      : grille_(grille), plages_(static_cast<size_t>(NombrePlacesRectangle(grille)), {-1, 0}) {}

  // Each place keeps an offset and a length into one shared vector, because pointers would break
  // when it grows. If the first place has 2 entries and the next 3, their ranges are {0, 2} and
  // {2, 3}. An offset of -1 means not diagnosed, which differs from diagnosed with no entry.
  void Diagnostiquee(const TypePlace& p, const TDiagnosticPlace& diagnostic) override {
    const int32_t i = IndicePlaceRectangle(grille_, p);
    if (i < 0) return;
    const auto& l = diagnostic.GetListe();
    plages_[static_cast<size_t>(i)] = {static_cast<int32_t>(entrees_.size()), static_cast<int32_t>(l.size())};
    entrees_.insert(entrees_.end(), l.begin(), l.end());
  }
  // False for a place the search did not diagnose.
  bool Entrees(const TypePlace& p, std::span<const TypeEntreeDiagnostic>& entrees) const {
    const int32_t i = IndicePlaceRectangle(grille_, p);
    if (i < 0 || plages_[static_cast<size_t>(i)].first < 0) return false;
    const auto [debut, nombre] = plages_[static_cast<size_t>(i)];
    entrees = std::span<const TypeEntreeDiagnostic>(entrees_).subspan(static_cast<size_t>(debut),
                                                                      static_cast<size_t>(nombre));
    return true;
  }

 private:
  TypeRectanglePlaces grille_;
  std::vector<std::pair<int32_t, int32_t>> plages_;
  std::vector<TypeEntreeDiagnostic> entrees_;
};

// A null recherche means that every place is evaluated here. A record handed over must have been
// made on the context's own weeks, since its entries are written as they stand.
void Remplir(TValPlaces& table, TEvaluationCours& evaluation, TDiagnostics* diagnostics,
             const TypeParametresEvaluation& parametres, const TDiagnosticsDeRecherche* recherche) {
  evaluation.Poids.DefinirPoids(parametres[7], parametres[6], 500, parametres[8]);
  TContexteEvalCours& ctx = evaluation.Contexte();
  const std::unique_ptr<TDiagnosticPlace> diagnostic = evaluation.CreerDiagnostic();
  const std::unique_ptr<TValeurPlaceCours> valeur = evaluation.CreerValeur();
  TRessourcesDesCauses ressources;
  TypeIterateurPlaces it;
  it.Initialiser(ctx.GetRectangleGrille());
  int32_t totaux[52];
  for (TypePlace p; it.Suivant(p);) {
    const int32_t i = ctx.Master().GetIndice(p);
    std::span<const TypeEntreeDiagnostic> entrees;
    if (!recherche || !recherche->Entrees(p, entrees)) {
      // A place that cannot be evaluated gets one symptom over all the context's weeks, with no
      // cause, and is not valued.
      if (!evaluation.EvaluerPlace(p, *diagnostic, false)) {
        table.AjouterSymptome(i, ctx.Domaine, 0, 0, diagnostics, false, TypeSymptome::DHorsGrille);
        continue;
      }
      entrees = diagnostic->GetListe();
    }
    for (const TypeEntreeDiagnostic& e : entrees)
      table.AjouterSymptome(i, e.Domaine, e.Cause, ressources.De(e.Cause), diagnostics, e.Cause != 0, e.Symptome);
    evaluation.ValoriserPlace(p, *valeur, false);
    if (valeur->EstVide()) continue;  // zeros add nothing
    valeur->GetTotaux(totaux);
    table.AjouterValeurs(i, totaux, ctx.Domaine);
  }
}

}  // namespace

void EvaluationRapideCours(uint32_t cours, const TypeDomaine& semaines, TypeNumerosEtDomaines& liste,
                           int32_t indice) {
  liste.clear();
  const int32_t places = NombrePlacesParSemaine(), parJour = NombrePlacesParJour();
  if (places <= 0 || parJour <= 0) return;
  auto master = std::make_unique<TContexteMasterTQ>(places / parJour, semaines, parJour);
  master->RestreindreAPlace(indice);
  // Read before the master is moved into the evaluation, after which the pointer is null.
  const TypePlace p = master->GetPlace(indice);
  auto evaluation = TEvaluateurCours::CreerLeger()->Evaluer(cours, std::move(master), 0);
  evaluation->GetOccupationPlace(p, liste);
}

std::unique_ptr<TEvaluationCours> CreerEvaluationCours(uint32_t cours, int32_t jours, int32_t placesParJour,
                                                       const TypeParametresEvaluation& parametres,
                                                       uint32_t coursTemporaire,
                                                       std::span<const TClasseContrainte* const> sauf,
                                                       const TypeDomaine& semaines) {
  TEvaluateurCours evaluateur(sauf);
  auto master = std::make_unique<TContexteMasterTQ>(jours, semaines, placesParJour);
  master->SetParametres(parametres);
  if (coursTemporaire && TCours::Existe(coursTemporaire)) master->AjouterPlacementsTemporaires({coursTemporaire}, semaines);
  std::unique_ptr<TEvaluation> e = evaluateur.Evaluer(cours, std::move(master), 0);
  return std::unique_ptr<TEvaluationCours>(static_cast<TEvaluationCours*>(e.release()));
}

void RemplirValPlaces(TValPlaces& table, TEvaluationCours& evaluation, TDiagnostics* diagnostics,
                      const TypeParametresEvaluation& parametres) {
  Remplir(table, evaluation, diagnostics, parametres, nullptr);
}

void EvaluerPlacesCours(uint32_t cours, const TypeDomaine& semaines, TValPlaces* table, TDiagnostics* diagnostics,
                        bool rechercher, bool semainesTelles, bool sansJourFerie,
                        TypeEnsembleEtatCours etatsVerrouilles, const TypeParametresEvaluation& parametres,
                        TypeResultatEvaluationCours& resultat) {
  const int32_t places = NombrePlacesParSemaine(), parJour = NombrePlacesParJour();
  TypeCoursMemoire c;
  const bool existe = TCours::Lire(cours, c);
  const TypeDomaine sansLimite{semaines.Bits & kSemainesValides};
  const TypeDomaine potentielles = InterDomaines(semaines, c.DomainePotentiel);
  // With semainesTelles the weeks are taken as given, even outside the course's potential ones.
  // For weeks 1 to 10 and a potential of 5 to 20, a is 1 to 10 with it and 5 to 10 without.
  TypeDomaine a = semainesTelles ? sansLimite : potentielles;
  if (!existe || a.EstVide() || places <= 0 || parJour <= 0) {
    resultat = {cours, std::max(places, 0), {}, false, false, false, false};
    return;
  }
  if (diagnostics) diagnostics->InitialiserCours(c.Parente == CoursPere, c.DomaineCours, c.DomainePotentiel);
  std::unique_ptr<TValPlaces> creee;
  TValPlaces* t = table;
  // The fill passes diagnostics through a table, so a caller who wants diagnostics alone gets a
  // temporary one, freed on return.
  if (!t && diagnostics) t = (creee = std::make_unique<TValPlaces>(places)).get();
  if (t) {
    t->Vider();
    t->Domaine = c.DomainePotentiel;
  }
  std::vector<const TClasseContrainte*> sauf;
  if (sansJourFerie && ClassesContraintesCours()[kRangJourFerie])
    sauf.push_back(ClassesContraintesCours()[kRangJourFerie]);
  const std::unique_ptr<TEvaluationCours> evaluation =
      CreerEvaluationCours(cours, places / parJour, parJour, parametres, 0, sauf, a);
  // Without a search the result keeps what the caller had in it, apart from SansSemaine.
  if (!rechercher) {
    if (t) RemplirValPlaces(*t, *evaluation, diagnostics, parametres);
    resultat.SansSemaine = false;
    return;
  }
  // The weeks required.
  int64_t n = 0;
  const int32_t limite = SemainesDuDomaine(potentielles);
  if (c.Parente != CoursPere) {
    // A placed course keeps its weeks outside a, so those come off its count: 10 weeks with 4
    // outside a require 6. An unplaced one cannot ask for more weeks than the potential ones.
    n = EstEtatPlace(c.Etat) ? int64_t(c.NombreSemaines) - SemainesDuDomaine(SemainesHors(c.DomaineCours, a))
                             : std::min<int64_t>(c.NombreSemaines, limite);
  } else {
    // A father starts from its whole count, and each child takes off what it keeps. With 12 weeks,
    // a locked child of 4 and a free one with 3 weeks outside a, 5 are left to place.
    n = c.NombreSemaines;
    for (uint32_t f : TCours::GetCoursFils(cours)) {
      TypeCoursMemoire fils;
      if (!TCours::Lire(f, fils)) continue;
      const bool nonEvaluable = (fils.Compactabilite >> NonEvaluable) & 1;
      // An Impose child is locked when the caller locks that state, and also whenever the weeks
      // were not taken as given.
      const bool verrouille =
          fils.Etat == Impose && ((etatsVerrouilles & EnsembleEtatCours(Impose)) || !semainesTelles);
      if (nonEvaluable || verrouille) {
        n -= fils.NombreSemaines;
        // a shrinks within the loop, so children listed later are measured against the reduced
        // weeks. A Superposable child leaves its weeks open to the others.
        if (fils.Fractionnement != Superposable) a = SemainesHors(a, fils.DomaineCours);
      } else {
        n -= SemainesDuDomaine(SemainesHors(fils.DomaineCours, a));
      }
    }
    n = std::min<int64_t>(n, limite);
  }
  // Children can take off more than the father's count, and the clamp turns such a negative into
  // 0.
  const int32_t requis = static_cast<int32_t>(std::clamp<int64_t>(n, 0, INT32_MAX));
  resultat.SansSemaine = c.Parente == CoursPere && requis == 0;
  // The preferred places.
  std::vector<int32_t> preferes;
  // A course that is not a father offers its own Place whatever its state. An unplaced father
  // offers the places of its placed children that still have weeks in a.
  if (EstEtatPlace(c.Etat) || c.Parente != CoursPere) {
    preferes.push_back(static_cast<int32_t>(c.Place));
  } else {
    for (uint32_t f : TCours::GetCoursFils(cours)) {
      TypeCoursMemoire fils;
      if (TCours::Lire(f, fils) && EstEtatPlace(fils.Etat) && !InterDomaines(fils.DomaineCours, a).EstVide())
        preferes.push_back(static_cast<int32_t>(fils.Place));
    }
  }
  const TypeDomaine recherchees = semainesTelles ? potentielles : a;
  TypeDomaineParPlace choisies, impossibles;
  TContexteEvalCours& ctx = evaluation->Contexte();
  if (t) {
    choisies.Initialiser(ctx.RectangleDebuts);
    impossibles.Initialiser(ctx.RectangleDebuts);
  }
  // The weights before the search: its totals read them.
  evaluation->Poids.DefinirPoids(parametres[7], parametres[6], 500, parametres[8]);
  // On the context's weeks the search diagnoses each start as the fill does.
  std::optional<TDiagnosticsDeRecherche> recherche;
  // Entries recorded on fewer weeks would leave gaps in the table: with a context on weeks 1 to 10
  // and a search on 1 to 8, the fill must evaluate again, so nothing is recorded.
  if (t && InterDomaines(recherchees, ctx.Domaine).Bits == ctx.Domaine.Bits) {
    recherche.emplace(ctx.GetRectangleGrille());
    evaluation->Suivi = &*recherche;
  }
  TypePlace meilleure;
  resultat.Trouve = evaluation->RechercherMeilleurePlace(recherchees, requis, nullptr, &impossibles, &choisies,
                                                         resultat.Domaine, meilleure, preferes, semainesTelles);
  // The record is destroyed before the evaluation, and it must not grow while the fill reads spans
  // from it.
  evaluation->Suivi = nullptr;
  resultat.Place = ctx.Master().GetIndice(meilleure);
  if (t) {
    // One fill, after the search, into the caller's diagnostics.
    Remplir(*t, *evaluation, diagnostics, parametres, recherche ? &*recherche : nullptr);
    TypeIterateurPlaces it;
    it.Initialiser(ctx.RectangleDebuts);
    for (TypePlace p; it.Suivant(p);)
      t->AffecterPlace(ctx.Master().GetIndice(p), requis, impossibles.GetDomaine(p), choisies.GetDomaine(p));
  }
  resultat.Cours = cours;
  resultat.Complet = resultat.Trouve && SemainesDuDomaine(resultat.Domaine) == requis;
  resultat.Different = false;
  // A NonEvaluable course is never reported as different. For the others a change of place or of
  // valid weeks is enough.
  if (!((c.Compactabilite >> NonEvaluable) & 1))
    resultat.Different = resultat.Place != static_cast<int32_t>(c.Place) ||
                         (resultat.Domaine.Bits & kSemainesValides) != (c.DomaineCours.Bits & kSemainesValides);
}

}  // namespace tq
