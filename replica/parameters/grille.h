// The weekly grid of a base: places per day, hours per day and the values
// derived from them with the number of working days. Every part that handles
// places reads them here. The grid belongs to the base's parameters (made
// with its defaults on first use, shared with the bases that share them,
// freed with them); the getters without a base argument read the current
// base's, or the default grid when there is none.
//
// Checked where set: 1 ≤ hours per day ≤ places per day ≤ 144 (the hour
// labels hold 145 entries, the evaluation counters are bytes), so no value
// that divides is ever 0.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/objet.h"
#include "base/core/ressources.h"
#include "replica/parameters/jours_ouvres.h"

namespace tq {

class TNetBase;

TQ_RESSOURCE(Grille, RS_PlacesParJourIncorrect, "Nombre de places par jour incorrect : %d (de 1 à %d)");
TQ_RESSOURCE(Grille, RS_HeuresParJourIncorrect, "Nombre d'heures par jour incorrect : %d (de 1 à %d places par jour)");
TQ_RESSOURCE(Grille, RS_PlacesParHeureIncorrect, "Nombre de places par heure incorrect : %d (de 1 à %d places par jour)");
TQ_RESSOURCE(Grille, RS_AucuneGrille, "Aucune base ouverte : la grille ne peut être modifiée");

inline constexpr int32_t kMaxPlacesParJour = 144;

class TGrille : public TObject {
 public:
  TQ_CLASSE(TGrille, TObject)
  // The defaults, derived for Monday to Saturday.
  TGrille() { InitialiserGrille(6); }

  int32_t NbPlacesParJour() const { return placesParJour_; }
  int32_t NbHeuresParJour() const { return heuresParJour_; }
  int32_t NbPlacesParHeure() const { return placesParHeure_; }
  int32_t DernierePlaceJour() const { return dernierePlaceJour_; }
  // Also the place of an unplaced course.
  int32_t NbPlacesParSemaine() const { return placesParSemaine_; }
  int32_t DernierePlaceSemaine() const { return dernierePlaceSemaine_; }
  // 32-bit words of a set of the week's places.
  int32_t NbMotsPlaces() const { return motsPlaces_; }

  // ERangeError outside 1 to 144.
  void SetNbPlacesParJour(int32_t valeur);
  // ERangeError outside 1 to the places per day.
  void SetNbHeuresParJour(int32_t valeur);
  // ERangeError outside 1 to the places per day.
  void SetNbPlacesParHeure(int32_t valeur);
  void SetDernierePlaceJour(int32_t valeur) { dernierePlaceJour_ = valeur; }
  void SetNbPlacesParSemaine(int32_t valeur) { placesParSemaine_ = valeur; }
  void SetDernierePlaceSemaine(int32_t valeur) { dernierePlaceSemaine_ = valeur; }
  void SetNbMotsPlaces(int32_t valeur) { motsPlaces_ = valeur; }

  // 20 places and 10 hours per day, then RecalculerGrille.
  void InitialiserGrille(int32_t nombreJoursOuvres);
  // Every derived value, in order, from places and hours per day. The hours
  // above the places (places lowered after the hours) raise ERangeError and
  // change nothing.
  void RecalculerGrille(int32_t nombreJoursOuvres);

 private:
  int32_t placesParJour_ = 20;
  int32_t heuresParJour_ = 10;
  int32_t placesParHeure_ = 2;
  int32_t dernierePlaceJour_ = 19;
  int32_t placesParSemaine_ = 120;
  int32_t dernierePlaceSemaine_ = 119;
  int32_t motsPlaces_ = 4;
};

// What holds the working days of a base: its time parameters (set "TPS")
// derive from it.
class TPorteurJoursOuvres {
 public:
  virtual TJoursOuvres& JoursOuvresPortes() = 0;

 protected:
  ~TPorteurJoursOuvres() = default;
};

// The grid of the base's parameters, made on first use; none when the base
// has no parameters.
TGrille* GrilleDe(TNetBase* base);
// The current base's grid, or the default grid.
const TGrille& GrilleCourante();
// The working days of the base's time parameters; none without them.
TJoursOuvres* JoursOuvresDe(TNetBase* base);
// The current base's working days, or Monday to Saturday.
const TJoursOuvres& JoursOuvresCourants();

// ---- the current base's grid
inline int32_t NombrePlacesParJour() { return GrilleCourante().NbPlacesParJour(); }
inline int32_t NombreHeuresParJour() { return GrilleCourante().NbHeuresParJour(); }
inline int32_t NombrePlacesParHeure() { return GrilleCourante().NbPlacesParHeure(); }
inline int32_t DernierePlaceJour() { return GrilleCourante().DernierePlaceJour(); }
inline int32_t NombrePlacesParSemaine() { return GrilleCourante().NbPlacesParSemaine(); }
inline int32_t DernierePlaceSemaine() { return GrilleCourante().DernierePlaceSemaine(); }
inline int32_t NombreMotsPlaces() { return GrilleCourante().NbMotsPlaces(); }

// The setters below change the current base's grid; without a base with
// parameters they raise ERangeError (RS_AucuneGrille).
void SetNbPlacesParJour(int32_t valeur);
void SetNbHeuresParJour(int32_t valeur);
void SetNbPlacesParHeure(int32_t valeur);
void SetDernierePlaceJour(int32_t valeur);
void SetNbPlacesParSemaine(int32_t valeur);
void SetDernierePlaceSemaine(int32_t valeur);
void SetNbMotsPlaces(int32_t valeur);
// With the current base's working days.
void InitialiserGrille();
void RecalculerGrille();

// "GRVoeu" for 0, "GRDisponibilite" for 1, empty otherwise.
std::string TexteGenreDisponibiliteRessource(int32_t genre);

// Brings the place range within the current grid's week (from place 0 to
// the last place of the week); false when nothing of it remains.
bool AjusterPlagePlacesJoursOuvres(int32_t& premiere, int32_t& derniere);

}  // namespace tq
