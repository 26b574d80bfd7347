// The Cours port: the course and weighting key kinds, which the resource
// ports use, the conversions between the service's times and weeks and the
// grid's places and week sets, and the readers its catalogue rows name. The
// operations that differ from their family are in cours_vrex.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "model/entities/cours.h"
#include "model/entities/ponderation.h"
#include "platform/soap/types_soap.h"
#include "soap/catalogue/types_vrex.h"
#include "soap/familles/familles_vrex.h"
#include "soap/ports/matieres_vrex.h"  // the subject key of CoursMatiere

namespace tq {

// No course article is excluded; none is empty.
struct TCleCoursVrex {
  using Enregistrement = TypeCoursMemoire;
  static void* Tampon() { return TamponTableVrex(TableCoursCourante()); }
  static uint32_t ArticleExclu() { return 0; }
  static const TFormesVrex Invalides, NonSupprimables;
  static bool EstArticleVide(const TypeCoursMemoire&) { return false; }
  static uint8_t& Extrait(TypeCoursMemoire& c) { return c.Extrait; }
};
struct TClePonderationVrex {
  using Enregistrement = TypePonderationMemoire;
  static void* Tampon() { return TamponTableVrex(TablePonderationCourante()); }
  static uint32_t ArticleExclu() { return 0; }
  static const TFormesVrex Invalides, NonSupprimables;
};

// Raises the one-key sentence; else the course is current.
void VerifierCleCours(uint32_t cours);

// Durations and places: one place is 1 / (24 × places per hour) of a day.
// Refuses a duration outside half a place to a day and a half place (NaN
// and infinities included); halves go to the even neighbour.
int32_t ConvertirDureeEnNombrePlaces(double duree);
double ConvertirNombrePlacesEnDuree(uint32_t places);
// Places and times in the week (days since Monday 0:00). The not-placed
// value reads 0.0, and 0.0 (or NaN) writes it. A time is placed on the slot
// whose start label it reaches and whose end label it does not, labels
// compared byte by byte; else it raises "SupVrexCoursMauvaisePlace". The day
// of a time is its whole part, 0 being Monday, as places read.
double ConvertirPlaceEnDuree(uint32_t place);
uint32_t ConvertirDureeEnPlace(double duree);
// -1 before the start label of the day's slot, 1 at or after its end label, else 0.
int ComparerHeureAuxLibellesPlace(const std::string& heure, int32_t creneau);
// The French profile's long date ("dddddd"): lundi 1 septembre 2025.
std::string DateLongueCours(TDateTime date);
// Week arrays and week sets (bit w for week w); refuses a week outside 1..52.
TypeDomaine ConvertirTableauSemainesEnDomaine(const std::vector<uint16_t>& semaines);
std::vector<uint16_t> ConvertirDomaineEnTableauSemaines(const TypeDomaine& domaine);

TypeDomaine DomaineDeSemainesVrex(const ArrayOfTTqVrexSemaine& semaines);
ArrayOfTTqVrexSemaine SemainesDeDomaineVrex(const TypeDomaine& domaine);
// The user's treatment weeks, with the treatment's own set when asked.
TypeDomaine DomaineTraitementVrex(bool avecDomainePropre);
// The time of day of a duration as the French profile's long time ("tt"):
// 00:30:00.
std::string HeureLongueVrex(double jours);

// The weighting value of n / d on 64 bits; refuses d = 0 and a value beyond
// 32 bits.
uint32_t ValeurPonderationVrex(uint32_t numerateur, uint32_t denominateur);
// v / 36000 reduced by 2, then 3, then 5.
void ReduirePonderationVrex(uint32_t valeur, uint32_t& numerateur, uint32_t& denominateur);

// Reads of the current record.
bool EstCoursPereVrex(const TypeCoursMemoire& c);
bool EstCoursFilsVrex(const TypeCoursMemoire& c);
bool EstCoursSimpleVrex(const TypeCoursMemoire& c);
bool EstCoursExtraitVrex(const TypeCoursMemoire& c);
uint32_t MatiereDeCoursVrex(const TypeCoursMemoire& c);
double DureeDeCoursVrex(const TypeCoursMemoire& c);
std::string TypeDeCoursVrex(const TypeCoursMemoire& c);
uint32_t PonderationDeCoursVrex(const TypeCoursMemoire& c);
uint32_t NombreSeancesDeCoursVrex(const TypeCoursMemoire& c);
std::string DerniereModificationDeCoursVrex(const TypeCoursMemoire& c);
TDateHeureXsd DateDerniereModificationDeCoursVrex(const TypeCoursMemoire& c);
uint32_t NumerateurPonderationVrex(const TypePonderationMemoire& p);
uint32_t DenominateurPonderationVrex(const TypePonderationMemoire& p);

// Places, placement modes and week domains. A variable place is a split
// course's.
double PlaceDeCoursVrex(const TypeCoursMemoire& c);
bool EstCoursAPlaceVariableVrex(const TypeCoursMemoire& c);
TTqVrexPlacementSeances PlacementSeancesDeCoursVrex(const TypeCoursMemoire& c);
ArrayOfTTqVrexSemaine DomaineDeCoursVrex(const TypeCoursMemoire& c);
ArrayOfTTqVrexSemaine DomainePotentielDeCoursVrex(const TypeCoursMemoire& c);

// The courses of a subject.
void CoursDeMatiereVrex(uint32_t matiere, std::vector<uint32_t>& cours);

}  // namespace tq
