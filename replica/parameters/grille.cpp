/*
 * Attaches a weekly grid to a base's parameters on first use and gives access to the current
 * base's grid and working days. Readers go through GrilleCourante, which falls back to a constant
 * default grid; changes go through GrilleModifiable, which raises when no grid can be had. Each
 * setter stores its one value, so the derived values follow places, hours or working days only at
 * the next RecalculerGrille.
 */
#include "replica/parameters/grille.h"

#include <algorithm>

#include "base/core/exception.h"
#include "base/core/format.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"

namespace tq {

namespace {

// The name of the time parameters, which hold the working days.
constexpr const char* kEnsembleTemps = "TPS";

void VerifierPlacesParJour(int32_t places) {
  if (places < 1 || places > kMaxPlacesParJour)
    throw ERangeError(Formater(ChargerRessource(Grille_RS_PlacesParJourIncorrect), {places, kMaxPlacesParJour}));
}

void VerifierHeuresParJour(int32_t heures, int32_t places) {
  if (heures < 1 || heures > places)
    throw ERangeError(Formater(ChargerRessource(Grille_RS_HeuresParJourIncorrect), {heures, places}));
}

// GrilleDe gives null both without a current base and for a base without parameters; the shared
// default grid is never handed out for change.
TGrille& GrilleModifiable() {
  TGrille* grille = GrilleDe(BaseCouranteExistante());
  if (!grille) throw ERangeError(ChargerRessource(Grille_RS_AucuneGrille));
  return *grille;
}

}  // namespace

void TGrille::SetNbPlacesParJour(int32_t valeur) {
  VerifierPlacesParJour(valeur);
  placesParJour_ = valeur;
}

void TGrille::SetNbHeuresParJour(int32_t valeur) {
  VerifierHeuresParJour(valeur, placesParJour_);
  heuresParJour_ = valeur;
}

void TGrille::SetNbPlacesParHeure(int32_t valeur) {
  // The value need not match places divided by hours, but the next RecalculerGrille overwrites it:
  // with 20 places and 10 hours, a 4 set here becomes 2 again.
  if (valeur < 1 || valeur > placesParJour_)
    throw ERangeError(Formater(ChargerRessource(Grille_RS_PlacesParHeureIncorrect), {valeur, placesParJour_}));
  placesParHeure_ = valeur;
}

void TGrille::InitialiserGrille(int32_t nombreJoursOuvres) {
  placesParJour_ = 20;
  heuresParJour_ = 10;
  RecalculerGrille(nombreJoursOuvres);
}

void TGrille::RecalculerGrille(int32_t nombreJoursOuvres) {
  // Must stay ahead of the assignments: a throw then leaves the grid whole, and the divisor below
  // is at least 1.
  VerifierHeuresParJour(heuresParJour_, placesParJour_);
  placesParHeure_ = placesParJour_ / heuresParJour_;
  dernierePlaceJour_ = placesParJour_ - 1;
  placesParSemaine_ = nombreJoursOuvres * placesParJour_;
  dernierePlaceSemaine_ = placesParSemaine_ - 1;
  // 120 places give 120 / 32 + 1 = 4 words. An exact multiple gets one spare word: 160 places give
  // 6, though 5 would hold them.
  motsPlaces_ = placesParSemaine_ / 32 + 1;
}

TGrille* GrilleDe(TNetBase* base) {
  TDictionnaireParametresBase* parametres = base ? base->Parametres() : nullptr;
  if (!parametres) return nullptr;
  if (!parametres->Grille()) {
    auto grille = std::make_unique<TGrille>();
    // Without time parameters the grid keeps the six days of its constructor; a five-day week
    // gives 5 * 20 = 100 places.
    if (TJoursOuvres* jours = JoursOuvresDe(base)) grille->RecalculerGrille(jours->GetNombreJoursOuvres());
    parametres->SetGrille(std::move(grille));
  }
  // Only this unit gives the parameters their grid.
  return static_cast<TGrille*>(parametres->Grille());
}

const TGrille& GrilleCourante() {
  static const TGrille parDefaut;
  const TGrille* grille = GrilleDe(BaseCouranteExistante());
  return grille ? *grille : parDefaut;
}

TJoursOuvres* JoursOuvresDe(TNetBase* base) {
  TDictionnaireParametresBase* parametres = base ? base->Parametres() : nullptr;
  // A set of that name which does not derive from TPorteurJoursOuvres counts as absent.
  auto* porteur = parametres ? dynamic_cast<TPorteurJoursOuvres*>(parametres->Chercher(kEnsembleTemps)) : nullptr;
  return porteur ? &porteur->JoursOuvresPortes() : nullptr;
}

const TJoursOuvres& JoursOuvresCourants() {
  static const TJoursOuvres parDefaut;
  const TJoursOuvres* jours = JoursOuvresDe(BaseCouranteExistante());
  return jours ? *jours : parDefaut;
}

void SetNbPlacesParJour(int32_t valeur) { GrilleModifiable().SetNbPlacesParJour(valeur); }
void SetNbHeuresParJour(int32_t valeur) { GrilleModifiable().SetNbHeuresParJour(valeur); }
void SetNbPlacesParHeure(int32_t valeur) { GrilleModifiable().SetNbPlacesParHeure(valeur); }
void SetDernierePlaceJour(int32_t valeur) { GrilleModifiable().SetDernierePlaceJour(valeur); }
void SetNbPlacesParSemaine(int32_t valeur) { GrilleModifiable().SetNbPlacesParSemaine(valeur); }
void SetDernierePlaceSemaine(int32_t valeur) { GrilleModifiable().SetDernierePlaceSemaine(valeur); }
void SetNbMotsPlaces(int32_t valeur) { GrilleModifiable().SetNbMotsPlaces(valeur); }

void InitialiserGrille() {
  TGrille& grille = GrilleModifiable();
  grille.InitialiserGrille(JoursOuvresCourants().GetNombreJoursOuvres());
}

void RecalculerGrille() {
  TGrille& grille = GrilleModifiable();
  grille.RecalculerGrille(JoursOuvresCourants().GetNombreJoursOuvres());
}

std::string TexteGenreDisponibiliteRessource(int32_t genre) {
  switch (genre) {
    case 0:
      return "GRVoeu";
    case 1:
      return "GRDisponibilite";
    default:
      return {};
  }
}

// Both bounds are changed even when the result is false. With 120 places, -5 to 200 becomes 0 to
// 119 (true), while 130 to 140 becomes 130 to 119 (false).
bool AjusterPlagePlacesJoursOuvres(int32_t& premiere, int32_t& derniere) {
  premiere = std::max(premiere, 0);
  derniere = std::min(derniere, GrilleCourante().DernierePlaceSemaine());
  return premiere <= derniere;
}

}  // namespace tq
