/*
 * Checks deflating and inflating against Python's zlib in both directions, then against each other
 * on damaged, cut and piecemeal streams. The streaming classes must agree with the one-call
 * functions, even when one deflater serves several streams. Inflating is bounded by a size the
 * caller gives.
 */
#include "platform/compression/compression.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/tests/reference_python.h"
#include "net/tests/communication_essai.h"

namespace tq {
namespace {

std::vector<uint8_t> Echantillon() {
  std::mt19937 g(3);
  std::vector<uint8_t> v(100000);
  // The fixed seed gives the same bytes on each run. One byte in seven is random and the rest run
  // through a to m, so the data compresses only in part: index 7 is random, index 8 is i.
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i % 7 == 0 ? g() : 'a' + i % 13);
  return v;
}

TEST(Compression, AccordAvecZlibDePython) {
  const auto clair = Echantillon();
  std::vector<uint8_t> z, relu;
  ASSERT_TRUE(Deflater(clair.data(), clair.size(), z));
  auto lignes = LignesPython("zlib_ref.py", "inflate", Hexa(z), "net/tests/tools");
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_EQ(lignes[0], Hexa(clair));

  lignes = LignesPython("zlib_ref.py", "deflate", Hexa(clair), "net/tests/tools");
  ASSERT_EQ(lignes.size(), 1u);
  auto deZlib = Octets(lignes[0]);
  ASSERT_TRUE(Inflater(deZlib.data(), deZlib.size(), clair.size(), relu));
  EXPECT_EQ(relu, clair);
  // One byte short of the cap refuses.
  EXPECT_FALSE(Inflater(deZlib.data(), deZlib.size(), clair.size() - 1, relu));
}

TEST(Compression, FluxEndommagesEtMorceaux) {
  const auto clair = Echantillon();
  std::vector<uint8_t> z, relu;
  ASSERT_TRUE(Deflater(clair.data(), clair.size(), z));
  EXPECT_FALSE(Inflater(z.data(), z.size() - 1, clair.size(), relu));  // cut short
  auto abime = z;
  abime[z.size() / 2] ^= 0x55;
  EXPECT_FALSE(Inflater(abime.data(), abime.size(), clair.size(), relu));
  EXPECT_FALSE(Inflater(z.data() + 2, z.size() - 2, clair.size(), relu));  // no header
  std::vector<uint8_t> vide;
  // An empty input holds no finished stream, so it is refused rather than read as an empty result.
  EXPECT_FALSE(Inflater(vide.data(), 0, 10, relu));

  // Piece by piece, one deflater serving two streams.
  TDeflateur d;
  // The second turn starts without Reinitialiser, so Terminer itself must leave d ready for a new
  // stream. The 100000 bytes go in as 128 pieces of 777 and one of 544.
  for (int tour = 0; tour < 2; ++tour) {
    std::vector<uint8_t> morceaux;
    for (size_t i = 0; i < clair.size(); i += 777)
      ASSERT_TRUE(d.Ajouter(clair.data() + i, std::min<size_t>(777, clair.size() - i), morceaux));
    ASSERT_TRUE(d.Terminer(morceaux));
    TInflateur inf(clair.size());
    relu.clear();
    for (size_t i = 0; i < morceaux.size(); ++i) ASSERT_TRUE(inf.Ajouter(&morceaux[i], 1, relu));
    EXPECT_TRUE(inf.Termine());
    EXPECT_EQ(relu, clair);
  }
}

// Streams that inflate to far more than their own size, read whole and a
// byte at a time; a deflater that served other streams (reset or not) gives
// the bytes of a fresh one.
TEST(Compression, ForteExpansionEtDeflateurReutilise) {
  const std::vector<std::vector<uint8_t>> clairs = {
      std::vector<uint8_t>(1 << 20, 0), std::vector<uint8_t>(70000, 'x'), std::vector<uint8_t>(15, 7), {}};
  TDeflateur reutilise;
  std::vector<uint8_t> jete;
  ASSERT_TRUE(reutilise.Ajouter("entame", 6, jete));  // left unfinished
  for (const auto& clair : clairs) {
    SCOPED_TRACE(clair.size());
    std::vector<uint8_t> z, relu, encore;
    ASSERT_TRUE(Deflater(clair.data(), clair.size(), z));
    // On the first turn this drops the six bytes of the unfinished stream, which would otherwise
    // come before the data.
    reutilise.Reinitialiser();
    ASSERT_TRUE(reutilise.Ajouter(clair.data(), clair.size(), encore) && reutilise.Terminer(encore));
    EXPECT_EQ(encore, z);
    ASSERT_TRUE(Inflater(z.data(), z.size(), clair.size(), relu));
    EXPECT_EQ(relu, clair);
    TInflateur inf(clair.size());
    relu.clear();
    for (size_t i = 0; i < z.size(); ++i) ASSERT_TRUE(inf.Ajouter(&z[i], 1, relu));
    EXPECT_TRUE(inf.Termine());
    EXPECT_EQ(relu, clair);
    // For the empty input, size() - 1 would wrap to the largest size_t and the limit would refuse
    // nothing.
    if (!clair.empty()) { EXPECT_FALSE(Inflater(z.data(), z.size(), clair.size() - 1, relu)); }
  }
}

}  // namespace
}  // namespace tq
