/*
 * Exercises a registry kept in XML files: typed values are written through free functions, read
 * back, and compared in type and content. The fixture points the process-wide file locations at a
 * temporary directory before a test and puts the old ones back afterwards, so each test starts
 * without files of its own. The tests then cover lookup across the two hives and the defaults, odd
 * bytes, damaged files, places that cannot be written, and two processes writing at once.
 */
#include "platform/registre/registre_fichier.h"
#include "platform/tests/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tq {
namespace {

class RegistreFichier : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running; with an empty directory name the
    // paths would start at the root, as in "/lib/registre.xml".
    ASSERT_FALSE(dossier_.empty());
    ancien_ = EmplacementsRegistre();
    // The order matters: the writable machine file, the machine defaults, then the user's file.
    DefinirEmplacementsRegistre({dossier_ + "/lib/registre.xml", dossier_ + "/etc/registre.xml",
                                 dossier_ + "/conf/registre.xml"});
  }
  void TearDown() override {
    DefinirEmplacementsRegistre(ancien_);
  }

  static TValeurRegistre Chaine(std::string s) { return {TTypeValeurRegistre::Chaine, std::move(s), 0}; }
  static TValeurRegistre Entier(int32_t e) { return {TTypeValeurRegistre::Entier, "", e}; }
  // A file that cannot be opened gives "", the same as an empty one.
  static std::string Contenu(const std::string& f) {
    std::ostringstream o;
    o << std::ifstream(f).rdbuf();
    return o.str();
  }

  // Must stay declared before dossier_, whose initialiser asks it for the path.
  TDossierTemporaire temporaire_{"registre"};
  const std::string dossier_ = temporaire_.Chemin();
  TEmplacementsRegistre ancien_;
};

TEST_F(RegistreFichier, HivesAreSeparateAndValuesKeepTheirType) {
  ASSERT_EQ(EcrireValeurRegistre(TRucheRegistre::Machine, "Software\\Q\\", "Nom", Chaine("machine")),
            TEcritureRegistre::Ecrite);
  ASSERT_EQ(EcrireValeurRegistre(TRucheRegistre::Utilisateur, "Software\\Q", "N", Entier(-7)),
            TEcritureRegistre::Ecrite);
  TValeurRegistre v;
  // Written under "Software\Q\" and "Nom": neither case nor a trailing backslash changes which key
  // or value is meant.
  ASSERT_EQ(LireValeurRegistre(TRucheRegistre::Machine, "software\\q", "NOM", v), TLectureRegistre::Lue);
  EXPECT_EQ(v.Type, TTypeValeurRegistre::Chaine);
  EXPECT_EQ(v.Texte, "machine");
  // The key exists in this hive because "N" was written there, so the value is what is missing,
  // not the key.
  EXPECT_EQ(LireValeurRegistre(TRucheRegistre::Utilisateur, "Software\\Q", "Nom", v),
            TLectureRegistre::ValeurAbsente);
  // Leading and doubled backslashes are ignored as well.
  ASSERT_EQ(LireValeurRegistre(TRucheRegistre::Utilisateur, "\\Software\\\\Q\\", "n", v),
            TLectureRegistre::Lue);
  EXPECT_EQ(v.Type, TTypeValeurRegistre::Entier);
  EXPECT_EQ(v.Entier, -7);
  EXPECT_EQ(LireValeurRegistre(TRucheRegistre::Machine, "Software\\Autre", "Nom", v),
            TLectureRegistre::CleAbsente);
  // Overwriting keeps one value.
  ASSERT_EQ(EcrireValeurRegistre(TRucheRegistre::Machine, "Software\\Q", "nom", Chaine("deux")),
            TEcritureRegistre::Ecrite);
  ASSERT_EQ(LireValeurRegistre(TRucheRegistre::Machine, "Software\\Q", "Nom", v), TLectureRegistre::Lue);
  EXPECT_EQ(v.Texte, "deux");
}

TEST_F(RegistreFichier, MachineDefaultsAreReadAfterTheWritableHive) {
  // An ofstream creates no directories, so the one for the defaults has to be made first.
  std::filesystem::create_directories(dossier_ + "/etc");
  std::ofstream(dossier_ + "/etc/registre.xml")
      << "<registre><cle chemin='S'><valeur nom='A' type='chaine'>defaut A</valeur>"
         "<valeur nom='B' type='entier'>5</valeur></cle></registre>";
  TValeurRegistre v;
  // The writable file does not exist yet, so the answer comes from the defaults.
  ASSERT_EQ(LireValeurRegistre(TRucheRegistre::Machine, "S", "A", v), TLectureRegistre::Lue);
  EXPECT_EQ(v.Texte, "defaut A");
  ASSERT_EQ(EcrireValeurRegistre(TRucheRegistre::Machine, "S", "A", Chaine("local")),
            TEcritureRegistre::Ecrite);
  ASSERT_EQ(LireValeurRegistre(TRucheRegistre::Machine, "S", "A", v), TLectureRegistre::Lue);
  EXPECT_EQ(v.Texte, "local");
  // The writable file now has key S but no B. The fallback therefore works value by value: finding
  // the key there must not hide the rest of the defaults.
  ASSERT_EQ(LireValeurRegistre(TRucheRegistre::Machine, "S", "B", v), TLectureRegistre::Lue);
  EXPECT_EQ(v.Entier, 5);
  EXPECT_EQ(Contenu(dossier_ + "/etc/registre.xml").find("local"), std::string::npos);
}

TEST_F(RegistreFichier, AwkwardTextsRoundTrip) {
  // The explicit length keeps the zero byte and the x after it. Several entries are not valid
  // UTF-8, and they too must come back byte for byte.
  const std::string textes[] = {"", "   ", "a\r\nb\tc", std::string("nul\0x", 5), "<&>\"'",
                                "\xC3\xA9t\xC3\xA9", "\xFF\xFE",
                                "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "fin\xE2\x82", "\xF0\x9F\x98\x80", std::string(100000, 'L')};
  int i = 0;
  for (const std::string& t : textes) {
    // The first eight bytes also serve as key path and in the name, so those meet the same odd
    // bytes. The index keeps names distinct: the last text gives "v12LLLLLLLL".
    std::string nom = "v" + std::to_string(i++) + t.substr(0, 8);
    ASSERT_EQ(EcrireValeurRegistre(TRucheRegistre::Utilisateur, t.substr(0, 8), nom, Chaine(t)),
              TEcritureRegistre::Ecrite);
  }
  // Restarted so that the second loop builds the same names. Reading after all the writes shows
  // that later ones kept the earlier values.
  i = 0;
  for (const std::string& t : textes) {
    std::string nom = "v" + std::to_string(i++) + t.substr(0, 8);
    TValeurRegistre v;
    ASSERT_EQ(LireValeurRegistre(TRucheRegistre::Utilisateur, t.substr(0, 8), nom, v),
              TLectureRegistre::Lue) << i;
    EXPECT_EQ(v.Texte, t) << i;
  }
}

TEST_F(RegistreFichier, DamagedHiveIsNeitherReadNorOverwritten) {
  std::filesystem::create_directories(dossier_ + "/conf");
  const std::string abime = "<registre><cle chemin='S'><valeur nom='A' type='entier'>x";
  std::ofstream(dossier_ + "/conf/registre.xml") << abime;
  TValeurRegistre v;
  EXPECT_EQ(LireValeurRegistre(TRucheRegistre::Utilisateur, "S", "A", v), TLectureRegistre::CleAbsente);
  std::string erreur;
  // Writing would have to replace the file, so a file that cannot be parsed makes the write fail
  // and stays as it was.
  EXPECT_EQ(EcrireValeurRegistre(TRucheRegistre::Utilisateur, "S", "A", Entier(1), &erreur),
            TEcritureRegistre::CleImpossible);
  EXPECT_FALSE(erreur.empty());
  EXPECT_EQ(Contenu(dossier_ + "/conf/registre.xml"), abime);
  // Well-formed XML with the wrong content: another root, a number beyond 32 bits, an unknown
  // type, a key without its path.
  for (const char* mauvais : {"<autre/>", "<registre><cle chemin='S'><valeur nom='A' type='entier'>99999999999</valeur></cle></registre>",
                              "<registre><cle chemin='S'><valeur nom='A' type='flottant'>1</valeur></cle></registre>",
                              "<registre><cle><valeur nom='A' type='chaine'/></cle></registre>"}) {
    std::ofstream(dossier_ + "/conf/registre.xml") << mauvais;
    EXPECT_EQ(LireValeurRegistre(TRucheRegistre::Utilisateur, "S", "A", v), TLectureRegistre::CleAbsente)
        << mauvais;
  }
}

TEST_F(RegistreFichier, UnsetOrUnwritableLocationFailsToCreateTheKey) {
  // /proc/version is a file, so no directory can be made below it, whatever the user's rights. The
  // empty strings leave the other two locations unset.
  DefinirEmplacementsRegistre({"/proc/version/registre.xml", "", ""});
  std::string erreur;
  EXPECT_EQ(EcrireValeurRegistre(TRucheRegistre::Machine, "S", "A", Entier(1), &erreur),
            TEcritureRegistre::CleImpossible);
  EXPECT_EQ(EcrireValeurRegistre(TRucheRegistre::Utilisateur, "S", "A", Entier(1), &erreur),
            TEcritureRegistre::CleImpossible);
  TValeurRegistre v;
  EXPECT_EQ(LireValeurRegistre(TRucheRegistre::Utilisateur, "S", "A", v), TLectureRegistre::CleAbsente);
}

TEST_F(RegistreFichier, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kParProcessus = 40;
  pid_t enfants[2];
  for (int p = 0; p < 2; ++p) {
    // The child inherits the locations set by the fixture, so both children write to one file.
    enfants[p] = ::fork();
    ASSERT_GE(enfants[p], 0);
    // The child reports through its exit status and leaves with _exit, so it never runs the
    // fixture's teardown or the rest of the tests.
    if (enfants[p] == 0) {
      bool ok = true;
      for (int i = 0; i < kParProcessus; ++i)
        ok &= EcrireValeurRegistre(TRucheRegistre::Machine, "Session", "P" + std::to_string(p) + "_" +
                                   std::to_string(i), Entier(i)) == TEcritureRegistre::Ecrite;
      ::_exit(ok ? 0 : 1);
    }
  }
  for (pid_t e : enfants) {
    int statut = 0;
    ASSERT_EQ(::waitpid(e, &statut, 0), e);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  }
  // Each write changes a file shared with the other process. Without exclusion, one would
  // overwrite what the other had just added, and some of the 80 names would be missing.
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < kParProcessus; ++i) {
      TValeurRegistre v;
      ASSERT_EQ(LireValeurRegistre(TRucheRegistre::Machine, "Session",
                                   "P" + std::to_string(p) + "_" + std::to_string(i), v),
                TLectureRegistre::Lue) << p << " " << i;
      EXPECT_EQ(v.Entier, i);
    }
}

}  // namespace
}  // namespace tq
