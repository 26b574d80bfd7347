// The resources of the concerned genres keep a lunch break of DUREE free
// slots within the window [DEBUT, FIN): per start of the window and per
// relation, the free slots of the window left before and after the course,
// each week, lowered by every course of the resource that day.
#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

#include "evaluator/course/contraintes_communes.h"
#include "evaluator/engine/contrainte.h"
#include "evaluator/engine/voies.h"
#include "model/settings/parametres_demi_pension.h"

namespace tq {

// Per (relation, place of the rectangle): the weeks, and the free slots of
// the window before and after the course, plus one, each week.
class TOccupationDP : public TObject {
 public:
  TQ_CLASSE(TOccupationDP, TObject)
  struct TLibre {
    TypeDomaine Domaine;
    TypeVoies Avant, Apres;
  };
  // One block of places per relation, laid end to end. The relations given must be at least the
  // number of distinct ones passed to Associer, since libres_ does not grow afterwards.
  TOccupationDP(const TypeRectanglePlaces& rectangle, int32_t relations)
      : rectangle_(rectangle),
        places_(NombrePlacesRectangle(rectangle)),
        libres_(static_cast<size_t>(relations) * static_cast<size_t>(places_)) {}

  const TypeRectanglePlaces& Rectangle() const { return rectangle_; }
  // None outside the rectangle or for a relation not concerned.
  TLibre* Libre(uint32_t relation, const TypePlace& p) {
    const int32_t i = IndicePlaceRectangle(rectangle_, p);
    const int32_t r = Indice(relation);
    if (i < 0 || r < 0) return nullptr;
    return &libres_[static_cast<size_t>(r) * static_cast<size_t>(places_) + static_cast<size_t>(i)];
  }
  // Indexes in order of first use.
  int32_t Associer(uint32_t relation) {
    // A relation seen before gets its old index back, so associating it twice takes no second
    // block.
    const int32_t r = Indice(relation);
    if (r >= 0) return r;
    relations_.push_back(relation);
    return static_cast<int32_t>(relations_.size()) - 1;
  }

 private:
  int32_t Indice(uint32_t relation) const {
    for (size_t k = 0; k < relations_.size(); ++k)
      if (relations_[k] == relation) return static_cast<int32_t>(k);
    return -1;
  }

  TypeRectanglePlaces rectangle_;
  int32_t places_;
  std::vector<TLibre> libres_;
  std::vector<uint32_t> relations_;
};

class TContrainteDemiPension : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteDemiPension, TContrainteCousins)

  bool AvecCousins(TContexteEvalCours& contexte) override {
    const TParametresDemiPension* dp = ParametresDemiPensionCourants();
    // Without an active, non-empty window the constraint is left out for this course.
    if (!dp || !dp->Activation() || dp->Debut() >= dp->Fin()) return false;
    genres_ = dp->GenresRessources();
    // The three settings are capped at a quarter of the int32 range so that sums and differences
    // with the course's length, such as debut_ - d + 1, do not overflow.
    debut_ = static_cast<int32_t>(std::min<uint32_t>(dp->Debut(), INT32_MAX / 4));
    fin_ = static_cast<int32_t>(std::min<uint32_t>(dp->Fin(), INT32_MAX / 4));
    duree_ = static_cast<int32_t>(std::min<uint32_t>(dp->Duree(), INT32_MAX / 4));
    const int32_t d = contexte.Duree;
    const TypeRectanglePlaces& debuts = contexte.RectangleDebuts;
    const int32_t derniere = contexte.GetRectangleGrille().Derniere.Heure;
    if (EstRectangleVide(debuts)) return false;
    // The earliest useful start is the one whose last slot is the first of the window: with debut_
    // 4 and d 2 it is 3. The upper bound follows the grid's last slot and not the last allowed
    // start, because AjouterCousin also reads the cell at the cousin's own start, which may be
    // later.
    const int32_t h0 = std::max(debuts.Premiere.Heure, debut_ - d + 1), h1 = std::min(derniere, fin_);
    if (h1 < h0) return false;
    rectangle_ = RectangleDe({debuts.Premiere.Jour, h0}, {debuts.Derniere.Jour, h1});
    if (fin_ < d + duree_ && !(derniere - debut_ >= d + duree_)) return false;
    concernees_.clear();
    // Keeps the relations whose genre is concerned and whose weeks meet those of the course. An
    // empty list switches the constraint off.
    for (const TRelationCoursTQ* r : contexte.Relations())
      if (DansGenres(GenreRelation(r)) && !InterDomaines(r->Enregistrement.Semaines, contexte.Domaine).EstVide())
        concernees_.push_back(r);
    return !concernees_.empty();
  }
  // Needs the window, rectangle and relations that AvecCousins has set. It starts from a day
  // without other courses, and AjouterCousin then only lowers the figures.
  void ReinitialiserCousins() override {
    const int32_t d = contexte_->Duree;
    occupation_ = std::make_unique<TOccupationDP>(rectangle_, static_cast<int32_t>(concernees_.size()));
    for (const TRelationCoursTQ* r : concernees_) occupation_->Associer(r->Relation);
    TypeIterateurPlaces it;
    it.Initialiser(rectangle_);
    for (TypePlace p; it.Suivant(p);)
      for (const TRelationCoursTQ* r : concernees_) {
        TOccupationDP::TLibre& l = *occupation_->Libre(r->Relation, p);
        l.Domaine = contexte_->DomaineRelation(r->Enregistrement.Semaines);
        // With debut_ 4, fin_ 8, d 1 and a start at 5, slots 6 and 7 are free after the course,
        // stored as 3, and slot 4 is free before it, stored as 2. The floor of 0 covers a course
        // that reaches past the edge of the window.
        VoiesAjouter(l.Apres.Voie, l.Domaine.Bits, std::max(0, fin_ - p.Heure - d + 1));
        VoiesAjouter(l.Avant.Voie, l.Domaine.Bits, std::max(0, p.Heure - debut_ + 1));
      }
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    // Widened to 64 bits for the sum below. A cousin counts only if it occupies a slot of the
    // window: one of 2 slots at 2 ends just before a window that starts at 4 and is ignored.
    const int64_t y = cousin.Place.Heure, dc = cousin.Duree;
    return TContrainteCousins::EstCousinPertinent(cousin) && DansJours(cousin) &&
           DansGenres(GenreRelation(cousin.RelationCousinTQ)) && y < fin_ && debut_ < y + dc &&
           RectangleContientJour(rectangle_, cousin.Place.Jour);
  }
  // A cousin splits the free stretch on one side of the course, and the better of the two parts is
  // kept: the gap up to the cousin, or what is free beyond it. With a window of 4 to 10, d 1 and a
  // one-slot cousin at 6, a start at 4 had 6 after it; the gap gives 2 and the far side 4, so 4
  // stays, meaning three free slots.
  void AjouterCousin(const TCousinageTQ& cousin) override {
    const int32_t x = cousin.Place.Jour, y = cousin.Place.Heure, dc = std::max(cousin.Duree, 0);
    const int32_t d = contexte_->Duree;
    const uint32_t r = cousin.Relation;
    TypeVoies a, b;
    // A course ending together with the cousin has the same slots after it, so its cell tells what
    // is free beyond the cousin. Both cells are copied before the loops lower anything.
    if (const TOccupationDP::TLibre* l = occupation_->Libre(r, {x, y + dc - d})) a = l->Apres;
    if (const TOccupationDP::TLibre* l = occupation_->Libre(r, {x, y})) b = l->Avant;
    const uint64_t semaines = cousin.Domaine.Bits & kSemainesValides;
    // Only starts that finish by the cousin's start are lowered here; those that would overlap the
    // cousin are left alone.
    for (int32_t s = std::max(rectangle_.Premiere.Heure, debut_ - d + 1); s <= y - d; ++s)
      if (TOccupationDP::TLibre* l = occupation_->Libre(r, {x, s}))
        Abaisser(l->Apres, a, semaines, y - s - d + 1);
    // The mirror case: places from the cousin's end up to the end of the window, whose free slots
    // before them are cut by the cousin.
    for (int32_t e = y + dc; e < fin_; ++e)
      if (TOccupationDP::TLibre* l = occupation_->Libre(r, {x, e}))
        Abaisser(l->Avant, b, semaines, e - y - dc + 1);
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (!RectangleContient(rectangle_, p)) return;
    const uint64_t domaine = diagnostic.DomaineDiagnostic.Bits;
    for (const TRelationCoursTQ* r : concernees_) {
      const TOccupationDP::TLibre& l = *occupation_->Libre(r->Relation, p);
      // A week fails only if both sides are too short, hence the intersection of fb and fa. A
      // start at or before the window's first slot has nothing free before it, so that side counts
      // as too short in every week without reading the lanes; the next line does the same for a
      // start on or after the last slot.
      const uint64_t fb = debut_ >= p.Heure ? domaine : AuPlus(l.Avant, l.Domaine.Bits);
      const uint64_t fa = p.Heure >= fin_ - 1 ? domaine : AuPlus(l.Apres, l.Domaine.Bits);
      const TypeDomaine w{fb & fa & contexte_->DomaineRelation(r->Enregistrement.Semaines).Bits & kSemainesValides};
      if (!w.EstVide()) diagnostic.Ajouter({r->Relation, TypeSymptome::DDemiPension, w, 0});
    }
  }

 private:
  // The range test comes first, so that an unexpected genre is refused and not used as a shift
  // count.
  bool DansGenres(uint8_t g) const { return g < 8 && ((genres_ >> g) & 1); }
  // Each week: v := min(v, max(autre, n)).
  static void Abaisser(TypeVoies& v, const TypeVoies& autre, uint64_t semaines, int32_t n) {
    for (uint64_t b = semaines; b; b &= b - 1) {
      // The lane of a week is its bit number less one, so bit 0 must not be set in semaines;
      // AjouterCousin applies kSemainesValides before calling.
      const int i = std::countr_zero(b) - 1;
      v.Voie[i] = std::min(v.Voie[i], std::max(autre.Voie[i], n));
    }
  }
  // The weeks whose free slots are at most the break's length.
  uint64_t AuPlus(const TypeVoies& v, uint64_t semaines) const {
    // The lanes hold the free slots plus one, so a value equal to the length is still one slot
    // short: with duree_ 2, a lane of 2 means one free slot and fails, while 3 means two and
    // passes.
    return semaines & ~VoiesAuDela(v.Voie, semaines, duree_) & kSemainesValides;
  }

  TypeListeGenreRessource genres_ = 0;
  int32_t debut_ = 0, fin_ = 0, duree_ = 0;
  TypeRectanglePlaces rectangle_;
  // Borrowed pointers to the relations of the context, collected again at each AvecCousins.
  std::vector<const TRelationCoursTQ*> concernees_;
  std::unique_ptr<TOccupationDP> occupation_;
};

TQ_DECLARER_CLASSE(TContrainteDemiPension);

namespace {
const TClasseContrainte kClasseDemiPension{"TContrainteDemiPension", &CreerContrainte<TContrainteDemiPension>,
                                           nullptr};
// Initialising this constant performs the registration; nothing reads its value.
[[maybe_unused]] const bool gDemiPensionDeclaree = DeclarerContrainte(4, kClasseDemiPension);
}  // namespace

}  // namespace tq
