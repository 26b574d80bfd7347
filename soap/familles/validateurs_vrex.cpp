/*
 * Runs an argument through its rule's checks in order; the first failing one leaves by exception,
 * so a normal return means that no keyed check failed. The duration functions give the reader a
 * local that starts at depart, which is returned unchanged when there is nothing to read.
 */
#include "soap/familles/validateurs_vrex.h"

#include "soap/messages/durees_vrex.h"

namespace tq {

bool AEspacesAuxBordsVrex(std::string_view texte) {
  // Without the casts, bytes from 128 up would be negative where char is signed and would count as
  // blanks.
  return !texte.empty() &&
         (static_cast<unsigned char>(texte.front()) <= 32 || static_cast<unsigned char>(texte.back()) <= 32);
}

void VerifierTexteVrex(const TRegleTexteVrex& regle, std::string_view texte) {
  if (regle.Vide && texte.empty()) LeverEchecVrex(*regle.Vide);
  if (regle.Espaces && AEspacesAuxBordsVrex(texte)) LeverEchecVrex(*regle.Espaces);
  if (regle.TropLong && regle.Longueur > 0 && texte.size() > static_cast<size_t>(regle.Longueur))
    LeverEchecVrex(*regle.TropLong, regle.Longueur);
}

int32_t LireDureeValideeVrex(const TRegleDureeVrex& regle, std::string_view texte, int32_t depart) {
  if (regle.Espaces && AEspacesAuxBordsVrex(texte)) LeverEchecVrex(*regle.Espaces);
  int32_t places = depart;
  const uint8_t code = LireDureeEnPlaces(texte, regle.Minimum ? regle.Minimum() : INT32_MIN,
                                         regle.Maximum ? regle.Maximum() : INT32_MAX, places);
  // Indexed by the reader's result code; slot 0 is success and stays null, so it never raises.
  const TCleMessageVrex<>* cles[] = {nullptr, regle.SousMinimum, regle.AuDessusMaximum, regle.MalFormee,
                                     regle.NonEntiere};
  if (code < 5 && cles[code]) LeverEchecVrex(*cles[code]);
  return places;
}

int32_t LireMinutesValideesVrex(const TCleMessageVrex<>* espaces, const TCleMessageVrex<>* malFormee,
                                std::string_view texte, int32_t depart) {
  if (espaces && AEspacesAuxBordsVrex(texte)) LeverEchecVrex(*espaces);
  int32_t minutes = depart;
  if (LireDureeEnMinutes(texte, minutes) == DureeMalFormee && malFormee) LeverEchecVrex(*malFormee);
  return minutes;
}

}  // namespace tq
