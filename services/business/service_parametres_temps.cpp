/*
 * Changes the time settings of the current base and cleans up the data that a new first date makes
 * obsolete. The two plain setters write straight to the parameter set. ModifierPremiereDate also
 * reaches the holiday and reservation services through this service's proxy list, under one
 * transaction guard. CloturerLesSemainesEcoulees reads the locked weeks, adds the past ones and
 * writes the result back, so a week that was already locked stays locked.
 */
#include "services/business/service_parametres_temps.h"

#include <algorithm>
#include <vector>

#include "base/domaines/calendrier.h"
#include "base/domaines/type_domaine.h"
#include "model/base/sup_net_base.h"
#include "model/entities/demande_reservation.h"
#include "replica/parameters/horloge_parametres.h"
#include "replica/parameters/parametres_temps.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_demande_reservation.h"
#include "services/interfaces/service_jour_ferie.h"

namespace tq {

void TServiceParametresTemps::ModifierPremiereDate(double ADate) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TParametresTemps* temps = GetParametresTemps();
  // The date is stored first because the holiday cleanup below reads it back from the same set.
  temps->SetPremiereDate(ADate);
  temps->SetDomaineVerrouillage(TypeDomaineHebdomadaire{});
  Ref<IServiceJourFerie> joursFeries;
  GetServiceJourFerieDeListe(ListeProxies(), joursFeries);
  joursFeries->SupprimerHorsDates(temps->PremiereDate(), temps->GetDerniereDate());
  // Every request of the year's weeks, whatever its state.
  TypeDomaineHebdomadaire annee;
  for (int s = SEMAINE_MINIMUM; s <= SEMAINE_MAXIMUM; ++s) annee.Inclure(s);
  // One bit per state: each state's value is its bit position in the mask.
  const TypeEnsembleEtatsDemandeReservation tousEtats =
      (1u << tdrDemandeAttente) | (1u << tdrDemandeAnnulee) | (1u << tdrDemandeValidee) | (1u << tdrDemandeRefusee);
  std::vector<uint32_t> demandes;
  TDemandeReservation::ListerDemandesDesSemaines(tousEtats, DomaineDepuisHebdomadaire(annee), demandes);
  Ref<IServiceDemandeReservation> reservations;
  GetServiceDemandeReservationDeListe(ListeProxies(), reservations);
  reservations->SupprimerTableau(demandes, true, OOT_ContinuerSiErreur);
}

void TServiceParametresTemps::ModifierDomaineVerrouillage(const TypeDomaineHebdomadaire& ADomaine) {
  GetParametresTemps()->SetDomaineVerrouillage(ADomaine);
}

void TServiceParametresTemps::ModifierClotureAutomatique(bool AClotureAutomatique) {
  GetParametresTemps()->SetClotureAutomatique(AClotureAutomatique);
}

void TServiceParametresTemps::CloturerLesSemainesEcoulees() {
  TSupNetBase* base = GetBaseCourante();
  // A missing base, a missing set and a set of another type all end as a null pointer, and the
  // method then returns without a change.
  auto* temps = base ? dynamic_cast<TParametresTemps*>(base->EnsembleParametres(TParametresTemps::kNom)) : nullptr;
  if (!temps) return;
  const int semaine =
      TMethodesCalendrier::NumeroSemaine(false, TDateDebut{temps->PremiereDate()}, MaintenantParametres());
  if (semaine < 1) return;
  TypeDomaineHebdomadaire verrouillees = temps->DomaineVerrouillage();
  // With today in week 10, weeks SEMAINE_MINIMUM to 9 are added and week 10 stays as it was. The
  // cap at SEMAINE_MAXIMUM covers a clock that is past the last week.
  for (int s = SEMAINE_MINIMUM; s <= std::min(semaine - 1, SEMAINE_MAXIMUM); ++s) verrouillees.Inclure(s);
  temps->SetDomaineVerrouillage(verrouillees);
}

void TServiceParametresTemps::DeclarerProxies() {
  DeclarerProxy(IServiceParametresTemps::IID, NouveauProxyArticles(InfoInterface<IServiceParametresTemps>()));
}

TQ_DECLARER_CLASSE(TServiceParametresTemps);

namespace {
const bool gParametresTempsRecense = RecenserService(6, &FabriquerService<TServiceParametresTemps>);
}  // namespace

}  // namespace tq
