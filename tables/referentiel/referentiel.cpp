/*
 * Holds one state for the process, created on demand: the class tree and the list of classes being
 * built. EnregistrerClasse and AjouterReferencant go through RacinePour and ObtenirNoeud and may
 * create nodes, while ListeChampsPublies and RetirerReferencant only look them up. Finaliser
 * deletes the state, and a later need creates it afresh.
 */
#include "tables/referentiel/referentiel.h"

#include <memory>

#include "tables/champs/meta_classe_article.h"

namespace tq {

namespace {

struct TEtatReferentiel {
  std::unique_ptr<TNoeudReferentiel> racine;
  std::vector<TClasse> classesEnCours;
};

// Returned by reference so that EtatCree can fill the pointer and Finaliser can reset it.
TEtatReferentiel*& EtatReferentiel() {
  static TEtatReferentiel* etat = nullptr;
  return etat;
}

TEtatReferentiel& EtatCree() {
  TEtatReferentiel*& etat = EtatReferentiel();
  if (!etat) {
    etat = new TEtatReferentiel;
    TReferentielManager::AjouterAFinaliser();
  }
  return *etat;
}

}  // namespace

TNoeudReferentiel* TReferentielManager::Racine() {
  TEtatReferentiel* etat = EtatReferentiel();
  return etat ? etat->racine.get() : nullptr;
}

TNoeudReferentiel* TReferentielManager::RacinePour(TClasse classe) {
  // An existing root is returned whatever classe is; ObtenirNoeud then checks the class against
  // it.
  if (TNoeudReferentiel* r = Racine()) return r;
  if (!EstClasseArticle(classe)) return nullptr;
  while (EstClasseArticle(classe->Parent)) classe = classe->Parent;
  TEtatReferentiel& etat = EtatCree();
  etat.racine = std::make_unique<TNoeudReferentiel>(classe);
  return etat.racine.get();
}

std::vector<TClasse>& TReferentielManager::ClassesEnCours() { return EtatCree().classesEnCours; }

void TReferentielManager::Finaliser() {
  delete EtatReferentiel();
  EtatReferentiel() = nullptr;
}

bool TReferentiel::EnregistrerClasse(TClasse classe) {
  TNoeudReferentiel* racine = TReferentielManager::RacinePour(classe);
  return racine && racine->ObtenirNoeud(classe);
}

TListeChampsPublies* TReferentiel::ListeChampsPublies(TClasse classe) {
  TNoeudReferentiel* racine = TReferentielManager::Racine();
  TNoeudReferentiel* noeud = racine ? racine->ChercherNoeud(classe) : nullptr;
  return noeud ? noeud->ListerChampsPublies() : TListeChampsPublies::Creer();
}

void TReferentiel::AjouterReferencant(TCustomChamp* champ, TClasse classeReferencee) {
  TNoeudReferentiel* racine = TReferentielManager::RacinePour(classeReferencee);
  if (TNoeudReferentiel* noeud = racine ? racine->ObtenirNoeud(classeReferencee) : nullptr)
    noeud->AjouterReferencant(champ);
}

// A class without a node has no referencing column recorded, so no node is built just to remove
// one.
void TReferentiel::RetirerReferencant(TCustomChamp* champ, TClasse classeReferencee) {
  TNoeudReferentiel* racine = TReferentielManager::Racine();
  if (TNoeudReferentiel* noeud = racine ? racine->ChercherNoeud(classeReferencee) : nullptr)
    noeud->RetirerReferencant(champ);
}

}  // namespace tq
