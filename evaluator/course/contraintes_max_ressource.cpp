// The hours of each of the course's resources in the week and on the day:
// two threshold kinds whose limit is that of the evaluated relation's
// resource.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "evaluator/course/contraintes_communes.h"
#include "evaluator/course/cumul_semaine.h"
#include "evaluator/engine/contrainte.h"

namespace tq {

// Common part of the two kinds. Compte filters the cousins and notes the limit of each evaluated
// relation as it goes; Seuil finds that limit again from the key when a place is evaluated. A
// derived class only chooses which maximum of the resource applies.
class TContrainteMaxHoraireRessource_ : public TContrainteSeuilStd {
 public:
  TQ_CLASSE(TContrainteMaxHoraireRessource_, TContrainteSeuilStd)

  void ReinitialiserCousins() override {
    // The limits belong to the cousins being counted, so they go with them; limits kept from an
    // earlier course could otherwise answer for a relation.
    TContrainteSeuilStd::ReinitialiserCousins();
    limites_.clear();
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  int32_t Seuil(uint32_t cle, TContexteEvalCours& contexte) override {
    // The evaluated course's duration is taken off, as the counters hold the cousins alone: limit
    // 20 and duration 2 give 18. The cap keeps a very large limit within an int32_t.
    for (const auto& [relation, limite] : limites_)
      if (relation == cle) return static_cast<int32_t>(std::min<int64_t>(limite, INT32_MAX / 2) - contexte.Duree);
    // A relation that never passed through Compte has no limit noted, and gets the strictest
    // threshold.
    return 0;
  }

 protected:
  virtual uint32_t LimiteRessource(const TypeRessourceMemoire& r) const = 0;
  // The cousin's and the evaluated relation's genres, the evaluated
  // relation's limit (kept per relation).
  bool Compte(const TCousinageTQ& cousin) {
    // Besides answering, this records the limit, so callers put it last in their conditions: a
    // cousin refused for another reason then leaves no trace in limites_.
    const uint8_t g = GenreRelation(cousin.RelationCousinTQ);
    if (g != GenreProfesseur && !EstGenreClasseTDOption(g)) return false;
    const TRelationCoursTQ* r = cousin.RelationTQ;
    if (!r || !r->Ressource) return false;
    const uint32_t limite = LimiteRessource(r->Ressource->Enregistrement);
    // A maximum of 0 means no limit: the cousin is not counted at all for this resource.
    if (limite == 0) return false;
    const uint8_t ge = GenreRelation(r);
    // Unless the evaluated relation is to a teacher, a TD group or an option, only a cousin
    // relation to a class counts. An evaluated class therefore ignores the hours of a cousin TD
    // group.
    if (!(ge == GenreProfesseur || ge == GenreTD || ge == GenreOption || g == GenreClasse)) return false;
    bool connue = false;
    // Several cousins share one evaluated relation, so its limit is added once only.
    for (const auto& [relation, l] : limites_) connue = connue || relation == r->Relation;
    if (!connue) limites_.emplace_back(r->Relation, limite);
    return true;
  }

 private:
  std::vector<std::pair<uint32_t, uint32_t>> limites_;
};

class TContrainteMaxHoraireSemaineRessource : public TSeuilParLigne<TContrainteMaxHoraireRessource_, false> {
 public:
  TQ_CLASSE(TContrainteMaxHoraireSemaineRessource, TContrainteMaxHoraireRessource_)
  // No test of the weeks: only the genres and the limit.
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    // With an empty start rectangle there is no place to count on, and Compte is not reached.
    return !EstRectangleVide(RectangleCumul(cousin)) && Compte(cousin);
  }
  TypeRectanglePlaces RectangleCumul(const TCousinageTQ&) override { return contexte_->RectangleDebuts; }
  TypeSymptome Symptome() override { return TypeSymptome::DMaxHeureHebdoRessource; }

 protected:
  uint32_t LimiteRessource(const TypeRessourceMemoire& r) const override { return r.MaxHeuresHebdo; }};

class TContrainteMaxHoraireJourRessource : public TSeuilParLigne<TContrainteMaxHoraireRessource_, true> {
 public:
  TQ_CLASSE(TContrainteMaxHoraireJourRessource, TContrainteMaxHoraireRessource_)
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    // Calls the test of TContrainteCousins directly, passing over the one of TContrainteSeuilStd.
    // The day and rectangle tests come before Compte, which must not note a limit for a cousin
    // outside the days.
    return TContrainteCousins::EstCousinPertinent(cousin) && DansJours(cousin) &&
           !EstRectangleVide(RectangleCumul(cousin)) && Compte(cousin);
  }
  // The cousin's day, all its start slots.
  TypeRectanglePlaces RectangleCumul(const TCousinageTQ& cousin) override {
    const TypeRectanglePlaces& r = contexte_->RectangleDebuts;
    // The day is tested first, since the rectangle is built from it without further checks.
    if (!DansJours(cousin) || EstRectangleVide(r)) return RectangleVide();
    return RectangleDe({cousin.Place.Jour, r.Premiere.Heure}, {cousin.Place.Jour, r.Derniere.Heure});
  }
  TypeSymptome Symptome() override { return TypeSymptome::DMaxHeureJourRessource; }

 protected:
  uint32_t LimiteRessource(const TypeRessourceMemoire& r) const override { return r.MaxHeuresJour; }};

TQ_DECLARER_CLASSE(TContrainteMaxHoraireSemaineRessource);
TQ_DECLARER_CLASSE(TContrainteMaxHoraireJourRessource);

namespace {
const TClasseContrainte kClasseMaxHoraireSemaineRessource{
    "TContrainteMaxHoraireSemaineRessource", &CreerContrainte<TContrainteMaxHoraireSemaineRessource>, nullptr};
const TClasseContrainte kClasseMaxHoraireJourRessource{
    "TContrainteMaxHoraireJourRessource", &CreerContrainte<TContrainteMaxHoraireJourRessource>, nullptr};
// Both declarations return true, so the second one is always reached: slots 9 and 10 are filled.
[[maybe_unused]] const bool gMaxRessourceDeclarees = DeclarerContrainte(9, kClasseMaxHoraireSemaineRessource) &&
                                                     DeclarerContrainte(10, kClasseMaxHoraireJourRessource);
}  // namespace

}  // namespace tq
