// The small records and enumerations that every layer of the client/server
// protocol shares: the address of a message record, the kinds of process at
// either end, the causes of an orderly disconnection, the application name
// and the name field of a network order.
//
// The wire form is little-endian and packed; records are written field by
// field through Ecrire/Lire, never copied as a C++ struct.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/chaines/chaine_courte.h"

namespace tq {

// Kinds of address (byte 4 of TypeInfosEchange). 1, 3 and 4 only mean
// something to the client component.
inline constexpr uint8_t GIE_TousLesPairs = 0;
inline constexpr uint8_t GIE_Connexion = 2;  // the one connection or peer named by Ident
inline constexpr uint8_t GIE_Diffusion = 5;  // UDP broadcast

// The address of a record: where it comes from or goes to.
struct TypeInfosEchange {
  static constexpr size_t Taille = 5;

  uint32_t Ident = 0;  // connection ident (TCP) or server number (UDP)
  uint8_t Genre = GIE_TousLesPairs;

  // Writes / reads the 5 wire bytes at o.
  void Ecrire(uint8_t* o) const {
    o[0] = static_cast<uint8_t>(Ident);
    o[1] = static_cast<uint8_t>(Ident >> 8);
    o[2] = static_cast<uint8_t>(Ident >> 16);
    o[3] = static_cast<uint8_t>(Ident >> 24);
    o[4] = Genre;
  }
  static TypeInfosEchange Lire(const uint8_t* o) {
    TypeInfosEchange r;
    r.Ident = static_cast<uint32_t>(o[0]) | static_cast<uint32_t>(o[1]) << 8 |
              static_cast<uint32_t>(o[2]) << 16 | static_cast<uint32_t>(o[3]) << 24;
    r.Genre = o[4];
    return r;
  }
  friend bool operator==(const TypeInfosEchange&, const TypeInfosEchange&) = default;
};

// A peer's IPv4 socket address as the protocol carries it (16 bytes: family
// 2, port in network order, the address's 4 bytes, 8 zeros).
struct TypeAdresseSocket {
  static constexpr size_t Taille = 16;

  uint16_t Port = 0;     // host order
  uint32_t Adresse = 0;  // network order: the first octet in the lowest byte

  void Ecrire(uint8_t* o) const {
    for (size_t i = 0; i < Taille; ++i) o[i] = 0;
    o[0] = 2;
    o[2] = static_cast<uint8_t>(Port >> 8);
    o[3] = static_cast<uint8_t>(Port);
    for (int i = 0; i < 4; ++i) o[4 + i] = static_cast<uint8_t>(Adresse >> (8 * i));
  }
  static TypeAdresseSocket Lire(const uint8_t* o) {
    TypeAdresseSocket r;
    r.Port = static_cast<uint16_t>(o[2] << 8 | o[3]);
    for (int i = 0; i < 4; ++i) r.Adresse |= static_cast<uint32_t>(o[4 + i]) << (8 * i);
    return r;
  }
  friend bool operator==(const TypeAdresseSocket&, const TypeAdresseSocket&) = default;
};

// The kind of process at either end of a connection; the value is the wire byte.
enum TypeGenreProcess : uint8_t {
  GP_Inconnu = 0,
  GP_Controleur = 1,
  GP_Serveur = 2,
  GP_Client = 3,
  GP_ServeurHttp = 4,
  GP_Relais = 5,
  GP_ServiceWeb = 6,
};

// The cause byte of CM_DECONNEXION; 3 is reserved.
enum TypeModeDeconnexionApplicatif : uint8_t {
  MDA_Aucun = 0,
  MDA_Silencieux = 1,
  MDA_DeconnexionParAdministrateur = 2,
  MDA_ArretFonctionServeur = 4,
  MDA_VersionsIncompatibles = 5,
  MDA_AdresseIpInterdite = 6,
  MDA_AdresseIpInterditeACeTypeDeClient = 7,
  MDA_AdresseIpBlacklistee = 8,
};

// The application name of the discovery and host records (11 bytes).
using TypeNomApplication = TChaineCourte<10>;

// The name of a network order's class in CM_ENVOYER_OrdreReseau (129 bytes).
using TypeNomOrdreReseau = TChaineCourte<128>;

}  // namespace tq
