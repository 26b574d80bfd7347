/*
 * Merges and strips weeks per key with bitwise operations on the 64-bit form of domains, and grows
 * a list of numbered domains in blocks.
 */
#include "base/containers/association_domaine.h"

namespace tq {

template class TEMPLATE_ASSOC<uint32_t, TypeDomaineHebdomadaire, kComparerCardinal, ComparerDomaines>;

void TAssociationCardinalDomaine::AjouterSemaines(uint32_t clef, const TypeDomaineHebdomadaire& domaine) {
  Associer(clef, Int64VersDomaine(DomaineVersInt64(Valeur(clef)) | DomaineVersInt64(domaine)));
}

void TAssociationCardinalDomaine::RetirerSemainesPartout(const TypeDomaineHebdomadaire& domaine) {
  const int64_t retirees = DomaineVersInt64(domaine);
  for (int i = 0; i < NombreCouples(); ++i) {
    TypeDomaineHebdomadaire& d = ValeurA(i);
    d = Int64VersDomaine(DomaineVersInt64(d) & ~retirees);
    // Queued rather than removed at once: a removal would shift the positions this loop has yet to
    // visit.
    if (DomainesEgaux(d, DOMAINE_VIDE)) AjouterASupprimer(ClefA(i), d);
  }
  AppliquerSuppressions();
}

void TypeParcoursNumerosEtDomaines::Ajouter(uint32_t numero, const TypeDomaineHebdomadaire& domaine,
                                            uint32_t genre) {
  // Starting from empty, the sizes run 10, 20, 30, 130, 230.
  if (Nombre >= static_cast<int32_t>(Elements.size())) Elements.resize(Elements.size() + (Nombre < 30 ? 10 : 100));
  Elements[Nombre++] = {numero, domaine, 0, genre};
}

}  // namespace tq
