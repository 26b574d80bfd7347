// The tag of failures after which the server must stop (a base file that can
// no longer be written, for instance). The exception class that carries it
// lives with the network orders; the reading of received records only asks
// for the tag, so that such a failure is not swallowed with the others but
// reaches the run loop.
#pragma once

#include <exception>

#include "base/core/interface.h"

namespace tq {

// Has no operation: supporting it is the whole message.
struct IArretServeurNecessaire : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{511D0675-E0BC-4961-9430-12E78C7B8C2E}");
};

// Whether e is one of our interfaced exceptions and carries the tag.
inline bool EstArretServeurNecessaire(const std::exception& e) {
  auto* objet = dynamic_cast<const IInterface*>(&e);
  return objet && Supporte(const_cast<IInterface*>(objet), IArretServeurNecessaire::IID);
}

// The same for a caught exception; false for an empty one or one that is not
// a std::exception.
bool EstArretServeurNecessaire(const std::exception_ptr& e);

}  // namespace tq
