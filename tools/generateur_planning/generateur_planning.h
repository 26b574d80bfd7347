// The demonstration planning: on a timetable base, by local creations of
// its tables, the default articles, then teachers, rooms and room groups,
// classes and groupings with their resource relations, subjects, and simple
// courses of one teacher, one class and one room each, placed so that no
// resource holds two courses on one place and week (a few left unplaced).
// Each teacher has a programme of three contents linked to a class; one
// teacher in twenty, when the base has its file, a document attached (its
// file written in the documents' folder) linked to the first content. The
// base-parameter sets come first (the grid places the courses), then the
// people side of planning_personnes.h, the students as many as asked, then
// the timetable side of planning_emploi_du_temps.h (its half groups beside
// the people side's TD groups, its contributions on their curricula).
// The supervisor owns them. The same seed gives the same records, but for
// the owners' scrambled identifiers (drawn afresh by each run).
#pragma once

#include <cstdint>

#include "tools/generateur_planning/parametres_planning.h"

namespace tq {

class TSupNetBase;

struct TOptionsPlanning {
  uint32_t NombreCours = 0;
  uint32_t Graine = 0;
  uint32_t NombreEleves = 0;
  TGrillePlanning Grille{};
  // For the evaluator's tests: placements in conflict, courses of every
  // state, more resources per course (TD groups, options, groupings, room
  // groups), mobile children, potential weeks beyond the course's.
  bool MelangeEvaluateur = false;
  // For the business services' benchmarks: calendars "Calendrier 1"... and
  // civilities of distinct names beyond the planning's own.
  uint32_t CalendriersEnPlus = 0;
  uint32_t CivilitesEnPlus = 0;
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
  // The TD groups: those of the people side and the half groups of the
  // timetable side.
  uint32_t GroupesTD = 0;
  // The timetable side: the records each table gained.
  uint32_t Calendriers = 0;
  uint32_t Civilites = 0;  // those asked beyond the defaults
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
  // The people side.
  uint32_t ModalitesAdmission = 0;
  uint32_t Pays = 0;
  uint32_t Lieux = 0;
  uint32_t Eleves = 0;
  uint32_t InscriptionsEleves = 0;
  uint32_t PartitionsEleves = 0;
  uint32_t Cursus = 0;
  uint32_t Modules = 0;
  uint32_t RelationsCursusModules = 0;
  uint32_t DiplomesProfesseurs = 0;
  uint32_t QuotitesProfesseurs = 0;
  uint32_t LibellesClasses = 0;
  uint32_t LibellesSalles = 0;
  // The family and sub-families of room equipment, when the base had no
  // sub-family for the requests.
  uint32_t FamillesEquipements = 0;
  uint32_t DemandesReservation = 0;
  uint32_t RessourcesDemandes = 0;
  uint32_t DestinatairesDemandes = 0;
  uint32_t FamillesDemandes = 0;
  uint32_t LettresTypes = 0;
  uint32_t CourriersEnvoyes = 0;
  uint32_t SMS = 0;
};

// The most courses one planning is asked for.
inline constexpr uint32_t kMaxCoursPlanning = 1000000;
// The most students.
inline constexpr uint32_t kMaxElevesPlanning = 1000000;

// base must be the current base, its tables and parameters made and empty
// but for the default articles its after-load reactions made. A refused
// creation raises EResultat carrying the table's result; the base then
// holds what was made before it.
TBilanPlanning GenererPlanning(TSupNetBase& base, const TOptionsPlanning& options);

// A client's user base holds the supervisor, who owns the generated
// planning: a record whose owner is no user is read with an error. Adds the
// supervisor to the application's user base when it is not there.
void AjouterSuperviseurPlanning();

}  // namespace tq
