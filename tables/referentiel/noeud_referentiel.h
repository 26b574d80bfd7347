// The referential's class tree: one node per article class, rooted at the
// root article class (TArticle), knowing the descriptors each class adds to
// its parent's and the columns, in any table, that reference articles of
// the class. Nodes are made on the first need of a class and live to the
// end of the run (TReferentielManager::Finaliser).
//
// Used by the thread that makes and uses the tables; no lock.
#pragma once

#include <cstdint>
#include <vector>

#include "base/core/objet_interfacable.h"
#include "tables/champs/champ_publie.h"

namespace tq {

class TCustomChamp;

class TNoeudReferentiel : public TObjetInterfacable {
 public:
  TQ_CLASSE(TNoeudReferentiel, TObjetInterfacable)

  explicit TNoeudReferentiel(TClasse classe);
  // Frees the child nodes and the own descriptors.
  ~TNoeudReferentiel() override;

  TNoeudReferentiel* Parent() const { return parent_; }
  const std::vector<TNoeudReferentiel*>& Fils() const { return fils_; }
  TClasse Classe() const { return classe_; }
  // What the class adds to its parent's descriptors; owns them.
  TListeChampsPublies* ChampsPropres() const { return champsPropres_; }
  const std::vector<TCustomChamp*>& Referencants() const { return referencants_; }
  int32_t Niveau() const { return niveau_; }
  int32_t Rang() const { return rang_; }

  // Called on the root: the node of classe, made with its ancestors' and
  // those of the article classes its properties reference, first, when
  // missing. None for a class that is not an article class under this root.
  TNoeudReferentiel* ObtenirNoeud(TClasse classe);
  // Called on the root; none when classe has no node.
  TNoeudReferentiel* ChercherNoeud(TClasse classe);
  TNoeudReferentiel* ChercherFils(TClasse classe) const;
  // Appends the node and numbers the children again.
  void AjouterFils(TNoeudReferentiel* noeud);
  // New lists, not owning: the parent's full list then the own descriptors;
  // the own descriptors alone. The caller frees the list.
  TListeChampsPublies* ListerChampsPublies() const;
  TListeChampsPublies* ListerChampsPropres() const;
  // Each column once.
  void AjouterReferencant(TCustomChamp* champ);
  void RetirerReferencant(TCustomChamp* champ);
  // -1 when autre comes first in the tree's pre-order (children in the
  // order added), 1 when this node does; 0 for the node itself and for an
  // ancestor or a descendant.
  int ComparerOrdre(const TNoeudReferentiel* autre) const;

 private:
  int32_t NombreChampsPublies() const;
  // Niveau and Rang of the children, and down the tree.
  void Numeroter();

  TNoeudReferentiel* parent_ = nullptr;
  std::vector<TNoeudReferentiel*> fils_;
  TClasse classe_;
  TListeChampsPublies* champsPropres_;
  std::vector<TCustomChamp*> referencants_;
  int32_t niveau_ = 0;
  int32_t rang_ = 0;
};

}  // namespace tq
