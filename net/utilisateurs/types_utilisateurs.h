// The records of the local user base: users, user profiles (named sets of
// rights of one kind), server profiles (one per planning served) and the
// assignments that give a user a user profile on a server profile.
//
// These are also the records the timetable server sends: their memory image
// is the wire image, byte for byte (little-endian, offsets asserted below).
// Identifiers and passwords are only ever held scrambled.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/chaines/chaine_courte.h"
#include "net/cryptage/cryptage.h"

namespace tq {

static_assert(std::endian::native == std::endian::little, "the records are their little-endian wire image");

enum TypeGenreModif : uint8_t { GM_Creation = 0, GM_Modification = 1, GM_Suppression = 2 };

// The kind of a user profile, as it travels. The screens show consultation
// under another number; that mapping is theirs. The value 3 is no kind: the
// answer of the look-ups when no user profile applies.
enum TypeGenreGroupe : uint8_t {
  GG_Administration = 0,
  GG_Modification = 1,
  GG_Consultation = 2,
  GG_Aucun = 3,
};

// The kind of a user, derived from the plain identifier.
enum TypeGenreUtilisateur : uint8_t { GU_Standard = 0, GU_Superviseur = 1, GU_Invite = 2 };
inline constexpr std::string_view kIdentifiantSuperviseur = "RGK";
inline constexpr std::string_view kIdentifiantInvite = "WXN";

// 256 bits: bit n in byte n div 8, bit n mod 8.
struct TypeEnsembleDroits {
  uint8_t Octets[32] = {};

  bool Contient(int n) const { return n >= 0 && n < 256 && (Octets[n >> 3] >> (n & 7)) & 1; }
  void Inclure(int n) {
    if (n >= 0 && n < 256) Octets[n >> 3] = static_cast<uint8_t>(Octets[n >> 3] | (1u << (n & 7)));
  }
  void Exclure(int n) {
    if (n >= 0 && n < 256) Octets[n >> 3] = static_cast<uint8_t>(Octets[n >> 3] & ~(1u << (n & 7)));
  }
  // Bits premier..dernier (within 0..255).
  void InclurePlage(int premier, int dernier) {
    for (int n = premier; n <= dernier; ++n) Inclure(n);
  }
  TypeEnsembleDroits Intersection(const TypeEnsembleDroits& autre) const {
    TypeEnsembleDroits r;
    for (int i = 0; i < 32; ++i) r.Octets[i] = static_cast<uint8_t>(Octets[i] & autre.Octets[i]);
    return r;
  }
  friend bool operator==(const TypeEnsembleDroits& a, const TypeEnsembleDroits& b) {
    for (int i = 0; i < 32; ++i)
      if (a.Octets[i] != b.Octets[i]) return false;
    return true;
  }
};

struct TypeUtilisateur {
  uint32_t Numero;
  Type_ChaineCourte32 Nom;
  TypeIdentifiantCrypte Identifiant;
  TypeMotDePasseCrypte MotDePasse;
  bool MotDePasseModifiable;
  bool Administrateur;
  bool Recu;      // local only: received in the current transfer
  uint8_t Genre;  // local only: TypeGenreUtilisateur
  uint8_t Reserve[3];
};
using TypePointeurUtilisateur = TypeUtilisateur*;

struct TypeGroupeUtilisateurs {
  uint32_t Numero;
  Type_ChaineCourte32 Nom;
  uint8_t Genre;  // TypeGenreGroupe
  TypeEnsembleDroits Droits;
  bool DeconnexionAutomatique;
  uint8_t Reserve1;
  uint32_t DelaiDeconnexion;  // seconds
  bool Recu;
  uint8_t Reserve2[3];
};
using TypePointeurGroupeUtilisateurs = TypeGroupeUtilisateurs*;

struct TypeProfilServeur {
  uint32_t Numero;
  Type_ChaineCourte32 Nom;
  Type_ChaineCourte30 PortTcp;  // a number or a service name
  Type_ChaineCourte255 CheminBase;
  Type_ChaineCourte30 NomPoste;
  uint8_t Reserve1;
  // Address family, port, IPv4 address, 8 zero bytes; all zero when unknown.
  uint8_t AdressePoste[16];
  bool Charge;
  bool Publie;
  uint8_t OptionsEcrans[4];  // the administration screens' flags
  uint8_t Reserve2[2];
  uint8_t Compteurs[268];  // the server's; kept as stored when a profile is sent back
  uint8_t Reserve3[16];
};
using TypePointeurProfilServeur = TypeProfilServeur*;

struct TypeAffectationUtilisateur {
  uint32_t Numero;
  uint32_t ProfilServeur;
  uint32_t GroupeUtilisateurs;
  uint32_t Utilisateur;
  bool Recu;
  uint8_t Reserve[3];
};
using TypePointeurAffectationUtilisateur = TypeAffectationUtilisateur*;

static_assert(sizeof(TypeEnsembleDroits) == 32);
static_assert(sizeof(TypeUtilisateur) == 96);
static_assert(offsetof(TypeUtilisateur, Nom) == 4 && offsetof(TypeUtilisateur, Identifiant) == 37 &&
              offsetof(TypeUtilisateur, MotDePasse) == 73 && offsetof(TypeUtilisateur, MotDePasseModifiable) == 89 &&
              offsetof(TypeUtilisateur, Administrateur) == 90 && offsetof(TypeUtilisateur, Recu) == 91 &&
              offsetof(TypeUtilisateur, Genre) == 92);
static_assert(sizeof(TypeGroupeUtilisateurs) == 80);
static_assert(offsetof(TypeGroupeUtilisateurs, Nom) == 4 && offsetof(TypeGroupeUtilisateurs, Genre) == 37 &&
              offsetof(TypeGroupeUtilisateurs, Droits) == 38 &&
              offsetof(TypeGroupeUtilisateurs, DeconnexionAutomatique) == 70 &&
              offsetof(TypeGroupeUtilisateurs, DelaiDeconnexion) == 72 && offsetof(TypeGroupeUtilisateurs, Recu) == 76);
static_assert(sizeof(TypeProfilServeur) == 664);
static_assert(offsetof(TypeProfilServeur, Nom) == 4 && offsetof(TypeProfilServeur, PortTcp) == 37 &&
              offsetof(TypeProfilServeur, CheminBase) == 68 && offsetof(TypeProfilServeur, NomPoste) == 324 &&
              offsetof(TypeProfilServeur, AdressePoste) == 356 && offsetof(TypeProfilServeur, Charge) == 372 &&
              offsetof(TypeProfilServeur, Publie) == 373 && offsetof(TypeProfilServeur, OptionsEcrans) == 374 &&
              offsetof(TypeProfilServeur, Compteurs) == 380 && offsetof(TypeProfilServeur, Reserve3) == 648);
static_assert(sizeof(TypeAffectationUtilisateur) == 20);
static_assert(offsetof(TypeAffectationUtilisateur, ProfilServeur) == 4 &&
              offsetof(TypeAffectationUtilisateur, GroupeUtilisateurs) == 8 &&
              offsetof(TypeAffectationUtilisateur, Utilisateur) == 12 && offsetof(TypeAffectationUtilisateur, Recu) == 16);

// The default rights set: bits 1 to 255.
TypeEnsembleDroits EnsembleDroitsParDefaut();

// New records, as the tables create them.
void InitialiserEnregistrementUtilisateur(TypeUtilisateur& u);
void InitialiserEnregistrementGroupe(TypeGroupeUtilisateurs& g);
void InitialiserProfilServeur(TypeProfilServeur& p);
void InitialiserEnregistrementAffectation(TypeAffectationUtilisateur& a);

// The kind that the plain identifier gives.
TypeGenreUtilisateur GenreDeLIdentifiant(const TypeIdentifiantCrypte& identifiant);

}  // namespace tq
