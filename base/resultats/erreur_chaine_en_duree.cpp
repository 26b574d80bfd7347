/*
 * Turns the formatter's yes-or-no parse into a result: null on success, otherwise an error naming
 * the text.
 */
#include "base/resultats/erreur_chaine_en_duree.h"

namespace tq {

TErreurChaineEnDuree* DureeDepuisChaine(const TCustomFormateurDuree& formateur, const std::string& texte,
                                        double& valeur) {
  if (formateur.DepuisChaine(texte, valeur)) return nullptr;
  return TErreurChaineEnDuree::Create(texte);
}

}  // namespace tq
