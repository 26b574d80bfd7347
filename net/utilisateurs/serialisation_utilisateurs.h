// The forms in which the timetable server sends a user (91 bytes) and a user
// profile (300 bytes), written and read through a binary formatter. Readers
// of received bytes raise EReadError on a short record: nothing is stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/serialisation/binary_formatter.h"
#include "net/utilisateurs/types_utilisateurs.h"

namespace tq {

// Numero, Nom (33 bytes), Identifiant (36), MotDePasse (16),
// MotDePasseModifiable, Administrateur. Recu and Genre are not sent.
class TSerializationTypeUtilisateur {
 public:
  static constexpr int32_t Taille = 91;
  static void Ecrire(IBinaryFormatter& formatter, const TypeUtilisateur& u);
  // Fills the sent fields of u; the others are left as they are.
  static void Lire(IBinaryFormatter& formatter, TypeUtilisateur& u);
  static std::string VersOctets(const TypeUtilisateur& u);
  // From received bytes, through a formatter that raises on a short read;
  // u is untouched when it raises. Genre and Recu come out 0: the table
  // derives the one and the caller sets the other.
  static void VersEnregistrement(const void* donnees, size_t taille, TypeUtilisateur& u);
};

// Numero, Nom (33 bytes), Genre (Word), the rights as 256 bytes (byte i is
// 1 when bit i is set, byte 0 always 0; on reading only 1 sets a bit),
// DeconnexionAutomatique, DelaiDeconnexion.
class TSerializationTypeGroupeUtilisateurs {
 public:
  static constexpr int32_t Taille = 300;
  static void Ecrire(IBinaryFormatter& formatter, const TypeGroupeUtilisateurs& g);
  static void Lire(IBinaryFormatter& formatter, TypeGroupeUtilisateurs& g);
  static std::string VersOctets(const TypeGroupeUtilisateurs& g);
  // As for users; a Genre above 255 raises EReadError. Recu comes out 0.
  static void VersEnregistrement(const void* donnees, size_t taille, TypeGroupeUtilisateurs& g);
};

}  // namespace tq
