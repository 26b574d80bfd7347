// Which resources a treatment of one resource concerns: a class with its TD
// groups and options, a TD group or option with its classes, a grouping with
// its classes, a room with its room group. As a list, or as a walk that calls
// a routine on each, made current; a routine may start another walk, up to
// 12 levels deep.
//
// Everything reads the current base's resources and resource relations and
// gives back the cursors it moves. Single-threaded: the walk stack is one per
// process.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tq {

// The options of GetRessourcesAssociees.
inline constexpr uint8_t kAssocieesAvecContenus = 1;
inline constexpr uint8_t kAssocieesToutes = 2;  // the flag of GetRessourcesContenues
inline constexpr uint8_t kAssocieesGroupesDeSalles = 4;

// The resource and those associated with it, by its genre, in the order
// appended (a number may come twice): a teacher itself; a grouping itself,
// then with contents for each resource it holds GetRessourcesAssocieesClasse;
// a class itself then what it contains; a TD group or option the classes
// that contain it, then with contents what it contains (itself first), else
// itself; a room itself, or with room groups its group first and the group's
// rooms. Empty for no resource.
void GetRessourcesAssociees(uint32_t ressource, uint8_t options, std::vector<uint32_t>& associees);
// Never the room groups.
void GetRessourcesAssocieesSelon(uint32_t ressource, bool contenus, bool tous, std::vector<uint32_t>& associees);
// A class: itself then what it contains; another resource: the classes that
// contain it, then what it contains.
void GetRessourcesAssocieesClasse(uint32_t ressource, bool tous, std::vector<uint32_t>& associees);
// The resources whose courses meet the resource's: the resource itself, then
// GetRessourcesAssociees with the mode as its options, each once. The
// evaluator asks mode 7 (contents, all, room groups). Empty for no resource.
void ListerRessourcesLieesParMode(uint32_t ressource, uint8_t mode, std::vector<uint32_t>& liees);

// The routine of a walk: its argument; true ends the walk.
using TRoutineParcours = std::function<bool(void*)>;
// At most this many walks nested.
inline constexpr int kProfondeurMaxParcours = 12;

// Calls the routine on the current resource and on its associated resources,
// each made current: a teacher or a room itself; a grouping itself, and with
// parContenus its members (a class treated as below, a TD group or option
// through its classes, else once through what it contains); a class itself,
// then once each resource it contains; a TD group or option each class that
// contains it, then, when none answered true, with parContenus once each
// resource it contains, else itself. "Once": a resource reached twice at one
// level is called once; calls on classes and containers are not counted.
// tous is the flag of the contents walks. Answers true when a call did; a
// 13th nested walk is refused (false, traced) and calls nothing.
bool EmpilerRoutineParcours(bool parContenus, bool tous, const TRoutineParcours& routine, void* argument);
// The depth of the walks in progress, 0 outside any.
int ProfondeurParcours();

}  // namespace tq
