/*
 * Builds the list of column descriptors for an article class from its published properties.
 */
#include "tables/champs/champ_publie.h"

namespace tq {

TQ_DECLARER_CLASSE(TListeChampsPublies);

TListeChampsPublies* TListeChampsPublies::Creer() { return CreerAvecTaille<TListeChampsPublies>(0, 100); }

TListeChampsPublies* TListeChampsPublies::CreerPourClasse(TClasse classe) {
  TListeProprietesPubliees* infos = TListeProprietesPubliees::CreatePourClasse(classe, TChampPublie::ClasseStatique());
  TListeChampsPublies* liste = Creer();
  liste->AjouterTableau(*infos);
  liste->SetLibererElements(true);
  // Both lists now point at the same descriptors, so infos must give up ownership before it is
  // freed.
  infos->SetLibererElements(false);
  infos->Liberer();
  return liste;
}

}  // namespace tq
