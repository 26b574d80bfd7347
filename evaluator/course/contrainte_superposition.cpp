// Another course already holds one of the course's resources at an
// overlapping slot. Each cousin's overlapping starts go into the context's
// course occupation at once, which the other kinds read (a course recorded
// there would move on a forced placement) and the quick evaluation answers.
#include <memory_resource>
#include <vector>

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
    occupees_ = std::pmr::vector<uint64_t>(contexte.Arene());
    parJour_ = std::pmr::vector<std::pmr::vector<TCousinDebuts>>(contexte.Arene());
    return TContrainteCousins::Initialiser(contexte);
  }
  void AjouterCousin(const TCousinageTQ& cousin) override {
    TContexteEvalCours& ctx = *contexte_;
    const TypeRectanglePlaces r = PlacesEnConflit(ctx.RectangleDebuts, cousin.Place, cousin.Duree, ctx.Duree);
    if (EstRectangleVide(r)) return;
    ctx.EnregistrerOccupationDebuts(r, cousin.CoursCousin, cousin.Domaine);
    const uint64_t w = cousin.Domaine.Bits & kSemainesValides;
    if (!w) return;
    const TypeRectanglePlaces& g = ctx.GetRectangleGrille();
    if (occupees_.empty()) {
      occupees_.assign(static_cast<size_t>(NombrePlacesRectangle(g)), 0);
      parJour_.resize(static_cast<size_t>(g.Largeur));
    }
    TypeIterateurPlaces it;
    it.Initialiser(r);
    for (TypePlace p; it.Suivant(p);)
      if (const int32_t i = IndicePlaceRectangle(g, p); i >= 0) occupees_[static_cast<size_t>(i)] |= w;
    const int64_t jour = int64_t(r.Premiere.Jour) - g.Premiere.Jour;
    if (jour >= 0 && jour < int64_t(parJour_.size())) parJour_[static_cast<size_t>(jour)].push_back({&cousin, r});
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (!contexte_->AvecOccupation() || diagnostic.EstDomaineVide() || occupees_.empty()) return;
    const TypeRectanglePlaces& g = contexte_->GetRectangleGrille();
    const int32_t i = IndicePlaceRectangle(g, p);
    const uint64_t d = diagnostic.DomaineDiagnostic.Bits;
    // Most starts meet no cousin on the weeks asked: one mask says so.
    if (i < 0 || !(occupees_[static_cast<size_t>(i)] & d)) return;
    for (const TCousinDebuts& c : parJour_[static_cast<size_t>(p.Jour - g.Premiere.Jour)])
      if (RectangleContient(c.Debuts, p) && (c.Cousin->Domaine.Bits & kSemainesValides & d))
        AjouterDiagnosticCousin(diagnostic, SymptomeCousin(*c.Cousin), *c.Cousin);
  }
  TypeSymptome SymptomeCousin(const TCousinageTQ& cousin) const override {
    if (cousin.Etat == Impose) return TypeSymptome::DOccupeVerrouille;
    return cousin.Protege ? TypeSymptome::DOccupeProtege : TypeSymptome::DOccupe;
  }

 private:
  struct TCousinDebuts {
    const TCousinageTQ* Cousin;
    TypeRectanglePlaces Debuts;
  };
  // Per start of the grid, the weeks some cousin holds a slot the course
  // would cover; per day of the grid, the cousins in the order recorded with
  // the starts they meet. The entries stay one per cousin: each names its
  // course in the way.
  std::pmr::vector<uint64_t> occupees_;
  std::pmr::vector<std::pmr::vector<TCousinDebuts>> parJour_;
};

TQ_DECLARER_CLASSE(TContrainteSuperpositionCours);

namespace {
const TClasseContrainte kClasseSuperpositionCours{"TContrainteSuperpositionCours",
                                                  &CreerContrainte<TContrainteSuperpositionCours>, nullptr};
[[maybe_unused]] const bool gSuperpositionDeclaree = DeclarerContrainte(0, kClasseSuperpositionCours);
}  // namespace

}  // namespace tq
