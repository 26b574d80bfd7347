/*
 * Checks the two ways of writing a whole file: one replaces what is there, the other creates and
 * refuses an existing name. Both must report failure through their result and leave no stray file
 * beside the target.
 */
#include "platform/fichiers/ecriture_atomique.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tq {
namespace {

std::string Lire(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(EcritureAtomique, ReplacesContentKeepsModeLeavesNoTemporary) {
  std::string dossier = ::testing::TempDir() + "atomique";
  ::mkdir(dossier.c_str(), 0700);
  std::string chemin = dossier + "/f.xml";
  ASSERT_TRUE(EcrireFichierAtomique(chemin, "un"));
  ::chmod(chemin.c_str(), 0640);
  // The length is explicit because the text holds a NUL: 4 + 1 + 5 = 10 bytes.
  ASSERT_TRUE(EcrireFichierAtomique(chemin, std::string("deux\0trois", 10)));
  EXPECT_EQ(Lire(chemin), std::string("deux\0trois", 10));
  struct stat st;
  ASSERT_EQ(::stat(chemin.c_str(), &st), 0);
  // The replacement must take over the mode set by chmod above, not that of a newly created file.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Counts the entries not starting with a dot; only f.xml may remain.
  int n = 0;
  DIR* d = ::opendir(dossier.c_str());
  while (dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') ++n;
  ::closedir(d);
  EXPECT_EQ(n, 1);
}

TEST(EcritureAtomique, ReportsFailureWithMessage) {
  std::string erreur;
  EXPECT_FALSE(EcrireFichierAtomique("/nonexistent-folder/x", "a", &erreur));
  EXPECT_NE(erreur.find("/nonexistent-folder/x"), std::string::npos);
}

TEST(EcritureAtomique, ExclusiveCreationNeverReplaces) {
  std::string dossier = ::testing::TempDir() + "exclusif";
  ::mkdir(dossier.c_str(), 0700);
  // The folder's name is fixed, so a key left by an earlier run is removed first, or the first
  // creation would be refused.
  std::string chemin = dossier + "/cle";
  ::unlink(chemin.c_str());
  // Starts at true so that the false expected below proves the call wrote it.
  bool existait = true;
  ASSERT_TRUE(CreerFichierExclusif(chemin, "premier", &existait));
  EXPECT_FALSE(existait);
  struct stat st;
  ASSERT_EQ(::stat(chemin.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string erreur;
  EXPECT_FALSE(CreerFichierExclusif(chemin, "second", &existait, &erreur));
  EXPECT_TRUE(existait);
  EXPECT_EQ(Lire(chemin), "premier");
  int n = 0;
  DIR* d = ::opendir(dossier.c_str());
  while (dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') ++n;
  ::closedir(d);
  EXPECT_EQ(n, 1);  // no temporary left behind
  EXPECT_FALSE(CreerFichierExclusif("/nonexistent-folder/x", "a", &existait, &erreur));
  // The call failed, but not because of an existing file: the flag, still true from the refusal
  // above, must be reset.
  EXPECT_FALSE(existait);
}

}  // namespace
}  // namespace tq
