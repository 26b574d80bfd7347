// A course that keeps the pauses may not run over one: the first active
// pause strictly inside the course blocks the start.
#include <vector>

#include "evaluator/course/contraintes_communes.h"
#include "evaluator/engine/contrainte.h"
#include "model/settings/parametres_demi_pension.h"

namespace tq {

// Initialiser keeps the slots of the active pauses, in the order of their numbers, and returns
// false when there is none to respect. Evaluer then compares them with the slots a start would
// cover.
class TContraintePause : public TContrainteEval {
 public:
  TQ_CLASSE(TContraintePause, TContrainteEval)

  bool Initialiser(TContexteEvalCours& contexte) override {
    contexte_ = &contexte;
    positions_.clear();
    const TParametresDemiPension* dp = ParametresDemiPensionCourants();
    if (!dp || !contexte.EnregistrementCours.RespecterPauses) return false;
    for (int32_t k = 1; k <= TParametresDemiPension::kNombrePauses; ++k)
      if (dp->GetPauseActive(k)) positions_.push_back(dp->GetPausePlace(k));
    return !positions_.empty();
  }
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (diagnostic.EstDomaineVide()) return;
    // Last slot covered, computed in 64 bits so that the sum cannot overflow. With Heure 3 and
    // Duree 3 it is 5: a pause at 4 or 5 blocks the start, one at 3 does not.
    const int64_t fin = int64_t(p.Heure) + contexte_->Duree - 1;
    for (const int32_t pause : positions_)
      if (p.Heure < pause && pause <= fin) {
        // The entry takes all the weeks still under diagnosis, so a second pause could add
        // nothing.
        diagnostic.Ajouter({0, TypeSymptome::DPauses, diagnostic.DomaineDiagnostic, 0});
        return;
      }
  }

 private:
  std::vector<int32_t> positions_;
};

TQ_DECLARER_CLASSE(TContraintePause);

namespace {
const TClasseContrainte kClassePause{"TContraintePause", &CreerContrainte<TContraintePause>, nullptr};
[[maybe_unused]] const bool gPauseDeclaree = DeclarerContrainte(19, kClassePause);
}  // namespace

}  // namespace tq
