// The error of a failed duration parse, and the parse that answers it.
#pragma once

#include <string>

#include "base/resultats/resultat.h"
#include "base/temps/formateur_duree.h"

namespace tq {

class TErreurChaineEnDuree : public TErreur {
 public:
  TQ_CLASSE_SERIALISABLE(TErreurChaineEnDuree, TErreur)
  using TErreur::TErreur;
  // A temporary error: "Impossible de convertir en durée la chaîne "texte"."
  // followed by a blank and complement when complement is not empty.
  static TErreurChaineEnDuree* Create(const std::string& texte, const std::string& complement = {}) {
    return Creer<TErreurChaineEnDuree>(MessageChaineEnDuree(texte, complement));
  }
};

// formateur's parse of texte; none when it reads, otherwise valeur is NaN and
// the answer is a new temporary error naming the whole text.
TErreurChaineEnDuree* DureeDepuisChaine(const TCustomFormateurDuree& formateur, const std::string& texte,
                                        double& valeur);

}  // namespace tq
