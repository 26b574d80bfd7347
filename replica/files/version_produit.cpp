/*
 * Fills a version record with fixed values and turns any version record into title text.
 */
#include "replica/files/version_produit.h"

namespace tq {

void RemplirVersionProduit(TypeVersion& version) {
  version = TypeVersion{};
  version.Nom = ChaineVersChaineCourte("TAVERNOQUILIX");
  version.Majeur = 7;
  version.Mineur = 0;
  version.Release = 7;
  version.Build = 5;
}

std::string ComposerTitreVersion(const TypeVersion& version, int profondeur, bool avecNom) {
  std::string titre;
  // A record with an empty name gives the numbers alone, with no leading space.
  if (avecNom && version.Nom.Longueur() > 0) titre.append(version.Nom.Vue()).append(1, ' ');
  return titre + VersionVersChaine(version, false, profondeur, "");
}

}  // namespace tq
