/*
 * Checks where the user's configuration folder is looked for and how nested folders are made,
 * using the process's real environment and file system.
 */
#include "platform/dossiers/dossiers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace tq {
namespace {

TEST(Dossiers, ConfigurationFolderFromXdgThenHome) {
  // Copied into strings, because the setenv calls below may invalidate the pointers from getenv.
  std::string ancienXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  std::string ancienHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  EXPECT_EQ(DossierConfigurationUtilisateur(), "/x/conf/tavernoquilix");
  ::setenv("XDG_CONFIG_HOME", "relatif", 1);  // not absolute: ignored
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(DossierConfigurationUtilisateur(), "/home/u/.config/tavernoquilix");
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  // With neither variable the answer is empty, not a relative path.
  EXPECT_EQ(DossierConfigurationUtilisateur(), "");
  if (!ancienXdg.empty()) ::setenv("XDG_CONFIG_HOME", ancienXdg.c_str(), 1);
  if (!ancienHome.empty()) ::setenv("HOME", ancienHome.c_str(), 1);
}

TEST(Dossiers, CreatesNestedFoldersAndRefusesAFile) {
  std::string base = ::testing::TempDir() + "dossiers/a/b";
  ASSERT_TRUE(CreerDossiers(base));
  // A folder that already exists counts as success.
  EXPECT_TRUE(CreerDossiers(base));
  struct stat st;
  ASSERT_EQ(::stat(base.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  std::string erreur;
  // /proc/version is a regular file, so nothing can be created beneath it, even by root.
  EXPECT_FALSE(CreerDossiers("/proc/version/x", &erreur));
  EXPECT_FALSE(erreur.empty());
}

}  // namespace
}  // namespace tq
