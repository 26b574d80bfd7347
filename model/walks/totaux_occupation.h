// Occupation totals: the teaching load of each resource (the minutes of its
// courses over all weeks and over the user's weeks, and for a teacher the
// same loads weighted, spread over weeks and months into the family
// counters), the capacity of a resource (the place-weeks on which it can
// teach) and the texts of a load, of a load over a capacity and of a rate.
// Also the list of resources whose load must be recounted, the nine stored
// occupation display settings and the excluded places.
//
// Everything works on the current base (its state lives in the base's
// context) and on the current articles of its RESSOURCE and COURS tables;
// the cursors moved are given back. Weeks beyond 1 to 52 never count, and
// places beyond the week of the grid are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/containers/liste_numeros.h"
#include "base/domaines/type_domaine.h"
#include "model/walks/occupations.h"
#include "replica/parameters/types_valeurs.h"

namespace tq {

class TNetBase;
class TStream;
class TSupNetBase;

// The occupation display settings: D1 to D23 (index 0 unused).
using TypeReglagesOccupation = std::array<uint8_t, 24>;
inline constexpr int kPremierReglageOccupationStocke = 13;
inline constexpr int kDernierReglageOccupationStocke = 21;

// The recount flags, one per kind of resource recounted.
enum TypeDrapeauRecompte : int { DRProfesseurs = 0, DRClasses = 1, DRSalles = 2 };

class TTotauxOccupation {
 public:
  // The list of resources to recount: its name, the routine that recounts
  // the current resource, and the articles of RESSOURCE (sorted, each once).
  std::string Nom;
  bool (*Recompter)() = nullptr;
  TypeListeNumeros Liste;

  TypeReglagesOccupation Reglages{};
  TypeOccupation PlacesExclues;
  std::array<uint8_t, 3> DrapeauxRecompte{};

  // The sums of one recount: the load over the user's weeks and over all
  // weeks, then the same weighted.
  int32_t SommeUtilisateur = 0;
  int32_t SommeAnnee = 0;
  int32_t SommePondereeUtilisateur = 0;
  int32_t SommePondereeAnnee = 0;

  // One capacity computation: the lunch allowance left per working-day
  // index (0 to 6) and week (index 1 to 52), and the weeks asked for.
  std::array<std::array<int32_t, 53>, 7> DemiPension{};
  TypeDomaine DomaineCapacite{};
};

// The state of base, made on first use (the list empty, the settings at
// their defaults); none without a base.
TTotauxOccupation* TotauxOccupationDe(TSupNetBase* base);
TTotauxOccupation* TotauxOccupationCourants();

// ---- Loads of the current course and the current resource.

// The minutes of the current course in the weeks: a placed course counts
// once per placed week of the set, less the weeks in which its day is a
// holiday (unless Reglage39); an unplaced one (counted only with
// compterNonPlaces) spreads its minutes times its number of weeks over its
// wished weeks, the first ones getting one minute more. 0 for an unplaced
// course without wished weeks.
int32_t MinutesCoursDomaine(const TypeDomaine& semaines, bool compterNonPlaces);
// Routine of the course walk of a recount (course and relation current):
// adds the course to the sums and, for a teacher, to the family counters.
// donnees: none, or the recount's own working frame. Answers false.
bool AjouterCoursAuxTotaux(void* donnees = nullptr);
// The weighted minutes of the current course on the weeks: per week and per
// month, values 1 weighted by the first weighting, values 2 by the second on
// top of the first. The monthly arrays stay empty for an unplaced course.
void RepartirMinutesCours(const TypeDomaine& semaines, TFixedArrayOfValeurHebdomadaire& hebdomadaire1,
                          TFixedArrayOfValeurHebdomadaire& hebdomadaire2, TFixedArrayOfValeurMensuelle& mensuelle1,
                          TFixedArrayOfValeurMensuelle& mensuelle2);
// Counters A and B of the current resource (and a teacher's weighted totals)
// computed again and written into its record; it leaves the list. A
// resource that cannot be read again is written nothing. Answers false.
bool RecompterRessourceCourante();
// The apprenticeship families looked up again, then every resource
// recounted in article order.
bool RecompterToutesRessources();

// ---- Capacities of the current resource (place-weeks).

int32_t NombrePlacesDomaine(const TypeDomaine& semaines);
// The place-weeks that never count: holidays (unless Reglage39 or Reglage03)
// and excluded places, a lunch break's share of these left out.
int32_t CompterPlacesExclues(const TypeDomaine& semaines);
int32_t CompterPlacesExcluesDomaine(const TypeDomaine& semaines);
// The place-weeks on which the resource is unavailable (its availability
// blocks, those of its class for a TD group or an option), its lunch breaks
// included.
int32_t CompterPlacesIndisponibles(const TypeDomaine& semaines);
// Routine of the availability walk of CompterPlacesIndisponibles
// (availability current): adds to the int32_t total. Answers false.
bool CompterPlacesDisponibilite(void* total);
// One cell of the lunch allowance table (working-day index 0 to 6, week 1
// to 52); 0 outside it.
int32_t PlacesDemiPensionRestantes(int32_t indiceJour, int32_t semaine);
void DecompterPlaceDemiPension(int32_t indiceJour, int32_t semaine);
// The capacity over the weeks: every week's places less its excluded and
// unavailable ones, capped by the resource's maxima (without caps nor
// availabilities when Reglage03 is set).
int32_t CapaciteRessourceCourante(const TypeDomaine& semaines);

// The text of a load of minutes for the current resource: a room group gets
// its number ("%2d"); mode 0 the load "/" the capacity, mode 1 the load over
// the capacity in percent ("%3d %", "-" without capacity), any other mode
// the load alone.
std::string FormaterDureeEnPlaces(int32_t minutes, const TypeDomaine& semaines, int mode, bool decimal,
                                  bool chiffreEnTete, const std::string& unite);
void FormaterDureeEnPlaces(int32_t minutes, const TypeDomaine& semaines, int mode, bool decimal, bool chiffreEnTete,
                           const std::string& unite, std::string& texte);

// ---- Stored settings and excluded places.

// D13 to D21 to their defaults, D23 to 2.
void InitialiserReglagesOccupation();
// D13 to D21, nine blocks of one byte; false at the first block not read
// (those read before keep their new values).
bool LireReglagesOccupation(TStream* flux);
bool EcrireReglagesOccupation(TStream* flux);
// The size cell (1008) and one byte per place. A block of another size is
// passed over (to the stream's end at most) and leaves the set empty; a
// short one leaves it as it was; both answer false.
bool LirePlacesExclues(TStream* flux);
bool EcrirePlacesExclues(TStream* flux);
// A new set of the grid's size with no place; freed (of length 0).
void InitialiserPlacesExclues();
void LibererPlacesExclues();
inline void CalculerCacheOccupation() { InitialiserPlacesExclues(); }
inline void ViderCacheOccupation() { LibererPlacesExclues(); }
// Whether the place is in the excluded places.
bool EstPlaceExclue(int32_t place);
void ExclurePlace(int32_t place, bool exclue);

// ---- The list of resources to recount.

void ReinitialiserRessourcesARecompter();
void LibererRessourcesARecompter();
// The same on the list of a base (the evaluation objects of that base).
void ReinitialiserRessourcesARecompter(TNetBase* base);
void LibererRessourcesARecompter(TNetBase* base);
void AjouterRessourceARecompter(uint32_t ressource);
// The current resource, and for a room the room group that holds it.
// Answers false (a routine of walks over RESSOURCE).
bool AjouterRessourceCouranteARecompter(void* donnees = nullptr);
// The resource and its principal resource (the owner of a TD group's or an
// option's partition, the room group of a room).
void AjouterRessourceEtPrincipaleARecompter(uint32_t ressource);
void AjouterRessourcesARecompter(const std::vector<uint32_t>& ressources);
void RetirerRessourceCouranteARecompter();
bool EstRessourceARecompter(uint32_t ressource);
// The current resource read again; when it is on the list it leaves it and
// is recounted.
void MettreAJourRessourceCourante();

}  // namespace tq
