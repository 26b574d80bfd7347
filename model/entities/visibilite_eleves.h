// The visibility preferences and the student visibility of a base: two
// small record tables kept beside the base file (the user-parameter stream
// saves them), which decide what a user sees by default. A preference says,
// for a user group (genre 0) or a user (genre 1, the supervisor), whether
// what its users create is visible; a student's record keeps the visibility
// computed from the preference of the student's creator. The subjects and
// resources keep tables of the same kind (model/entities/visibilite.h).
//
// Every routine takes the base whose tables it uses (made on first use,
// empty); the users, user groups and assignments are the client's local
// copy (BaseUtilisateurs()). A user unknown to that copy makes a record
// visible: the tables are a display filter, not a right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tq {

class TNetBase;
class TStream;
struct TypeReferenceUtilisateur;

inline constexpr uint8_t kPreferenceGroupe = 0;
inline constexpr uint8_t kPreferenceUtilisateur = 1;

// Also the stored form (12 bytes, little-endian).
struct TypePreferenceVisibilite {
  uint8_t Genre;  // kPreferenceGroupe, kPreferenceUtilisateur
  uint8_t Reserve1[3];
  uint32_t Numero;  // of the group or the user in the local copy of users
  uint8_t Visible;
  uint8_t Reserve2[3];
};
static_assert(sizeof(TypePreferenceVisibilite) == 12 && offsetof(TypePreferenceVisibilite, Visible) == 8);

// Also the stored form (8 bytes); its index compares the IDENT's 4 bytes as
// bytes.
struct TypeVisibiliteEleve {
  uint32_t Eleve;  // IDENT of the student
  uint8_t Visible;
  uint8_t Reserve[3];
};
static_assert(sizeof(TypeVisibiliteEleve) == 8);

inline constexpr uint32_t kTaillePreferenceVisibilite = 12;
inline constexpr uint32_t kTailleVisibilite = 8;

// ---- preferences
// The table's cursor buffer; made empty on first use.
TypePreferenceVisibilite* PreferencesVisibilite(TNetBase* base);
// Frees the table if it exists and makes it empty.
void CreerPreferencesVisibilite(TNetBase* base);
void LibererPreferencesVisibilite(TNetBase* base);
void InitialiserPreferenceVisibilite(TNetBase* base);
// A block of the stream: count, record size 12, the records. Only the
// preferences whose group or user exists are kept. A block of another size
// is passed over whole and the table kept; a short block ends at its
// announced end, capped at the stream's end. False in both cases.
bool LirePreferencesVisibilite(TNetBase* base, TStream& flux);
// In index order; true when every write was complete.
bool EcrirePreferencesVisibilite(TNetBase* base, TStream& flux);
// Article of the users table (genre 1) or of the groups table (genre 0);
// both cursors kept. True when added.
bool AjouterPreferenceVisibilite(TNetBase* base, uint8_t genre, uint32_t article, bool visible);
// The visible byte of the current preference, rewritten in place.
void SetPreferenceVisibiliteCourante(TNetBase* base, bool visible);
bool SupprimerPreferenceVisibiliteCourante(TNetBase* base);
// The preference of the groups table's current group (genre 0) or the users
// table's current user (genre 1), deleted; the cursor kept.
bool SupprimerPreferenceVisibilite(TNetBase* base, uint8_t genre);
// Exact search of (genre, number of the current group or user); when absent
// the previous current preference is loaded again.
bool ChercherPreferenceVisibilite(TNetBase* base, uint8_t genre);
// The same for a number, moving no table of users.
bool ChercherPreferenceVisibiliteDe(TNetBase* base, uint8_t genre, uint32_t numero);
// The missing preferences of the groups (visible for the current user's
// own group, or every group for the supervisor) and of the supervisor.
void CompleterPreferencesVisibilite(TNetBase* base);

// ---- student visibility (of the students table "ELEVE")
TypeVisibiliteEleve* VisibiliteEleves(TNetBase* base);
void CreerVisibiliteEleves(TNetBase* base);
void LibererVisibiliteEleves(TNetBase* base);
void InitialiserVisibiliteEleve(TNetBase* base);
// Record size 8; a record is kept only when its student exists.
bool LireVisibiliteEleves(TNetBase* base, TStream& flux);
bool EcrireVisibiliteEleves(TNetBase* base, TStream& flux);
// True when added.
bool AjouterVisibiliteEleve(TNetBase* base, uint32_t eleve, bool visible);
bool ChercherVisibiliteEleveCourant(TNetBase* base);
// The student exists and has a record; the students' cursor kept.
bool EstVisibiliteEleveConnue(TNetBase* base, uint32_t eleve);
// The record computed from the student's creator and added: true when
// added; always true while the base is being read (nothing recorded then);
// false when it had one.
bool CalculerVisibiliteEleve(TNetBase* base, uint32_t eleve);
// Every student in IDENT order; both cursors kept.
void CalculerVisibiliteTousEleves(TNetBase* base);

// The visibility of what that user created: 1 when the user is unknown;
// for the supervisor its preference; for another user the preference of
// the group assigned on the current server profile; 0 without one. The
// cursors of the users, groups and preferences are kept.
uint8_t VisibiliteSelonCreateur(TNetBase* base, const TypeReferenceUtilisateur& createur);

// A block of a visibility table in a stream (count, record size, the
// records), shared by the four tables. garder receives each record read
// whole. See LirePreferencesVisibilite for the rules.
bool LireBlocVisibilite(TStream& flux, uint32_t taille, const std::function<void(const uint8_t*)>& garder);
// Every record of the table in index 1 order, coded by coder.
bool EcrireBlocVisibilite(TStream& flux, void* table, uint32_t taille,
                          const std::function<void(const void*, uint8_t*)>& coder);
// Exact search of the key in index 1; loaded when found, the buffer
// untouched otherwise.
bool ChercherVisibiliteExacte(void* table, const void* cle);

}  // namespace tq
