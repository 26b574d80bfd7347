/*
 * Carries collections, option changes and traces down a tree of collectables by recursion. Each
 * level narrows the asked options to those it holds itself, so an option missing at one node
 * reaches nothing below it. Errors travel the other way: each child fills a chain of its own,
 * which its parent joins to the one it was given.
 */
#include "base/collecteur/collectable.h"

#include "base/resultats/chainage_erreurs.h"

namespace tq {

int32_t TCustomCollectable::QueryInterface(const TGUID& iid, void** out) {
  if (delegue_) return TListeObjetsInterfacable::QueryInterface(iid, out);
  if (ChercherParmi<ICollectable, ITracable>(this, iid, out)) return S_OK;
  return TListeObjetsInterfacable::QueryInterface(iid, out);
}

void TCustomCollectable::SetCollecteActive(bool b) {
  if (b == collecteActive_) return;
  collecteActive_ = b;
  if (onChangement_) onChangement_(this);
}

// Reaches the children whether collection is on or off; items that are not collectables are
// skipped.
void TCustomCollectable::AjouterOptions(TypeOptionsCollecte o) {
  options_ = options_ + o;
  for (int i = 0; i < Count(); ++i)
    if (TCustomCollectable* e = Enfant(i)) e->AjouterOptions(o);
}

void TCustomCollectable::RetirerOptions(TypeOptionsCollecte o) {
  options_ = options_ - o;
  for (int i = 0; i < Count(); ++i)
    if (TCustomCollectable* e = Enfant(i)) e->RetirerOptions(o);
}

void TCustomCollectable::Collecter(TypeOptionsCollecte o, TErreur*& chaine) {
  if (!collecteActive_) return;
  // With its default options, a node asked for OC_Globale and OC_AvecDestruction asks its children
  // for OC_Globale alone.
  const TypeOptionsCollecte communes = options_ * o;
  if (communes.EstVide()) return;
  for (int i = 0; i < Count(); ++i) {
    TCustomCollectable* e = Enfant(i);
    if (!e) continue;
    TErreur* erreur = nullptr;
    e->Collecter(communes, erreur);
    ChainerErreur(erreur, chaine, "TCustomCollectable.Collecter");
  }
  // The children have finished by now, so handlers run from the deepest node up; a chain the
  // caller passed in already filled also triggers this one.
  if (chaine && onErreur_) onErreur_(this, chaine);
}

std::string TCustomCollectable::TracerDonnees(TCustomTraceur* traceur) {
  if (!tracable_) return {};
  TCustomTraceur* t = traceur ? traceur : TTraceurParDefaut::GetTraceur();
  return t->TracerValeur("Options", TChaineCollectable::OptionsVersChaine(options_)) +
         t->TracerValeur("CollecteActive", collecteActive_ ? "True" : "False");
}

std::string TCustomCollectable::TracerElements(uint8_t option, TCustomTraceur* traceur) {
  std::string texte;
  for (int i = 0; i < Count(); ++i)
    if (TCustomCollectable* e = Enfant(i)) texte += e->Tracer(option, traceur);
  return texte;
}

std::string TCustomCollectable::Tracer(uint8_t option, TCustomTraceur* traceur) {
  return TracerSection(*this, ClassName(), option, traceur);
}

std::string TChaineCollectable::NomOption(TypeOptionCollecte o) {
  switch (o) {
    case OC_Globale: return "OC_Globale";
    case OC_AvecDestruction: return "OC_AvecDestruction";
    case OC_AvecTrace: return "OC_AvecTrace";
    case OC_AvecMessage: return "OC_AvecMessage";
  }
  return "Inconnu";
}

// 4 matches the number of values in TypeOptionCollecte, which NomOption names one by one.
std::string TChaineCollectable::OptionsVersChaine(TypeOptionsCollecte o) { return TexteEnsemble(o, 4, NomOption); }

}  // namespace tq
