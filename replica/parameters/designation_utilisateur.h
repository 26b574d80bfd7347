// How entity records name the users of the server: a user reference (the
// user's scrambled login identifier, which records store, and the user's
// number cached in memory), and a user designation, an administrator that is
// either a user group (by name) or a user (by reference), stored in a
// compact form of 37 bytes.
//
// User numbers come from the client's user base (net/utilisateurs); a cached
// number holds while that user exists, otherwise the identifier finds the
// user again.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/chaines/chaine_courte.h"
#include "base/core/ressources.h"
#include "net/cryptage/cryptage.h"

namespace tq {

class TErreur;

TQ_RESSOURCE(DesignationUtilisateur, RS_GenreHorsBornes, "Valeur hors bornes TypeGenreAdministre (%d)");

// Byte-aligned: it lies inside the packed memory records of the tables, and
// a reference to it must never be a misaligned reference.
#pragma pack(push, 1)
struct TypeReferenceUtilisateur {
  TypeIdentifiantCrypte Identifiant{};  // what records store
  mutable uint32_t Numero = 0;          // memory only; 0: none
};
#pragma pack(pop)
static_assert(alignof(TypeReferenceUtilisateur) == 1);
static_assert(sizeof(TypeReferenceUtilisateur) == 40);

// The identifier; the number of the user who has it (0 when the text is
// empty or nobody has it).
void AffecterReferenceUtilisateur(TypeReferenceUtilisateur& reference, const TypeIdentifiantCrypte& identifiant);
// That user's identifier (the scrambled empty name for 0 or an unknown number).
void AffecterReferenceUtilisateurParNumero(TypeReferenceUtilisateur& reference, uint32_t numero);
// The login name scrambled, then as AffecterReferenceUtilisateur.
void AffecterReferenceUtilisateurParNom(TypeReferenceUtilisateur& reference, std::string_view nom);
template <int N>
void AffecterReferenceUtilisateurParChaine(TypeReferenceUtilisateur& reference, const TChaineCourte<N>& nom) {
  AffecterReferenceUtilisateurParNom(reference, nom.Vue());
}
void CopierReferenceUtilisateur(const TypeReferenceUtilisateur& reference, TypeIdentifiantCrypte& identifiant);
// The cached number while that user exists; otherwise the number found from
// the identifier, cached; 0 when none.
uint32_t GetNumeroReferenceUtilisateur(const TypeReferenceUtilisateur& reference);
// The plain login name.
std::string ConvertirReferenceUtilisateurEnTexte(const TypeReferenceUtilisateur& reference);
// Equal current numbers, not 0; or both 0 and the identifiers of one name.
bool SontEgalesReferencesUtilisateur(const TypeReferenceUtilisateur& a, const TypeReferenceUtilisateur& b);
// 0 for the same reference or equal first longueur bytes (at most the
// reference's size); else the order of the current numbers, and of the names
// when both are 0 (-1, 0, 1).
int ComparerReferencesUtilisateur(const TypeReferenceUtilisateur& a, const TypeReferenceUtilisateur& b,
                                  size_t longueur = sizeof(TypeReferenceUtilisateur));
// ComparerReferencesUtilisateur as an index key's routine, on two references
// in memory records (the parameter unused).
int ComparerReferenceUtilisateurChamp(const void* a, const void* b, uint32_t);

// The kind of an administrator; a record may hold any byte.
enum class TypeGenreAdministre : uint8_t { Grp = 0, User = 1 };

struct TypeDesignationUtilisateur {
  TypeGenreAdministre Genre = TypeGenreAdministre::Grp;
  Type_ChaineCourte32 NomGroupe;      // for Grp
  TypeReferenceUtilisateur Reference;  // for User
};
// Byte-aligned as well: records hold it packed.
static_assert(alignof(TypeDesignationUtilisateur) == 1);

inline constexpr size_t kTailleDesignationCompacte = 37;
// Byte 0 the kind; Grp: the group name as string[32] in bytes 1 to 33;
// User: the scrambled identifier in bytes 1 to 36; every other byte 0.
using TypeDesignationCompacte = std::array<uint8_t, kTailleDesignationCompacte>;

// The group name, the login name, or empty for another kind.
std::string ConvertirDesignationUtilisateurEnTexte(const TypeDesignationUtilisateur& designation);
// Grp: the group name (cut to 32 characters); User: the login name of the
// reference; the kind stays.
void AffecterDesignationUtilisateur(TypeDesignationUtilisateur& designation, std::string_view texte);
std::string GetNomGroupeDesignation(const TypeDesignationUtilisateur& designation);
void SetNomGroupeDesignation(TypeDesignationUtilisateur& designation, std::string_view texte);
void AffecterReferenceDansDesignation(TypeDesignationUtilisateur& designation,
                                      const TypeReferenceUtilisateur& reference);
uint32_t GetNumeroUtilisateurDesignation(const TypeDesignationUtilisateur& designation);
void CopierIdentifiantDesignation(const TypeDesignationUtilisateur& designation, TypeIdentifiantCrypte& identifiant);
void AffecterIdentifiantDansDesignation(TypeDesignationUtilisateur& designation,
                                        const TypeIdentifiantCrypte& identifiant);
// A User designation of that reference.
bool EstDesignationDeUtilisateur(const TypeDesignationUtilisateur& designation,
                                 const TypeReferenceUtilisateur& reference);

// The conversions: a temporary TErreur "Valeur hors bornes TypeGenreAdministre
// (<kind>)" for an unknown kind, which leaves the output zeroed; nil otherwise.
TErreur* DesignationVersCompacte(const TypeDesignationUtilisateur& designation, TypeDesignationCompacte& compacte);
TErreur* CompacteVersDesignation(const TypeDesignationCompacte& compacte, TypeDesignationUtilisateur& designation);
// Kind 0: nom is the group name; kind 1: a login name.
TErreur* CreerDesignationDepuisNom(uint8_t genre, std::string_view nom, TypeDesignationUtilisateur& designation);

// 0 for the same designation; Grp before User; then the texts in the name
// collation (case ignored).
int ComparerDesignationsUtilisateur(const TypeDesignationUtilisateur& a, const TypeDesignationUtilisateur& b);

}  // namespace tq
