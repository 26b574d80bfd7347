// Every room of a room group is in use: per place, what the group's other
// courses hold, against the rooms of the group less those the course itself
// takes at the same offset.
#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "evaluator/course/contraintes_communes.h"
#include "evaluator/engine/contrainte.h"
#include "evaluator/engine/cumuls.h"

namespace tq {

class TContraintePicOccupation : public TContrainteCousins {
 public:
  TQ_CLASSE(TContraintePicOccupation, TContrainteCousins)
  TContraintePicOccupation() { Genre = 1; }

  bool Initialiser(TContexteEvalCours& contexte) override {
    IgnorerDomainesEnregistres = true;
    occupations_ = std::make_unique<TCumulsParPlace>(contexte.GetRectangleGrille(), contexte.Arene());
    retires_ = std::make_unique<TCumulsSynchrones>(contexte.Arene());
    return TContrainteCousins::Initialiser(contexte);
  }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override {
    return TContrainteCousins::EstCousinPertinent(cousin) && GenreRelation(cousin.RelationCousinTQ) == GenreSalle && cousin.GroupeCommun;
  }
  // The day test on the counted cousins only: the course's own rooms are
  // taken away wherever it goes, placed or not.
  void AjouterCousin(const TCousinageTQ& cousin) override {
    if (!DansJours(cousin)) return;
    const TypeRectanglePlaces& g = contexte_->GetRectangleGrille();
    const int32_t fin = std::min<int64_t>(int64_t(cousin.Place.Heure) + cousin.Duree - 1, g.Derniere.Heure);
    const uint32_t groupe = cousin.GroupeCommun->Ressource;
    NoterGroupe(groupe);
    for (int32_t h = std::max(cousin.Place.Heure, 0); h <= fin; ++h)
      if (TCumuls* c = occupations_->GetObjet({cousin.Place.Jour, h}, true))
        c->Ajouter(static_cast<int32_t>(cousin.Relation), GenreRelation(cousin.RelationCousinTQ), groupe, 1,
                   cousin.Domaine);
    occupe_ = true;
  }
  void RetirerCousin(const TCousinageTQ& cousin) override {
    seuils_.clear();
    for (int32_t i = 0; i < contexte_->Duree; ++i)
      retires_->Ajouter(i, cousin.Relation, 1, cousin.Domaine, cousin.GroupeCommun->Ressource,
                        GenreRelation(cousin.RelationCousinTQ));
  }
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override {
    if (diagnostic.EstDomaineVide() || !occupe_) return;
    const int32_t derniere = contexte_->GetRectangleGrille().Derniere.Heure;
    for (int32_t i = 0; i < contexte_->Duree && p.Heure + i <= derniere; ++i) {
      TCumuls* c = occupations_->GetObjet({p.Jour, p.Heure + i}, false);
      if (!c) continue;
      for (int32_t k = 1; k <= c->Nombre(); ++k) {
        const TypeCumul& e = c->Enregistrement(k);
        if (e.Genre != GenreSalle) continue;
        const int32_t(&seuils)[52] = Seuils(i, static_cast<uint32_t>(e.Id), e.SousCle);
        const TypeDomaine w = c->SemainesAuDelaSeuils(k, seuils, diagnostic.DomaineDiagnostic);
        if (!w.EstVide()) diagnostic.Ajouter({static_cast<uint32_t>(e.Id), TypeSymptome::DGroupeSature, w, 0});
      }
    }
  }

 private:
  // The threshold lanes of an offset, relation and group: the same at every
  // start, made on first use.
  struct TSeuils {
    int32_t Decalage;
    uint32_t Relation;
    uint32_t Groupe;
    int32_t Valeurs[52];
  };
  const int32_t (&Seuils(int32_t decalage, uint32_t relation, uint32_t groupe))[52] {
    for (const TSeuils& x : seuils_)
      if (x.Decalage == decalage && x.Relation == relation && x.Groupe == groupe) return x.Valeurs;
    TSeuils& x = seuils_.emplace_back(TSeuils{decalage, relation, groupe, {}});
    const int32_t salles = SallesDuGroupe(groupe);
    int32_t retires[52];
    retires_->GetValeurs(decalage, relation, groupe, GenreSalle, retires);
    // Below 0 acts as 0: a course of the group always fills a group
    // without rooms.
    for (int s = 0; s < 52; ++s)
      x.Valeurs[s] = static_cast<int32_t>(std::max<int64_t>(0, int64_t(salles) - retires[s] - 1));
    return x.Valeurs;
  }
  void NoterGroupe(uint32_t groupe) {
    for (const auto& [g, n] : salles_)
      if (g == groupe) return;
    salles_.emplace_back(groupe, static_cast<int32_t>(std::min<uint32_t>(TSalle::NombreSallesDuGroupe(groupe), INT32_MAX)));
  }
  int32_t SallesDuGroupe(uint32_t groupe) const {
    for (const auto& [g, n] : salles_)
      if (g == groupe) return n;
    return static_cast<int32_t>(std::min<uint32_t>(TSalle::NombreSallesDuGroupe(groupe), INT32_MAX));
  }

  std::unique_ptr<TCumulsParPlace> occupations_;
  std::unique_ptr<TCumulsSynchrones> retires_;
  std::vector<std::pair<uint32_t, int32_t>> salles_;
  std::deque<TSeuils> seuils_;
  bool occupe_ = false;
};

TQ_DECLARER_CLASSE(TContraintePicOccupation);

namespace {
const TClasseContrainte kClassePicOccupation{"TContraintePicOccupation", &CreerContrainte<TContraintePicOccupation>,
                                             nullptr};
[[maybe_unused]] const bool gPicOccupationDeclaree = DeclarerContrainte(1, kClassePicOccupation);
}  // namespace

}  // namespace tq
