/*
 * Joins a result's message with those of its descendants; a result without descendants gives its
 * message alone, with no heading after it.
 */
#include "base/resultats/texte_resultat.h"

namespace tq {

std::string TexteResultatDetaille(IResultat* resultat) {
  if (!resultat) return {};
  std::string texte = resultat->GetMessage();
  IResultats tous = resultat->GetTousLesResultats();
  if (tous.empty()) return texte;
  texte += "\r\n\r\n" + ChargerRessource(AffichageResultat_RS_Detail) + "\r\n";
  for (const Ref<IResultat>& r : tous) texte += "\r\n" + r->GetMessage();
  return texte;
}

}  // namespace tq
