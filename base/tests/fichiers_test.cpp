/*
 * Checks the file and folder helpers: wildcard masks, path composition and environment references,
 * then size, date, listing, copy and deletion on real files. The file tests share a fixture that
 * gives each one a temporary folder, where Ecrire builds a tree from relative paths and Lire reads
 * a file back. Several trees hold dot folders or links to folders beside the ordinary files, to
 * show that these are not counted, not copied, and not followed by a deletion. The last test needs
 * a file that cannot be deleted, which is obtained differently for root and for an ordinary user.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <linux/fs.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "base/fichiers/chemin.h"
#include "base/fichiers/dossier.h"
#include "base/fichiers/fichier.h"
#include "base/fichiers/masque.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

class Fichiers : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty d_, a path such as d_ + "/t" would mean /t at the root of the disk; a fatal
    // failure here keeps the test body from running.
    ASSERT_FALSE(d_.empty());
  }
  // The parent folders come first because ofstream creates none. The stream is a temporary closed
  // at the end of its statement, so the content is on disk when the method returns.
  void Ecrire(const std::string& relatif, const std::string& contenu) {
    fs::create_directories(fs::path(d_ + "/" + relatif).parent_path());
    std::ofstream(d_ + "/" + relatif) << contenu;
  }
  // A missing file gives an empty string, just like an empty one; a test that must tell them apart
  // also needs fs::exists.
  std::string Lire(const std::string& relatif) {
    std::ostringstream o;
    o << std::ifstream(d_ + "/" + relatif).rdbuf();
    return o.str();
  }
  TDossierTemporaire temporaire_{"fichiers"};
  // Initialised from temporaire_, so it must stay declared after it.
  const std::string d_ = temporaire_.Chemin();
};

// Case is ignored, accents included, "*.*" also takes names without a dot, and "*." takes only
// those. A "?" stands for exactly one character: "b?se" fails on "bas" for want of the final e. In
// "aaab" against "*a*b", the second star has to absorb the remaining letters.
TEST(Masque, WindowsMeaning) {
  const struct {
    const char *nom, *masque;
    bool oui;
  } cas[] = {
      {"base.tvq", "*.*", true},     {"sansext", "*.*", true},    {".cache", "*.*", true},
      {"base.tvq", "*.TVQ", true},   {"base.tvq.bak", "*.tvq", false}, {"base.tvq", "b?se.*", true},
      {"base", "base.*", true},      {"bas", "b?se", false},      {"base", "*.", true},
      {"base.tvq", "*.", false},     {"Été.txt", "été*", true},   {"aaab", "*a*b", true},
      {"abc", "*x*", false},         {"", "*", true},             {"x", "", false},
  };
  for (const auto& c : cas) EXPECT_EQ(CorrespondMasque(c.nom, c.masque), c.oui) << c.nom << " " << c.masque;
}

TEST(Chemin, CombineExpandAndParts) {
  std::string courant = fs::current_path().string();
  EXPECT_EQ(TPath::Combiner("/a/b/", "c"), "/a/b/c");
  EXPECT_EQ(TPath::Combiner("/a/b", "c"), "/a/b/c");
  // An empty folder stands for the current one, not for the root.
  EXPECT_EQ(TPath::Combiner("", "c"), courant + "/c");
  // "." goes, ".." takes b away with it, the doubled slash becomes one, and the final slash is
  // kept.
  EXPECT_EQ(TPath::Developper("/a/./b/../c//d/"), "/a/c/d/");
  EXPECT_EQ(TPath::Developper("/.."), "/");
  EXPECT_EQ(TPath::Developper(""), "");
  EXPECT_EQ(TPath::Dossier("/a/b.c/d.tvq"), "/a/b.c/");
  EXPECT_EQ(TPath::Extension("/a/b.c/d.tvq"), ".tvq");
  // The dot of the folder b.c is not taken for the start of an extension.
  EXPECT_EQ(TPath::Extension("/a/b.c/d"), "");
  EXPECT_EQ(TFile::CheminComplet("x/y"), "x/y");
  // Only a bare name is completed with the current folder; "x/y", which has a separator, comes
  // back unchanged.
  EXPECT_EQ(TFile::CheminComplet("y"), courant + "/y");
}

TEST(Chemin, EnvironmentReferences) {
  ::setenv("TQ_ESSAI", "valeur", 1);
  ::unsetenv("TQ_ABSENT");
  EXPECT_EQ(TPath::DevelopperVariables(""), "");
  EXPECT_EQ(TPath::DevelopperVariables("a%TQ_ESSAI%b"), "avaleurb");
  // An unknown reference stays with its percent signs, and the reading goes on after it, so the
  // next one is still replaced.
  EXPECT_EQ(TPath::DevelopperVariables("%TQ_ABSENT%%TQ_ESSAI%"), "%TQ_ABSENT%valeur");
  EXPECT_EQ(TPath::DevelopperVariables("100% sur"), "100% sur");
  EXPECT_EQ(TPath::DevelopperVariables("%%"), "%%");
}

TEST_F(Fichiers, SizeDateExistenceAndDeletion) {
  Ecrire("f.tvq", "12345");
  EXPECT_TRUE(TFile::Existe(d_ + "/f.tvq"));
  EXPECT_FALSE(TFile::Existe(d_));
  EXPECT_TRUE(TPath::Existe(d_));
  EXPECT_EQ(TFile::Taille(d_ + "/f.tvq"), 5);
  EXPECT_EQ(TFile::Taille(d_ + "/*.TVQ"), 5);
  EXPECT_EQ(TFile::Taille(d_ + "/absent"), 0);
  // No match gives 0 and no exception, so a size of 0 does not prove that the file exists.
  EXPECT_EQ(TFile::Taille(d_ + "/*.x"), 0);
  EXPECT_EQ(TFile::DateModification(d_ + "/absent"), 0);
  // 1 January 2020 12:00:00.250 local time.
  struct tm t = {};
  t.tm_year = 120; t.tm_mday = 1; t.tm_hour = 12; t.tm_isdst = -1;
  // The first entry leaves the access time alone and the second sets the modification time; the
  // month is the 0 (January) of the initialisation.
  const struct timespec temps[2] = {{0, UTIME_OMIT}, {::mktime(&t), 250000000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (d_ + "/f.tvq").c_str(), temps, 0), 0);
  // Dates are counted in days: 43831 for 1 January 2020, .5 for noon, and a quarter of a second
  // out of 86400.
  EXPECT_DOUBLE_EQ(TFile::DateModification(d_ + "/f.tvq"), 43831.5 + 0.25 / 86400);
  EXPECT_TRUE(TFile::Supprimer(d_ + "/f.tvq"));
  EXPECT_FALSE(TFile::Supprimer(d_ + "/f.tvq"));
  EXPECT_FALSE(TFile::Supprimer(d_));
}

TEST_F(Fichiers, ListAndCountSkipDotFoldersAndFolderLinks) {
  Ecrire("a", "");
  Ecrire("b", "");
  Ecrire("sous/c", "");
  Ecrire("sous/profond/d", "");
  Ecrire(".cache/e", "");
  fs::create_directories(d_ + "/ailleurs");
  Ecrire("ailleurs/x", "");
  Ecrire("ailleurs/y", "");
  fs::create_directory_symlink(d_ + "/ailleurs", d_ + "/sous/lien");
  fs::create_symlink(d_ + "/a", d_ + "/lienfichier");
  EXPECT_EQ(TDirectory::ListerFichiers(d_), (std::vector<std::string>{"a", "b", "lienfichier"}));
  EXPECT_EQ(TDirectory::NombreFichiers(d_ + "/sous"), 1);
  // a, b, lienfichier, sous/c, sous/profond/d, ailleurs/x, ailleurs/y: not .cache, not sous/lien.
  EXPECT_EQ(TDirectory::NombreFichiersRecursif(d_), 7);
  EXPECT_EQ(TDirectory::NombreFichiers(d_ + "/absent"), 0);
  EXPECT_FALSE(TDirectory::Creer(""));
  EXPECT_TRUE(TDirectory::Creer(d_ + "/n/o/p"));
  EXPECT_TRUE(TDirectory::Existe(d_ + "/n/o/p"));
}

TEST_F(Fichiers, CopyNeverOverwritesNorFollowsFolderLinks) {
  Ecrire("src/a", "neuf");
  Ecrire("src/sous/b", "b");
  Ecrire("src/.cache/c", "c");
  Ecrire("src/vide/plus/z", "z");
  Ecrire("ailleurs/x", "x");
  fs::create_directory_symlink(d_ + "/ailleurs", d_ + "/src/lien");
  Ecrire("dst/a", "ancien");
  int pas = 0;
  TDirectory::CopierFichiers(d_ + "/src", d_ + "/dst", [&] { ++pas; }, false);
  EXPECT_EQ(Lire("dst/a"), "ancien");
  EXPECT_EQ(Lire("dst/sous/b"), "b");
  EXPECT_EQ(Lire("dst/vide/plus/z"), "z");
  EXPECT_FALSE(fs::exists(d_ + "/dst/.cache"));
  EXPECT_FALSE(fs::exists(d_ + "/dst/lien"));
  // Matches the two files really copied, sous/b and vide/plus/z; a, already at the destination,
  // adds no step.
  EXPECT_EQ(pas, 2);
  // Only sub-folders in the source: the destination is made with the flag alone.
  fs::create_directories(d_ + "/seul/s");
  TDirectory::CopierFichiers(d_ + "/seul", d_ + "/cible1", nullptr, false);
  EXPECT_FALSE(fs::exists(d_ + "/cible1"));
  TDirectory::CopierFichiers(d_ + "/seul", d_ + "/cible2", nullptr, true);
  EXPECT_TRUE(fs::is_directory(d_ + "/cible2"));
}

TEST_F(Fichiers, DeleteByMaskAndWholeFolderButNeverThroughALink) {
  Ecrire("t/a.tvq", "");
  Ecrire("t/b.txt", "");
  Ecrire("t/sous/c", "");
  Ecrire("garde/x", "");
  fs::create_directory_symlink(d_ + "/garde", d_ + "/t/lien");
  // The result is true when something could not be deleted, so EXPECT_FALSE here means success.
  EXPECT_FALSE(TDirectory::SupprimerFichiers(d_ + "/t", "*.TVQ"));
  EXPECT_FALSE(fs::exists(d_ + "/t/a.tvq"));
  EXPECT_TRUE(fs::exists(d_ + "/t/b.txt"));
  EXPECT_FALSE(TDirectory::Supprimer(d_ + "/t", true));
  EXPECT_FALSE(fs::exists(d_ + "/t"));
  EXPECT_TRUE(fs::exists(d_ + "/garde/x"));
  // A link given as the folder: its target's content stays.
  fs::create_directory_symlink(d_ + "/garde", d_ + "/lien2");
  TResultatSuppression r = TDirectory::Supprimer(d_ + "/lien2", true);
  ASSERT_TRUE(r);
  // Searching backwards from position 0 can only match at the start: this tests a prefix and
  // leaves the system's own text free.
  EXPECT_EQ(r->Message.rfind("Impossible de supprimer le dossier \"" + d_ + "/lien2\" : ", 0), 0u) << r->Message;
  EXPECT_TRUE(fs::exists(d_ + "/garde/x"));
}

TEST_F(Fichiers, UndeletableFileGivesItsErrorWithTheFolderErrorAsChild) {
  Ecrire("t/ferme", "");
  std::string f = d_ + "/t/ferme";
  bool immuable = false;
  // Permissions do not stop root, who needs the immutable flag, and not every file system has it.
  // For another user it is enough to make the folder read-only, since deleting a file requires
  // write access to its folder.
  if (::geteuid() == 0) {
    int fd = ::open(f.c_str(), O_RDONLY);
    int drapeaux = 0;
    immuable = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &drapeaux) == 0 &&
               (drapeaux |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &drapeaux) == 0);
    if (fd >= 0) ::close(fd);
    if (!immuable) GTEST_SKIP() << "no way to make a file undeletable for root here";
  } else {
    ::chmod((d_ + "/t").c_str(), 0500);
  }
  TResultatSuppression r = TDirectory::Supprimer(d_ + "/t", true);
  // Undone before the assertions: a fatal one would leave the test at once, with a temporary
  // folder that could not be removed.
  if (immuable) {
    int fd = ::open(f.c_str(), O_RDONLY);
    int drapeaux = 0;
    ::ioctl(fd, FS_IOC_GETFLAGS, &drapeaux);
    drapeaux &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &drapeaux);
    ::close(fd);
  } else {
    ::chmod((d_ + "/t").c_str(), 0700);
  }
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Message.rfind("Impossible de supprimer le fichier \"" + d_ + "/t/ferme\" (ATTR=20) : ", 0), 0u)
      << r->Message;
  ASSERT_EQ(r->Enfants.size(), 1u);
  EXPECT_EQ(r->Enfants[0].Message.rfind("Impossible de supprimer le dossier \"" + d_ + "/t\" : ", 0), 0u);
  EXPECT_EQ(r->Enfants[0].Message.back(), '.');
}

}  // namespace
}  // namespace tq
