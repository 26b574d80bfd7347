#include "model/walks/objets_evaluation.h"

#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/walks/compteurs_familles.h"
#include "model/walks/diagnostics.h"
#include "model/walks/fiche_cours.h"
#include "model/walks/occupations.h"
#include "model/walks/totaux_occupation.h"
#include "replica/base/application_netlib.h"

namespace tq {

namespace {

// The base made the current one for the scope, when the application holds it
// at its index: what the objects are made of (the grid, the configuration)
// is read on the current base.
class TBaseRendueCourante {
 public:
  explicit TBaseRendueCourante(TNetBase* base) : ancien_(IndexBaseCourante()) {
    if (!base) return;
    const int32_t index = base->Index();
    valide_ = ExisteNetBaseApplication(index) && GetNetBaseApplication(index) == base;
    if (valide_ && index != ancien_) {
      SetIndexBaseCourante(index);
      change_ = true;
    }
  }
  ~TBaseRendueCourante() {
    if (change_) SetIndexBaseCourante(ancien_);
  }
  TBaseRendueCourante(const TBaseRendueCourante&) = delete;
  TBaseRendueCourante& operator=(const TBaseRendueCourante&) = delete;
  bool Valide() const { return valide_; }

 private:
  int32_t ancien_;
  bool valide_ = false;
  bool change_ = false;
};

}  // namespace

void LibererObjetsEvaluation(TSupNetBase* base) {
  if (!base) return;
  TContexteModele& contexte = base->Contexte();
  if (!contexte.ObjetsEvaluationCrees()) return;
  contexte.OccupationsEvaluation().clear();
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
