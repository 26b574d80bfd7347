/*
 * Exercises a registry kept in XML hive files: priority between the machine and user hives, error
 * texts, session values, the list of recent bases and saved window placements. The fixture points
 * the hives at a temporary folder and puts the former locations back afterwards. Some tests use
 * their own TRegistre; the session, recent base and placement routines instead share one registry
 * object, which must be set up by Initialiser and is dropped by LibererRegistre. The last test
 * calls those routines without it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/systeme/registre.h"
#include "base/systeme/registre_application.h"
#include "platform/dossiers/programme.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

class RegistreBase : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty folder name the hives would land at the root of the file system, so the test
    // stops here.
    ASSERT_FALSE(d_.empty());
    ancien_ = EmplacementsRegistre();
    DefinirEmplacementsRegistre({d_ + "/machine.xml", "", d_ + "/utilisateur.xml"});
  }
  void TearDown() override {
    // Also reached by tests that never called Initialiser, so it has to accept a registry that was
    // not set up.
    LibererRegistre();
    DefinirEmplacementsRegistre(ancien_);
  }
  void Initialiser() {
    // The version feeds the application's root key: Essai, 6 and 2 give "Essai\6.2", while the
    // release number 9 does not appear in it.
    InitialiserRegistre(
        [] {
          TypeVersion v;
          v.Nom = ChaineVersChaineCourte("Essai");
          v.Majeur = 6;
          v.Mineur = 2;
          v.Release = 9;
          return v;
        },
        10);
  }
  TDossierTemporaire temporaire_{"reg"};
  // Initialised from temporaire_, so it must stay declared after it.
  const std::string d_ = temporaire_.Chemin();
  TEmplacementsRegistre ancien_;
};

TEST_F(RegistreBase, PriorityBetweenHives) {
  TRegistre r;
  r.SetRacine("Software\\Q\\Service web");
  std::string t;
  r.LireChaine("N", "defaut", t, 0);
  EXPECT_EQ(t, "defaut");
  r.EcrireChaineMachine("N", "machine");
  r.EcrireEntierMachine("E", 1);
  // Only the machine hive holds the values so far, and both priorities find them there.
  for (int p : {0, 1}) {
    r.LireChaine("N", "defaut", t, p);
    EXPECT_EQ(t, "machine") << p;
    EXPECT_EQ(r.LireEntier("E", 9, p), 1) << p;
  }
  r.EcrireChaineUtilisateur("N", "utilisateur");
  r.EcrireEntierUtilisateur("E", 2);
  // With both hives filled, priority 0 prefers the user's value and priority 1 the machine's.
  r.LireChaine("N", "defaut", t, 0);
  EXPECT_EQ(t, "utilisateur");
  EXPECT_EQ(r.LireEntier("E", 9, 0), 2);
  r.LireChaine("N", "defaut", t, 1);
  EXPECT_EQ(t, "machine");
  EXPECT_EQ(r.LireEntier("E", 9, 1), 1);
  // Priorities 2 here and -1 below give the default although both hives hold the value.
  r.LireChaine("N", "defaut", t, 2);
  EXPECT_EQ(t, "defaut");
  EXPECT_EQ(r.LireEntier("E", 9, -1), 9);
  // The write without a hive in its name goes to both hives.
  r.EcrireEntier("Tous", 5);
  EXPECT_EQ(r.LireEntierMachine("Tous", 0), 5);
  EXPECT_EQ(r.LireEntierUtilisateur("Tous", 0), 5);
}

TEST_F(RegistreBase, ErrorTextsAndUnchangedValueOnFailure) {
  TRegistre r;
  std::string v = "avant";
  r.LireChaineCle(TRucheRegistre::Machine, "Software\\Absent", v, "Nom");
  EXPECT_TRUE(r.Erreur());
  EXPECT_EQ(r.TexteErreur(), "OpenKey failed for path \"Software\\Absent\"");
  EXPECT_EQ(v, "avant");
  // A write creates the missing path, and its success wipes the error left by the failed read.
  r.EcrireEntierCle(TRucheRegistre::Machine, "Software\\Là", 3, "Entier");
  EXPECT_FALSE(r.Erreur());
  EXPECT_EQ(r.TexteErreur(), "");
  // The path now exists, so the message names the missing key instead of the path.
  r.LireChaineCle(TRucheRegistre::Machine, "Software\\Là", v, "Nom");
  EXPECT_EQ(r.TexteErreur(), "Key \"Nom\" not found in path \"Software\\Là\"");
  // A value of the other type is not read.
  r.LireChaineCle(TRucheRegistre::Machine, "Software\\Là", v, "Entier");
  EXPECT_TRUE(r.Erreur());
  EXPECT_EQ(v, "avant");
  // A long value with accents is read whole.
  std::string longue = std::string(20000, 'x') + "été";
  r.EcrireChaineCle(TRucheRegistre::Utilisateur, "Software\\Là", longue, "Longue");
  r.LireChaineCle(TRucheRegistre::Utilisateur, "Software\\Là", v, "Longue");
  EXPECT_EQ(v, longue);
  // /proc/version is a file, so no folder can be made beneath it, even by root.
  DefinirEmplacementsRegistre({"/proc/version/m.xml", "", ""});
  r.EcrireChaineCle(TRucheRegistre::Machine, "S", "x", "N");
  EXPECT_EQ(r.TexteErreur(), "CreateKey failed for path \"S\"");
}

TEST_F(RegistreBase, ValueThatCannotBeWrittenNamesPathAndKey) {
  // The folder exists but a folder stands where the hive file should go.
  fs::create_directories(d_ + "/machine.xml");
  TRegistre r;
  r.EcrireChaineCle(TRucheRegistre::Machine, "S", "x", "N");
  EXPECT_TRUE(r.Erreur());
  EXPECT_EQ(r.TexteErreur(), "CreateKey failed for path \"S\"");  // unreadable hive
  // The folder has to go first, or the child would meet the same CreateKey failure again instead
  // of a failed write.
  fs::remove(d_ + "/machine.xml");
  // A file size limit makes the new hive file fail to be written (root too).
  pid_t enfant = ::fork();
  ASSERT_GE(enfant, 0);
  // An expectation that failed in the child would not reach the parent's report, so the outcome
  // travels in the exit status.
  if (enfant == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Writing past 16 bytes now fails, and with SIGXFSZ ignored the process gets an error instead
    // of being killed. The limit is set in a child because a lowered hard limit would stay on for
    // the following tests.
    struct rlimit limite = {16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limite);
    r.EcrireChaineCle(TRucheRegistre::Machine, "S", "x", "N");
    ::_exit(r.TexteErreur() == "RegSetValueEx failed for path \"S\" key \"N\"" ? 0 : 1);
  }
  int statut = 0;
  ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
  // A child ended by a signal counts as a failure too.
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
}

TEST_F(RegistreBase, RootAndNumberOfRememberedBases) {
  Initialiser();
  EXPECT_EQ(RacineApplication(), "Software\\Quorv Mentorade\\Essai\\6.2\\");
  // 5 is the value with nothing stored, and the set-up also writes it to the session, as the next
  // read shows.
  EXPECT_EQ(NombreBasesMemorisees(), 5);
  std::string t;
  EXPECT_TRUE(LireValeurSession("NombreBasesMemorisees", t));
  EXPECT_EQ(t, "5");
  // The 8 outlives LibererRegistre because it is in the hive file, and the second Initialiser
  // picks it up instead of 5.
  EcrireValeurSession("NombreBasesMemorisees", "8");
  LibererRegistre();
  EXPECT_FALSE(LireValeurSession("NombreBasesMemorisees", t));
  Initialiser();
  EXPECT_EQ(NombreBasesMemorisees(), 8);
}

TEST_F(RegistreBase, SessionValueFoundOnlyInTheUserHive) {
  Initialiser();
  registre::TRegistre* r = Registre();
  // RacineApplication ends with a backslash, so the subkey is appended directly.
  r->EcrireChaineUtilisateur(RacineApplication() + "Session", "MAJ Automatique", "1");
  std::string t;
  EXPECT_TRUE(LireValeurSession("MAJ Automatique", t));
  EXPECT_EQ(t, "1");
  EXPECT_FALSE(LireValeurSession("Absente", t));
  // A failed read empties t; the "1" from the previous read does not remain.
  EXPECT_EQ(t, "");
}

TEST_F(RegistreBase, RecentBasesMoveToTheHeadAndTheTwentiethDrops) {
  Initialiser();
  // Each call puts its base at the head, so the list reads /a, /b, /c, /d afterwards.
  for (const char* f : {"/d", "/c", "/b", "/a"}) EnregistrerBaseRecente(f);
  EnregistrerBaseRecente("/B");  // third, met again ignoring case
  // "/B" replaces "/b" instead of being added, and the new spelling is the one kept.
  const char* attendu[] = {"/B", "/a", "/c", "/d"};
  std::string t;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(LireBaseRecente(i + 1, t));
    EXPECT_EQ(t, attendu[i]) << i;
  }
  EXPECT_FALSE(LireBaseRecente(5, t));
  // Fills places 5 to 20 directly, so that the list is full before the next base is recorded.
  for (int i = 5; i <= 20; ++i) EcrireValeurSession("Base " + std::to_string(i), "/f" + std::to_string(i));
  EnregistrerBaseRecente("/nouvelle");
  ASSERT_TRUE(LireBaseRecente(1, t));
  EXPECT_EQ(t, "/nouvelle");
  ASSERT_TRUE(LireBaseRecente(5, t));
  // Every base moves down one place: /d goes from 4 to 5, /f19 from 19 to 20, and /f20 falls off
  // the end.
  EXPECT_EQ(t, "/d");
  ASSERT_TRUE(LireBaseRecente(20, t));
  EXPECT_EQ(t, "/f19");
  EXPECT_FALSE(LireBaseRecente(21, t));
}

TEST_F(RegistreBase, LastBaseOrMask) {
  Initialiser();
  std::string p;
  DerniereBaseOuMasque("tvq", "Bases/", false, p);
  EXPECT_EQ(p, "*.tvq");  // the program's folder has no Bases/
  DerniereBaseOuMasque("tvq", "", false, p);
  // With no subfolder given, the mask is placed in the program's own folder.
  EXPECT_EQ(p, DossierProgramme() + "*.tvq");
  DerniereBaseOuMasque(".tvq", "", true, p);
  // With true as third argument and no recent base, the result is empty rather than a mask.
  EXPECT_EQ(p, "");
  fs::create_directories(d_ + "/bases");
  EnregistrerBaseRecente(d_ + "/bases/absente.autre");
  DerniereBaseOuMasque("tvq", "", false, p);
  // The recent base has another extension, but its folder exists and is used for the mask.
  EXPECT_EQ(p, d_ + "/bases/*.tvq");
  EnregistrerBaseRecente(d_ + "/bases/absente.TVQ");
  DerniereBaseOuMasque("tvq", "", true, p);
  // The extension matches whatever its case, and the path is returned although the test created
  // only the folder.
  EXPECT_EQ(p, d_ + "/bases/absente.TVQ");
  EnregistrerBaseRecente(d_ + "/ailleurs/x.tvq");
  DerniereBaseOuMasque("tvq", "", false, p);
  // The folder of this recent base does not exist, so the mask stands alone.
  EXPECT_EQ(p, "*.tvq");
}

// A window without a screen: it keeps its rectangles in fields and lives on a 640 by 480 desktop.
// Applying a placement sets both rectangles, whereas moving changes limites only.
class FicheRegistre : public TFichePlacable {
 public:
  std::string NomClasse() const override { return "TFicheEssai"; }
  void LirePlacement(TRectangle& r, bool& m) const override {
    r = normal;
    m = maximisee;
  }
  bool AppliquerPlacement(const TRectangle& r, bool m) override {
    normal = limites = r;
    maximisee = m;
    ++appliquee;
    return true;
  }
  TRectangle Limites() const override { return limites; }
  void Deplacer(int32_t l, int32_t t) override {
    // The new rectangle is complete before it is assigned, so width and height are still those of
    // the old one.
    limites = {l, t, l + limites.Largeur(), t + limites.Hauteur()};
  }
  TRectangle Bureau() const override { return {0, 0, 640, 480}; }
  TRectangle Ecran() const override { return {0, 0, 640, 480}; }
  bool FicheDeReference(int, TRectangle& r) const override {
    if (!principale) return false;
    r = *principale;
    return true;
  }
  TRectangle normal{10, 20, 110, 220}, limites{10, 20, 110, 220};
  bool maximisee = false;
  int appliquee = 0;
  // Borrowed from the test; null means that there is no reference form.
  const TRectangle* principale = nullptr;
};

TEST_F(RegistreBase, WindowPlacementSavedAndRestored) {
  Initialiser();
  FicheRegistre f;
  f.normal = {5, 6, 300, 200};
  SauverPositionFiche(f, {"Admin", "Profils"}, "_1");
  std::string t;
  Registre()->LireChaineUtilisateur(RacineApplication() + "Windows\\Admin\\Profils", "TFicheEssai_1", t);
  // The order is maximised, top, left, bottom, right, so {5, 6, 300, 200} becomes 0;6;5;200;300.
  EXPECT_EQ(t, "0;6;5;200;300");
  FicheRegistre g;
  EXPECT_TRUE(RestaurerPositionFiche(g, 0, {"Admin", "Profils"}, "_1"));
  EXPECT_EQ(g.normal.Left, 5);
  EXPECT_EQ(g.normal.Bottom, 200);
}

TEST_F(RegistreBase, PlacementOutsideTheDesktopOrMalformedLetsTheModeDecide) {
  Initialiser();
  const std::string cle = RacineApplication() + "Windows\\W";
  // Centring the 100 by 200 form on the 640 by 480 screen gives left (640 - 100) / 2 = 270 and top
  // (480 - 200) / 2 = 140.
  const struct {
    const char* stocke;
    int mode;
    bool applique;
    int32_t left, top;
  } cas[] = {
      {"0;10;10;500;700", 4, false, 270, 140},  // 700 > 640: not inside; centred on the screen
      {"1;10;10;500;700", 4, true, 10, 10},     // maximised: applied anyway
      {"0;10;10;300;300", 4, true, 10, 10},
      {"0;10;10;300", 5, false, 270, 140},      // four fields
      {"0;10;10;300;3x0", 2, false, 0, 0},      // malformed number; default mode goes to 0, 0
      {"0,10;10;300;300", 0, false, 10, 20},    // other separator; designed position kept
      {"", 6, false, 270, 140},                 // no main form: the screen
  };
  for (const auto& c : cas) {
    Registre()->EcrireChaineUtilisateur(cle, "TFicheEssai", c.stocke);
    FicheRegistre f;
    f.limites = {10, 20, 110, 220};
    EXPECT_EQ(RestaurerPositionFiche(f, c.mode, {"W"}, ""), c.applique) << c.stocke;
    EXPECT_EQ(f.limites.Left, c.left) << c.stocke;
    EXPECT_EQ(f.limites.Top, c.top) << c.stocke;
  }
  // Centred on a main form that sticks out: raised to the desktop's corner.
  TRectangle principale{-300, -300, -100, -100};
  // The reference form has its centre at -200, -200. Centring 100 by 200 on it gives -250, -300,
  // and both are raised to 0.
  FicheRegistre f;
  f.principale = &principale;
  Registre()->EcrireChaineUtilisateur(cle, "TFicheEssai", "");
  RestaurerPositionFiche(f, 6, {"W"}, "");
  EXPECT_EQ(f.limites.Left, 0);
  EXPECT_EQ(f.limites.Top, 0);
}

TEST(RegistreSansObjet, RoutinesDoNothingBeforeInitialisation) {
  FicheRegistre f;
  std::string t = "x";
  EXPECT_FALSE(LireValeurSession("N", t));
  EXPECT_EQ(t, "");
  EnregistrerBaseRecente("/a");
  SauverPositionFiche(f, {}, "");
  EXPECT_FALSE(RestaurerPositionFiche(f, 4, {}, ""));
  // Mode 4 would have centred the form at 270; without a registry it does not move at all.
  EXPECT_EQ(f.limites.Left, 10);
}

}  // namespace
}  // namespace tq
