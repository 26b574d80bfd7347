// The read-only mapping of a file: its bytes where they lie, the same bytes
// after its read part left memory, after the descriptor closed and after
// the file was replaced by renaming; zeros and a mark, not SIGBUS, past the
// end of a file truncated under it; nothing mapped where nothing can be.
#include "platform/fichiers/projection_lecture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

std::string OctetsProjetes(const TProjectionLecture& p) { return std::string(p.Octets(), static_cast<size_t>(p.Taille())); }

TEST(ProjectionLecture, LesOctetsDuFichierRestentLesMemesCommeIlsSontLus) {
  TDossierTemporaire dossier("projection");
  const std::string nom = dossier.Chemin() + "/donnees";
  std::string octets;
  for (int i = 0; i < 3 * 4096 + 123; ++i) octets += static_cast<char>(i * 7 % 251);
  std::ofstream(nom, std::ios::binary) << octets;
  const int fd = ::open(nom.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  TProjectionLecture p(fd, static_cast<int64_t>(octets.size()));
  ::close(fd);
  ASSERT_NE(p.Octets(), nullptr);
  EXPECT_EQ(OctetsProjetes(p), octets);
  // Replaced by renaming: the mapping keeps the bytes it was made on.
  std::ofstream(nom + ".tmp", std::ios::binary) << std::string(octets.size(), 'x');
  ASSERT_EQ(std::rename((nom + ".tmp").c_str(), nom.c_str()), 0);
  for (int64_t position : {int64_t{0}, int64_t{100}, int64_t{4096}, int64_t{2 * 4096 + 5}, int64_t{1} << 40}) {
    p.OublierAvant(position);
    EXPECT_EQ(OctetsProjetes(p), octets) << position;
  }
}

TEST(ProjectionLecture, UnFichierTronqueParUnAutreSeLitEnZerosEtLeDit) {
  TDossierTemporaire dossier("projection_tronquee");
  const std::string nom = dossier.Chemin() + "/donnees";
  const std::string octets(3 * 4096 + 123, 'a');
  std::ofstream(nom, std::ios::binary) << octets;
  const int fd = ::open(nom.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  TProjectionLecture p(fd, static_cast<int64_t>(octets.size()));
  ::close(fd);
  ASSERT_NE(p.Octets(), nullptr);
  EXPECT_EQ(p.Octets()[0], 'a');
  EXPECT_FALSE(p.Tronquee());
  ASSERT_EQ(::truncate(nom.c_str(), 4096), 0);
  // Past the new end: zeros, never SIGBUS.
  const std::string lus = OctetsProjetes(p);
  EXPECT_TRUE(p.Tronquee());
  EXPECT_EQ(lus.substr(0, 4096), octets.substr(0, 4096));
  EXPECT_EQ(lus.substr(4096), std::string(octets.size() - 4096, '\0'));
  // Another mapping is not concerned.
  const int fd2 = ::open(nom.c_str(), O_RDONLY);
  TProjectionLecture autre(fd2, 4096);
  ::close(fd2);
  EXPECT_EQ(autre.Octets()[0], 'a');
  EXPECT_FALSE(autre.Tronquee());
}

TEST(ProjectionLecture, RienNEstProjeteSansFichierNiOctets) {
  TDossierTemporaire dossier("projection_vide");
  const std::string nom = dossier.Chemin() + "/vide";
  std::ofstream(nom, std::ios::binary) << "";
  const int fd = ::open(nom.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  struct TCas {
    int fd;
    int64_t taille;
  };
  for (const TCas& c : {TCas{-1, 10}, TCas{fd, 0}, TCas{fd, -5}}) {
    TProjectionLecture p(c.fd, c.taille);
    EXPECT_EQ(p.Octets(), nullptr) << c.fd << " " << c.taille;
    p.OublierAvant(100);
  }
  ::close(fd);
}

}  // namespace
}  // namespace tq
