// The reference superposition and room-group peak, as first written.
#include <algorithm>

#include "evaluator/tests/reference/contraintes_communes_reference.h"
#include "evaluator/tests/reference/cumul_reference.h"

namespace tq::reference {

// Judges the candidate places of a course against its cousins in two ways: a direct overlap in
// time, and a group of rooms with too few left. Cousins are first gathered through AjouterCousin
// and RetirerCousin, then Evaluer reads what was gathered and adds diagnostics for one place. The
// overlap side files cousins by start place, while the peak side keeps counts by slot and compares
// them with the size of the group. Both classes are registered at the end, under 0 and 1.
class TContrainteSuperposition : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteSuperposition, TContrainteCousins)
  virtual TypeSymptome SymptomeCousin(const TCousinageTQ& cousin) = 0;
};

class TContrainteSuperpositionCours : public TContrainteSuperposition {
 public:
  TQ_CLASSE(TContrainteSuperpositionCours, TContrainteSuperposition)
  bool Initialiser(TContexteEvalCours& contexte) override {
    // Set before the base Initialiser runs, so that the flag already holds during it.
    IgnorerDomainesEnregistres = true;
    return TContrainteCousins::Initialiser(contexte);
  }
  void AjouterCousin(const TCousinageTQ& cousin) override {
    // The cousin is filed ahead of time under the starts that clash with it, given both durations,
    // so Evaluer has only to read the list of one place.
    const TypeRectanglePlaces r =
        PlacesEnConflit(contexte_->RectangleDebuts, cousin.Place, cousin.Duree, contexte_->Duree);
    TypeIterateurPlaces it;
    it.Initialiser(r);
    for (TypePlace p; it.Suivant(p);) {
      contexte_->EnregistrerOccupation(p, cousin.CoursCousin, cousin.Domaine);
      AjouterCousinPlace(p, cousin);
    }
  }
  void RetirerCousin(const TCousinageTQ&) override {}
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (!contexte_->Occupation() || diagnostic.EstDomaineVide()) return;
    // A node counts only if its weeks meet those of the diagnostic. Several cousins may match the
    // same place, and each match adds its own entry.
    for (TInfoParPlace* n = CousinsParPlace()->GetPremier(p); n; n = n->Suivant)
      if (TInfosParPlace::NoeudRencontre(n, diagnostic.DomaineDiagnostic)) {
        const TCousinageTQ& c = *Cousin(n->Numero);
        AjouterDiagnosticCousin(diagnostic, SymptomeCousin(c), c);
      }
  }
  TypeSymptome SymptomeCousin(const TCousinageTQ& cousin) override {
    // The order decides: a cousin both imposed and protected is reported as locked, because this
    // test comes first.
    if (cousin.Etat == Impose) return TypeSymptome::DOccupeVerrouille;
    if (cousin.Protege) return TypeSymptome::DOccupeProtege;
    return TypeSymptome::DOccupe;
  }
};

class TContraintePicOccupation : public TContrainteCousins {
 public:
  TQ_CLASSE(TContraintePicOccupation, TContrainteCousins)
  TContraintePicOccupation() { Genre = 1; }
  // Both tables come from Obtenir and go back through Liberer. The null tests cover a constraint
  // destroyed before Initialiser ran.
  ~TContraintePicOccupation() override {
    if (occupations_) TObjetParPlace::Liberer(occupations_);
    if (retires_) TCumulsSynchrones::Liberer(retires_);
  }
  bool Initialiser(TContexteEvalCours& contexte) override {
    IgnorerDomainesEnregistres = true;
    // The tables must exist before cousins arrive, since AjouterCousin and RetirerCousin use them
    // without a null test.
    occupations_ = TObjetParPlace::Obtenir<TCumulsParPlace>(contexte.Master().Grille);
    retires_ = TCumulsSynchrones::Obtenir();
    return TContrainteCousins::Initialiser(contexte);
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    // AjouterCousin and RetirerCousin read GroupeCommun->Ressource directly, so a cousin without a
    // common group has to be refused here.
    return TContrainteCousins::EstCousinPertinent(cousin) && GenreDeRelation(cousin.RelationCousinTQ) == GenreSalle &&
           cousin.GroupeCommun != nullptr;
  }
  // The day test on the counted cousins only: the course's own rooms go
  // wherever it goes.
  void AjouterCousin(const TCousinageTQ& cousin) override {
    if (!DansJours(cousin)) return;
    for (int32_t h = cousin.Place.Heure; h <= cousin.Place.Heure + cousin.Duree - 1; ++h) {
      // Hours outside the grid are skipped one by one, so the hours inside still count. With Heure
      // -1 and Duree 3, hours 0 and 1 are counted.
      if (h < 0 || h > contexte_->Master().Grille.Derniere.Heure) continue;
      auto* c = static_cast<TCumuls*>(occupations_->GetObjet({cousin.Place.Jour, h}, true));
      if (c)
        c->Ajouter(static_cast<int32_t>(cousin.Relation), GenreDeRelation(cousin.RelationCousinTQ),
                   cousin.GroupeCommun->Ressource, 1, cousin.Domaine);
    }
    occupe_ = true;
  }
  void RetirerCousin(const TCousinageTQ& cousin) override {
    // Removed cousins are counted by offset from the course's start, not by grid hour, so the same
    // counts serve whatever place is evaluated.
    for (int32_t i = 0; i <= contexte_->Duree - 1; ++i)
      retires_->Ajouter(i, cousin.Relation, 1, cousin.Domaine, cousin.GroupeCommun->Ressource,
                        GenreDeRelation(cousin.RelationCousinTQ));
  }
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (diagnostic.EstDomaineVide() || !occupe_) return;
    for (int32_t i = 0; i <= contexte_->Duree - 1; ++i) {
      // Later offsets only go further past the last hour, so the loop can stop.
      if (p.Heure + i > contexte_->Master().Grille.Derniere.Heure) break;
      auto* c = static_cast<TCumuls*>(occupations_->GetObjet({p.Jour, p.Heure + i}, false));
      if (!c) continue;
      for (uint32_t k = 1; k <= c->Nombre(); ++k) {
        const TypeCumul& e = c->Enregistrement(k);
        if (e.Genre != GenreSalle) continue;
        const int32_t salles = static_cast<int32_t>(TSalle::NombreSallesDuGroupe(e.SousCle));
        int32_t retires[52], seuils[52];
        retires_->GetValeurs(i, static_cast<uint32_t>(e.Id), e.SousCle, e.Genre, retires);
        for (int s = 1; s <= 52; ++s) {
          // Week s sits at index s - 1. A group of 5 rooms with 2 removed gives 5 - 2 - 1 = 2;
          // with 5 removed it gives -1, which the next line raises to 0.
          seuils[s - 1] = salles - retires[s - 1] - 1;
          if (seuils[s - 1] < 0) seuils[s - 1] = 0;
        }
        const TypeDomaine w = c->SemainesAuDelaSeuils(static_cast<int32_t>(k), seuils, diagnostic.DomaineDiagnostic);
        if (w.EstVide()) continue;
        TypeDiagnostic d;
        d.Cause = static_cast<uint32_t>(e.Id);
        d.Symptome = TypeSymptome::DGroupeSature;
        d.Domaine = w;
        diagnostic.Ajouter(d);
      }
    }
  }

 private:
  TCumulsParPlace* occupations_ = nullptr;
  TCumulsSynchrones* retires_ = nullptr;
  // Turns true with the first cousin that passes the day test; until then Evaluer returns at once.
  bool occupe_ = false;
};

namespace {
const TClasseContrainte kSuperpositionReference{"TContrainteSuperpositionCours",
                                                &NouvelleContrainte<TContrainteSuperpositionCours>, nullptr};
const TClasseContrainte kPicReference{"TContraintePicOccupation", &NouvelleContrainte<TContraintePicOccupation>,
                                      nullptr};
// Initialising this constant is what performs the registration. The second class is declared only
// if the first declaration returned true.
[[maybe_unused]] const bool gSuperpositionReference =
    DeclarerContrainteReference(0, kSuperpositionReference) && DeclarerContrainteReference(1, kPicReference);
}  // namespace

}  // namespace tq::reference
