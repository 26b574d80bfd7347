// The message of the remote exception that f raises, for the tests of the
// service's failures. Test support only.
#pragma once

#include <string>

#include "platform/soap/remotable_exception.h"

namespace tq::essai {

template <class F>
std::string FauteVrex(F&& f) {
  try {
    f();
  } catch (const ERemotableException& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

}  // namespace tq::essai
