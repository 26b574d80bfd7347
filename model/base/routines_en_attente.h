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
// The print settings' small lookup table, made again / freed with the
// base parameters.
void RecreerTableImpressions(TNetBase* base);
void LibererTableImpressions(TNetBase* base);
// The teacher-status table's list of CFA families, rebuilt after a load.
void ReconstruireFamillesCFA(TNetBase* base);
// Deletes the attached files that no article references, for the kinds that
// ask it.
void PurgerDossiersFichiersExternes(TNetBase* base);

// ---- What the courses table calls of later units (least forms).
// The typology "Aucun" (course typologies); 0 here.
uint32_t ArticleTypologieAucun(TNetBase* base);
// The resources of a course whose relation meets the weeks (all of them
// with tousDomaines), sorted without duplicates (relation walks); none here.
void CollecterRessourcesDuCoursDomaine(TNetBase* base, uint32_t cours, bool tousDomaines, const TypeDomaine& semaines,
                                       std::vector<uint32_t>& ressources);
// The same for the resources of one genre (TypeGenreRessource); none here.
void CollecterRessourcesDuCoursSelonGenre(TNetBase* base, uint32_t cours, uint8_t genre, const TypeDomaine& semaines,
                                          std::vector<uint32_t>& ressources);
// The courses that a resource attends, sorted (relation walks); none here.
void CollecterCoursDeRessource(TNetBase* base, uint32_t ressource, std::vector<uint32_t>& cours);
// The weeks of the relations between a course and a resource (course
// relations); empty here.
TypeDomaine GetDomaineRelationCoursRessource(TNetBase* base, uint32_t cours, uint32_t ressource);
// A course-resource relation: its course, resource and weeks; false when
// none (course relations); false here.
bool LireRelationCours(TNetBase* base, uint32_t relation, uint32_t& cours, uint32_t& ressource,
                       TypeDomaine& semaines);
// The resources associated with a resource: with contenus its contents
// (the classes of a group), with tous every one (related-resource walks);
// none here.
void GetRessourcesAssocieesSelon(TNetBase* base, uint32_t ressource, bool contenus, bool tous,
                                 std::vector<uint32_t>& associees);
// Onto the list of resources to recount (occupation totals); nothing here.
void AjouterRessourcesARecompter(TNetBase* base, const std::vector<uint32_t>& ressources);
// The filtered flag of the current course and of its children
// (visibility); nothing here.
void MettreAJourVisibiliteCoursCourant(TNetBase* base);
// The extracted flag of a course and its children (placement properties);
// nothing here.
void SetExtractionCoursEtFils(TNetBase* base, uint32_t cours, bool extrait);
// The memo exists (course memos): here, the article of "MEMOCOURS".
bool ExisteMemoCours(TNetBase* base, uint32_t memo);
// What the room protections read of a resource (resources table): its
// genre, its protection byte (rooms: AccesProtege 1) and its owner's
// identifier; false when it is none. Here from the stored form of its
// record in the current layout (GENRE at 207, PROTECTION at 609, the owner
// at 171).
struct TRessourcePourProtection {
  uint8_t Genre = 0;
  uint8_t Protection = 0;
  TypeIdentifiantCrypte Proprietaire{};
};
bool LireRessourcePourProtection(TNetBase* base, uint32_t ressource, TRessourcePourProtection& ressourceLue);
// The text of a memo (course memos); empty here.
std::string TexteMemoCours(TNetBase* base, uint32_t memo);
// The stored label of a typology (course typologies); false here.
bool LibelleTypologieCours(TNetBase* base, uint32_t typologie, std::string& libelle);

}  // namespace tq
