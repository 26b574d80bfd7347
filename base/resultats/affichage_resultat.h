// A result as text and on screen: its message and, when it has descendants,
// a detail block with one line per descendant in pre-order; shown through
// the message-box service.
#pragma once

#include <string>

#include "base/dialogue/message.h"
#include "base/resultats/resultat.h"
#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(AffichageResultat, RS_Detail, "Détail :");

// Empty for no result.
std::string TexteResultatDetaille(IResultat* resultat);
// The same text, under the name some callers use.
inline std::string AfficherResultatDetaille(IResultat* resultat) { return TexteResultatDetaille(resultat); }

// A cancellation with ignorerAnnulation answers 1 and shows nothing.
// Otherwise the detailed text in a modal close-only box titled titre, of the
// automatic kind for an error and of the information kind otherwise; answers
// the box's result. No result shows an empty text.
int AfficherResultat(IResultat* resultat, std::string_view titre, bool ignorerAnnulation);
// The same for an object's IResultat.
int AfficherResultatObjet(TObject* objet, std::string_view titre, bool ignorerAnnulation);

}  // namespace tq
