// Duration formatters: a duration in days to a text and back. The debug
// formatter writes the number with "." as decimal separator followed by its
// breakdown ("1.5 soit 1 jour 12 heures"); its parser reads that number back.
#pragma once

#include <string>

#include "base/core/objet.h"
#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(FormateurDuree, RS_ChaineEnDureeImpossible, "Impossible de convertir en durée la chaîne \"%s\".");

class TCustomFormateurDuree : public TObject {
 public:
  TQ_CLASSE(TCustomFormateurDuree, TObject)

  virtual std::string VersChaine(double valeur) const = 0;
  // False, with valeur = NaN, when the text is not a duration.
  virtual bool DepuisChaine(const std::string& texte, double& valeur) const = 0;
};

class TFormateurDureePourDebogage : public TCustomFormateurDuree {
 public:
  TQ_CLASSE(TFormateurDureePourDebogage, TCustomFormateurDuree)

  std::string VersChaine(double valeur) const override;
  bool DepuisChaine(const std::string& texte, double& valeur) const override;
};

// The one debug formatter of the process.
const TFormateurDureePourDebogage& FormateurDureePourDebogage();

// The text of a failed duration parse: the resource text filled with texte,
// then a blank and complement when complement is not empty.
std::string MessageChaineEnDuree(const std::string& texte, const std::string& complement = {});

// The number formats of the debug formatter: the general form with 15
// significant digits and "." ("1.5", "1E-6", "1.5E20"), and its reader
// (optional sign, digits with an optional ".", optional exponent).
std::string DoubleVersChainePoint(double v);
bool ChainePointVersDouble(const std::string& texte, double& v);

}  // namespace tq
