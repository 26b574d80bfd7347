// The text of a result: its message and, when it has descendants, a detail
// block with one line per descendant in pre-order.
#pragma once

#include <string>

#include "base/resultats/resultat.h"
#include "base/traduction/ressources.h"

namespace tq {

TQ_RESSOURCE(AffichageResultat, RS_Detail, "Détail :");

// Empty for no result.
std::string TexteResultatDetaille(IResultat* resultat);
// The same text, under the name some callers use.
inline std::string AfficherResultatDetaille(IResultat* resultat) { return TexteResultatDetaille(resultat); }

}  // namespace tq
