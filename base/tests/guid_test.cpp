/*
 * Checks TGUID against literals with known values and against a sort made by a Python script. The
 * text and byte forms go through a round trip back to TGUID, then the comparison functions are
 * tried on pairs chosen for the sign of bytes 8 to 15. The last test hands generated ids over as
 * text and compares both orders position by position.
 */
#include "base/core/guid.h"

#include <gtest/gtest.h>

#include "base/tests/reference_python.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace tq {
namespace {

TEST(Guid, ParsesAndPrintsInRegistryForm) {
  constexpr TGUID g = TGUID::Lire("{9F05F894-1D75-4419-9290-49726A62FAA8}");
  EXPECT_EQ(g.D1, 0x9F05F894u);
  EXPECT_EQ(g.D4[7], 0xA8);
  EXPECT_EQ(g.VersChaine(), "{9F05F894-1D75-4419-9290-49726A62FAA8}");
  TGUID lu;
  ASSERT_TRUE(TGUID::DepuisChaine("{9f05f894-1d75-4419-9290-49726a62faa8}", lu));
  EXPECT_TRUE(GuidEgal(lu, g));
  // The last group is one digit short here; the next text has the right length but ends in G, no
  // hexadecimal digit.
  EXPECT_FALSE(TGUID::DepuisChaine("{9F05F894-1D75-4419-9290-49726A62FAA}", lu));
  EXPECT_FALSE(TGUID::DepuisChaine("{9F05F894-1D75-4419-9290-49726A62FAAG}", lu));
  uint8_t o[16];
  g.VersOctets(o);
  // D1 is laid out low byte first: 0x9F05F894 gives 94 at index 0 and 9F at index 3.
  EXPECT_EQ(o[0], 0x94);
  EXPECT_EQ(o[3], 0x9F);
  EXPECT_TRUE(GuidEgal(TGUID::DepuisOctets(o), g));
}

TEST(Guid, OrderUsesHighBytesAsSignedFirst) {
  TGUID a = TGUID::Lire("{00000001-0000-0000-0000-000000000000}");
  TGUID b = TGUID::Lire("{00000002-0000-0000-0000-000000000000}");
  EXPECT_EQ(ComparerGuid(a, b), -1);
  // Byte 15 = 0x80 makes bytes 8..15 negative: before everything positive,
  // whatever the first eight bytes say.
  TGUID negatif = TGUID::Lire("{FFFFFFFF-0000-0000-0000-000000000080}");
  TGUID positif = TGUID::Lire("{00000000-0000-0000-0100-000000000000}");
  EXPECT_EQ(ComparerGuid(negatif, positif), -1);
  EXPECT_TRUE(GuidInferieur(negatif, positif));
  EXPECT_TRUE(GuidDifferent(negatif, positif));
  EXPECT_EQ(ComparerGuid(a, a), 0);
}

// The sort agrees with an independent key computed by Python.
TEST(Guid, SortAgreesWithPythonKey) {
  std::mt19937_64 rng(7);
  std::vector<TGUID> guids;
  std::string entree;
  for (int i = 0; i < 200; ++i) {
    uint8_t o[16];
    // Every third id takes bytes from 0 to 2, so its byte 15 stays below 0x80 and its upper half
    // is not negative; the others may have either sign.
    for (auto& x : o) x = static_cast<uint8_t>(rng() % (i % 3 == 0 ? 3 : 256));
    guids.push_back(TGUID::DepuisOctets(o));
    entree += guids.back().VersChaine() + "\n";
  }
  std::sort(guids.begin(), guids.end(), GuidInferieur);
  std::vector<std::string> tries = LignesPython("guid_order.py", "", entree);
  ASSERT_EQ(tries.size(), guids.size());
  for (size_t i = 0; i < tries.size(); ++i) {
    TGUID attendu;
    ASSERT_TRUE(TGUID::DepuisChaine(tries[i], attendu));
    EXPECT_EQ(ComparerGuid(guids[i], attendu), 0) << i;
  }
}

}  // namespace
}  // namespace tq
