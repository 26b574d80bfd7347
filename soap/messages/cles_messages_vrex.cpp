/*
 * Turns message keys into translated text and raises failures as an ERemotableException, through
 * LeverMessageVrex. Sentences that list keys are built in a TypeChaineComposee:
 * InitialiserFormesVrex empties the record, so it must run before the first AjouterCleVrex, and
 * composing comes last.
 */
#include "soap/messages/cles_messages_vrex.h"

#include "base/core/ressources.h"
#include "platform/soap/remotable_exception.h"
#include "soap/catalogue/messages_vrex.h"

namespace tq {

std::string TexteCleVrex(const char* cle, bool formater, std::initializer_list<TArgFormat> arguments) {
  std::string texte = TraduireDefaut(cle);
  // A text without declared arguments bypasses Formater, so anything in it that looks like a
  // format mark stays as written.
  return formater ? Formater(texte, arguments) : texte;
}

std::string AvecErreurServeurVrex(std::string texte) {
  texte += "\r\n";
  texte += TexteMessageVrex(SupVrexImplementationsErreurServeur);
  return texte;
}

void LeverMessageVrex(std::string message) { throw ERemotableException(std::move(message)); }

void InitialiserFormesVrex(const TFormesVrex& formes, TypeChaineComposee& chaine) {
  InitialiserChaineComposee(TraduireDefaut(formes.Une.Cle), TraduireDefaut(formes.Deux.Cle),
                            TraduireDefaut(formes.Trois.Cle), chaine);
}

void AjouterCleVrex(uint32_t cle, TypeChaineComposee& chaine) {
  AjouterCleChaineComposee(std::to_string(cle), chaine);
}

void LeverSiClesVrex(const TypeChaineComposee& chaine) {
  // An empty list is the success case: the function then returns and the caller goes on.
  if (chaine.NombreCles > 0) LeverMessageVrex(ComposerChaineComposee(chaine));
}

std::string PhraseClesVrex(const TFormesVrex& formes, std::initializer_list<uint32_t> cles) {
  TypeChaineComposee chaine;
  InitialiserFormesVrex(formes, chaine);
  for (uint32_t c : cles) AjouterCleVrex(c, chaine);
  return ComposerChaineComposee(chaine);
}

}  // namespace tq
