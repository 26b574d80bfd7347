// TChampPublie: the descriptor of one published property of an article
// class, with what a column made from it needs (an index and the deletion
// rule of a reference column, whether an object column owns its objects).
// TListeChampsPublies: the descriptors of an article class, in property
// order.
#pragma once

#include <cstdint>
#include <string>

#include "base/publication/proprietes_publiees.h"

namespace tq {

class TChampPublie : public TProprietePubliee {
 public:
  TQ_CLASSE_PROPRIETE_PUBLIEE(TChampPublie, TProprietePubliee)

  // Made from the run-time information (CreateDepuisInfo), a descriptor has
  // the defaults: an indexed reference column that accepts null references
  // and resets them on deletion (rule 2).
  TChampPublie(TObject* objet, const std::string& libelle, const std::string& nomDuType, uint8_t type, TClasse classe,
               bool stocke, bool avecIndex = true, bool nulAutorise = true, uint8_t regleSuppression = 2)
      : TProprietePubliee(objet, libelle, nomDuType, type, classe, stocke),
        AvecIndex(avecIndex),
        NulAutorise(nulAutorise),
        RegleSuppression(regleSuppression) {}

  bool AvecIndex;
  bool NulAutorise;
  uint8_t RegleSuppression;
  // An object column made from it owns its objects; no operation of the
  // engine sets it.
  bool LibererObjets = false;
};

// Does not own its descriptors unless told (SetLibererElements): whoever
// keeps a descriptor frees it.
class TListeChampsPublies : public TListeProprietesPubliees {
 public:
  TQ_CLASSE_ARRAY(TListeChampsPublies, TListeProprietesPubliees)
  using TListeProprietesPubliees::TListeProprietesPubliees;

  // An empty list, not owning; the caller frees it (Liberer).
  static TListeChampsPublies* Creer();
  // A new descriptor per published property of classe, in order; the list
  // owns them until they are taken (SetLibererElements(false)).
  static TListeChampsPublies* CreerPourClasse(TClasse classe);
  TChampPublie* Champ(int32_t i) const { return static_cast<TChampPublie*>(GetElements(i)); }
};

}  // namespace tq
