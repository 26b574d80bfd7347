// The daily and weekly maxima of the current subject (counted in grid
// places) as duration texts, for the subjects port of the published service.
#pragma once

#include <string>

namespace tq {

// decimal: decimal hours with "," ("1,50"); otherwise hours, unite (the
// translation of "SupConstH" when empty) and two-digit minutes. chiffreEnTete:
// the hours with the mask "#0", else "0". A subject without maximum, or no
// current subject, gives the text of 0.
std::string TexteMHJMatiereCourante(bool decimal, bool chiffreEnTete, const std::string& unite);
std::string TexteMHHMatiereCourante(bool decimal, bool chiffreEnTete, const std::string& unite);
inline std::string TexteMaxHeuresJourMatiere(bool decimal, bool chiffreEnTete, const std::string& unite) {
  return TexteMHJMatiereCourante(decimal, chiffreEnTete, unite);
}
inline std::string TexteMaxHeuresHebdoMatiere(bool decimal, bool chiffreEnTete, const std::string& unite) {
  return TexteMHHMatiereCourante(decimal, chiffreEnTete, unite);
}

}  // namespace tq
