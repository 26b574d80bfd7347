/*
 * Keeps one course sheet per base in the base's context: made on first request, prepared by sizing
 * its place sets, and emptied by a release. The rubric list comes from the constructor alone, so
 * preparing a released sheet again does not bring it back.
 */
#include "model/walks/fiche_cours.h"

#include "model/base/contexte_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"

namespace tq {

TListeRubriques::~TListeRubriques() {
  for (TListe& liste : Listes) {
    liste.Rubriques.clear();
    liste.Nombre = 0;
  }
}

TypeFicheCours::TypeFicheCours() : Rubriques(std::make_unique<TListeRubriques>()) {}

TypeFicheCours::~TypeFicheCours() { Liberer(); }

// Runs again from the destructor after an explicit release, so each step must accept an already
// released sheet.
void TypeFicheCours::Liberer() {
  Cours.Liberer();
  Rubriques.reset();
  for (TypeOccupation& ensemble : Places) FinaliserOccupations(ensemble);
  preparee_ = false;
}

void InitialiserFicheCours(TypeFicheCours* fiche) {
  if (!fiche) return;
  for (TypeOccupation& ensemble : fiche->Places) InitialiserOccupations(ensemble);
  fiche->Cours.Initialiser();
  fiche->preparee_ = true;
}

TypeFicheCours* FicheCoursDe(TSupNetBase* base) {
  if (!base) return nullptr;
  auto& fiche = base->Contexte().FicheCours();
  if (!fiche) fiche.reset(new TypeFicheCours);
  return fiche.get();
}

TypeFicheCours* GetFicheCours() { return FicheCoursDe(GetBaseCourante()); }

// Empties the sheet but leaves the object in the context, where a later preparation finds it
// again.
void LibererFicheCours(TSupNetBase* base) {
  if (base && base->Contexte().FicheCours()) base->Contexte().FicheCours()->Liberer();
}

void TLiberationFicheCours::operator()(TypeFicheCours* fiche) const { delete fiche; }

}  // namespace tq
