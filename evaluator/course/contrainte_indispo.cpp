// The course or one of its resources is unavailable, or wishes to be, on a
// block of places: each block is laid once over the starts that would run
// into it; an unavailability blocks its weeks there, a wish only adds value.
#include <algorithm>
#include <memory>
#include <memory_resource>
#include <vector>

#include "evaluator/course/contraintes_communes.h"
#include "evaluator/engine/contrainte.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/relations_ressources.h"

namespace tq {

// Holds what is common to unavailabilities and wishes: a subclass lists the blocks in
// CollecterIndispos, AjouterIndispo spreads each over the starts it affects, and Evaluer and
// Valoriser then read just the list of one place.
class TContrainteIndispo_ : public TContrainteEval {
 public:
  TQ_CLASSE(TContrainteIndispo_, TContrainteEval)
  struct TEntreeIndispo {
    // Both ends belong to the block.
    TypePlace Premiere, Derniere;
    TypeEntreeDiagnostic Entree;
  };

  bool Initialiser(TContexteEvalCours& contexte) override {
    contexte_ = &contexte;
    rectangle_ = contexte.RectangleDebuts;
    places_.assign(static_cast<size_t>(NombrePlacesRectangle(rectangle_)), {});
    entrees_.clear();
    // The context, the rectangle and the emptied lists must be ready by now, since the subclass
    // calls AjouterIndispo from here.
    CollecterIndispos(contexte);
    return !entrees_.empty();
  }
  virtual void CollecterIndispos(TContexteEvalCours& contexte) = 0;

  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (diagnostic.EstDomaineVide()) return;
    for (const TNoeud& n : Noeuds(p))
      if (n.Domaine.Bits & diagnostic.DomaineDiagnostic.Bits) diagnostic.Ajouter(entrees_[n.Entree].Entree);
  }
  void Valoriser(const TypePlace& p, TValeurPlaceCours& valeur) override {
    for (const TNoeud& n : Noeuds(p)) {
      const TypeEntreeDiagnostic& e = entrees_[n.Entree].Entree;
      // The value grows with the slots shared with the block; Categorie tells which kind of block
      // it is.
      if (n.Communes > 0) valeur.AjouterValeur(n.Communes, Categorie(e.Symptome), e.Domaine);
    }
  }

 protected:
  // The starts of a course of duree slots that run into the block, within
  // the start rectangle; kept when there is one.
  void AjouterIndispo(const TEntreeIndispo& entree, int32_t duree) {
    const TypeRectanglePlaces& r = rectangle_;
    // A block that begins after the last start day is dropped at once. One that ends before the
    // first day leaves the loop below empty.
    if (EstRectangleVide(r) || entree.Premiere.Jour > r.Derniere.Jour) return;
    // Nodes refer to the entry by index, which stays valid when entrees_ grows. The index is taken
    // before the entry is stored, so entries must not be added in between.
    const int32_t index = static_cast<int32_t>(entrees_.size());
    const int32_t parJour = contexte_->GetRectangleGrille().Hauteur;
    bool place = false;
    const int32_t premierJour = std::max(entree.Premiere.Jour, r.Premiere.Jour);
    const int32_t dernierJour = std::min(entree.Derniere.Jour, r.Derniere.Jour);
    // Hours are limited only on the block's first and last day; the days between take every start.
    // For a course of 2 slots and a block from day 1 slot 6 to day 3 slot 2, the starts are from 5
    // on day 1, all of day 2, and up to 2 on day 3.
    for (int32_t j = premierJour; j <= dernierJour; ++j) {
      int32_t h0 = r.Premiere.Heure, h1 = r.Derniere.Heure;
      if (j == entree.Premiere.Jour)
        h0 = static_cast<int32_t>(std::max<int64_t>(h0, int64_t(entree.Premiere.Heure) - duree + 1));
      if (j == entree.Derniere.Jour) h1 = std::min(h1, entree.Derniere.Heure);
      for (int32_t h = h0; h <= h1; ++h) {
        const TypePlace p{j, h};
        // The course's last slot, inclusive, computed in 64 bits and capped so that a long course
        // does not overflow.
        const TypePlace fin{j, static_cast<int32_t>(std::min<int64_t>(int64_t(h) + duree - 1, INT32_MAX))};
        const int32_t c = NombrePlacesCommunes(p, fin, entree.Premiere, entree.Derniere, parJour);
        places_[static_cast<size_t>(IndicePlaceRectangle(r, p))].push_back(
            {index, c, entree.Entree.Domaine});
        place = true;
      }
    }
    // An entry that touches no start is not kept, so Initialiser returns false when no block
    // matters.
    if (place) entrees_.push_back(entree);
  }

 private:
  struct TNoeud {
    int32_t Entree;
    int32_t Communes;  // the slots that the course shares with the block there
    TypeDomaine Domaine;
  };
  // Unavailability ranks above a wish, and within each the course above its resources. Resource
  // wishes fall into the default, 0.
  static int Categorie(TypeSymptome s) {
    switch (s) {
      case TypeSymptome::DIndispoCours: return 3;
      case TypeSymptome::DIndispoRessource: return 2;
      case TypeSymptome::DVoeuCours: return 1;
      default: return 0;
    }
  }
  const std::vector<TNoeud>& Noeuds(const TypePlace& p) const {
    // A shared empty list, so that a place outside the rectangle can still return a valid
    // reference.
    static const std::vector<TNoeud> kAucun;
    const int32_t i = IndicePlaceRectangle(rectangle_, p);
    return i < 0 ? kAucun : places_[static_cast<size_t>(i)];
  }

  TypeRectanglePlaces rectangle_;
  std::vector<std::vector<TNoeud>> places_;
  std::vector<TEntreeIndispo> entrees_;
};

class TContrainteIndispo : public TContrainteIndispo_ {
 public:
  TQ_CLASSE(TContrainteIndispo, TContrainteIndispo_)

  void CollecterIndispos(TContexteEvalCours& contexte) override {
    std::vector<uint32_t> liste, liees;
    // The availabilities are looked up on the parent course when there is one, and the null
    // relation passed below marks them as the course's own.
    ListerDisponibilitesCours(TCours::GetCoursPereOuSoi(contexte.Cours), contexte.Domaine, liste);
    AjouterIndispos(TableDisponibilitesCoursCourante(), liste, nullptr);
    for (const TRelationCoursTQ* r : contexte.Relations()) {
      const uint32_t ressource = r->Enregistrement.Ressource;
      ListerDisponibilitesRessource(ressource, contexte.Domaine, liste);
      const uint8_t g = GenreRelation(r);
      // A group or an option is also bound by the classes linked to it. Their blocks are gathered
      // in a separate vector, joined to the group's list and reported under the group's relation.
      if (g == GenreTD || g == GenreOption) {
        GetRessourcesLiees(ressource, GenreClasse, liees);
        std::vector<uint32_t> autres;
        for (uint32_t l : liees) {
          ListerDisponibilitesRessource(l, contexte.Domaine, autres);
          liste.insert(liste.end(), autres.begin(), autres.end());
        }
      }
      AjouterIndispos(TableDisponibilitesRessourcesCourante(), liste, r);
    }
  }

 private:
  template <class Table>
  void AjouterIndispos(const Table* table, const std::vector<uint32_t>& liste, const TRelationCoursTQ* relation) {
    if (!table) return;
    TContexteEvalCours& ctx = *contexte_;
    // The valid weeks outside the course's potential domain.
    const TypeDomaine horsPotentiel{~ctx.EnregistrementCours.DomainePotentiel.Bits & kSemainesValides};
    for (uint32_t a : liste) {
      const TypeDisponibiliteMemoire* d = table->Adresse(a);
      if (!d) continue;
      TypeDomaine w = InterDomaines(d->Semaines, ctx.Domaine);
      if (w.EstVide()) continue;
      TypeSymptome s;
      if (d->Genre == GRVoeu) s = relation ? TypeSymptome::DVoeuRessource : TypeSymptome::DVoeuCours;
      else if (d->Genre == GRDisponibilite) s = relation ? TypeSymptome::DIndispoRessource : TypeSymptome::DIndispoCours;
      else continue;
      // A resource's block counts in the weeks of its relation and in those outside the potential
      // domain. With relation weeks 1 and 2, potential weeks 1 to 3 and a course over weeks 1 to
      // 4, a block on every week keeps 1, 2 and 4; week 3 goes, as the course could take place
      // then without this resource.
      if (relation) w = InterDomaines(w, TypeDomaine{relation->Enregistrement.Semaines.Bits | horsPotentiel.Bits});
      // A block with nothing in the week, or reversed, is no block.
      int32_t premiere = 0, derniere = 0;
      if (!PlagePlacesDisponibilite(*d, premiere, derniere) || premiere > derniere) continue;
      TEntreeIndispo e;
      e.Premiere = ctx.Master().GetPlace(premiere);
      e.Derniere = ctx.Master().GetPlace(derniere);
      // A block with an end that maps to no place of the grid is skipped whole, not shortened.
      if (EstPlaceNulle(e.Premiere) || EstPlaceNulle(e.Derniere)) continue;
      // Relation 0 stands for the course itself.
      e.Entree = {relation ? relation->Relation : 0, s, w, 0};
      AjouterIndispo(e, ctx.Duree);
    }
  }
};

TQ_DECLARER_CLASSE(TContrainteIndispo);

namespace {
const TClasseContrainte kClasseIndispo{"TContrainteIndispo", &CreerContrainte<TContrainteIndispo>, nullptr};
[[maybe_unused]] const bool gIndispoDeclaree = DeclarerContrainte(2, kClasseIndispo);
}  // namespace

}  // namespace tq
