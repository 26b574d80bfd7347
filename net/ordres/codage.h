// Random codes and passwords: texts drawn uniformly, from the system's
// secure random source, from the capital letters without G, I, L and O,
// then the digits 2345789 and the small letters of the same choice when
// asked. Without repetition when asked and the alphabet is long enough.
#pragma once

#include <cstdint>
#include <string>

namespace tq {

struct TOptionsCode {
  bool SansDoublon = false;
  bool AvecChiffres = false;
  bool AvecMinuscules = false;
};

class TCustomCodage {
 public:
  // Empty for longueur <= 0. Raises Exception when the system gives no
  // random bytes.
  static std::string GenererCode(int32_t longueur, const TOptionsCode& options);
  static std::string GenererMotDePasse(int32_t longueur, const TOptionsCode& options) {
    return GenererCode(longueur, options);
  }
};

}  // namespace tq
