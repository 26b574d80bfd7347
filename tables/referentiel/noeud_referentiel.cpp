/*
 * Builds and queries a tree of nodes that mirrors the inheritance of article classes, each node
 * below the root holding the descriptors its parent chain lacks. ObtenirNoeud, called on the root,
 * recurses over the referenced classes and the parent class, then moves the new descriptors into a
 * node and attaches it through AjouterFils. The complete list of a class is put together on demand
 * by walking parent_ up to the root. The list of classes being built, shared by the nested calls,
 * stops cycles between classes that refer to each other.
 */
#include "tables/referentiel/noeud_referentiel.h"

#include <algorithm>

#include "tables/champs/meta_classe_article.h"
#include "tables/referentiel/referentiel.h"

namespace tq {

TNoeudReferentiel::TNoeudReferentiel(TClasse classe)
    : TObjetInterfacable(nullptr, false), classe_(classe), champsPropres_(TListeChampsPublies::Creer()) {
  champsPropres_->SetLibererElements(true);
}

TNoeudReferentiel::~TNoeudReferentiel() {
  for (TNoeudReferentiel* f : fils_) delete f;
  champsPropres_->Liberer();
}

int32_t TNoeudReferentiel::NombreChampsPublies() const {
  return champsPropres_->GetNombreElements() + (parent_ ? parent_->NombreChampsPublies() : 0);
}

TNoeudReferentiel* TNoeudReferentiel::ChercherFils(TClasse classe) const {
  for (TNoeudReferentiel* f : fils_)
    if (f->classe_ == classe) return f;
  return nullptr;
}

TNoeudReferentiel* TNoeudReferentiel::ChercherNoeud(TClasse classe) {
  if (!classe) return nullptr;
  if (classe == classe_) return this;
  if (!EstClasseArticle(classe) || !EstClasseArticle(classe->Parent)) return nullptr;
  // The recursion stays on this same node: it climbs the base classes up to classe_, then comes
  // back down with one ChercherFils per level.
  TNoeudReferentiel* parent = ChercherNoeud(classe->Parent);
  return parent ? parent->ChercherFils(classe) : nullptr;
}

TNoeudReferentiel* TNoeudReferentiel::ObtenirNoeud(TClasse classe) {
  if (TNoeudReferentiel* n = ChercherNoeud(classe)) return n;
  if (!EstClasseArticle(classe) || !ClasseHeriteDe(classe, classe_)) return nullptr;
  std::vector<TClasse>& enCours = TReferentielManager::ClassesEnCours();
  // Only the call that adds the class removes it. A nested call for the same class, reached
  // through a subclass it references, leaves the entry alone.
  const bool entre = std::find(enCours.begin(), enCours.end(), classe) == enCours.end();
  if (entre) enCours.push_back(classe);
  struct TSortie {
    std::vector<TClasse>& liste;
    TClasse classe;
    bool entre;
    ~TSortie() {
      if (entre) liste.erase(std::find(liste.begin(), liste.end(), classe));
    }
  } sortie{enCours, classe, entre};

  TListeChampsPublies* champs = MetaClasseArticle(classe)->GetListeChampsPublies();
  struct TLiberation {
    TListeChampsPublies* liste;
    ~TLiberation() { liste->Liberer(); }
  } liberation{champs};
  // Referenced classes get their nodes first.
  for (int32_t i = 0; i < champs->GetNombreElements(); ++i) {
    TChampPublie* c = champs->Champ(i);
    if (!c || c->Type() != tkClass || !EstClasseArticle(c->Classe())) continue;
    if (std::find(enCours.begin(), enCours.end(), c->Classe()) == enCours.end()) ObtenirNoeud(c->Classe());
  }
  TNoeudReferentiel* parent = ObtenirNoeud(classe->Parent);
  // A class referenced by its own subclass is built by that walk already.
  if (TNoeudReferentiel* n = ChercherNoeud(classe)) return n;
  if (!parent) return nullptr;
  // The list starts with the inherited descriptors: if the parent's chain has 3 and the list 5,
  // those at 3 and 4 move to the node.
  const int32_t herites = parent->NombreChampsPublies();
  auto* noeud = new TNoeudReferentiel(classe);
  for (int32_t i = herites; i < champs->GetNombreElements(); ++i) {
    noeud->champsPropres_->Ajouter(champs->GetElements(i));
    // Clearing the slot keeps the release of champs from reaching a descriptor the node now owns.
    champs->SetElementSansControle(nullptr, i);
  }
  parent->AjouterFils(noeud);
  return noeud;
}

void TNoeudReferentiel::AjouterFils(TNoeudReferentiel* noeud) {
  noeud->parent_ = this;
  fils_.push_back(noeud);
  Numeroter();
}

void TNoeudReferentiel::Numeroter() {
  for (size_t i = 0; i < fils_.size(); ++i) {
    fils_[i]->niveau_ = niveau_ + 1;
    fils_[i]->rang_ = static_cast<int32_t>(i);
    fils_[i]->Numeroter();
  }
}

TListeChampsPublies* TNoeudReferentiel::ListerChampsPublies() const {
  // Ancestors come first, so an inherited property keeps the same index in the subclasses.
  TListeChampsPublies* liste = parent_ ? parent_->ListerChampsPublies() : TListeChampsPublies::Creer();
  liste->AjouterTableau(*champsPropres_);
  return liste;
}

TListeChampsPublies* TNoeudReferentiel::ListerChampsPropres() const {
  TListeChampsPublies* liste = TListeChampsPublies::Creer();
  liste->AjouterTableau(*champsPropres_);
  return liste;
}

void TNoeudReferentiel::AjouterReferencant(TCustomChamp* champ) {
  if (std::find(referencants_.begin(), referencants_.end(), champ) == referencants_.end())
    referencants_.push_back(champ);
}

void TNoeudReferentiel::RetirerReferencant(TCustomChamp* champ) {
  referencants_.erase(std::remove(referencants_.begin(), referencants_.end(), champ), referencants_.end());
}

int TNoeudReferentiel::ComparerOrdre(const TNoeudReferentiel* autre) const {
  const TNoeudReferentiel* a = this;
  const TNoeudReferentiel* b = autre;
  if (!b) return 1;
  while (a->niveau_ > b->niveau_) a = a->parent_;
  while (b->niveau_ > a->niveau_) b = b->parent_;
  // A node and its ancestors compare equal.
  if (a == b) return 0;
  // Both are at one level here, so climbing in step ends at two siblings, whose ranks decide: a
  // node under the second child, compared with the first child, gives -1.
  while (a->parent_ != b->parent_) {
    a = a->parent_;
    b = b->parent_;
  }
  return b->rang_ < a->rang_ ? -1 : 1;
}

}  // namespace tq
