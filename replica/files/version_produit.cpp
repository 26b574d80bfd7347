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

}  // namespace tq
