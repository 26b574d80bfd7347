/*
 * Scores a place by what it does to each resource of the evaluated course. AvecCousins decides
 * whether the kind takes part and notes the weights and the father. Each relevant cousin then
 * marks its slot in the evaluation of its resource, taken from the pool when that resource first
 * appears. Valoriser reads these evaluations and adds their weekly values to the value of the
 * place. The evaluations go back to the pool on reset and on destruction.
 */
#include "evaluator/course/contrainte_valeur_place.h"

#include "evaluator/course/contraintes_communes.h"
#include "evaluator/course/parametres_evaluation.h"
#include "evaluator/engine/evaluation.h"
#include "model/entities/cours.h"

namespace tq {

namespace {

const TClasseContrainte kClasseValeurPlace{"TContrainteValeurPlace", &CreerContrainte<TContrainteValeurPlace>, nullptr};

}  // namespace

TContrainteValeurPlace::~TContrainteValeurPlace() { Rendre(); }

// The map holds positions in the vector, so both are emptied together.
void TContrainteValeurPlace::Rendre() {
  for (auto& [ressource, e] : evaluations_) RendreEvalRess(std::move(e));
  evaluations_.clear();
  parRessource_.clear();
}

bool TContrainteValeurPlace::AvecCousins(TContexteEvalCours& contexte) {
  if (!contexte.Master().ParametresPersonnalises) return false;
  if (const auto* m = dynamic_cast<const TContexteMasterTQ*>(&contexte.Master())) poids_ = m->Parametres;
  const TypeCoursMemoire& c = contexte.EnregistrementCours;
  // 0 stands for no father: AjouterCousin then treats no cousin as a brother.
  pere_ = c.Parente == CoursFils ? TCours::GetCoursPere(contexte.Cours) : 0;
  return true;
}

void TContrainteValeurPlace::ReinitialiserCousins() { Rendre(); }

bool TContrainteValeurPlace::EstCousinPertinent(const TCousinageTQ& cousin) {
  if (!TContrainteCousins::EstCousinPertinent(cousin) || !cousin.RelationTQ) return false;
  const uint8_t g = cousin.RelationTQ->Enregistrement.GenreRessource;
  return g == GenreProfesseur || g == GenreClasse || g == GenreTD;
}

// Relies on EstCousinPertinent having refused a cousin without RelationTQ, which is dereferenced
// untested.
void TContrainteValeurPlace::AjouterCousin(const TCousinageTQ& cousin) {
  const TRelationCoursTQ& r = *cousin.RelationTQ;
  const uint32_t ressource = r.Enregistrement.Ressource;
  // The size before the append is the index of the entry about to be added: with two resources
  // known, a third gets 2.
  auto [it, nouvelle] = parRessource_.try_emplace(ressource, evaluations_.size());
  if (nouvelle) {
    const TypeRectanglePlaces& g = contexte_->GetRectangleGrille();
    evaluations_.emplace_back(ressource, PrendreEvalRess(g.Largeur, g.Hauteur, r.Enregistrement.GenreRessource));
  }
  TEvalRess& e = *evaluations_[it->second].second;
  // A brother needs both courses to be children of the same father.
  const bool frere = pere_ != 0 && cousin.RelationCousinTQ && cousin.RelationCousinTQ->Cours.Parente == CoursFils &&
                     TCours::GetCoursPere(cousin.CoursCousin) == pere_;
  e.MarquerCours(contexte_->Master().GetIndice(cousin.Place), cousin.Duree, frere,
                 DomaineVersHebdomadaire(cousin.Domaine));
}

void TContrainteValeurPlace::Valoriser(const TypePlace& p, TValeurPlaceCours& valeur) {
  const int32_t indice = contexte_->Master().GetIndice(p);
  const TypeDomaine& domaine = contexte_->Domaine;
  // One value per week, overwritten by each resource in turn.
  int32_t valeurs[52];
  for (auto& [ressource, e] : evaluations_) {
    e->GetValeursPlace(indice, poids_, contexte_->Duree, BitsValides(domaine), valeurs);
    valeur.AjouterValeurs(valeurs, 6, domaine);
    valeur.AjouterMalusBonus(TypeDomaine{e->SemainesFreres()}, TypeDomaine{e->SemainesAutres()});
  }
}

const TEvalRess* TContrainteValeurPlace::EvaluationRessource(uint32_t ressource) const {
  auto it = parRessource_.find(ressource);
  return it == parRessource_.end() ? nullptr : evaluations_[it->second].second.get();
}

TQ_DECLARER_CLASSE(TContrainteValeurPlace);

namespace {
[[maybe_unused]] const bool gDeclareeValeurPlace = (DeclarerClasseContrainte(15, &kClasseValeurPlace), true);
}  // namespace

}  // namespace tq
