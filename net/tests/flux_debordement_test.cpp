/*
 * Checks a stream that holds its bytes in memory up to a limit and moves to a file beyond it. Each
 * test gives it a callback naming the folder and a limit, then writes or resizes and checks the
 * size and where the bytes are. The folder path is unique to the process and the test, so parallel
 * runs do not meet, and TearDown removes it.
 */
#include "net/client_serveur/flux_debordement.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tq {
namespace {

// The same seed gives the same bytes. They come from bits 23 to 30 of the state, because the low
// bits of such a generator repeat after short cycles.
std::string OctetsFluxDebordement(size_t n, uint32_t graine) {
  std::string s(n, '\0');
  for (auto& c : s) {
    graine = graine * 1103515245u + 12345u;
    c = static_cast<char>(graine >> 23);
  }
  return s;
}

class FluxDebordement : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier_ = ::testing::TempDir() + "debordement-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override { std::filesystem::remove_all(dossier_); }
  std::string dossier_;
};

TEST_F(FluxDebordement, MemoireJusquAuSeuilPuisFichierSansNom) {
  struct Cas {
    size_t taille;
    bool fichier;
  };
  // The limit itself still fits in memory: in pieces of 300, 1000 bytes end with 900 + 100 and
  // stay, while 1001 end with 900 + 101 and spill.
  for (const Cas& c : {Cas{0, false}, Cas{1000, false}, Cas{1001, true}, Cas{100000, true}}) {
    TFluxDebordement f([this] { return dossier_; }, 1000);
    const std::string ecrit = OctetsFluxDebordement(c.taille, 7);
    // In pieces that straddle the threshold.
    for (size_t i = 0; i < ecrit.size(); i += 300)
      f.WriteBuffer(ecrit.data() + i, static_cast<int32_t>(std::min<size_t>(300, ecrit.size() - i)));
    EXPECT_EQ(f.EnFichier(), c.fichier) << c.taille;
    EXPECT_EQ(f.GetSize(), static_cast<int64_t>(c.taille));
    f.SetPosition(0);
    std::string lu(c.taille, '\0');
    if (c.taille) f.ReadBuffer(lu.data(), static_cast<int32_t>(lu.size()));
    EXPECT_TRUE(lu == ecrit) << c.taille;
    char octet;
    EXPECT_EQ(f.Read(&octet, 1), 0);
    // Nothing visible in the folder.
    if (c.fichier) {
      // is_empty throws on a missing path, so the stream must have created the folder by now.
      EXPECT_TRUE(std::filesystem::is_empty(dossier_));
    }
  }
}

TEST_F(FluxDebordement, TailleFixeeDAvanceEtEcritureEnPlace) {
  TFluxDebordement f([this] { return dossier_; }, 1000);
  // The size alone crosses the limit, before a byte is written.
  f.SetSize(5000);
  EXPECT_TRUE(f.EnFichier());
  EXPECT_EQ(f.GetSize(), 5000);
  f.SetPosition(4990);
  f.WriteBuffer("0123456789", 10);
  EXPECT_EQ(f.GetSize(), 5000);
  char fin[10], debut[4];
  f.SetPosition(4990);
  f.ReadBuffer(fin, 10);
  EXPECT_EQ(std::string(fin, 10), "0123456789");
  f.SetPosition(0);
  f.ReadBuffer(debut, 4);
  EXPECT_EQ(std::string(debut, 4), std::string(4, '\0'));
  EXPECT_EQ(f.Seek(-10, soEnd), 4990);
}

TEST_F(FluxDebordement, DossierImpossible) {
  // A folder under a plain file cannot be made.
  std::filesystem::create_directories(dossier_);
  const std::string fichier = dossier_ + "/fichier";
  FILE* p = std::fopen(fichier.c_str(), "w");
  ASSERT_TRUE(p);
  std::fclose(p);
  TFluxDebordement f([&] { return fichier + "/dessous"; }, 10);
  f.WriteBuffer("abc", 3);
  // 3 + 10 = 13 bytes exceed the limit of 10, so this write needs the file, and its failure must
  // not count any new byte.
  EXPECT_THROW(f.WriteBuffer("0123456789", 10), EFCreateError);
  EXPECT_THROW(f.SetSize(100), EFCreateError);
  // Still whole in memory.
  EXPECT_FALSE(f.EnFichier());
  EXPECT_EQ(f.GetSize(), 3);
}

}  // namespace
}  // namespace tq
