/*
 * Builds the process-wide debug options once, on the first call of OptionsDebug, and declares each
 * of them to the option wrapper under its stored name. When the library's debug switch is on at
 * that moment, the presets are applied and then the saved set is loaded; turning the switch on
 * later does not repeat this.
 */
#include "replica/parameters/options_debug.h"

#include "base/options/options_librairies.h"

namespace tq {

void TOptionsDebug::PrendrePreReglagesDebug() {
  NumeroCoursDansColonne = true;
  NumeroCoursDansBloc = true;
  NumeroCoursDansFicheCours = true;
  SauvegardeEnMinutes = false;
  NouveauCalculateurPermutationsEtCreationManuelle = true;
  LimiteNbMessagesNouveauCalculateur = 2;
  NumeroMemoCours = false;
}

TOptionsDebug& OptionsDebug() {
  static TOptionsDebug* options = [] {
    auto* o = new TOptionsDebug;  // lives to the end of the program
    if (OptionsLibrairies().Debug) {
      o->PrendrePreReglagesDebug();
      // The record is passed explicitly because the wrapper's default argument calls
      // OptionsDebug(), which would re-enter the initialisation of the static still under way.
      // Loading after the presets lets saved values replace them.
      TOptionsWrapperDebug(*o).Charger();
    }
    return o;
  }();
  return *options;
}

// The last argument of each call equals the member's initial value in TOptionsDebug, not its debug
// preset: the message limit has 0 here and 2 in the presets.
void TOptionsWrapperDebug::Declarer(bool lecture) {
  TOptionsDebug& o = options_;
  DeclarerBooleen("NumeroCoursDansColonne", o.NumeroCoursDansColonne, lecture,
                  "Active une colonne dans la liste avec le numéro du cours", false);
  DeclarerBooleen("NumeroCoursDansBloc", o.NumeroCoursDansBloc, lecture, "Ajoute dans chaque bloc le numéro du cours",
                  false);
  DeclarerBooleen("NumeroCoursDansFicheCours", o.NumeroCoursDansFicheCours, lecture,
                  "Ajoute le numéro du cours et la place du gabarit dans le titre de la fiche cours", false);
  DeclarerBooleen("SauvegardeEnMinutes", o.SauvegardeEnMinutes, lecture,
                  "Remplace les heures par des minutes dans les fréquences des sauvegardes (monoposte et serveur)",
                  false);
  DeclarerBooleen("NouveauCalculateurPermutationsEtCreationManuelle",
                  o.NouveauCalculateurPermutationsEtCreationManuelle, lecture,
                  "Active le nouveau calculateur pour les permutations et la création manuelle", true);
  DeclarerInteger("LimiteNbMessagesNouveauCalculateur", o.LimiteNbMessagesNouveauCalculateur, lecture,
                  "Limite le nb de messages (place, semaine) si l'évaluation diffère entre ancien et nouveau", 0);
  DeclarerBooleen("NumeroMemoCours", o.NumeroMemoCours, lecture,
                  "Affiche le numéro article du mémo cours dans la cellule mémo avant le mémo", false);
}

}  // namespace tq
