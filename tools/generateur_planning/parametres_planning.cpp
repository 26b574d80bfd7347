/*
 * Fills the parameter sets of a base before its planning is generated: the weekly grid and
 * calendar, the layout of the day, then the establishment's own settings. ParametrerPlanning runs
 * the three steps in that order, since the lunch and pause places are places of the day the grid
 * defines. The sets are found by name in the base and changed in place, and a missing one raises
 * EResultat. Dates derive from one fixed first day, so that repeated runs write the same values.
 */
#include "tools/generateur_planning/parametres_planning.h"

#include <algorithm>
#include <string>

#include "base/resultats/resultat.h"
#include "model/base/sup_net_base.h"
#include "model/settings/heures.h"
#include "model/settings/parametres_configuration.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/settings/parametres_libelle_heure.h"
#include "model/settings/parametres_site.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_etablissement_entete.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/parameters/parametres_taches.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {

namespace {

// Upper bound from which the search for a number of hours dividing the day's places starts.
constexpr int32_t kMaxHeuresParJour = 12;

// Finds a set by the name its class declares. The dynamic_cast also turns a set of another type
// under that name into a null, so both cases raise the same error as a base without parameters.
// The reference points into the base's own set, so setters act on it directly.
template <class T>
T& Ensemble(TSupNetBase& base) {
  auto* e = base.Parametres() ? dynamic_cast<T*>(base.Parametres()->Chercher(T::kNom)) : nullptr;
  if (!e) throw EResultat(std::string("ensemble de paramètres absent : ") + T::kNom);
  return *e;
}

void ParametrerGrille(TSupNetBase& base, const TGrillePlanning& g) {
  // Checked before anything is changed. At least one place a day also keeps the divisor search
  // below from starting at 0.
  if (g.Jours < 1 || g.Jours > 7 || g.PlacesParJour < 1 || g.PlacesParJour > kMaxPlacesParJour)
    throw EResultat("grille incorrecte : " + std::to_string(g.Jours) + " jours de " + std::to_string(g.PlacesParJour) +
                    " places");
  TParametresTemps& temps = Ensemble<TParametresTemps>(base);
  // Days 1 (Monday) to g.Jours.
  temps.JoursOuvres().SetJoursOuvres(static_cast<TypeEnsembleJours>(((1u << g.Jours) - 1) << 1));
  TGrille* grille = GrilleDe(&base);
  if (!grille) throw EResultat(std::string("grille absente"));
  // The largest number of hours, 12 at most, that divides the places evenly: 20 places give 10
  // hours of 2 places, while 13 places fall back to 1 hour.
  int32_t heures = std::min(kMaxHeuresParJour, g.PlacesParJour);
  while (g.PlacesParJour % heures) --heures;
  // The hours first brought down, so that no step leaves more hours than places.
  grille->SetNbHeuresParJour(1);
  grille->SetNbPlacesParJour(g.PlacesParJour);
  grille->SetNbHeuresParJour(heures);
  // Needs the worked days set above, as their number gives the width of the week.
  grille->RecalculerGrille(temps.JoursOuvres().GetNombreJoursOuvres());

  const TDateTime premiere = PremiereDatePlanning();
  temps.SetPremiereDate(premiere);
  temps.SetDateMajSMS(premiere);
  // The first two weeks are closed to changes.
  TypeDomaineHebdomadaire verrouillees;
  verrouillees.Inclure(1);
  verrouillees.Inclure(2);
  temps.SetDomaineVerrouillage(verrouillees);
}

// What follows the grid: its labels, the lunch window and the pauses.
void ParametrerJournee(TSupNetBase& base) {
  auto& libelles = Ensemble<TParametresLibelleHeure>(base);
  libelles.GenererLibelles(0, "8" + SeparateurHeure() + "00");

  // The window within the day's places; the rule is left off, as the
  // generated courses are placed without it.
  auto& dp = Ensemble<TParametresDemiPension>(base);
  dp.CorrigerValeurs(0);
  // The midday place found here is used again below as the middle pause between sites, so this set
  // has to be filled first.
  dp.SetPlaceDemiJournee(dp.ChercherPlaceMidi());
  dp.SetRegroupementAutourDP(true);
  // Pauses at 10:00 and 16:00.
  dp.SetPauseActive(1, true);
  // With the labels starting at 8:00 and places of half an hour, place 4 is 8:00 + 2 h and place
  // 16 is 8:00 + 8 h.
  dp.SetPausePlace(1, 4);
  dp.SetPauseActive(2, true);
  dp.SetPausePlace(2, 16);

  auto& sites = Ensemble<TParametresSite>(base);
  // Comes before the setters, so that the values chosen below are the ones that remain.
  sites.InitialiserValeurs();
  sites.SetActivation(SurPauses);
  sites.SetPause1Active(true);
  // Site changes are tied to the same places as the pauses above, 4 and 16, with the lunch place
  // between them.
  sites.SetPause1Position(4);
  sites.SetPause2Active(true);
  sites.SetPause2Position(static_cast<uint32_t>(dp.PlaceDemiJournee()));
  sites.SetPause3Active(true);
  sites.SetPause3Position(16);
  sites.SetMaxChangementsProfesseurs(2);
  sites.SetMaxChangementsEleves(2);
}

void ParametrerEtablissement(TSupNetBase& base) {
  auto& statut = Ensemble<TParametresStatutProfesseur>(base);
  statut.SetNbMoisParDefaut(10);

  auto& cfg = Ensemble<TParametresConfiguration>(base);
  cfg.SetConserverTrace(true);
  cfg.SetJoursConservationJournaux(30);
  cfg.SetIndicatifSMSDefaut("+33");

  auto& entete = Ensemble<TParametresEtablissementEntete>(base);
  // The texts must match kNombreLignes: with a smaller count this does not compile, with a larger
  // one the last entries are null pointers.
  const char* lignes[TParametresEtablissementEntete::kNombreLignes] = {
      kNomEtablissementPlanning, "12, rue des Écoles", "75005 Paris", "Tél. 01 23 45 67 89", "Année 2026-2027"};
  // Lines are numbered from 1 in the header, the array from 0.
  for (int l = 1; l <= TParametresEtablissementEntete::kNombreLignes; ++l) entete.SetTexte(l, lignes[l - 1]);
  entete.SetHeight(1, 12);
  entete.SetStyle(1, 1);
  entete.SetAlignementTexte(at_Centre);

  // The server's jobs: kept as data, never run by the generator. Dates are
  // fixed so that two runs write the same values.
  auto& taches = Ensemble<TParametresParametresTaches>(base);
  const TDateTime premiere = PremiereDatePlanning();
  // Here and for the three sets below, a copy is taken, changed and handed back through the
  // setter; fields not named keep their present values.
  TParametresExportAutoSQL sql = taches.ExportAutoSQL();
  sql.Repertoire = "Exports\\SQL";
  sql.NomFichier = "planning.sql";
  sql.Frequence = FE_HeureFixe;
  sql.Heure = EncoderTemps(22, 0, 0, 0);
  taches.SetParametresExportAutoSQL(sql);
  TParametresExportAutoASCII ascii = taches.ExportASCII();
  ascii.Repertoire = "Exports\\Texte";
  ascii.Frequence = FE_IntervalleRegulier;
  ascii.Intervalle = 6;
  taches.SetParametresExportASCII(ascii);
  TypeParametresSauvegarde sauvegarde = taches.SauvegardeServeur();
  sauvegarde.Frequence = 12;
  // A date counts in days, so the half is noon: 31 August 2026 at 12:00.
  sauvegarde.DateProchaine = premiere + 0.5;
  taches.SetParametresSauvegardeServeur(sauvegarde);
  TypeParametresArchivage archivage = taches.ArchivageServeur();
  archivage.Active = true;
  archivage.NombreArchives = 7;
  archivage.Heure = EncoderTemps(2, 0, 0, 0);
  // The next day at the archiving hour: 1 September 2026 at 2:00.
  archivage.DateProchaine = premiere + 1 + archivage.Heure;
  taches.SetParametresArchivageServeur(archivage);
}

}  // namespace

// A Monday, in line with day 1 of the worked days. It is fixed rather than taken from the clock,
// so that the result does not depend on the day of the run.
TDateTime PremiereDatePlanning() { return EncoderDate(2026, 8, 31); }

void ParametrerPlanning(TSupNetBase& base, const TGrillePlanning& grille) {
  // A base without parameters is left as it is, with no error.
  if (!base.Parametres()) return;
  ParametrerGrille(base, grille);
  ParametrerJournee(base);
  ParametrerEtablissement(base);
}

}  // namespace tq
