// User rights: the 50 Booleans the rest of the system asks about, their bits
// in a user profile's 256-bit set (with the upgrade of sets written before
// some rights existed), the limits a profile's kind puts on them, and the
// effective rights of the logged-in user on the current server profile.
//
// Rights fail closed: with no logged-in user, an unknown user, the guest, or
// a user not assigned to the current server profile, only the consultation
// rights hold. A base that works locally keeps every right.
#pragma once

#include <cstdint>

#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/types_utilisateurs.h"

namespace tq {

inline constexpr int kNombreDroits = 50;

struct TypeDroitsUtilisateur {
  bool Droits[kNombreDroits] = {};
  bool operator[](int i) const { return i >= 0 && i < kNombreDroits && Droits[i]; }
  friend bool operator==(const TypeDroitsUtilisateur&, const TypeDroitsUtilisateur&) = default;
};

// The bit of each entry.
inline constexpr uint8_t kBitsDroits[kNombreDroits] = {
    1,  2,  3,  4,  5,  100, 102, 101, 50, 51, 52, 53, 6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
    19, 20, 21, 22, 23, 24,  25,  26,  27, 33, 28, 103, 55, 30, 31, 32, 56, 57, 58, 59, 60, 34, 35, 61, 54};
// The entry whose bit says the set is in the current form.
inline constexpr int kDroitFormeCourante = 49;

// Bits 1..35 and 50..61.
TypeEnsembleDroits LimiteAdministrationModification();
// Bits 50..60 and 100..103: reading, printing and sending, nothing that
// changes the planning.
TypeEnsembleDroits LimiteConsultation();
// The limit of a kind: consultation for every kind but 0 and 1.
TypeEnsembleDroits LimiteDuGenre(uint8_t genre);

void DroitsVersEnsemble(const TypeDroitsUtilisateur& droits, TypeEnsembleDroits& ensemble);
// Upgrades a set without the current-form bit first.
void EnsembleVersDroits(const TypeEnsembleDroits& ensemble, TypeDroitsUtilisateur& droits);

// Whether the current base runs its services locally: a hook that the
// replica installs (none: not local).
using TRoutineBaseCouranteLocale = bool (*)();
void InstallerBaseCouranteLocale(TRoutineBaseCouranteLocale routine);
bool BaseCouranteLocale();

// The current user profile's rights, limited by its kind.
void DroitsDuGroupeCourant(TypeDroitsUtilisateur& droits, TBaseUtilisateurs& base = BaseUtilisateurs());
inline void DroitsGroupeCourant(TypeDroitsUtilisateur& droits, TBaseUtilisateurs& base = BaseUtilisateurs()) {
  DroitsDuGroupeCourant(droits, base);
}
// The rights of the user table's current record on the current server
// profile (the user-profile table does not move).
void DroitsUtilisateurCourantSurServeur(TypeDroitsUtilisateur& droits, TBaseUtilisateurs& base = BaseUtilisateurs());
// The rights of the logged-in user on the current server profile.
void GetDroitsUtilisateurCourant(TypeDroitsUtilisateur& droits, TBaseUtilisateurs& base = BaseUtilisateurs());
// The kind of user profile that applies to the logged-in user there:
// administration for the supervisor, consultation when none applies.
TypeGenreGroupe GenreGroupeUtilisateurConnecte(TBaseUtilisateurs& base = BaseUtilisateurs());
inline TypeGenreGroupe GetModeUtilisateurCourant(TBaseUtilisateurs& base = BaseUtilisateurs()) {
  return GenreGroupeUtilisateurConnecte(base);
}

// Entry n of GetDroitsUtilisateurCourant.
bool AvecDroitUtilisateurCourant(int n, TBaseUtilisateurs& base = BaseUtilisateurs());
#define TQ_AVEC_DROIT(nn) \
  inline bool AvecDroitUtilisateurCourant##nn() { return AvecDroitUtilisateurCourant(nn); }
TQ_AVEC_DROIT(04)
TQ_AVEC_DROIT(12) TQ_AVEC_DROIT(13) TQ_AVEC_DROIT(14) TQ_AVEC_DROIT(15) TQ_AVEC_DROIT(16) TQ_AVEC_DROIT(17)
TQ_AVEC_DROIT(18) TQ_AVEC_DROIT(19) TQ_AVEC_DROIT(20) TQ_AVEC_DROIT(21) TQ_AVEC_DROIT(22) TQ_AVEC_DROIT(23)
TQ_AVEC_DROIT(24) TQ_AVEC_DROIT(25) TQ_AVEC_DROIT(26) TQ_AVEC_DROIT(27) TQ_AVEC_DROIT(28) TQ_AVEC_DROIT(29)
TQ_AVEC_DROIT(32) TQ_AVEC_DROIT(38) TQ_AVEC_DROIT(39) TQ_AVEC_DROIT(40) TQ_AVEC_DROIT(48)
#undef TQ_AVEC_DROIT
// True at once when the current base works locally, else entry 30.
bool AvecDroitCreerCours(TBaseUtilisateurs& base = BaseUtilisateurs());
inline bool AvecDroitUtilisateurCourant30() { return AvecDroitCreerCours(); }
// Entry 35 (activate the web service) of the user table's current record.
bool AvecDroitServeurCourant35(TBaseUtilisateurs& base = BaseUtilisateurs());

}  // namespace tq
