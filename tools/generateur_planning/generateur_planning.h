// The demonstration planning: on a timetable base, by local creations of
// its tables, the default articles, then teachers, rooms and room groups,
// classes and groupings with their resource relations, subjects, and simple
// courses of one teacher, one class and one room each, placed so that no
// resource holds two courses on one place and week (a few left unplaced).
// Each teacher has a programme of three contents linked to a class; one
// teacher in twenty, when the base has its file, a document attached (its
// file written in the documents' folder) linked to the first content. The
// base-parameter sets come first (the grid places the courses), the
// timetable side of planning_emploi_du_temps.h last.
// The supervisor owns them. The same seed gives the same records, but for
// the owners' scrambled identifiers (drawn afresh by each run).
#pragma once

#include <cstdint>

namespace tq {

class TSupNetBase;

struct TOptionsPlanning {
  uint32_t NombreCours = 0;
  uint32_t Graine = 0;
};

// What was created, default articles left out.
struct TBilanPlanning {
  uint32_t Professeurs = 0;
  uint32_t Salles = 0;
  uint32_t GroupesDeSalles = 0;
  uint32_t Classes = 0;
  uint32_t Regroupements = 0;
  uint32_t Matieres = 0;
  uint32_t Cours = 0;
  uint32_t CoursNonPlaces = 0;
  uint32_t Programmes = 0;
  uint32_t ContenusProgrammes = 0;
  uint32_t DocumentsJoints = 0;
  // The timetable side: the half groups of the classes, then the records
  // each table gained.
  uint32_t GroupesTD = 0;
  uint32_t Calendriers = 0;
  uint32_t JoursFeries = 0;
  uint32_t Familles = 0;
  uint32_t SousFamilles = 0;
  uint32_t Partitions = 0;
  uint32_t RelationsFamille = 0;
  uint32_t RelationsMatieres = 0;
  uint32_t RelationsRessourceMatiere = 0;
  uint32_t ApportsMatiere = 0;
  uint32_t RelationsApportPeriode = 0;
  uint32_t LiensPartie = 0;
  uint32_t RegroupementsCours = 0;
  uint32_t MemosCours = 0;
  uint32_t RelationsParenteCours = 0;
  uint32_t DisponibilitesRessources = 0;
  uint32_t DisponibilitesCours = 0;
  uint32_t ProtectionsRessources = 0;
  uint32_t ProtectionsCours = 0;
  uint32_t Sites = 0;
  uint32_t TrajetsSite = 0;
  uint32_t VariablesPublication = 0;
};

// The most courses one planning is asked for.
inline constexpr uint32_t kMaxCoursPlanning = 1000000;

// base must be the current base, its tables and parameters made and empty
// but for the default articles its after-load reactions made. A refused
// creation raises EResultat carrying the table's result; the base then
// holds what was made before it.
TBilanPlanning GenererPlanning(TSupNetBase& base, const TOptionsPlanning& options);

}  // namespace tq
