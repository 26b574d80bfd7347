/*
 * Computes weekday dates by adding whole days to a TDateTime, and looks up translated day names
 * from constant keys.
 */
#include "replica/parameters/jour_tq.h"

#include "base/core/ressources.h"
#include "base/text/casse.h"

namespace tq {

int TJourTQ::GetJourSemaine(TDateTime date) { return JourDeLaSemaineIso(date); }

TDateTime TJourTQ::GetDateJourMemeSemaine(int jour, TDateTime date) {
  // From a Wednesday (3), day 1 gives the date less 2 and day 7 the date plus 4, so the result
  // stays in the same Monday-to-Sunday week.
  return date + (jour - GetJourSemaine(date));
}

TDateTime TJourTQ::GetDateJourSemaine(int jour, int semaine, TDateTime date) {
  return GetDateJourMemeSemaine(jour, date) + 7.0 * (semaine - 1);
}

std::string TJourTQ::GetNomJour(int jour, bool complet, bool capitale, bool majuscules) {
  static const char* const kComplets[7] = {"SupConstLundi",    "SupConstMardi",   "SupConstMercredi", "SupConstJeudi",
                                           "SupConstVendredi", "SupConstSamedi",  "SupConstDimanche"};
  static const char* const kCourts[7] = {"SupConstLun.4", "SupConstMar.4", "SupConstMer.4", "SupConstJeu.4",
                                         "SupConstVen.4", "SupConstSam.4", "SupConstDim.4"};
  if (jour < 1 || jour > 7) return {};
  std::string nom = TraduireDefaut((complet ? kComplets : kCourts)[jour - 1]);
  // Full capitals win over the capital first letter when both are asked for.
  if (majuscules) return MajusculesAnsi(nom);
  if (capitale && !nom.empty()) nom[0] = MajusculeAnsi(nom[0]);
  return nom;
}

}  // namespace tq
