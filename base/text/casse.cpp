/*
 * Maps each byte through the 1252 case tables into a copy of equal length.
 */
#include "base/text/casse.h"

namespace tq {

std::string MajusculesAnsi(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = MajusculeAnsi(c);
  return r;
}

std::string MinusculesAnsi(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = MinusculeAnsi(c);
  return r;
}

}  // namespace tq
