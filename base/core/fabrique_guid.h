// New GUIDs as text: random (version 4) GUIDs from the system's secure
// random source.
#pragma once

#include <string>

namespace tq {

class TWZFactoryGUID {
 public:
  // "{XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX}" in upper case; an empty text
  // when the system gives no random bytes.
  static std::string NouveauGUID();
};

}  // namespace tq
