// The command line of a child that a test runs through the shell (python3,
// node): the child gets the caller's PATH, to find its interpreter, a home in
// the test's temporary folder and a fixed locale, and nothing else of the
// caller's environment, so that a setting of the caller's (NODE_OPTIONS,
// NODE_EXTRA_CA_CERTS, PYTHONPATH...) changes nothing. Test support only.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tq {

inline std::string CommandeEnfant(const std::string& commande) {
  const char* path = std::getenv("PATH");
  return "env -i PATH='" + std::string(path ? path : "/usr/bin:/bin") + "' HOME='" + ::testing::TempDir() +
         "' LC_ALL=C.UTF-8 " + commande;
}

// What a child run through the shell writes on its standard output; false
// when it cannot be started.
inline bool SortieEnfant(const std::string& commande, std::string& sortie) {
  FILE* p = popen(commande.c_str(), "r");
  if (!p) return false;
  char t[4096];
  for (size_t n; (n = std::fread(t, 1, sizeof t, p)) > 0;) sortie.append(t, n);
  pclose(p);
  return true;
}

// A line of a child's output cut at each tab.
inline std::vector<std::string> ChampsTabules(const std::string& ligne) {
  std::vector<std::string> champs(1);
  for (char c : ligne) {
    if (c == '\t')
      champs.emplace_back();
    else
      champs.back() += c;
  }
  return champs;
}

// Pairs of hexadecimal digits back to their bytes.
inline std::string DepuisHexa(const std::string& h) {
  std::string r;
  for (size_t i = 0; i + 1 < h.size(); i += 2) r += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  return r;
}

}  // namespace tq
