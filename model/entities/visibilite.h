// The visibility of subjects, resources and courses for the user logged in
// to a base. Two record tables beside the base file, of the same kind as the
// student visibility (model/entities/visibilite_eleves.h) and computed from
// the same preferences, keep the visibility of each subject and of each
// resource; from them come the visible flag of each resource relation and
// the filtered flag of each course. The user setting Reglage24 switches the
// filter on: while it is 0 every subject, relation and course counts as
// visible (the resource records are still kept and read).
//
// Every routine takes the base whose tables it uses (made on first use,
// empty). Those that read "the current" subject, resource, relation or
// course read that table's current article of base, and those that walk the
// resources of a course need base to be the current base, as the walks do.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tq {

class TNetBase;
class TStream;

// Also the stored form (8 bytes); its index compares the IDENT's 4 bytes as
// bytes.
struct TypeVisibiliteMatiere {
  uint32_t Matiere;  // IDENT of the subject
  uint8_t Visible;
  uint8_t Reserve[3];
};
static_assert(sizeof(TypeVisibiliteMatiere) == 8);

// Also the stored form (8 bytes); its index: the genre as a byte, then the
// IDENT as an unsigned number.
struct TypeVisibiliteRessource {
  uint32_t Ressource;  // IDENT of the resource
  uint8_t Genre;       // TypeGenreRessource
  uint8_t Visible;
  uint8_t Reserve[2];
};
static_assert(sizeof(TypeVisibiliteRessource) == 8 && offsetof(TypeVisibiliteRessource, Visible) == 5);

// ---- subjects
TypeVisibiliteMatiere* VisibiliteMatieres(TNetBase* base);
void CreerVisibiliteMatieres(TNetBase* base);
void LibererVisibiliteMatieres(TNetBase* base);
void InitialiserVisibiliteMatiere(TNetBase* base);
// A block: count, record size 8, the records; a record is kept only when its
// subject exists. The rules of LirePreferencesVisibilite otherwise.
bool LireVisibiliteMatieres(TNetBase* base, TStream& flux);
bool EcrireVisibiliteMatieres(TNetBase* base, TStream& flux);
// The subject's IDENT with that visibility, the subjects' cursor kept; true
// when added.
bool AjouterVisibiliteMatiere(TNetBase* base, uint32_t matiere, bool visible);
bool ChercherVisibiliteMatiereCourante(TNetBase* base);
bool EstVisibiliteMatiereConnue(TNetBase* base, uint32_t matiere);
// The visible byte of the current subject's record; false without one.
bool EstVisibiliteMatiereCourante(TNetBase* base);
// True while Reglage24 is 0, else EstVisibiliteMatiereCourante.
bool EstMatiereCouranteVisible(TNetBase* base);
// The record computed from the subject's owner and added: true when added;
// always true while the base is being read (nothing recorded then); false
// when it had one.
bool CalculerVisibiliteMatiere(TNetBase* base, uint32_t matiere);
bool SupprimerVisibiliteMatiere(TNetBase* base, uint32_t matiere);
// Every subject in IDENT order; both cursors kept.
void CalculerVisibiliteToutesMatieres(TNetBase* base);

// ---- resources: as the subjects, the record keeping the genre too; a
// record read is kept only when the resource exists with that genre.
TypeVisibiliteRessource* VisibiliteRessources(TNetBase* base);
void CreerVisibiliteRessources(TNetBase* base);
void LibererVisibiliteRessources(TNetBase* base);
void InitialiserVisibiliteRessource(TNetBase* base);
bool LireVisibiliteRessources(TNetBase* base, TStream& flux);
bool EcrireVisibiliteRessources(TNetBase* base, TStream& flux);
bool AjouterVisibiliteRessource(TNetBase* base, uint32_t ressource, bool visible);
bool ChercherVisibiliteRessourceCourante(TNetBase* base);
bool EstVisibiliteRessourceConnue(TNetBase* base, uint32_t ressource);
bool CalculerVisibiliteRessource(TNetBase* base, uint32_t ressource);
bool SupprimerVisibiliteRessource(TNetBase* base, uint32_t ressource);
void CalculerVisibiliteToutesRessources(TNetBase* base);
// The visible byte of the current resource's record, false without one;
// Reglage24 is not consulted.
bool EstRessourceCouranteVisible(TNetBase* base);
// The same for a resource; the resources' cursor kept.
bool EstRessourceVisible(TNetBase* base, uint32_t ressource);

// ---- derived flags
// The visible flag of the current resource relation, from the visibility of
// its sides (reglage24: the user's Reglage24), written back in place.
void MettreAJourVisibiliteRelationRessources(TNetBase* base, uint8_t reglage24);
// Walk routine over the resources of a course (argument: the base): true
// (the walk stops) when the current resource is visible, a TD group or an
// option by its owner's visibility.
bool EstRessourceCouranteVisibleSelonProprietaire(void* base);
// The current course's subject is visible, or one of its resources in the
// treatment's weeks is.
bool EstCoursCourantVisible(TNetBase* base);
// The filtered flag of the current course; for a father or a child, of the
// whole family: visible when one child is.
void MettreAJourVisibiliteCoursCourant(TNetBase* base);
// Walk routine (argument: a bool, the value): the current course's filtered
// flag takes the value, written back when it changes; never stops.
bool SetVisibiliteCours(void* valeur);

// ---- what the host calls with the base parameters
// The four visibility tables of the base made again, empty / freed.
void CreerCachesModules(TNetBase* base);
void LibererCachesModules(TNetBase* base);
// A change of the local copy of users (table 1 users, 0 user groups; the
// record's number; the value the host gives it): kept when the record
// exists. True when kept.
bool EnregistrerEtatUtilisateur(TNetBase* base, uint8_t table, uint32_t numero, int32_t valeur);
// For a loaded base: the kept states of that value applied (a user group
// that exists gains its preference, visible when the current user is the
// supervisor, has no group on the current server profile or belongs to
// that group; the preferences of groups and users that no longer exist are
// deleted) and dropped. False when the base is not loaded.
bool RafraichirEtatsUtilisateurs(TNetBase* base, int32_t valeur);

}  // namespace tq
