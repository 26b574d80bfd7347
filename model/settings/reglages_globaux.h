// The settings of the user parameters stream that live beside the user's
// settings object, one record per base (in the state of
// etat_parametres_utilisateur.h): the
// occupation display settings D1 to D23, the default link flags by genre,
// the family display settings, three settings of no other home, the names
// of the colour schemes of the three skinned areas, and the six flags of
// the occupation computations. A fresh record holds the defaults, but for
// D1 to D23, which are 0 until read (a 0 among D1 to D12 stands for its
// default when the header is written).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tq {

class TSupNetBase;

inline constexpr int kNombreReglagesOccupation = 23;
inline constexpr int kNombreGenresMarques = 6;
inline constexpr int kNombreReglagesFamilles = 7;

struct TReglagesGlobauxUtilisateur {
  // D1 to D23 at indexes 0 to 22.
  std::array<uint8_t, kNombreReglagesOccupation> ReglagesOccupation{};
  // By resource genre: false but for the rooms.
  std::array<bool, kNombreGenresMarques> MarquesParDefautGenres{false, false, false, false, false, true};
  // By family genre.
  std::array<int32_t, kNombreReglagesFamilles> ReglagesFamilles{1, 1, 1, 1, 1, 1, 1};
  uint8_t ReglageGlobal1 = 0;
  int32_t ReglageGlobal2 = 0;
  int32_t ReglageGlobal3 = 0;
  std::array<std::string, 3> NomsJeuxCouleurs;
  std::array<uint8_t, 6> DrapeauxOccupation{};

  uint8_t& D(int n) { return ReglagesOccupation.at(static_cast<size_t>(n - 1)); }
};

// The base's record; the current base's.
TReglagesGlobauxUtilisateur& ReglagesGlobauxDe(TSupNetBase* base);
TReglagesGlobauxUtilisateur& GetReglagesGlobaux();

}  // namespace tq
