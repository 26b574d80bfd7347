// The reference gaps between courses and lunch break, as first written.
#include <vector>

#include "evaluator/tests/reference/contraintes_communes_reference.h"
#include "base/containers/mappings.h"
#include "model/settings/parametres_demi_pension.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"

namespace tq::reference {


// Refuses starts that would leave less than the minimum gap between the course and a cousin on the
// same day. The work is done when a cousin is added: it is registered at each start that is too
// close, and evaluation only reads the list of the place. Starts that overlap the cousin are not
// registered here.
class TContrainteEspacementCours : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteEspacementCours, TContrainteCousins)
  bool AvecCousins(TContexteEvalCours&) override {
    const TParametresDemiPension* dp = DemiPensionReference();
    if (!dp) return false;
    professeurs_ = static_cast<int32_t>(dp->EspacementMinimumProfesseur());
    classes_ = static_cast<int32_t>(dp->EspacementMinimumClasse());
    return professeurs_ != 0 || classes_ != 0;
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    if (!TContrainteCousins::EstCousinPertinent(cousin) || !DansJours(cousin)) return false;
    const uint8_t g = GenreDeRelation(cousin.RelationCousinTQ);
    if (g == GenreProfesseur) return professeurs_ > 0;
    // Classes, TD and options share the class minimum; a minimum of 0 makes the cousins of that
    // kind irrelevant.
    return (g == GenreClasse || g == GenreTD || g == GenreOption) && classes_ > 0;
  }
  void AjouterCousin(const TCousinageTQ& cousin) override {
    const uint8_t g = GenreDeRelation(cousin.RelationCousinTQ);
    // Stays 0 for other kinds, and the loop below then registers nothing.
    int32_t n = 0;
    if (g == GenreProfesseur) n = professeurs_;
    else if (g == GenreClasse || g == GenreTD || g == GenreOption) n = classes_;
    const int32_t x = cousin.Place.Jour, y = cousin.Place.Heure, dc = cousin.Duree < 0 ? 0 : cousin.Duree;
    const TypeRectanglePlaces& grille = contexte_->Master().Grille;
    // k is the gap left, from 0 to n - 1. With n = 2, a course of 2 slots and a cousin at slot 10
    // lasting 1, the starts registered are 8 and 7 before it, 11 and 12 after it.
    for (int32_t k = 0; k <= n - 1; ++k) {
      if (y - k - contexte_->Duree >= grille.Premiere.Heure)
        AjouterCousinPlace({x, y - k - contexte_->Duree}, cousin);
      if (y + dc + k <= grille.Derniere.Heure) AjouterCousinPlace({x, y + dc + k}, cousin);
    }
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    // Each node that meets the diagnosed weeks gives its own entry, carrying the cousin's whole
    // week set and not just the weeks in common.
    for (TInfoParPlace* n = CousinsParPlace()->GetPremier(p); n; n = n->Suivant)
      if (TInfosParPlace::NoeudRencontre(n, diagnostic.DomaineDiagnostic))
        AjouterDiagnosticCousin(diagnostic, TypeSymptome::DEspacementCours, *Cousin(n->Numero));
  }

 private:
  int32_t professeurs_ = 0, classes_ = 0;
};

// Per (relation, place of the rectangle) a week set and 52 free counts
// before and after; relations numbered from 1 in order of first use.
class TOccupationDP : public TObject {
 public:
  TQ_CLASSE(TOccupationDP, TObject)
  struct TEnregistrement {
    TypeDomaine Domaine;
    // Both counts are kept one higher than the number of free slots, as ReinitialiserCousins sets
    // them; the comparisons in Evaluer depend on this.
    int16_t LibreAvant[52];
    int16_t LibreApres[52];
  };
  TOccupationDP(const TypeRectanglePlaces& rectangle, int32_t relations)
      : rectangle_(rectangle),
        places_(rectangle.Largeur * rectangle.Hauteur),
        enregistrements_(static_cast<size_t>(relations * places_)) {}
  TEnregistrement* Enregistrement(uint32_t relation, const TypePlace& p, bool creer) {
    if (!RectangleContient(rectangle_, p)) return nullptr;
    int32_t numero = 0;
    if (!index_.ChercherValeur(static_cast<int32_t>(relation), numero)) {
      if (!creer) return nullptr;
      // Nothing checks the number against the size of the table, so creation must not be asked for
      // more distinct relations than the constructor was given.
      numero = index_.GetNombre() + 1;
      index_.Associer(static_cast<int32_t>(relation), numero);
    }
    // Places run day by day. With a rectangle starting at day 1, hour 3, and 5 high, place {2, 4}
    // has index 6; for relation number 2 and 20 places the record is 20 + 6 = 26.
    const int32_t i = (p.Jour - rectangle_.Premiere.Jour) * rectangle_.Hauteur + (p.Heure - rectangle_.Premiere.Heure);
    return &enregistrements_[static_cast<size_t>((numero - 1) * places_ + i)];
  }

 private:
  TypeRectanglePlaces rectangle_;
  int32_t places_;
  std::vector<TEnregistrement> enregistrements_;
  MappingIntegerInteger index_;
};

// Refuses a place when, for some resource and week, the lunch break no longer fits either before
// or after the course inside the window from debut_ to fin_, the latter excluded. AvecCousins
// fixes the window, the rectangle and the relations; ReinitialiserCousins fills the free counts as
// if there were no cousins; each cousin then lowers them, and Evaluer compares them with the
// length of the break. That order is required, as each step uses what the previous one stored.
class TContrainteDemiPension : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteDemiPension, TContrainteCousins)
  bool AvecCousins(TContexteEvalCours& contexte) override {
    const TParametresDemiPension* dp = DemiPensionReference();
    if (!dp || !dp->Activation() || !(dp->Debut() < dp->Fin())) return false;
    genres_ = dp->GenresRessources();
    debut_ = static_cast<int32_t>(dp->Debut());
    fin_ = static_cast<int32_t>(dp->Fin());
    duree_ = static_cast<int32_t>(dp->Duree());
    const int32_t d = contexte.Duree;
    const TypeRectanglePlaces& debuts = contexte.RectangleDebuts;
    const int32_t derniere = contexte.Master().Grille.Derniere.Heure;
    int32_t premiere = debuts.Premiere.Heure;
    // The earliest start that still touches the window: with debut_ = 4 and 2 slots, a start at 3
    // covers 3 and 4, while a start at 2 ends before it.
    if (debut_ - d + 1 > premiere) premiere = debut_ - d + 1;
    const int32_t fin = derniere < fin_ ? derniere : fin_;
    if (EstRectangleVide(debuts) || fin < premiere) return false;
    rectangle_ = RectangleDe({debuts.Premiere.Jour, premiere}, {debuts.Derniere.Jour, fin});
    if (fin_ < d + duree_ && !(derniere - debut_ >= d + duree_)) return false;
    relations_.clear();
    for (TRelationCoursTQ* r : contexte.Relations) {
      const uint8_t g = GenreDeRelation(r);
      // The bound on g comes before the shift into the set of kinds. A relation with no valid week
      // in common with the course is dropped, and if none remains the constraint is off.
      if (g < 8 && (genres_ >> g & 1) && (r->Enregistrement.Semaines.Bits & contexte.Domaine.Bits & kSemainesValides))
        relations_.push_back(r);
    }
    return !relations_.empty();
  }
  void ReinitialiserCousins() override {
    // A new table forgets the earlier cousins. It has room for exactly these relations, and the
    // loops below create all their records, so later lookups inside the rectangle find them.
    occupation_ = std::make_unique<TOccupationDP>(rectangle_, static_cast<int32_t>(relations_.size()));
    const int32_t d = contexte_->Duree;
    for (int32_t x = rectangle_.Premiere.Jour; x <= rectangle_.Derniere.Jour; ++x)
      for (int32_t y = rectangle_.Premiere.Heure; y <= rectangle_.Derniere.Heure; ++y)
        for (TRelationCoursTQ* r : relations_) {
          TOccupationDP::TEnregistrement& e = *occupation_->Enregistrement(r->Relation, {x, y}, true);
          e.Domaine = contexte_->DomaineRelation(r->Enregistrement.Semaines);
          for (int s = 0; s < 52; ++s) e.LibreAvant[s] = e.LibreApres[s] = 0;
          BoucleSemaines(e.Domaine, [&](int s) {
            // One more than the free slots on each side. With a window from 4 to 8, a course of 2
            // slots at 5 leaves slot 7 after it and slot 4 before it, so both counts are 2.
            const int32_t apres = fin_ - y - d + 1, avant = y - debut_ + 1;
            e.LibreApres[s - 1] = static_cast<int16_t>(apres > 0 ? apres : 0);
            e.LibreAvant[s - 1] = static_cast<int16_t>(avant > 0 ? avant : 0);
          });
        }
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    const uint8_t g = GenreDeRelation(cousin.RelationCousinTQ);
    // Only a cousin that overlaps the window can take lunch time: it starts before fin_ and ends
    // after debut_.
    return TContrainteCousins::EstCousinPertinent(cousin) && DansJours(cousin) && g < 8 && (genres_ >> g & 1) &&
           cousin.Place.Heure < fin_ && debut_ < cousin.Place.Heure + cousin.Duree &&
           cousin.Place.Jour >= rectangle_.Premiere.Jour && cousin.Place.Jour <= rectangle_.Derniere.Jour;
  }
  void AjouterCousin(const TCousinageTQ& cousin) override {
    const int32_t x = cousin.Place.Jour, y = cousin.Place.Heure, dc = cousin.Duree < 0 ? 0 : cousin.Duree;
    const int32_t d = contexte_->Duree;
    int16_t a[52] = {}, b[52] = {};
    // A course ending exactly where the cousin ends has the same time free after it, so its record
    // gives the room left behind the cousin. The values are copied because the loops below write
    // to the same table; they stay 0 when that start is outside the rectangle.
    if (auto* e = occupation_->Enregistrement(cousin.Relation, {x, y + dc - d}, false))
      for (int s = 0; s < 52; ++s) a[s] = e->LibreApres[s];
    // Likewise, a course starting with the cousin has the same time free before it.
    if (auto* e = occupation_->Enregistrement(cousin.Relation, {x, y}, false))
      for (int s = 0; s < 52; ++s) b[s] = e->LibreAvant[s];
    int32_t premiere = rectangle_.Premiere.Heure;
    if (debut_ - d + 1 > premiere) premiere = debut_ - d + 1;
    for (int32_t s0 = premiere; s0 <= y - d; ++s0)
      if (auto* e = occupation_->Enregistrement(cousin.Relation, {x, s0}, false))
        BoucleSemaines(cousin.Domaine, [&](int w) {
          // The break needs one unbroken stretch, so the larger counts: the one behind the cousin
          // or the one between course and cousin. With a window from 4 to 9, 1-slot courses and a
          // cousin at 6, a start at 4 has max(3, 2) = 3, down from 5.
          const int32_t v = a[w - 1] > y - s0 - d + 1 ? a[w - 1] : y - s0 - d + 1;
          // Counts only go down, so the cuts made by several cousins are combined.
          if (v < e->LibreApres[w - 1]) e->LibreApres[w - 1] = static_cast<int16_t>(v);
        });
    for (int32_t e0 = y + dc; e0 <= fin_ - 1; ++e0)
      if (auto* e = occupation_->Enregistrement(cousin.Relation, {x, e0}, false))
        BoucleSemaines(cousin.Domaine, [&](int w) {
          // The mirror case, for starts after the cousin. In the same example a start at 8 has
          // max(3, 2) = 3 before it, down from 5.
          const int32_t v = b[w - 1] > e0 - y - dc + 1 ? b[w - 1] : e0 - y - dc + 1;
          if (v < e->LibreAvant[w - 1]) e->LibreAvant[w - 1] = static_cast<int16_t>(v);
        });
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (!RectangleContient(rectangle_, p)) return;
    for (TRelationCoursTQ* r : relations_) {
      // The rectangle test above is needed: outside it Enregistrement returns null.
      TOccupationDP::TEnregistrement& e = *occupation_->Enregistrement(r->Relation, p, false);
      TypeDomaine avant, apres;
      // A course that starts at or before the window leaves no room ahead of it, so all diagnosed
      // weeks count as full on that side.
      if (debut_ >= p.Heure) avant = diagnostic.DomaineDiagnostic;
      else BoucleSemaines(e.Domaine, [&](int w) {
          // With counts one too high, "at most duree_" means fewer than duree_ free slots: a count
          // of 2 is one slot, too short for a break of 2.
          if (e.LibreAvant[w - 1] <= duree_) avant.Bits |= uint64_t{1} << w;
        });
      if (p.Heure >= fin_ - 1) apres = diagnostic.DomaineDiagnostic;
      else BoucleSemaines(e.Domaine, [&](int w) {
          if (e.LibreApres[w - 1] <= duree_) apres.Bits |= uint64_t{1} << w;
        });
      // Room on one side is enough, so a week is refused only when both sides are too short.
      const TypeDomaine w{avant.Bits & apres.Bits & contexte_->DomaineRelation(r->Enregistrement.Semaines).Bits &
                          kSemainesValides};
      if (w.EstVide()) continue;
      TypeDiagnostic d;
      d.Cause = r->Relation;
      d.Symptome = TypeSymptome::DDemiPension;
      d.Domaine = w;
      diagnostic.Ajouter(d);
    }
  }

 private:
  TypeListeGenreRessource genres_ = 0;
  int32_t debut_ = 0, fin_ = 0, duree_ = 0;
  TypeRectanglePlaces rectangle_;
  std::vector<TRelationCoursTQ*> relations_;
  std::unique_ptr<TOccupationDP> occupation_;
};

namespace {
const TClasseContrainte kEspacementReference{"TContrainteEspacementCours",
                                             &NouvelleContrainte<TContrainteEspacementCours>, nullptr};
const TClasseContrainte kDemiPensionReference{"TContrainteDemiPension", &NouvelleContrainte<TContrainteDemiPension>,
                                              nullptr};
[[maybe_unused]] const bool gEspacementReference =
    DeclarerContrainteReference(4, kDemiPensionReference) && DeclarerContrainteReference(5, kEspacementReference);
}  // namespace

}  // namespace tq::reference
