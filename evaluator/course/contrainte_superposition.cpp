// Another course already holds one of the course's resources at an
// overlapping slot. The cousins are recorded at each start that overlaps
// them, and so is the context's per-place course occupation, which the
// other kinds read (a course recorded there would move on a forced
// placement) and the quick evaluation answers.
#include "evaluator/course/contraintes_communes.h"
#include "evaluator/engine/contrainte.h"

namespace tq {

class TContrainteSuperposition : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteSuperposition, TContrainteCousins)
  virtual TypeSymptome SymptomeCousin(const TCousinageTQ& cousin) const = 0;
};

class TContrainteSuperpositionCours : public TContrainteSuperposition {
 public:
  TQ_CLASSE(TContrainteSuperpositionCours, TContrainteSuperposition)

  bool Initialiser(TContexteEvalCours& contexte) override {
    IgnorerDomainesEnregistres = true;
    return TContrainteCousins::Initialiser(contexte);
  }
  void AjouterCousin(const TCousinageTQ& cousin) override {
    TContexteEvalCours& ctx = *contexte_;
    const TypeRectanglePlaces r = PlacesEnConflit(ctx.RectangleDebuts, cousin.Place, cousin.Duree, ctx.Duree);
    TypeIterateurPlaces it;
    it.Initialiser(r);
    for (TypePlace p; it.Suivant(p);) {
      ctx.EnregistrerOccupation(p, cousin.CoursCousin, cousin.Domaine);
      AjouterCousinPlace(p, cousin);
    }
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (!contexte_->AvecOccupation() || diagnostic.EstDomaineVide()) return;
    const uint64_t d = diagnostic.DomaineDiagnostic.Bits;
    for (const TCousinsParPlace::TEntree& e : CousinsParPlace()->Liste(p))
      if (e.Domaine.Bits & d)
        AjouterDiagnosticCousin(diagnostic, SymptomeCousin(*e.Cousin), *e.Cousin);
  }
  TypeSymptome SymptomeCousin(const TCousinageTQ& cousin) const override {
    if (cousin.Etat == Impose) return TypeSymptome::DOccupeVerrouille;
    return cousin.Protege ? TypeSymptome::DOccupeProtege : TypeSymptome::DOccupe;
  }
};

TQ_DECLARER_CLASSE(TContrainteSuperpositionCours);

namespace {
const TClasseContrainte kClasseSuperpositionCours{"TContrainteSuperpositionCours",
                                                  &CreerContrainte<TContrainteSuperpositionCours>, nullptr};
[[maybe_unused]] const bool gSuperpositionDeclaree = DeclarerContrainte(0, kClasseSuperpositionCours);
}  // namespace

}  // namespace tq
