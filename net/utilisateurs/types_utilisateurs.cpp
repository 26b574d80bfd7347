/*
 * Gives new records their starting values and derives a user's kind from the scrambled identifier.
 * Each initialiser zeroes the whole record first, reserved bytes included, so the defaults must be
 * set afterwards.
 */
#include "net/utilisateurs/types_utilisateurs.h"

#include <cstring>
#include <string>

#include "platform/crypto/crypto.h"

namespace tq {

TypeEnsembleDroits EnsembleDroitsParDefaut() {
  TypeEnsembleDroits e;
  e.InclurePlage(1, 255);
  return e;
}

void InitialiserEnregistrementUtilisateur(TypeUtilisateur& u) {
  std::memset(static_cast<void*>(&u), 0, sizeof u);
  u.Identifiant = CrypterIdentifiant("");
  u.MotDePasse = CrypterMotDePasse("");
  u.Administrateur = true;
  u.Recu = true;
}

void InitialiserEnregistrementGroupe(TypeGroupeUtilisateurs& g) {
  std::memset(static_cast<void*>(&g), 0, sizeof g);
  g.Genre = GG_Modification;
  g.Droits = EnsembleDroitsParDefaut();
  // In seconds, so 15 minutes.
  g.DelaiDeconnexion = 900;
  g.Recu = true;
}

void InitialiserProfilServeur(TypeProfilServeur& p) {
  std::memset(static_cast<void*>(&p), 0, sizeof p);
  p.OptionsEcrans[0] = 1;
  p.OptionsEcrans[1] = 1;
  // Offsets 420..459 of the record: a default inside the server's counters.
  // Ours is 40 bytes of 0xFF, "no value counted yet".
  std::memset(p.Compteurs + (420 - 380), 0xFF, 40);
  // Written as record offset minus field offset: Reserve3 starts at 648, so this sets its byte 8.
  p.Reserve3[656 - 648] = 1;
}

void InitialiserEnregistrementAffectation(TypeAffectationUtilisateur& a) {
  std::memset(static_cast<void*>(&a), 0, sizeof a);
  a.Recu = true;
}

// The comparison is exact, so a different letter case gives a standard user.
TypeGenreUtilisateur GenreDeLIdentifiant(const TypeIdentifiantCrypte& identifiant) {
  std::string clair = DecrypterIdentifiant(identifiant);
  TypeGenreUtilisateur g = clair == kIdentifiantSuperviseur ? GU_Superviseur
                           : clair == kIdentifiantInvite    ? GU_Invite
                                                            : GU_Standard;
  // Wipes the plain identifier before its memory is released, once the kind has been worked out.
  EffacerSecret(clair.data(), clair.size());
  return g;
}

}  // namespace tq
