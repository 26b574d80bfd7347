// A public holiday falls on the day: per day of the grid, the weeks in which
// the date of its weekday, counted in weeks from the first date's week, is a
// holiday.
#include <vector>

#include "evaluator/course/contraintes_communes.h"
#include "evaluator/engine/contrainte.h"
#include "model/base/sup_net_base.h"
#include "model/entities/jour_ferie.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {

class TContrainteJourFerie : public TContrainteEval {
 public:
  TQ_CLASSE(TContrainteJourFerie, TContrainteEval)

  bool Initialiser(TContexteEvalCours& contexte) override {
    contexte_ = &contexte;
    const TSupNetBase* base = GetBaseCourante();
    const TParametresTemps* temps = base ? base->ParametresTemps() : nullptr;
    if (!temps || !TableJoursFeriesCourante()) return false;
    const TJoursOuvres& jours = JoursOuvresCourants();
    const int32_t nombre = contexte.GetRectangleGrille().Largeur;
    semaines_.assign(static_cast<size_t>(nombre > 0 ? nombre : 0), {});
    bool une = false;
    // The grid's days are the working days, in day order.
    for (int32_t d = 0; d < nombre && d < jours.GetNombreJoursOuvres(); ++d) {
      semaines_[static_cast<size_t>(d)] =
          GetSemainesFeriees(jours.GetJourOuvreDIndice(d), contexte.Domaine, temps->PremiereDate());
      une = une || !semaines_[static_cast<size_t>(d)].EstVide();
    }
    return une;
  }
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (p.Jour < 0 || p.Jour >= static_cast<int32_t>(semaines_.size())) return;
    const TypeDomaine w{semaines_[static_cast<size_t>(p.Jour)].Bits & contexte_->Domaine.Bits &
                        diagnostic.DomaineDiagnostic.Bits & kSemainesValides};
    if (!w.EstVide()) diagnostic.Ajouter({0, TypeSymptome::DJourFerie, w, 0});
  }

 private:
  std::vector<TypeDomaine> semaines_;
};

TQ_DECLARER_CLASSE(TContrainteJourFerie);

namespace {
const TClasseContrainte kClasseJourFerie{"TContrainteJourFerie", &CreerContrainte<TContrainteJourFerie>, nullptr};
[[maybe_unused]] const bool gJourFerieDeclaree = DeclarerContrainte(3, kClasseJourFerie);
}  // namespace

}  // namespace tq
