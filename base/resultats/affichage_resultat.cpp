/*
 * Builds a result's text from its own message and its descendants' messages, then passes it to the
 * message box.
 */
#include "base/resultats/affichage_resultat.h"

namespace tq {

std::string TexteResultatDetaille(IResultat* resultat) {
  if (!resultat) return {};
  std::string texte = resultat->GetMessage();
  IResultats tous = resultat->GetTousLesResultats();
  // The list leaves out the result itself, so a result without children gives its message alone,
  // with no detail heading.
  if (tous.empty()) return texte;
  texte += "\r\n\r\n" + ChargerRessource(AffichageResultat_RS_Detail) + "\r\n";
  for (const Ref<IResultat>& r : tous) texte += "\r\n" + r->GetMessage();
  return texte;
}

int AfficherResultat(IResultat* resultat, std::string_view titre, bool ignorerAnnulation) {
  // Tested before the error flag, so a cancellation that is also an error stays silent too.
  if (ignorerAnnulation && resultat && resultat->EstAnnulation()) return 1;
  const bool erreur = resultat && resultat->EstErreur();
  return AfficherMessage(true, TexteResultatDetaille(resultat), titre,
                         erreur ? TGenreMessage::Automatique : TGenreMessage::Information, kBoutonsFermer, nullptr, 0, 0,
                         0, true);
}

// Null, or an object that is no IResultat, casts to null and so shows an empty text.
int AfficherResultatObjet(TObject* objet, std::string_view titre, bool ignorerAnnulation) {
  // Cast, not queried: a query would count on an object nobody references yet.
  return AfficherResultat(dynamic_cast<IResultat*>(objet), titre, ignorerAnnulation);
}

}  // namespace tq
