/*
 * Evaluates the places of the weekly grid for one course and, on request, looks for its best place
 * and weeks. EvaluerPlacesCours leads: it settles the weeks to consider, has CreerEvaluationCours
 * build the evaluation, works out how many weeks are still to be placed, searches, and lets
 * RemplirValPlaces write symptoms and values to the table. Without a search, only the table is
 * filled. EvaluationRapideCours is a separate short path that lists what occupies a single place.
 * Week sets are combined one week at a time, week w being bit w.
 */
#include "evaluator/tests/reference/evaluation_cours_reference.h"

#include <memory>

#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/walks/diagnostics.h"
#include "replica/parameters/grille.h"

namespace tq::reference {

namespace {

// The public-holiday class's slot.
inline constexpr int kRangFerieReference = 3;

int32_t NombreSemainesReference(const TypeDomaine& d) {
  int32_t n = 0;
  BoucleSemaines(d, [&](int) { ++n; });
  return n;
}

TypeDomaine MoinsReference(const TypeDomaine& a, const TypeDomaine& b) {
  TypeDomaine r;
  BoucleSemaines(a, [&](int w) {
    if (!(b.Bits >> w & 1)) r.Bits |= uint64_t{1} << w;
  });
  return r;
}

TypeDomaine InterReference(const TypeDomaine& a, const TypeDomaine& b) {
  TypeDomaine r;
  BoucleSemaines(a, [&](int w) {
    if (b.Bits >> w & 1) r.Bits |= uint64_t{1} << w;
  });
  return r;
}

// Compactabilite is read as a set of flags, with NonEvaluable as the bit number.
bool NonEvaluableReference(const TypeCoursMemoire& c) { return (c.Compactabilite >> NonEvaluable) & 1; }

}  // namespace

void EvaluationRapideCours(uint32_t cours, const TypeDomaine& semaines, TypeNumerosEtDomaines& liste,
                           int32_t indice) {
  // Cleared before the grid is checked, so a grid without places leaves an empty list and not the
  // caller's old one.
  liste.clear();
  const int32_t places = NombrePlacesParSemaine(), parJour = NombrePlacesParJour();
  if (places <= 0 || parJour <= 0) return;
  // The number of days is the quotient: 60 places at 12 per day make 5 days.
  auto* master = new TContexteMasterTQ(places / parJour, semaines, parJour);
  master->RestreindreAPlace(indice);
  const TypePlace p = master->GetPlace(indice);
  // Declared before the evaluation, so it is destroyed after it.
  std::unique_ptr<TEvaluateurCours> evaluateur(TEvaluateurCours::CreerLeger());
  std::unique_ptr<TEvaluation> evaluation(evaluateur->Evaluer(cours, master, 0));
  evaluation->GetOccupationPlace(p, liste);
}

TEvaluationCours* CreerEvaluationCours(uint32_t cours, int32_t jours, int32_t placesParJour,
                                       const TypeParametresEvaluation& parametres, uint32_t coursTemporaire,
                                       const std::vector<const TClasseContrainte*>& sauf,
                                       const TypeDomaine& semaines) {
  // The evaluator is local and gone on return, so the evaluation must not be made to depend on it.
  // The caller owns the evaluation.
  TEvaluateurCours evaluateur(sauf);
  auto* master = new TContexteMasterTQ(jours, semaines, placesParJour);
  master->SetParametres(parametres);
  // Done before Evaluer, so that the evaluation starts with the temporary placement in its
  // context. A number of 0 or an unknown course is ignored.
  if (coursTemporaire && TCours::Existe(coursTemporaire)) master->AjouterPlacementsTemporaires({coursTemporaire}, semaines);
  return static_cast<TEvaluationCours*>(evaluateur.Evaluer(cours, master, 0));
}

void RemplirValPlaces(TValPlaces& table, TEvaluationCours& evaluation, TDiagnostics* diagnostics,
                      const TypeParametresEvaluation& parametres) {
  evaluation.DefinirPoids(parametres[7], parametres[6], 500, parametres[8]);
  TContexteEvalCours& ctx = evaluation.Contexte();
  const TypeRectanglePlaces& grille = ctx.Master().Grille;
  std::unique_ptr<TDiagnosticPlace> diagnostic(evaluation.CreerDiagnostic());
  std::unique_ptr<TValeurPlaceCours> valeur(evaluation.CreerValeur());
  if (EstRectangleVide(grille)) return;
  TypeListeDiagnostics entrees;
  int32_t totaux[52];
  for (int32_t j = grille.Premiere.Jour; j <= grille.Derniere.Jour; ++j)
    for (int32_t h = grille.Premiere.Heure; h <= grille.Derniere.Heure; ++h) {
      const TypePlace p{j, h};
      const int32_t i = IndiceGrille(p, grille.Largeur, grille.Hauteur);
      // A place that cannot be evaluated gets a single symptom over all the weeks of the context,
      // and no values.
      if (!evaluation.EvaluerPlace(p, *diagnostic, false)) {
        table.AjouterSymptome(i, ctx.Domaine, 0, 0, diagnostics, false, TypeSymptome::DHorsGrille);
        continue;
      }
      diagnostic->GetListe(entrees);
      for (const TypeDiagnostic& e : entrees) {
        TypeRelationCoursMemoire r;
        // Stays 0 when the entry has no cause or its relation cannot be read; the symptom is still
        // recorded.
        uint32_t ressource = 0;
        if (e.Cause && TRelationCours::Lire(e.Cause, r)) ressource = r.Ressource;
        table.AjouterSymptome(i, e.Domaine, e.Cause, ressource, diagnostics, e.Cause != 0, e.Symptome);
      }
      evaluation.ValoriserPlace(p, *valeur, false);
      valeur->GetTotaux(totaux);
      table.AjouterValeurs(i, totaux, ctx.Domaine);
    }
}

void EvaluerPlacesCours(uint32_t cours, const TypeDomaine& semaines, TValPlaces* table, TDiagnostics* diagnostics,
                        bool rechercher, bool semainesTelles, bool sansJourFerie,
                        TypeEnsembleEtatCours etatsVerrouilles, const TypeParametresEvaluation& parametres,
                        TypeResultatEvaluationCours& resultat) {
  const int32_t places = NombrePlacesParSemaine(), parJour = NombrePlacesParJour();
  TypeCoursMemoire c;
  const bool existe = TCours::Lire(cours, c);
  const TypeDomaine potentielles = InterReference(semaines, c.DomainePotentiel);
  // With semainesTelles the requested weeks are taken as they are, even outside the course's
  // potential weeks; otherwise they are cut down to those.
  TypeDomaine a = semainesTelles ? InterReference(semaines, TypeDomaine{kSemainesValides}) : potentielles;
  if (!existe || a.EstVide() || places <= 0 || parJour <= 0) {
    // This exit comes before Vider, so the caller's table and diagnostics are left untouched.
    resultat = {cours, places > 0 ? places : 0, {}, false, false, false, false};
    return;
  }
  if (diagnostics) diagnostics->InitialiserCours(c.Parente == CoursPere, c.DomaineCours, c.DomainePotentiel);
  std::unique_ptr<TValPlaces> creee;
  TValPlaces* t = table;
  // Diagnostics are filled through the table's methods, so a temporary table is needed when the
  // caller wants only them.
  if (!t && diagnostics) {
    creee = std::make_unique<TValPlaces>(places);
    t = creee.get();
  }
  if (t) {
    t->Vider();
    t->Domaine = c.DomainePotentiel;
  }
  std::vector<const TClasseContrainte*> sauf;
  if (sansJourFerie && ClassesContraintesCours()[kRangFerieReference])
    sauf.push_back(ClassesContraintesCours()[kRangFerieReference]);
  std::unique_ptr<TEvaluationCours> evaluation(
      CreerEvaluationCours(cours, places / parJour, parJour, parametres, 0, sauf, a));
  if (!rechercher) {
    if (t) RemplirValPlaces(*t, *evaluation, diagnostics, parametres);
    // The only field of the result set without a search; the others keep the caller's values.
    resultat.SansSemaine = false;
    return;
  }
  const int32_t limite = NombreSemainesReference(potentielles);
  int64_t n;
  if (c.Parente != CoursPere) {
    // Weeks already placed outside a are left where they are and need no new place. With 10 weeks
    // placed in 1 to 10 and a covering 6 to 20, 5 remain.
    if (EstEtatPlace(c.Etat)) n = int64_t(c.NombreSemaines) - NombreSemainesReference(MoinsReference(c.DomaineCours, a));
    else n = c.NombreSemaines < uint32_t(limite) ? int64_t(c.NombreSemaines) : limite;
  } else {
    // A parent needs what its children do not already hold. From 20 weeks, a locked child of 6
    // leaves 14, and a movable child with 2 weeks outside a leaves 12.
    n = c.NombreSemaines;
    for (uint32_t f : TCours::GetCoursFils(cours)) {
      TypeCoursMemoire fils;
      if (!TCours::Lire(f, fils)) continue;
      const bool verrouille =
          fils.Etat == Impose && ((etatsVerrouilles & EnsembleEtatCours(Impose)) != 0 || !semainesTelles);
      if (NonEvaluableReference(fils) || verrouille) {
        n -= fils.NombreSemaines;
        // The weeks of a fixed child are closed to the parent unless the child can be superposed.
        // As a shrinks here, later children are measured against the reduced set, while the
        // evaluation was built with the full one.
        if (fils.Fractionnement != Superposable) a = MoinsReference(a, fils.DomaineCours);
      } else {
        n -= NombreSemainesReference(MoinsReference(fils.DomaineCours, a));
      }
    }
    if (n > limite) n = limite;
  }
  // Clamped at 0.
  const int32_t requis = n < 0 ? 0 : n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
  resultat.SansSemaine = c.Parente == CoursPere && requis == 0;
  std::vector<int32_t> preferes;
  // A parent that is not placed has no place of its own to prefer, so it offers those of its
  // placed children that still share a week with a.
  if (EstEtatPlace(c.Etat) || c.Parente != CoursPere) {
    preferes.push_back(static_cast<int32_t>(c.Place));
  } else {
    for (uint32_t f : TCours::GetCoursFils(cours)) {
      TypeCoursMemoire fils;
      if (TCours::Lire(f, fils) && EstEtatPlace(fils.Etat) && !InterReference(fils.DomaineCours, a).EstVide())
        preferes.push_back(static_cast<int32_t>(fils.Place));
    }
  }
  const TypeDomaine recherchees = semainesTelles ? potentielles : a;
  TContexteEvalCours& ctx = evaluation->Contexte();
  const TypeRectanglePlaces& grille = ctx.Master().Grille;
  TypeDomaineParPlace choisies, impossibles;
  // Both are passed to the search in either case but read only to fill the table, so they are
  // sized only when there is one.
  if (t) {
    choisies.Initialiser(ctx.RectangleDebuts);
    impossibles.Initialiser(ctx.RectangleDebuts);
  }
  // The search compares weighted values, so the weights come first; RemplirValPlaces sets the same
  // ones again.
  evaluation->DefinirPoids(parametres[7], parametres[6], 500, parametres[8]);
  TypePlace meilleure;
  resultat.Trouve = evaluation->RechercherMeilleurePlace(recherchees, requis, nullptr, &impossibles, &choisies,
                                                         resultat.Domaine, meilleure, preferes, semainesTelles);
  // Computed even when nothing was found, so Place has meaning only together with Trouve.
  resultat.Place = IndiceGrille(meilleure, grille.Largeur, grille.Hauteur);
  if (t) {
    RemplirValPlaces(*t, *evaluation, diagnostics, parametres);
    // Only possible starts are covered, since the two sets were sized on this rectangle.
    const TypeRectanglePlaces& r = ctx.RectangleDebuts;
    if (!EstRectangleVide(r))
      for (int32_t j = r.Premiere.Jour; j <= r.Derniere.Jour; ++j)
        for (int32_t h = r.Premiere.Heure; h <= r.Derniere.Heure; ++h) {
          const TypePlace p{j, h};
          t->AffecterPlace(IndiceGrille(p, grille.Largeur, grille.Hauteur), requis, impossibles.GetDomaine(p),
                           choisies.GetDomaine(p));
        }
  }
  resultat.Cours = cours;
  // A place found for fewer weeks than required counts as found but not complete.
  resultat.Complet = resultat.Trouve && NombreSemainesReference(resultat.Domaine) == requis;
  resultat.Different = false;
  // A course that cannot be evaluated is never reported as different; for the others, a change of
  // place or of any valid week is enough.
  if (!NonEvaluableReference(c))
    resultat.Different = resultat.Place != static_cast<int32_t>(c.Place) ||
                         (resultat.Domaine.Bits & kSemainesValides) != (c.DomaineCours.Bits & kSemainesValides);
}

}  // namespace tq::reference
