/*
 * Drives the debug log's writers and reads back the bytes they leave on disk. The fixture installs
 * two providers, one for the data folder and one for the current base, and both read its fields at
 * call time, so a test moves the log by assigning base_. With base_ empty the log goes to the data
 * folder; otherwise it stands beside the base. The tests cover the choice of path, appending
 * across processes, the layout of call-stack reports and the errors that reach the caller.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "base/tests/regex_essai.h"
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "base/application/application_quorv.h"
#include "base/debogage/journal_debug.h"
#include "base/flux/flux_fichier.h"
#include "base/text/nom_systeme.h"
#include "platform/dossiers/programme.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

std::string Lire(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void Ecrire(const std::string& chemin, const std::string& texte) {
  std::ofstream(chemin, std::ios::binary) << texte;
}

bool Existe(const std::string& chemin) { return std::filesystem::exists(chemin); }

}  // namespace

// Outside the unnamed namespace: the tests' routines are exported, so the
// call-stack reports name them.
// A data folder and a base folder of the test's own; the providers in place
// before are put back at the end.
class JournalDebug : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temporaire_.Chemin().empty());
    donnees_ = temporaire_.Chemin() + "/donnees/";
    bases_ = temporaire_.Chemin() + "/bases.v2/";
    std::filesystem::create_directories(donnees_);
    std::filesystem::create_directories(bases_);
    // Each install call hands back the provider it replaces, kept for TearDown. The lambdas
    // capture this, so they must not stay installed once the fixture is destroyed.
    dossierAvant_ = InstallerDossierDonneesJournal([this] { return donnees_; });
    baseAvant_ = InstallerBaseCouranteJournal([this] { return base_; });
  }
  void TearDown() override {
    InstallerDossierDonneesJournal(dossierAvant_);
    InstallerBaseCouranteJournal(baseAvant_);
  }

  // The part after the last slash; the log in the data folder is named after it.
  std::string NomProgramme() const { return CheminProgramme().substr(CheminProgramme().rfind('/') + 1); }

  TDossierTemporaire temporaire_{"journal_debug"};
  std::string donnees_, bases_, base_;
  TFournisseurChemin dossierAvant_, baseAvant_;
};

TEST_F(JournalDebug, AcoteDeLaBaseSinonDansLeDossierDeDonnees) {
  const std::string programme = DossierProgramme() + NomProgramme() + ".LOG";
  // A log may already stand beside the program from another run, so the test checks that its
  // presence does not change rather than that it is absent.
  const bool dejaLa = Existe(programme);
  // Just the last extension gives way to .LOG: planning.2024.tvq becomes planning.2024.LOG, and
  // emploi, which has none, gains one. An empty base selects the data folder.
  struct Cas {
    std::string base, journal;
  } cas[] = {
      {"", donnees_ + NomProgramme() + ".LOG"},
      {bases_ + "planning.tvq", bases_ + "planning.LOG"},
      {bases_ + "emploi", bases_ + "emploi.LOG"},
      {bases_ + "planning.2024.tvq", bases_ + "planning.2024.LOG"},
  };
  for (const Cas& c : cas) {
    base_ = c.base;
    EXPECT_EQ(CheminJournalDebug(), c.journal) << c.base;
    EcrireJournalDebug("x");
    EXPECT_EQ(Lire(c.journal), "x") << c.base;
  }
  EXPECT_EQ(Existe(programme), dejaLa);
}

TEST_F(JournalDebug, AjouteAuxRapportsPrecedents) {
  const std::string journal = donnees_ + NomProgramme() + ".LOG";
  Ecrire(journal, "\r\nrapport d'hier");
  EcrireJournalDebug("\r\npremier");
  EcrireJournalDebug("\r\nsecond é");
  // The earlier report is kept, nothing is put between two texts, and the accented letter is
  // stored as the single byte E9.
  EXPECT_EQ(Lire(journal), "\r\nrapport d'hier\r\npremier\r\nsecond \xE9");

  // A run of another process in between.
  pid_t fils = ::fork();
  ASSERT_GE(fils, 0);
  // The child must leave through _exit on both paths: returning or letting an exception out would
  // run the rest of the tests, and the fixture's cleanup, a second time in the copied process.
  if (fils == 0) {
    try {
      EcrirePileDAppels("autre processus");
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int etat = 0;
  // Waiting here ensures the child's report is complete before the parent adds its own, which the
  // order check below relies on.
  ASSERT_EQ(::waitpid(fils, &etat, 0), fils);
  ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
  EcrirePileDAppels("ce processus");
  const std::string t = Lire(journal);
  const size_t autre = t.find(") autre processus :\r\n"), celui = t.find(") ce processus :\r\n");
  // rfind with position 0 tests for a prefix: the three earlier texts are intact and the first
  // stack report follows them directly.
  EXPECT_EQ(t.rfind("\r\nrapport d'hier\r\npremier\r\nsecond \xE9\r\nPile d'appels (", 0), 0u);
  ASSERT_NE(autre, std::string::npos);
  ASSERT_NE(celui, std::string::npos);
  EXPECT_LT(autre, celui);
}

TEST_F(JournalDebug, ParDefautLeDossierDeDonneesDeLApplication) {
  // Puts back the provider that was in place before SetUp, since that default is what this test is
  // about.
  InstallerDossierDonneesJournal(dossierAvant_);
  ASSERT_FALSE(TInstanceApplicationQuorv::Existe());
  EXPECT_THROW(EcrireJournalDebug("x"), EJournalDebug);  // and no application made for it
  EXPECT_FALSE(TInstanceApplicationQuorv::Existe());

  const char* avant = std::getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate the pointer from getenv; afterwards avant
  // serves just to tell an unset variable from an empty one.
  const std::string ancien = avant ? avant : "";
  ::setenv("XDG_DATA_HOME", NomSysteme(donnees_).c_str(), 1);
  const std::string dossier = GetApplicationQuorv()->GetRepertoireDonnees();
  EcrireJournalDebug("x");
  // The application made by this test is removed again, so that later tests relying on its absence
  // still hold.
  TInstanceApplicationQuorv::Finaliser();
  avant ? ::setenv("XDG_DATA_HOME", ancien.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(dossier.rfind(donnees_, 0), 0u) << dossier;
  EXPECT_EQ(Lire(NomSysteme(dossier + NomProgramme() + ".LOG")), "x");
}

TEST_F(JournalDebug, TexteVideNeCreeRien) {
  base_ = bases_ + "planning.tvq";
  EcrireJournalDebug("");
  EXPECT_FALSE(Existe(bases_ + "planning.LOG"));
}

TEST_F(JournalDebug, RapportDePileDAppels) {
  base_ = bases_ + "planning.tvq";
  // Called straight from the test body, because the pattern expects TestBody as the second call. A
  // helper in between, or a new name for the test, would need a change in the pattern.
  EcrirePileDAppels("boum");
  EcrirePileDAppels();
  const std::string t = Lire(bases_ + "planning.LOG");
  // heading, its underline, the stack's leading line break, the first call
  const std::regex rapport(
      "\r\nPile d'appels \\(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\)( boum)? :\r\n(-+)\r\n\r\n"
      " 1 : @[0-9A-F]{16} Module [^\r\n]* Routine tq::EcrirePileDAppels\\([^\r\n]*\\)\r\n"
      " 2 : @[0-9A-F]{16} Module [^\r\n]* Routine tq::JournalDebug_RapportDePileDAppels_Test::TestBody\\(\\)\r\n");
  int n = 0;
  for (auto i = std::sregex_iterator(t.begin(), t.end(), rapport); i != std::sregex_iterator(); ++i, ++n) {
    const std::smatch& m = *i;
    EXPECT_EQ(m[1].matched, n == 0);
    // The heading lies between the leading line break and the one before the underline, two
    // characters each. Without a label it has 37 characters, so the underline starts 41 after the
    // match and 41 - 2 - 2 = 37.
    EXPECT_EQ(m.length(2), m.position(2) - m.position(0) - 2 - 2) << "underline as long as the heading";
  }
  EXPECT_EQ(n, 2) << t;
}

TEST_F(JournalDebug, ErreurDExecutionEcritSonMessage) {
  base_ = bases_ + "planning.tvq";
  TraiterErreurExecution(nullptr, std::make_exception_ptr(Exception("Échec de la réparation")));
  TraiterErreurExecution(nullptr, std::make_exception_ptr(std::runtime_error("std")));
  const std::string t = Lire(bases_ + "planning.LOG");
  // The literal is split after \xC9 because the c of "chec" is a hexadecimal digit and would be
  // taken into the escape.
  EXPECT_NE(t.find(") \xC9" "chec de la r\xE9paration :\r\n"), std::string::npos) << t;
  EXPECT_NE(t.find(") std :\r\n"), std::string::npos) << t;
}

TEST_F(JournalDebug, SansEmplacementErreurClaire) {
  // base_ is empty here, so the data folder is asked for: first with no provider at all, then with
  // one that returns an empty path.
  InstallerDossierDonneesJournal(nullptr);
  EXPECT_THROW(EcrireJournalDebug("x"), EJournalDebug);
  InstallerDossierDonneesJournal([] { return std::string(); });
  try {
    EcrireJournalDebug("x");
    ADD_FAILURE();
  } catch (const EJournalDebug& e) {
    EXPECT_EQ(e.Message(), "Aucun dossier de données pour le journal de débogage");
  }
  // bases_ ends with a slash, so these three paths end in nothing, "." or "..", none of which is a
  // file name to derive a log from.
  for (std::string base : {bases_, bases_ + ".", bases_ + ".."}) {
    base_ = base;
    try {
      EcrireJournalDebug("x");
      ADD_FAILURE() << base;
    } catch (const EJournalDebug& e) {
      EXPECT_EQ(e.Message(), "Chemin incorrect pour le journal de débogage : \"" + base + "\"");
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(bases_));
}

TEST_F(JournalDebug, ErreursDOuvertureRemontentAuRedacteur) {
  // The folder "absent" is never made, and the log does not create it: the failure to open comes
  // out as it is.
  base_ = temporaire_.Chemin() + "/absent/planning.tvq";
  EXPECT_THROW(EcrireJournalDebug("x"), EFOpenError);

  // A writer holds the log: refused, and its content stays whole.
  base_ = bases_ + "planning.tvq";
  EcrireJournalDebug("avant");
  {
    // Holds the log open and denies writing to others until the end of the block; the write after
    // the block succeeds because the stream is closed by then.
    TFileStream autre(bases_ + "planning.LOG", fmOpenReadWrite | fmShareDenyWrite);
    EXPECT_THROW(EcrireJournalDebug("pendant"), EFOpenError);
  }
  EcrireJournalDebug(" apres");
  EXPECT_EQ(Lire(bases_ + "planning.LOG"), "avant apres");

  // A provider's own error reaches the writer as it is.
  InstallerBaseCouranteJournal([]() -> std::string { throw EConvertError("base illisible"); });
  EXPECT_THROW(EcrireJournalDebug("x"), EConvertError);
}

}  // namespace tq
