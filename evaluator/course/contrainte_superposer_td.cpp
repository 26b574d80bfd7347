// TD groups of one partition are preferably placed together: per place, how
// many of the other groups' courses of the same length are there, each
// week.
#include <memory>
#include <vector>

#include "evaluator/course/contraintes_communes.h"
#include "evaluator/engine/contrainte.h"
#include "evaluator/engine/par_place.h"
#include "model/entities/partition.h"
#include "model/entities/relation_cours.h"

namespace tq {

// Counts, per place and week, the placed courses of the partition's other TD groups, and adds
// these counts to the value of a place. Initialiser goes from the course's TD relations to their
// partitions, then to the relations of the sibling groups, and AjouterTDSimultane enters the
// courses that qualify in table_. Valoriser then only reads that table, through the context that
// Initialiser stored. Evaluer is empty, so this kind never adds a diagnostic to a place.
class TContrainteSuperposerTD : public TContrainteEval {
 public:
  TQ_CLASSE(TContrainteSuperposerTD, TContrainteEval)

  bool Initialiser(TContexteEvalCours& contexte) override {
    contexte_ = &contexte;
    if (!contexte.Master().ParametresPersonnalises) return true;
    if (table_) table_->Vider();
    std::vector<uint32_t> tds, relations;
    for (const TRelationCoursTQ* r : contexte.Relations()) {
      if (GenreRelation(r) != GenreTD || !r->Ressource) continue;
      const uint32_t partition = r->Ressource->Enregistrement.Partition;
      if (!partition) continue;
      TPartition::GetTDs(partition, tds);
      for (uint32_t td : tds) {
        // The course's own group is skipped, as only its siblings count.
        if (td == r->Enregistrement.Ressource) continue;
        TRelationCours::ListerRelationsRessource(td, relations);
        for (uint32_t q : relations) {
          TypeRelationCoursMemoire rq;
          if (q == r->Relation || !TRelationCours::Lire(q, rq)) continue;
          if (!InterDomaines(rq.Semaines, contexte.Domaine).EstVide()) AjouterTDSimultane(q, rq, *r);
        }
      }
    }
    return true;
  }
  void Evaluer(const TypePlace&, TDiagnosticPlace&) override {}
  void Valoriser(const TypePlace& p, TValeurPlaceCours& valeur) override {
    if (!table_) return;
    int32_t v[52];
    table_->GetValeurs(p, v);
    valeur.AjouterValeurs(v, 4, contexte_->Domaine);
  }

 private:
  void AjouterTDSimultane(uint32_t q, const TypeRelationCoursMemoire& rq, const TRelationCoursTQ& r) {
    TContexteEvalCours& ctx = *contexte_;
    // A course may hold several groups of the partition; without this test it would count itself.
    if (rq.Cours == ctx.Cours) return;
    TypeCoursMemoire c;
    if (!TCours::Lire(rq.Cours, c) || c.Parente == CoursPere || c.Duree != ctx.EnregistrementCours.Duree) return;
    // With rq on weeks 5 to 12, r on 1 to 8 and the context on 1 to 10, w is weeks 5 to 8.
    const TypeDomaine w = InterDomaines(InterDomaines(rq.Semaines, r.Enregistrement.Semaines), ctx.Domaine);
    if (w.EstVide()) return;
    TypeDomaine nonPlaces;
    ctx.Master().GetPlacements(rq.Cours, w, placements_, nonPlaces);
    if (placements_.empty()) return;
    if (!table_) table_ = std::make_unique<TIntegerParSemaineParPlace>(ctx.GetRectangleGrille(), ctx.Arene());
    // Each call adds 1 per relation, so a course holding two sibling groups in the same week
    // counts twice there.
    for (const TypePlacementCours& pl : placements_)
      table_->Ajouter(ctx.Master().GetPlace(pl.Indice), InterDomaines(pl.Domaine, w), 1);
  }

  // Stays null until a first placed course qualifies, and Valoriser then adds nothing.
  std::unique_ptr<TIntegerParSemaineParPlace> table_;
  std::vector<TypePlacementCours> placements_;
};

TQ_DECLARER_CLASSE(TContrainteSuperposerTD);

namespace {
const TClasseContrainte kClasseSuperposerTD{"TContrainteSuperposerTD", &CreerContrainte<TContrainteSuperposerTD>,
                                            nullptr};
[[maybe_unused]] const bool gSuperposerTDDeclaree = DeclarerContrainte(16, kClasseSuperposerTD);
}  // namespace

}  // namespace tq
