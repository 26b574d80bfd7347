// The referential: the process-wide registry of the engine's article
// classes. TReferentiel gives its operations, TReferentielManager holds its
// state: the root node, made on the first need (with the root article class
// above the class that needed it), and the classes whose node is being
// built, released at the end of the run.
#pragma once

#include <vector>

#include "base/meta/classes_finalisables.h"
#include "tables/referentiel/noeud_referentiel.h"

namespace tq {

class TReferentielManager : public TClasseFinalisable<TReferentielManager> {
 public:
  // None until an article class was registered.
  static TNoeudReferentiel* Racine();
  // The root, made for the root article class above classe when missing;
  // none when classe is not an article class.
  static TNoeudReferentiel* RacinePour(TClasse classe);
  static std::vector<TClasse>& ClassesEnCours();
  static void Finaliser();
};

class TReferentiel : public TClasseNonInstanciable {
 public:
  static bool EnregistrerClasse(TClasse classe);
  // The inherited descriptors, then the class's own; empty when the class
  // has no node. The caller frees the list, not the descriptors.
  static TListeChampsPublies* ListeChampsPublies(TClasse classe);
  static void AjouterReferencant(TCustomChamp* champ, TClasse classeReferencee);
  static void RetirerReferencant(TCustomChamp* champ, TClasse classeReferencee);
};

}  // namespace tq
