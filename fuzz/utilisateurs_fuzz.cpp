// The user and user-profile records as the timetable server sends them, read
// from any bytes (first byte even: a user, odd: a user profile). Every input
// ends in a record or an error of ours; a record read is written back in its
// full size, and reading what was written gives the same bytes again (a
// record passed on is passed on unchanged).
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/core/exception.h"
#include "net/utilisateurs/serialisation_utilisateurs.h"

namespace {

template <class Serialisation, class Enregistrement>
void LireEtRelire(const uint8_t* donnees, size_t taille) {
  Enregistrement lu{};
  Serialisation::VersEnregistrement(donnees, taille, lu);
  const std::string octets = Serialisation::VersOctets(lu);
  if (octets.size() != static_cast<size_t>(Serialisation::Taille)) __builtin_trap();
  Enregistrement relu{};
  Serialisation::VersEnregistrement(octets.data(), octets.size(), relu);
  if (Serialisation::VersOctets(relu) != octets) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  try {
    if (donnees[0] & 1)
      LireEtRelire<TSerializationTypeGroupeUtilisateurs, TypeGroupeUtilisateurs>(donnees + 1, taille - 1);
    else
      LireEtRelire<TSerializationTypeUtilisateur, TypeUtilisateur>(donnees + 1, taille - 1);
  } catch (const Exception&) {
  }
  return 0;
}
