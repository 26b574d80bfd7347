/*
 * Checks the state numbers and messages given for a folder treated as a drive, and the search for
 * the drive that holds a path. Error numbers are first mapped to states directly, then real
 * folders under a temporary directory produce them. The text of an unknown error comes from a
 * translator installed globally, so the test that installs one has to remove it again.
 */
#include "base/fichiers/disque_infos.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/core/ressources.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

TEST(DisqueInfos, StatesFromSystemErrors) {
  const struct {
    int erreur;
    int etat;
  } cas[] = {
      {ENOENT, 3},     {ENOTDIR, 3},    {ENOMEDIUM, 7}, {ENXIO, 7},    {ENODEV, 7},
      {EIO, 10},       {EROFS, 12},     {EHOSTDOWN, 13}, {EHOSTUNREACH, 13}, {ENOTCONN, 13},
      {ESTALE, 13},    {ENOSPC, 9},     {EACCES, 0},    {EPERM, 0},    {0, 0},
  };
  // State 0 is shared by refused access, a refused operation and the absence of an error.
  for (const auto& c : cas) EXPECT_EQ(TDisqueInfos::EtatDepuisErreur(c.erreur), c.etat) << c.erreur;
}

class DisqueInfosDossier : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dossier_.empty());
  }
  TDossierTemporaire temporaire_{"disque"};
  // Initialised from temporaire_, so it has to stay declared after it: members are built in
  // declaration order.
  const std::string dossier_ = temporaire_.Chemin();
};

TEST_F(DisqueInfosDossier, EmptyThenFilledFolderSearchedAsADrive) {
  // Starts non-empty to show that the call overwrites it.
  std::string message = "x";
  // An empty folder has a state and a message of its own, 6, yet counts as accessible; one file is
  // enough to move it to 5 and clear the message.
  EXPECT_EQ(TDisqueInfos::EtatDisque(dossier_, &message, true), 6);
  EXPECT_TRUE(TDisqueInfos::EstAccessible(dossier_, nullptr, true));
  EXPECT_NE(message.find(" (" + dossier_ + "/)"), std::string::npos) << message;
  std::ofstream(dossier_ + "/f") << "x";
  EXPECT_EQ(TDisqueInfos::EtatDisque(dossier_, &message, true), 5);
  EXPECT_EQ(message, "");
}

TEST_F(DisqueInfosDossier, MissingFolderGivenAsADriveIsPathNotFound) {
  std::string manquant = dossier_ + "/absent";
  std::string message;
  EXPECT_EQ(TDisqueInfos::EtatDisque(manquant, &message, true), 3);
  EXPECT_FALSE(TDisqueInfos::EstAccessible(manquant, nullptr, true));
  EXPECT_EQ(message, std::string(std::strerror(ENOENT)) + " (" + manquant + "/)");
}

TEST_F(DisqueInfosDossier, DriveIsTheMountPointOfTheNearestExistingFolder) {
  // /proc is a mount of its own wherever these tests run.
  EXPECT_EQ(TDisqueInfos::LecteurDuChemin("/proc/version"), "/proc");
  // Missing parts are dropped from the end until an existing folder is reached.
  EXPECT_EQ(TDisqueInfos::LecteurDuChemin("/proc/absent/x/y"), "/proc");
  std::string lecteur = TDisqueInfos::LecteurDuChemin(dossier_ + "/absent/base.tvq");
  ASSERT_FALSE(lecteur.empty());
  // The slash is added so that a drive /a does not match a folder /ab; the root already ends with
  // one.
  EXPECT_EQ(dossier_.rfind(lecteur == "/" ? "/" : lecteur + "/", 0), 0u) << lecteur;
  EXPECT_EQ(TDisqueInfos::LecteurDuChemin(lecteur), lecteur);
  // Not a drive: the drive of the missing path is searched, and it answers.
  EXPECT_TRUE(TDisqueInfos::EstAccessible(dossier_ + "/absent/base.tvq", nullptr, false));
}

class Traducteur : public ITraducteur {
 public:
  bool TraduireRessource(const TChaineRessource&, std::string&) override { return false; }
  bool TraduireCle(std::string_view cle, std::string& texte) override {
    // Knows a single key, so other lookups keep their fallback text.
    if (cle != "DisqueVolumeInformationsInconnu") return false;
    texte = "Erreur inconnue";
    return true;
  }
};

TEST_F(DisqueInfosDossier, UnknownErrorTakesTheTranslatedText) {
  // A name longer than the system allows fails with ENAMETOOLONG, unknown here.
  std::string ferme = dossier_ + "/" + std::string(300, 'n');
  std::string brut;
  EXPECT_EQ(TDisqueInfos::EtatDisque(ferme, &brut, true), 0);
  // With no translator installed the system's own text is used; the translated one replaces it
  // below.
  EXPECT_EQ(brut, std::string(std::strerror(ENAMETOOLONG)) + " (" + ferme + "/)");
  Traducteur t;
  InstallerTraducteur(&t);
  std::string message;
  EXPECT_EQ(TDisqueInfos::EtatDisque(ferme, &message, true), 0);
  // The translator is a local object, so the global pointer must be cleared before the test
  // returns.
  InstallerTraducteur(nullptr);
  EXPECT_EQ(message, "Erreur inconnue (" + ferme + "/)");
}

}  // namespace
}  // namespace tq
