// Bytes as upper-case hexadecimal pairs separated by blanks ("02 41 42"),
// for comparing written streams with the documented layouts. Test support only.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tq {

inline std::string Hex(std::string_view octets) {
  std::string r;
  char b[4];
  for (unsigned char c : octets) {
    std::snprintf(b, sizeof b, "%02X ", c);
    r += b;
  }
  if (!r.empty()) r.pop_back();
  return r;
}

}  // namespace tq
