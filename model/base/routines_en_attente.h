// Routines of the further entities and user settings that the timetable base
// calls before their units exist. Each answers empty here (nothing done);
// the unit that builds one takes it out of this file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "net/cryptage/cryptage.h"

namespace tq {

class TNetBase;

// The evaluation objects of the timetable (occupations, diagnostics, course
// sheet, counters).
void LibererObjetsEvaluation();
// The teacher-status table's list of CFA families, rebuilt after a load.
void ReconstruireFamillesCFA(TNetBase* base);

// ---- What the courses table calls of later units (least forms).
// The resources associated with a resource: with contenus its contents
// (the classes of a group), with tous every one (related-resource walks);
// none here.
void GetRessourcesAssocieesSelon(TNetBase* base, uint32_t ressource, bool contenus, bool tous,
                                 std::vector<uint32_t>& associees);
// Onto the list of resources to recount (occupation totals); nothing here.
void AjouterRessourcesARecompter(TNetBase* base, const std::vector<uint32_t>& ressources);
// The current resource onto that list, and a room's room group (occupation
// totals); nothing here.
void AjouterRessourceCouranteARecompter(TNetBase* base);

// ---- What the resources table calls of later units (least forms).

// For the current resource: the largest number of relations that one
// course has with it in one week; whether two of its placed courses share
// a place in a common week (course relation checks); 0 and false here.
uint32_t GetMaxRelationsParCoursRessourceCourante(TNetBase* base);
bool ExisteConflitPlacesRessourceCourante(TNetBase* base);
// The teacher recounted, then the weighted total of its service in
// hundredths of an hour (occupation totals); 0 here.
uint32_t RecompterTotalServiceRessource(TNetBase* base, uint32_t ressource);
// The label of a calendar (calendars); false here.
bool LibelleCalendrier(TNetBase* base, uint32_t calendrier, std::string& libelle);
// The course update after the courses lost their site (courses); nothing
// here.
void TraiterCoursSansSite(TNetBase* base, const std::vector<uint32_t>& cours);
// ---- What the resource relations and partial links call of later units.
// The timetables of the two resources allow a partial link between them
// (course relations); true here.
bool SontEmploisDuTempsCompatibles(TNetBase* base, uint32_t a, uint32_t b);

}  // namespace tq
