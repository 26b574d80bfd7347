// The command line of a child that a test runs through the shell (python3,
// node): the child gets the caller's PATH, to find its interpreter, a home in
// the test's temporary folder and a fixed locale, and nothing else of the
// caller's environment, so that a setting of the caller's (NODE_OPTIONS,
// NODE_EXTRA_CA_CERTS, PYTHONPATH...) changes nothing. Test support only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tq {

inline std::string CommandeEnfant(const std::string& commande) {
  const char* path = std::getenv("PATH");
  return "env -i PATH='" + std::string(path ? path : "/usr/bin:/bin") + "' HOME='" + ::testing::TempDir() +
         "' LC_ALL=C.UTF-8 " + commande;
}

}  // namespace tq
