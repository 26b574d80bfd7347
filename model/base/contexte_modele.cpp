/*
 * Builds and frees the model state of one base, and streams the record of its last verification.
 * The constructor starts the model's modules before it makes the column catalogue, then the CFA
 * counters, an order that rests on the member declarations in the class. The read and the write
 * must keep the same field order.
 */
#include "model/base/contexte_modele.h"

#include "base/serialisation/formatter.h"
#include "base/xi/curseur_xi.h"
#include "model/base/modules_modele.h"

namespace tq {

TTablesVisibilite::~TTablesVisibilite() {
  for (void** table : {&Preferences, &Eleves, &Matieres, &Ressources}) XiDetruire(*table);
}

// The user parameters, the first, are made on their first use: they read
// their base.
TContexteModele::TContexteModele()
    : catalogueColonnes_((DemarrerModulesModele(), CreerCatalogueColonnesModele())),
      compteursCFA_(CreerCompteursCFAModele()) {}

// This buffer is held by a raw pointer, so no member destructor would free it.
TContexteModele::~TContexteModele() { XiDetruire(choixAffichagePlanning_); }

// The fields go to a local first and && stops at the first failed read: a stream that ends after
// the two dates leaves the stored record as it was.
bool TContexteModele::LireInfosDerniereVerification(IFormatter* reader) {
  TInfosDerniereVerification lu;
  const bool complet = reader->LireDouble(lu.DateDerniereVerification) >= 0 &&
                       reader->LireDouble(lu.DateDerniereVerificationSansAnomalie) >= 0 &&
                       reader->LireWord(lu.NombreAnomaliesCours) >= 0 &&
                       reader->LireWord(lu.NombreAnomaliesRessources) >= 0;
  if (complet) infosDerniereVerification_ = lu;
  return complet;
}

void TContexteModele::EcrireInfosDerniereVerification(IFormatter* writer) const {
  writer->EcrireDouble(infosDerniereVerification_.DateDerniereVerification);
  writer->EcrireDouble(infosDerniereVerification_.DateDerniereVerificationSansAnomalie);
  writer->EcrireWord(infosDerniereVerification_.NombreAnomaliesCours);
  writer->EcrireWord(infosDerniereVerification_.NombreAnomaliesRessources);
}

}  // namespace tq
