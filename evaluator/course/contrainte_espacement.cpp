// A teacher's or a class's courses of a day keep a minimum gap: the starts
// that leave fewer free slots than the gap before or after another course
// of the resource.
#include <algorithm>

#include "evaluator/course/contraintes_communes.h"
#include "evaluator/engine/contrainte.h"
#include "model/settings/parametres_demi_pension.h"

namespace tq {

class TContrainteEspacementCours : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteEspacementCours, TContrainteCousins)

  bool AvecCousins(TContexteEvalCours&) override {
    const TParametresDemiPension* dp = ParametresDemiPensionCourants();
    if (!dp) return false;
    // The unsigned settings are capped before they become signed, so that a huge value cannot turn
    // negative and read as no gap.
    professeurs_ = static_cast<int32_t>(std::min<uint32_t>(dp->EspacementMinimumProfesseur(), INT32_MAX));
    classes_ = static_cast<int32_t>(std::min<uint32_t>(dp->EspacementMinimumClasse(), INT32_MAX));
    return professeurs_ != 0 || classes_ != 0;
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    // Ecart is 0 for a resource without a gap, so its cousins are dropped before AjouterCousin.
    return TContrainteCousins::EstCousinPertinent(cousin) && DansJours(cousin) && Ecart(cousin) > 0;
  }
  void AjouterCousin(const TCousinageTQ& cousin) override {
    const int32_t n = Ecart(cousin);
    const TypeRectanglePlaces& g = contexte_->GetRectangleGrille();
    // 64 bits, because the gap may be as large as INT32_MAX and is added to the slot below.
    const int64_t y = cousin.Place.Heure, dc = std::max(cousin.Duree, 0), d = contexte_->Duree;
    for (int64_t k = 0; k < n; ++k) {
      // Each k is a number of free slots left, from 0 to the gap less one. For a two-slot cousin
      // at 5, a one-slot course and a gap of 2, the starts recorded are 4 and 7, then 3 and 8;
      // starts 2 and 9 leave two slots and are allowed.
      const int64_t avant = y - k - d, apres = y + dc + k;
      if (avant >= g.Premiere.Heure) AjouterCousinPlace({cousin.Place.Jour, static_cast<int32_t>(avant)}, cousin);
      if (apres <= g.Derniere.Heure) AjouterCousinPlace({cousin.Place.Jour, static_cast<int32_t>(apres)}, cousin);
      // Both sides have left the grid and move further away as k grows, so the loop ends here and
      // a huge gap costs no more than the grid's height.
      if (avant < g.Premiere.Heure && apres > g.Derniere.Heure) break;
    }
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    const uint64_t d = diagnostic.DomaineDiagnostic.Bits;
    // Only cousins that share a week with the domain under diagnosis are reported.
    for (const TCousinsParPlace::TEntree& e : CousinsParPlace()->Liste(p))
      if (e.Domaine.Bits & d) AjouterDiagnosticCousin(diagnostic, TypeSymptome::DEspacementCours, *e.Cousin);
  }

 private:
  // The gap that applies to the cousin's resource; 0 for none.
  int32_t Ecart(const TCousinageTQ& cousin) const {
    const uint8_t g = GenreRelation(cousin.RelationCousinTQ);
    if (g == GenreProfesseur) return professeurs_ > 0 ? professeurs_ : 0;
    // Classes, their groups and options share one gap; the remaining genres get none.
    if (EstGenreClasseTDOption(g)) return classes_ > 0 ? classes_ : 0;
    return 0;
  }

  int32_t professeurs_ = 0, classes_ = 0;
};

TQ_DECLARER_CLASSE(TContrainteEspacementCours);

namespace {
const TClasseContrainte kClasseEspacementCours{"TContrainteEspacementCours",
                                               &CreerContrainte<TContrainteEspacementCours>, nullptr};
[[maybe_unused]] const bool gEspacementCoursDeclaree = DeclarerContrainte(5, kClasseEspacementCours);
}  // namespace

}  // namespace tq
