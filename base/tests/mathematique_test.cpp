#include "base/valeurs/mathematique.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/tests/reference_python.h"

namespace tq {
namespace {

using M = TMethodesMathematique;

TEST(Additionner, FollowsTheStepsExactly) {
  struct Cas {
    int32_t x, a, attendu;
    bool resultat;
  };
  const int32_t P = M::kPlusInfini, N = M::kMoinsInfini;
  const Cas cas[] = {
      // 1. An infinite x stays, whatever a is.
      {P, 5, P, false},
      {P, N, P, false},
      {N, 5, N, true},
      {N, P, N, true},
      // 2. An infinite a replaces x.
      {5, P, P, false},
      {5, N, N, true},
      {-5, P, P, false},
      // 3. Finite sums.
      {2, 3, 5, false},
      {-2, -3, -5, false},
      {7, -10, -3, false},
      {P - 647, 1000, P, false},  // positive overflow: plus infinity
      {P - 647, 647, P, false},   // exactly the top: plus infinity by the sum itself
      {P - 647, 646, P - 1, false},
      {N + 647, -1000, -2147483646, true},  // negative overflow: smallest finite value
      {N + 647, -647, -2147483646, true},   // a sum of exactly minus infinity saturates too
      {N + 647, -646, -2147483646, false},  // the smallest finite value by the sum itself
      {-2147483646, -2147483646, -2147483646, true},
      {INT32_MIN, 1, INT32_MIN + 1, false},
      {INT32_MIN, -1, -2147483646, true},
      {0, INT32_MIN, INT32_MIN, false},
      {0, 0, 0, false},
  };
  for (const auto& c : cas) {
    int32_t x = c.x;
    EXPECT_EQ(M::Additionner(x, c.a), c.resultat) << c.x << " + " << c.a;
    EXPECT_EQ(x, c.attendu) << c.x << " + " << c.a;
  }
}

TEST(Crc, KnownValues) {
  EXPECT_EQ(M::Crc16("123456789", 9), 0xBB3D);
  EXPECT_EQ(M::Crc32("123456789", 9), 0x2DFD2D88u);
  EXPECT_EQ(M::Crc16("", 0), 0);
  EXPECT_EQ(M::Crc32("", 0), 0u);
  EXPECT_EQ(M::Crc32(nullptr, 0), 0u);
  EXPECT_EQ(M::Crc32Chaine(""), 0u);
  // "A" as UTF-16 is 41 00.
  EXPECT_EQ(M::Crc32Chaine("A"), M::Crc32("A\0", 2));
  EXPECT_EQ(M::Crc32Chaine("€"), M::Crc32("\xAC\x20", 2));
}

TEST(Crc, RandomBuffersAgreeWithPython) {
  std::mt19937 rng(42);
  std::vector<std::string> buffers;
  std::string entree;
  for (int i = 0; i < 300; ++i) {
    std::string b(rng() % (i < 10 ? 3 : 600), '\0');
    for (char& c : b) c = static_cast<char>(rng());
    if (i % 2) {  // without the bytes Python's cp1252 leaves undefined
      for (char& c : b)
        if (c == '\x81' || c == '\x8D' || c == '\x8F' || c == '\x90' || c == '\x9D') c = 'x';
    }
    buffers.push_back(b);
    char hex[3];
    for (char c : b) std::snprintf(hex, sizeof hex, "%02x", static_cast<uint8_t>(c)), entree += hex;
    entree += '\n';
  }
  std::vector<std::string> lignes = LignesPython("crc.py", "", entree);
  ASSERT_EQ(lignes.size(), buffers.size());
  for (size_t i = 0; i < buffers.size(); ++i) {
    unsigned crc16, crc32;
    char texte[16];
    ASSERT_EQ(std::sscanf(lignes[i].c_str(), "%x %x %15s", &crc16, &crc32, texte), 3) << lignes[i];
    const std::string& b = buffers[i];
    EXPECT_EQ(M::Crc16(b.data(), b.size()), crc16) << i;
    EXPECT_EQ(M::Crc32(b.data(), b.size()), crc32) << i;
    if (std::string(texte) != "-") {
      EXPECT_EQ(M::Crc32Chaine(b), std::stoul(texte, nullptr, 16)) << i;
    }
  }
}

}  // namespace
}  // namespace tq
