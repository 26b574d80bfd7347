// The base tests: a fixed battery of consistency checks over the courses
// and their relations, the resources, the availabilities, the family
// memberships and the partial links of the current base. Each anomaly found
// is a code from 0 to 39; a repair run also mends what it finds, through the
// local table operations, the business services' client routines and the
// server's repairs (model/base/crochets_modele.h). A run that does not
// repair changes no stored byte: it only fills the memory-only anomaly sets
// of the courses and resources, the found set and the counters.
//
// The state of a run lives in the base's context (TEtatTestsBase); the
// routines work on the current base's tables.
#pragma once

#include <cstdint>
#include <vector>

#include "base/temps/date_heure.h"
#include "model/base/contexte_modele.h"
#include "replica/parameters/designation_utilisateur.h"

namespace tq {

// The kind of a run (the generic verification's TypeGenreVerification is
// another type).
enum TypeGenreVerificationBase : uint8_t { AvecReparation = 0, AvecExtraction = 1, AvecArret = 2 };

// Where SignalerAnomalie files a code.
enum TypeSujetAnomalie : uint8_t { AnomalieCoursCourant = 0, AnomalieRessourceCourante = 1, AnomalieAutre = 2 };

// The codes reported.
inline constexpr uint8_t kAnomalieParente = 0;
inline constexpr uint8_t kAnomaliePlace = 1;
inline constexpr uint8_t kAnomaliePlacePere = 2;
inline constexpr uint8_t kAnomalieDuree = 3;
inline constexpr uint8_t kAnomalieEtat = 4;
inline constexpr uint8_t kAnomalieEtatPere = 5;
inline constexpr uint8_t kAnomaliePereSansFils = 6;
inline constexpr uint8_t kAnomalieCompactabilite = 7;
inline constexpr uint8_t kAnomalieDomaine = 9;
inline constexpr uint8_t kAnomalieDomainePotentiel = 10;
inline constexpr uint8_t kAnomalieMobile = 11;
inline constexpr uint8_t kAnomalieFractionnement = 12;
inline constexpr uint8_t kAnomalieNombreSemaines = 13;
inline constexpr uint8_t kAnomalieProprietaire = 15;
inline constexpr uint8_t kAnomalieCoursSansSemaine = 16;
inline constexpr uint8_t kAnomaliePlacement = 18;
inline constexpr uint8_t kAnomalieRelationCours = 19;
inline constexpr uint8_t kAnomalieRelationCoursFils = 20;
inline constexpr uint8_t kAnomalieRelationRessources = 22;
inline constexpr uint8_t kAnomalieRelationParente = 23;
inline constexpr uint8_t kAnomaliePartition = 25;
inline constexpr uint8_t kAnomalieNomRessource = 26;
inline constexpr uint8_t kAnomaliePrenom = 27;
inline constexpr uint8_t kAnomalieSemainesGroupeSalles = 28;
inline constexpr uint8_t kAnomaliePromotion = 31;
inline constexpr uint8_t kAnomalieGenreRessource = 32;
inline constexpr uint8_t kAnomalieLienPartie = 33;
inline constexpr uint8_t kAnomalieChevauchement = 34;
inline constexpr uint8_t kNombreCodesAnomalies = 40;

// The codes that do not put a course into the extraction list.
inline constexpr uint64_t kAnomaliesToleresCoursFixe =
    (uint64_t{1} << 10) | (uint64_t{1} << 13) | (uint64_t{1} << 22) | (uint64_t{1} << 29);
inline constexpr uint64_t kAnomaliesToleresCoursMobile = (uint64_t{1} << 22) | (uint64_t{1} << 29);

// A five-byte anomaly set of a record as bits 0 to 39.
uint64_t LireEnsembleAnomalies(const uint8_t (&ensemble)[5]);
void EcrireEnsembleAnomalies(uint64_t codes, uint8_t (&ensemble)[5]);

// The current base's run state (a process-wide empty one without a base).
TEtatTestsBase& EtatTestsBase();

// Files a code: on the current course (its set, the found set, the course
// counter, and the extraction list unless the course's kind tolerates the
// code), on the current resource, or elsewhere. A record's set is written
// in place: no event, nothing sent, no recount.
void SignalerAnomalie(uint8_t code, TypeSujetAnomalie sujet, bool extractible);

// The repairing setters of the current course: a value that differs from
// the course's reports its code and, in a repair run, is written back.
void CorrigerParenteCours(uint8_t parente);
void CorrigerPlaceCours(uint32_t place);
void CorrigerDureeCours(uint32_t duree);
void CorrigerEtatCours(uint8_t etat);
void CorrigerDomaineCours(const TypeDomaine& semaines);
void CorrigerDomainePotentielCours(const TypeDomaine& semaines);
void CorrigerCoursMobile(uint8_t mobile);
void CorrigerFractionnementCours(uint8_t fractionnement);
void CorrigerNombreSemainesCours(uint32_t nombre);
void CorrigerProprietaireCours(uint8_t protection, const TypeReferenceUtilisateur& proprietaire);

// The battery, with the run state already set: after each of the steps from
// the availability overlaps on, a run that does not continue stops once
// something was found.
void TesterBase();
inline void TesterCoursBase() { TesterBase(); }

// Its steps.
void TesterRelationsFamilles();
void NormaliserDisponibilites();
void TesterChevauchementsDisponibilitesCours();
void TesterChevauchementsDisponibilitesRessources();
void TesterTousLesCours();
void TesterRelationsRessources();
void TesterRessources();
void TesterLiensPartie();
void TesterPlacementTousLesCours();

// The tests of the current course (a local course is skipped). The courses
// table may end on another course when the course was compacted or deleted.
void TesterCoursCourantComplet();
// The current course (no father) against the availability of its
// resources; aPlacer / placesCours collect the resources that hold no week
// left and the placed courses concerned. True when a list grew.
bool TesterPlacementCours(bool reparation, std::vector<uint32_t>& aPlacer, std::vector<uint32_t>& placesCours);

// One course's tests (the course service's check after a creation): true
// when nothing was found; nothing runs during the whole battery (then
// true). TesterCours keeps the courses table's cursor and answers true for
// a course that does not exist.
bool TesterCoursCourant(bool reparation);
bool TesterCours(uint32_t cours, bool reparation);
// Level 0 checks only.
inline bool VerifierCours(uint32_t cours, int niveau) { return TesterCours(cours, niveau != 0); }

// A run of the test service: counters reset, strict default articles, the
// extraction list (none: not collected) emptied and filled, the whole
// battery, then the record of the last runs updated at maintenant. True
// when something was found.
bool ExecuterTestsBase(TypeGenreVerificationBase genre, std::vector<uint32_t>* extraction, TDateTime maintenant);
// The update rule of that record after a run.
void MettreAJourInfosDerniereVerification(TInfosDerniereVerification& infos, bool trouve, bool reparation,
                                          TDateTime maintenant, uint16_t anomaliesCours,
                                          uint16_t anomaliesRessources);

}  // namespace tq
