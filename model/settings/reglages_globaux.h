// The settings of the user parameters stream that live beside the user's
// settings object, in the base's context: the occupation display settings
// D1 to D12, D22 and D23 (D13 to D21 are the occupation totals' own), the
// family display settings, three settings of no other home, the names of
// the colour schemes of the three skinned areas and the six flags of the
// occupation computations; and the stored version of the last stream read
// and the default duration format. A fresh record holds the defaults, but
// for the occupation display settings, which are 0 until read (a 0 among
// D1 to D12 stands for its default when the header is written).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/version/version.h"

namespace tq {

class TSupNetBase;

inline constexpr int kNombreReglagesOccupation = 23;
inline constexpr int kNombreReglagesFamilles = 7;

struct TReglagesGlobauxUtilisateur {
  // D1 to D23 at indexes 0 to 22.
  std::array<uint8_t, kNombreReglagesOccupation> ReglagesOccupation{};
  // By family genre.
  std::array<int32_t, kNombreReglagesFamilles> ReglagesFamilles{1, 1, 1, 1, 1, 1, 1};
  uint8_t ReglageGlobal1 = 0;
  int32_t ReglageGlobal2 = 0;
  int32_t ReglageGlobal3 = 0;
  std::array<std::string, 3> NomsJeuxCouleurs;
  std::array<uint8_t, 6> DrapeauxOccupation{};

  uint8_t& D(int n) { return ReglagesOccupation.at(static_cast<size_t>(n - 1)); }
};

// The base's record, made on first use (that of no base for none); the
// current base's.
TReglagesGlobauxUtilisateur& ReglagesGlobauxDe(TSupNetBase* base);
TReglagesGlobauxUtilisateur& GetReglagesGlobaux();
// The family display settings, by family genre.
inline std::array<int32_t, kNombreReglagesFamilles>& ReglagesFamilles() { return GetReglagesGlobaux().ReglagesFamilles; }

// The stored version of the last user parameters stream read: it governs
// the readers of the print settings called during the read.
TypeVersion& VersionParametresUtilisateurDe(TSupNetBase* base);
TypeVersion& GetVersionParametresUtilisateur();
// The display format of weighting durations when none is asked (never 0
// once read).
uint8_t& FormatDureeParDefautDe(TSupNetBase* base);
uint8_t& GetFormatDureeParDefaut();

}  // namespace tq
