// The resource protections "PROTECTIONRESSOURCE": who may place courses in a
// protected room (user groups or users besides the room's owner). A resource
// lists a designation at most once. Stored in 46 bytes (older bases: 44
// bytes, the resource as a Numero and the designation as a kind and a
// name). No verifier, no SQL description.
//
// The room routines work on the current base's resources table's current
// article (the current resource) and keep the cursors of the tables they do
// not say they move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "replica/base/net_xi_tq.h"
#include "replica/parameters/designation_utilisateur.h"

namespace tq {

// Not packed: the designation is byte-aligned, the numbers stay aligned.
struct TypeProtectionRessourceMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint8_t Genre;       // the protected resource's TypeGenreRessource
  uint32_t Ressource;  // article of "RESSOURCE"
  TypeDesignationUtilisateur Designation;
};
static_assert(offsetof(TypeProtectionRessourceMemoire, Ressource) == 12 &&
              offsetof(TypeProtectionRessourceMemoire, Designation) == 16);

inline constexpr int32_t kTailleProtectionRessourceStocke = 46;
inline constexpr int32_t kTailleProtectionRessourceStockeAvant7 = 44;

class TNetProtectionRessource : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetProtectionRessource, TNetXiTQ)
  // Index 3 (genre, resource, designation), unique.
  static constexpr int kIndexGenreRessourceDesignation = 3;

  TNetProtectionRessource(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // ChercherProtectionSalleCourante for the group of the current user group
  // (the user base's current one).
  static bool ChercherProtectionGroupeCourant();

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
  void ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t article,
                                 TErreur*& erreurs) override;
};

// Registers "PROTECTIONRESSOURCE" in base with the layout of that stored version.
TNetProtectionRessource* DeclarerTableProtectionRessource(TNetBase* base, const TypeVersion& version);
TNetProtectionRessource* TableProtectionsRessourceCourante();

void InitialiserProtectionRessource(TypeProtectionRessourceMemoire& protection);
void SauverPositionProtectionsRessource();
void RestaurerPositionProtectionsRessource();
// Emptied, then the group names (kind Grp) or the login names (User) of the
// resource's protections.
void ListerDesignationsProtection(uint32_t ressource, TypeGenreAdministre genre, std::set<std::string>& noms);
// The resource's protection of that kind and that text (case ignored); 0: none.
uint32_t ChercherProtectionRessource(uint32_t ressource, const TypeDesignationUtilisateur& designation);
// (current resource's genre, current resource, designation) is listed; the
// protections table is then on it.
bool ChercherProtectionSalleCourante(const TypeDesignationUtilisateur& designation);

// The designation may use the current resource: it is no protected room, or
// the designation is a user without restriction on the current server
// profile, or the room's owner, or is listed, or the group of the user's
// assignment to the current server profile is listed.
bool EstSalleCouranteAccessible(const TypeDesignationUtilisateur& designation);
bool EstSalleCouranteInterditePourReference(const TypeReferenceUtilisateur& reference);
// Against the current user.
bool EstSalleCouranteProtegee();
// False on a local working base and for a missing resource; the resources
// cursor is kept.
bool EstRessourceProtegee(uint32_t ressource);

}  // namespace tq
