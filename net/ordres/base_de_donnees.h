// IBaseDeDonnees: what the protocol layer asks of a local base (the replica
// implements it): whether it works locally, so that its requests run here
// instead of on the server.
#pragma once

#include "base/core/interface.h"

namespace tq {

struct IBaseDeDonnees : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{1BACC77D-01BF-4F8F-9AB9-72C21E996D57}");
  // True for a base of a non-zero index, or inside a local transaction.
  virtual bool EstLocale() = 0;
  virtual bool EstEnTransaction() = 0;
};

}  // namespace tq
