// The hours of the course's subject for its classes and groups, in the
// week and on the day, and the subjects that may not share its day: three
// threshold kinds on the cousins of a set of subjects.
#include <algorithm>
#include <memory>
#include <vector>

#include "evaluator/course/contraintes_communes.h"
#include "evaluator/course/cumul_semaine.h"
#include "evaluator/engine/contrainte.h"
#include "evaluator/engine/par_place.h"
#include "model/entities/matiere.h"

namespace tq {

// Common filter of the three kinds. A derived AvecCousins fills matieres_, and a cousin then
// counts only if its relation is to a class, a TD group or an option and the subject of its course
// is in that list. An empty list lets no cousin through.
class TContrainteMatiere : public TContrainteSeuilStd {
 public:
  TQ_CLASSE(TContrainteMatiere, TContrainteSeuilStd)

  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    if (!TContrainteSeuilStd::EstCousinPertinent(cousin)) return false;
    const uint8_t g = GenreRelation(cousin.RelationCousinTQ);
    if (!EstGenreClasseTDOption(g) || !cousin.RelationCousinTQ) return false;
    return std::find(matieres_.begin(), matieres_.end(), cousin.RelationCousinTQ->Cours.Matiere) != matieres_.end();
  }

 protected:
  // The day of a cousin within the start rectangle's days, all its start
  // slots.
  TypeRectanglePlaces JourCousin(const TCousinageTQ& cousin) const {
    // With start hours 2 to 9, a cousin on day 3 at hour 5 gives the rectangle from (3, 2) to (3,
    // 9): its own hour does not matter, only its day.
    const TypeRectanglePlaces& r = contexte_->RectangleDebuts;
    if (!DansJours(cousin) || EstRectangleVide(r)) return RectangleVide();
    return RectangleDe({cousin.Place.Jour, r.Premiere.Heure}, {cousin.Place.Jour, r.Derniere.Heure});
  }
  // The evaluated relation is to a TD group or an option, or the cousin's to
  // a class.
  static bool ClasseOuGroupe(const TCousinageTQ& cousin) {
    // The test is not symmetric: an evaluated TD group counts a cousin relation to the class, but
    // an evaluated class leaves out a cousin relation to a TD group.
    const uint8_t g = GenreRelation(cousin.RelationTQ);
    return g == GenreTD || g == GenreOption || GenreRelation(cousin.RelationCousinTQ) == GenreClasse;
  }
  // The counters hold the cousins' hours only, so the evaluated course's duration is taken off the
  // limit beforehand: limit 6 and duration 2 give 4, and cousins totalling 5 are too many. The cap
  // at INT32_MAX / 2 keeps a huge limit within the signed range. A course longer than the limit
  // gives a negative result, which TCumulSemaine::Evaluer raises to 0.
  int32_t Limite(uint32_t limite) const {
    return static_cast<int32_t>(std::min<int64_t>(limite, INT32_MAX / 2) - contexte_->Duree);
  }

  std::vector<uint32_t> matieres_;
  TypeMatiereMemoire matiere_{};
};

// Weekly hours of the subject: each cousin counts at every start of the rectangle, whatever its
// day, so one row per relation is enough.
class TContrainteMaxHoraireSemaineMatiere : public TSeuilParLigne<TContrainteMatiere, false> {
 public:
  TQ_CLASSE(TContrainteMaxHoraireSemaineMatiere, TContrainteMatiere)
  bool AvecCousins(TContexteEvalCours& contexte) override {
    const uint32_t m = contexte.EnregistrementCours.Matiere;
    // A weekly maximum of 0 means no limit, and the kind then takes no part for this course.
    if (!TMatiere::Lire(m, matiere_) || matiere_.MaxHeuresHebdo == 0) return false;
    matieres_ = {m};
    return true;
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    return TContrainteMatiere::EstCousinPertinent(cousin) && ClasseOuGroupe(cousin);
  }
  // Nothing is done here: the counters already leave out a cousin's recorded weeks at the starts
  // where its course stands.
  void RetirerCousin(const TCousinageTQ&) override {}
  TypeRectanglePlaces RectangleCumul(const TCousinageTQ&) override { return contexte_->RectangleDebuts; }
  int32_t Seuil(uint32_t, TContexteEvalCours&) override { return Limite(matiere_.MaxHeuresHebdo); }
  TypeSymptome Symptome() override { return TypeSymptome::DMaxHeureHebdoMatiere; }
};

// Daily hours of the subject. It keeps two separate results: the rows of TSeuilParLigne, which
// give the diagnostic, and table_, which gives the values that make a place more or less
// attractive.
class TContrainteMaxHoraireJourMatiere : public TSeuilParLigne<TContrainteMatiere, true> {
 public:
  TQ_CLASSE(TContrainteMaxHoraireJourMatiere, TContrainteMatiere)
  bool AvecCousins(TContexteEvalCours& contexte) override {
    const uint32_t m = contexte.EnregistrementCours.Matiere;
    // As for the week, a daily maximum of 0 means no limit.
    if (!TMatiere::Lire(m, matiere_) || matiere_.MaxHeuresJour == 0) return false;
    matieres_ = {m};
    return true;
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    return TContrainteMatiere::EstCousinPertinent(cousin) && ClasseOuGroupe(cousin) && DansJours(cousin);
  }
  // One row per day for the limit; the values per start.
  void AjouterCousin(const TCousinageTQ& cousin) override {
    // The base call feeds the limit's counters; without it the rest would still value the places,
    // but no excess would be diagnosed.
    TSeuilParLigne::AjouterCousin(cousin);
    TContexteEvalCours& ctx = *contexte_;
    // Made with the first cousin, so Valoriser has nothing to add as long as none has come.
    if (!table_) table_ = std::make_unique<TIntegerParSemaineParPlace>(ctx.RectangleDebuts, ctx.Arene());
    const int32_t x = cousin.Place.Jour, jours = ctx.GetRectangleGrille().Largeur;
    const int32_t duree = std::max(cousin.Duree, 0);
    // The cousin's own day weighs its duration times the number of days, a neighbouring day just
    // the duration: in a grid of 5 days, a cousin of duration 2 adds 10 on its day and 2 on the
    // day before and the day after. The product is made in 64 bits and capped, as it could exceed
    // an int32_t.
    const int32_t surJour = static_cast<int32_t>(std::min<int64_t>(int64_t(duree) * jours, INT32_MAX));
    for (int32_t y = ctx.RectangleDebuts.Premiere.Heure; y <= ctx.RectangleDebuts.Derniere.Heure; ++y) {
      // On the cousin's own day, the weeks on which its course is recorded at this very start are
      // left out; the neighbouring days below receive its whole domain.
      const TypeDomaine w{cousin.Domaine.Bits & ~DomaineEnregistre({x, y}, cousin).Bits & kSemainesValides};
      if (!w.EstVide()) table_->Ajouter({x, y}, w, surJour);
      // The days do not wrap round: a cousin on day 0 adds to day 1 only, one on the last day to
      // the day before only.
      if (x - 1 >= 0) table_->Ajouter({x - 1, y}, cousin.Domaine, duree);
      if (x + 1 < jours) table_->Ajouter({x + 1, y}, cousin.Domaine, duree);
    }
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  void Valoriser(const TypePlace& p, TValeurPlaceCours& valeur) override {
    if (!table_) return;
    int32_t v[52];
    table_->GetValeurs(p, v);
    valeur.AjouterValeurs(v, 5, contexte_->Domaine);
  }
  TypeRectanglePlaces RectangleCumul(const TCousinageTQ& cousin) override { return JourCousin(cousin); }
  int32_t Seuil(uint32_t, TContexteEvalCours&) override { return Limite(matiere_.MaxHeuresJour); }
  TypeSymptome Symptome() override { return TypeSymptome::DMaxHeureJourMatiere; }

 private:
  std::unique_ptr<TIntegerParSemaineParPlace> table_;
};

// Subjects that may not share a day. It works on presence instead of hours: each cousin weighs 1
// against a threshold of 0, so a single course of an incompatible subject on the day is enough,
// however short it is.
class TContrainteIncompatibiliteMatiere : public TSeuilParLigne<TContrainteMatiere, true> {
 public:
  TQ_CLASSE(TContrainteIncompatibiliteMatiere, TContrainteMatiere)
  bool AvecCousins(TContexteEvalCours& contexte) override {
    const uint32_t m = contexte.EnregistrementCours.Matiere;
    if (!m) return false;
    // The list holds the incompatible subjects in place of the course's own one, which turns the
    // inherited filter towards them; an empty list switches the kind off.
    matieres_ = TMatiere::GetMatieresIncompatibles(m);
    return !matieres_.empty();
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    return TContrainteMatiere::EstCousinPertinent(cousin) && DansJours(cousin);
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  TypeRectanglePlaces RectangleCumul(const TCousinageTQ& cousin) override { return JourCousin(cousin); }
  int32_t Poids(const TCousinageTQ&) override { return 1; }
  // Unlike the two kinds above, the evaluated course's duration plays no part.
  int32_t Seuil(uint32_t, TContexteEvalCours&) override { return 0; }
  TypeSymptome Symptome() override { return TypeSymptome::DMatieresIncompatibles; }
};

TQ_DECLARER_CLASSE(TContrainteMaxHoraireSemaineMatiere);
TQ_DECLARER_CLASSE(TContrainteMaxHoraireJourMatiere);
TQ_DECLARER_CLASSE(TContrainteIncompatibiliteMatiere);

namespace {
const TClasseContrainte kClasseMaxHoraireSemaineMatiere{
    "TContrainteMaxHoraireSemaineMatiere", &CreerContrainte<TContrainteMaxHoraireSemaineMatiere>, nullptr};
const TClasseContrainte kClasseMaxHoraireJourMatiere{"TContrainteMaxHoraireJourMatiere",
                                                     &CreerContrainte<TContrainteMaxHoraireJourMatiere>, nullptr};
const TClasseContrainte kClasseIncompatibiliteMatiere{"TContrainteIncompatibiliteMatiere",
                                                      &CreerContrainte<TContrainteIncompatibiliteMatiere>, nullptr};
// DeclarerContrainte returns true in every case, so the && chain never stops early and slots 6, 7
// and 8 are all filled at start-up.
[[maybe_unused]] const bool gMatieresDeclarees = DeclarerContrainte(6, kClasseMaxHoraireSemaineMatiere) &&
                                                 DeclarerContrainte(7, kClasseMaxHoraireJourMatiere) &&
                                                 DeclarerContrainte(8, kClasseIncompatibiliteMatiere);
}  // namespace

}  // namespace tq
