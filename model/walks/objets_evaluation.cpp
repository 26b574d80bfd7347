/*
 * Creates and releases together the working objects a base needs for evaluation: occupations,
 * diagnostics, course sheet, resources to recount and family counters. One flag in the base's
 * context tells whether they exist, and both the release and the accessors rely on it. Creation
 * always releases first, so it also serves to rebuild them after a parameter change.
 */
#include "model/walks/objets_evaluation.h"

#include "model/base/base_rendue_courante.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/walks/compteurs_familles.h"
#include "model/walks/diagnostics.h"
#include "model/walks/fiche_cours.h"
#include "model/walks/occupations.h"
#include "model/walks/totaux_occupation.h"
#include "replica/base/application_netlib.h"

namespace tq {

void LibererObjetsEvaluation(TSupNetBase* base) {
  if (!base) return;
  TContexteModele& contexte = base->Contexte();
  // A second release, or one before any creation, does nothing.
  if (!contexte.ObjetsEvaluationCrees()) return;
  contexte.OccupationsEvaluation().clear();
  // Clearing alone keeps the vector's capacity; this asks for the memory to be given back.
  contexte.OccupationsEvaluation().shrink_to_fit();
  LibererDiagnostics(base);
  LibererFicheCours(base);
  contexte.ObjetsEvaluationCrees() = false;
  LibererRessourcesARecompter(base);
  contexte.CompteursFamille().reset();
}

void CreerObjetsEvaluation(TSupNetBase* base) {
  if (!base) return;
  LibererObjetsEvaluation(base);
  // The base must be current before the allocations, since the sheet's place sets take their word
  // count from the current base's grid. If that fails, the objects stay released.
  TBaseRendueCourante courante(base);
  if (!courante.Valide()) return;
  TContexteModele& contexte = base->Contexte();
  contexte.OccupationsEvaluation() = std::move(*AllouerOccupations());
  DiagnosticsDe(base);
  InitialiserFicheCours(FicheCoursDe(base));
  contexte.ObjetsEvaluationCrees() = true;
  ReinitialiserRessourcesARecompter(base);
  CreerCompteursFamille();
}

void ReconstruireFamillesCFA(TNetBase* base) {
  TBaseRendueCourante courante(base);
  if (courante.Valide()) ChercherFamillesCFA();
}

void CreerObjetsEvaluation() { CreerObjetsEvaluation(GetBaseCourante()); }
void LibererObjetsEvaluation() { LibererObjetsEvaluation(GetBaseCourante()); }

void ActualiserParametresDependants() {
  CreerObjetsEvaluation();
  InitialiserPlacesExclues();
}

bool ExistentObjetsEvaluation() {
  TSupNetBase* base = GetBaseCourante();
  return base && base->Contexte().ObjetsEvaluationCrees();
}

// Null while the flag is down, although the vector itself still exists in the context.
std::vector<uint32_t>* GetOccupationsEvaluation() {
  TSupNetBase* base = GetBaseCourante();
  return base && base->Contexte().ObjetsEvaluationCrees() ? &base->Contexte().OccupationsEvaluation() : nullptr;
}

void SauverPositionsBase() {
  if (TSupNetBase* base = GetBaseCourante()) base->SauverPositions();
}

void RestaurerPositionsBase() {
  if (TSupNetBase* base = GetBaseCourante()) base->RestaurerPositions();
}

}  // namespace tq
