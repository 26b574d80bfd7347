/*
 * Checks the chunked byte buffer against vectors of known bytes: first reads that cross chunks and
 * can be undone, then sharing of a chunk by small appends, then transfers with a socket.
 * TSocketEssai plays that socket in memory, so a test decides how much each write accepts. Bytes
 * sent collect in Recu, where they can be compared with the source, and bytes placed in EnAttente
 * are what the buffer receives.
 */
#include "net/protocole/buffer_dynamique.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace tq {
namespace {

// Takes at most `accepte` bytes per write, then nothing once `plein`.
class TSocketEssai : public ISocketFlux {
 public:
  std::vector<uint8_t> Recu;
  std::vector<uint8_t> EnAttente;
  size_t Accepte = SIZE_MAX;
  size_t Plafond = SIZE_MAX;

  size_t OctetsEnAttente() override { return EnAttente.size(); }
  size_t Recevoir(uint8_t* d, size_t n) override {
    n = std::min(n, EnAttente.size());
    std::copy_n(EnAttente.begin(), n, d);
    EnAttente.erase(EnAttente.begin(), EnAttente.begin() + static_cast<long>(n));
    return n;
  }
  size_t Envoyer(const uint8_t* o, size_t n) override {
    // Recu counts towards Plafond, so Plafond must not be below Recu.size(), or the unsigned
    // subtraction wraps. With 700 bytes taken and Plafond at 1500, 800 more are accepted.
    n = std::min({n, Accepte, Plafond - Recu.size()});
    Recu.insert(Recu.end(), o, o + n);
    return n;
  }
};

// The values wrap after 255, so Suite(5000) repeats every 256 bytes.
std::vector<uint8_t> Suite(size_t n, uint8_t debut = 0) {
  std::vector<uint8_t> v(n);
  std::iota(v.begin(), v.end(), debut);
  return v;
}

TEST(BufferDynamique, LecturesAcrossChunksEtMarquage) {
  TBufferDynamique b;
  EXPECT_TRUE(b.EstVide());
  b.Ajouter(nullptr, 0);
  EXPECT_EQ(b.NombreMorceaux(), 0u);
  const auto a = Suite(5000), c = Suite(10, 100);
  b.Ajouter(a.data(), a.size());
  b.Ajouter(c.data(), c.size());
  EXPECT_EQ(b.TailleDisponible(), 5010u);

  std::vector<uint8_t> lu(5005);
  // One byte more than the 5010 available must fail without a partial copy: lu has room for only
  // 5005 bytes.
  EXPECT_FALSE(b.Lire(lu.data(), 5011));
  b.Marquer();
  ASSERT_TRUE(b.Lire(lu.data(), 5005));
  EXPECT_TRUE(std::equal(a.begin(), a.end(), lu.begin()));
  // Index 5004 is the fifth byte of c, which starts at 100, hence 104.
  EXPECT_EQ(lu[5004], 104);
  b.RevenirAuMarquage();
  EXPECT_EQ(b.TailleDisponible(), 5010u);
  ASSERT_TRUE(b.Lire(lu.data(), 5005));
  b.ValiderLecture();
  EXPECT_EQ(b.NombreMorceaux(), 1u);  // the first chunk was read past and freed
  std::vector<uint8_t> fin(5);
  ASSERT_TRUE(b.Lire(fin.data(), 5));
  EXPECT_EQ(fin, Suite(5, 105));
  b.ValiderLecture();
  EXPECT_TRUE(b.EstVide());
  EXPECT_EQ(b.NombreMorceaux(), 0u);
}

TEST(BufferDynamique, PetitsAjoutsPartagentUnMorceau) {
  TBufferDynamique b;
  for (uint8_t i = 0; i < 100; ++i) b.Ajouter(&i, 1);
  EXPECT_EQ(b.NombreMorceaux(), 1u);
  std::vector<uint8_t> lu(100);
  ASSERT_TRUE(b.Lire(lu.data(), 100));
  EXPECT_EQ(lu, Suite(100));
}

TEST(BufferDynamique, SocketLenteEtPleine) {
  TBufferDynamique b;
  const auto a = Suite(200000);
  b.Ajouter(a.data(), a.size());
  TSocketEssai s;
  s.Accepte = 700;
  EXPECT_EQ(b.EnvoyerVersSocket(s), 700u);  // stops at the first short write
  EXPECT_EQ(b.TailleDisponible(), a.size() - 700);
  s.Accepte = SIZE_MAX;
  s.Plafond = 1500;
  EXPECT_EQ(b.EnvoyerVersSocket(s), 800u);  // full
  s.Plafond = SIZE_MAX;
  EXPECT_EQ(b.EnvoyerVersSocket(s), a.size() - 1500);
  EXPECT_EQ(s.Recu, a);
  EXPECT_EQ(b.NombreMorceaux(), 0u);

  s.EnAttente = Suite(30);
  EXPECT_TRUE(b.RecevoirDepuisSocket(s));
  EXPECT_FALSE(b.RecevoirDepuisSocket(s));
  EXPECT_EQ(b.TailleDisponible(), 30u);
  b.Vider();
  EXPECT_TRUE(b.EstVide());
}

}  // namespace
}  // namespace tq
