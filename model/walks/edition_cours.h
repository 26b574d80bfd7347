// The checks that come before a resource is added to a course, taken from
// it, or its weeks in the course changed: may the current user touch the
// course with the resource at all (the protection checks), on which of the
// asked weeks the change can be made without a conflict (the editable
// domain), and the sorting of a list of courses by that answer.
//
// Everything reads the current base's tables through their current
// articles (courses, resources, course relations, resource relations,
// resource availabilities) and gives back every cursor it moves. The
// editable-domain computation keeps its working state in the base's
// context: it must not start another one.
#pragma once

#include <cstdint>
#include <vector>

#include "base/domaines/type_domaine.h"

namespace tq {

// ---- Protection checks, on the current course and the current resource.
// A resource that is no room: the course holds no protection that applies to
// the current user. A room: not protected for the user, and the user has
// right 4 or the course holds no protection that applies.
bool PeutAjouterRessourceCourante();
// The resource made current; false when it does not exist.
bool PeutAjouterRessource(uint32_t ressource);
// The course made current; false when it does not exist.
bool PeutAjouterRessourceAuCours(uint32_t ressource, uint32_t cours);
inline bool PeutAffecterRessourceAuCours(uint32_t ressource, uint32_t cours) {
  return PeutAjouterRessourceAuCours(ressource, cours);
}
// A resource that is no room: as the addition. A room: unless the course
// holds a protection that applies and (the room is protected or the user
// lacks right 4).
bool PeutRetirerRessourceCourante();
bool PeutRetirerRessource(uint32_t ressource);
// PeutRetirerRessource, the courses cursor kept.
bool PeutRetirerRessourceDuCoursCourant(uint32_t ressource);
// The course made current; false when it does not exist.
bool PeutRetirerRessourceDuCours(uint32_t ressource, uint32_t cours);
inline bool EstRessourceNonRetirable(uint32_t ressource) { return !PeutRetirerRessourceDuCoursCourant(ressource); }

// ---- Weeks and rooms.
// The weeks on which the resource already takes part in the course: the
// union of the weeks of the relations (not set aside) of the resource and of
// its associated resources (through contents unless it is a grouping; all of
// them for a class, TD group or option) with the course; a room group adds
// nothing.
TypeDomaine GetSemainesRessourceDansCours(uint32_t ressource, uint32_t cours);
// The same; with groupe, a grouping's contents are walked too.
TypeDomaine GetDomaineRessourceDansCours(uint32_t ressource, uint32_t cours, bool groupe);
// For the current course: over the weeks, the most of its room relations
// (not set aside) with the room or a room the room contains in one week.
uint32_t GetNombreMaxSallesDuGroupe(uint32_t salle, const TypeDomaine& semaines);

// The weeks of semaines on which the current resource (none when rooms are
// asked) may be changed in the current course (each child of a father
// course) without a conflict: those it does not already attend, and, for a
// placed course, those on which neither its availabilities (with
// avecDisponibilites) nor its other placed courses meet the course's places;
// for a room group, those on which it keeps enough free rooms. The relation
// ecartee (0: none) is ignored.
void CalculerDomaineModifiable(bool avecDisponibilites, const TypeDomaine& semaines, uint32_t nombreSalles,
                               TypeDomaine& resultat, uint32_t ecartee = 0);
// The weeks of semaines that the current resource may take in the current
// course.
void CalculerDomaineAffectableRessource(bool avecDisponibilites, const TypeDomaine& semaines, TypeDomaine& resultat);

// The classification of courses for a change of the current resource on the
// asked weeks (ressource: the resource whose relations are changed, 0 for
// none): the treated courses (fathers replaced by their children), those
// fully and those partly possible, and the weeks found (their intersection
// with intersection, else their union).
struct TClassementCours {
  TypeDomaine Semaines{};
  std::vector<uint32_t> Partiels;
  std::vector<uint32_t> Complets;
  std::vector<uint32_t> Traites;
};
void ClasserCoursPourModification(const std::vector<uint32_t>& cours, uint32_t ressource,
                                  const TypeDomaine& semaines, TClassementCours& classement, bool avecProtection,
                                  bool avecDisponibilites, bool intersection);

// For the current course and resource: a grouping's change reaches other
// resources than its classes, TD groups and options on the weeks; another
// resource's is not the last one of the course on them.
bool EstModificationRessourceLimitee(const TypeDomaine& semaines);
// False when taking the current resource from the current course on the
// weeks would leave the course without a resource (for a grouping, over the
// course's other resources).
bool TesterRetraitRessource(const TypeDomaine& semaines);

}  // namespace tq
