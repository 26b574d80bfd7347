/*
 * Writes event journals and has Node parse the resulting pages, so that the checks bear on what a
 * script engine reads and not just on the bytes. LireAvecNode runs a helper script on a page and
 * turns its output lines into a LecturePage, which the tests compare with what they added. Some
 * pages come from a TJournalEvenements, others are assembled from EnTete and LigneEvenement to
 * control each field. The remaining tests look at the folder itself: appending, rotation, the
 * number of copies kept and a folder that cannot be used.
 */
#include "base/journal/journal_evenements.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>

#include "base/tests/environnement_enfant.h"
#include "base/text/conversion.h"
#include "platform/tests/chemins_essai.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

std::string ContenuJournalEvenements(const std::string& f) {
  std::ostringstream o;
  o << std::ifstream(f, std::ios::binary).rdbuf();
  return o.str();
}

// What Node's parser makes of a journal page: the events' seven fields
// (UTF-8) and the order the page shows them in.
struct LecturePage {
  // Fields in order: process id, category title, kind, message, detail, date, time.
  std::vector<std::array<std::string, 7>> evenements;
  // Event indexes in display order, each preceded by a tab.
  std::string ordre;
  // Stays at -1 when the script reports no row count.
  int lignesTable = -1;
  std::string erreur;
};

// The script's error stream is merged into its output, and a line that fits no known form lands in
// erreur. Tests therefore check that erreur is empty before they trust the other fields.
LecturePage LireAvecNode(const std::string& fichier) {
  LecturePage r;
  std::string commande =
      CommandeEnfant("node " + std::string(DossierSource()) + "/base/tests/tools/lire_journal.js '" + fichier + "' 2>&1");
  std::string sortie;
  if (!SortieEnfant(commande, sortie)) {
    r.erreur = "node cannot run";
    return r;
  }
  std::istringstream lignes(sortie);
  for (std::string l; std::getline(lignes, l);) {
    const std::vector<std::string> champs = ChampsTabules(l);
    // The tag E and seven fields make eight. The fields travel in hexadecimal, so tabs and line
    // breaks inside a text cannot upset the splitting.
    if (!champs.empty() && champs[0] == "E" && champs.size() == 8) {
      std::array<std::string, 7> e;
      for (int i = 0; i < 7; ++i) e[i] = DepuisHexa(champs[i + 1]);
      r.evenements.push_back(e);
    } else if (l.rfind("LIGNES ", 0) == 0) {
      r.lignesTable = std::stoi(l.substr(7));
    } else if (!champs.empty() && champs[0] == "ORDRE") {
      // Drops the word ORDRE but keeps the tab after it, hence the leading tab in expected values.
      r.ordre = l.substr(5);
    } else {
      r.erreur += l + "\n";
    }
  }
  return r;
}

// A u8 literal has its own character type, which std::string does not accept. The result stops at
// the first zero byte, so a text containing one has to be built with an explicit length.
std::string U8JournalEvenements(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class JournalEvenements : public ::testing::Test {
 protected:
  void SetUp() override {
    d_ = ::testing::TempDir() + "journal_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier run of the same test left, since the folder is named after the test
    // and not unique to the run.
    fs::remove_all(d_);
    fs::create_directories(d_);
  }
  std::string d_;
};

TEST_F(JournalEvenements, HostileTextsStayOneHarmlessEventEach) {
  TJournalEvenements j(d_);
  EXPECT_EQ(j.NomFichier(), d_ + "/JournalEvenements/Journal.log");
  j.DeclarerCategorie("Base", "Base de données \"principale\"", {}, true, 1, 2);
  const std::string hostiles[] = {
      "</script><script>alert(1)</script>",
      "ligne\nseule",
      "fin de ligne\r\nWindows",
      "guillemets \" et ' et \\ et \\\" \x01\x1F\x7F",
      "<!-- <SCRIPT> é € œ",
      "",
  };
  // Each text goes in as message and as detail, in array order, so event i on the page must match
  // hostiles[i].
  for (const std::string& h : hostiles) j.AjouterEvenement("Base", "Anomalie", h, "détail " + h, 1);

  std::string page = ContenuJournalEvenements(j.NomFichier());
  ASSERT_EQ(page.rfind(TJournalEvenements::EnTete(), 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  LecturePage l = LireAvecNode(j.NomFichier());
  ASSERT_EQ(l.erreur, "");
  // A text that closed the script element or broke out of its string would change this count or
  // leave something in erreur.
  ASSERT_EQ(l.evenements.size(), std::size(hostiles));
  for (size_t i = 0; i < std::size(hostiles); ++i) {
    const auto& e = l.evenements[i];
    EXPECT_EQ(e[0], std::to_string(::getpid()));
    EXPECT_EQ(e[1], Cp1252VersUtf8("Base de données \"principale\""));
    EXPECT_EQ(e[2], "Anomalie");
    EXPECT_EQ(e[3], Cp1252VersUtf8(hostiles[i]));
    EXPECT_EQ(e[4], Cp1252VersUtf8("détail " + hostiles[i]));
    EXPECT_EQ(e[5].size(), 10u) << e[5];  // dd/mm/yyyy
    EXPECT_EQ(e[5][2], '/');
    EXPECT_EQ(e[5][5], '/');
    EXPECT_EQ(std::count(e[6].begin(), e[6].end(), ':'), 3) << e[6];  // hh:mm:ss:z
  }
}

TEST_F(JournalEvenements, EveryFieldIsEscapedIncludingLineSeparators) {
  // The fields mix the two Unicode line separators, a zero byte, C1 controls, a closing tag, a
  // quote and a final backslash. The explicit length 5 keeps the zero byte and the x after it.
  const std::array<std::string, 7> champs = {
      U8JournalEvenements(u8"1\u2028 2"), U8JournalEvenements(u8"cat\u2029égorie"), std::string("nul\0x", 5), U8JournalEvenements(u8"c1\u0085\u009F"),
      "</SCRIPT>", "31/12/2025'", "23:59:59:7\\"};
  std::string ligne = TJournalEvenements::LigneEvenement(champs);
  EXPECT_EQ(ligne.find(U8JournalEvenements(u8"\u2028")), std::string::npos);
  // The search from index 1 skips the line's own opening tag. The next "<" must be that of the
  // closing tag at the end, which shows that the "</SCRIPT>" inside the fifth field was written
  // without a raw "<".
  EXPECT_EQ(ligne.find('<', 1), ligne.rfind("</SCRIPT>"));
  std::string fichier = d_ + "/page.log";
  std::ofstream(fichier, std::ios::binary) << TJournalEvenements::EnTete() << ligne
                                           << TJournalEvenements::LigneEvenement({"a", "b", "c", "\xFF\xC3", "", "", ""});
  LecturePage l = LireAvecNode(fichier);
  ASSERT_EQ(l.erreur, "");
  ASSERT_EQ(l.evenements.size(), 2u);
  EXPECT_EQ(l.evenements[0], champs);
  // FF can never occur in UTF-8 and C3 lacks its second byte, so each yields one replacement
  // character.
  EXPECT_EQ(l.evenements[1][3], U8JournalEvenements(u8"\uFFFD\uFFFD"));  // malformed bytes are replaced
}

TEST_F(JournalEvenements, PageShowsNewestFirstInOrderOfAddition) {
  std::string fichier = d_ + "/ordre.log";
  std::ofstream f(fichier, std::ios::binary);
  f << TJournalEvenements::EnTete();
  const char* stamps[][2] = {{"01/02/2025", "10:00:00:0"}, {"01/02/2025", "11:00:00:5"},
                             {"01/02/2025", "10:00:00:0"}, {"31/01/2025", "23:59:59:999"}};
  for (auto& s : stamps) f << TJournalEvenements::LigneEvenement({"1", "c", "p", "d", "", s[0], s[1]});
  // Closing flushes the page to disk before Node, another process, reads it.
  f.close();
  LecturePage l = LireAvecNode(fichier);
  ASSERT_EQ(l.erreur, "");
  // Event 1 is the latest. Events 0 and 2 have the same stamp and keep their order of addition.
  // Event 3 comes last because 31 January precedes 1 February, although "31/01" is greater as
  // text.
  EXPECT_EQ(l.ordre, "\t1\t0\t2\t3");
  EXPECT_EQ(l.lignesTable, 5);  // the titles, then one row per event
}

TEST_F(JournalEvenements, LevelsAndCategories) {
  struct Cas {
    int niveauCategorie, niveauEvenement;
    bool ecrit;
  } cas[] = {{1, 1, true}, {1, 2, false}, {2, 0, true}, {0, 0, false}, {0, 1, false}};
  for (const Cas& c : cas) {
    // Each case starts without the folder, so the journal has to create it itself when it writes.
    fs::remove_all(d_);
    TJournalEvenements j(d_);
    j.DeclarerCategorie("C", "C", {}, false, 0, c.niveauCategorie);
    j.AjouterEvenement("C", "Informations", "x", "", c.niveauEvenement);
    j.AjouterEvenement("Inconnue", "Informations", "y", "", 0);
    // With nothing written there may be no file to parse; an empty reading stands for it.
    LecturePage l = fs::exists(j.NomFichier()) ? LireAvecNode(j.NomFichier()) : LecturePage{};
    EXPECT_EQ(l.erreur, "");
    EXPECT_EQ(l.evenements.size(), c.ecrit ? 1u : 0u) << c.niveauCategorie << "/" << c.niveauEvenement;
  }
}

TEST_F(JournalEvenements, ExistingFileIsAppendedTo) {
  {
    TJournalEvenements j(d_, "Sous", "Nom");
    EXPECT_EQ(j.NomFichier(), d_ + "/Sous/Nom.log");
    // "Interne" is accepted without being declared, unlike the unknown category of the previous
    // test.
    j.AjouterEvenement("Interne", "Informations", "un", "", 1);
  }
  TJournalEvenements j(d_, "Sous", "Nom");
  j.AjouterEvenement("Interne", "Informations", "deux", "", 1);
  LecturePage l = LireAvecNode(j.NomFichier());
  ASSERT_EQ(l.erreur, "");
  ASSERT_EQ(l.evenements.size(), 2u);
  EXPECT_EQ(l.evenements[0][3], "un");
  EXPECT_EQ(l.evenements[1][3], "deux");
}

TEST_F(JournalEvenements, RotatesPastTheSizeLimit) {
  TJournalEvenements j(d_);
  j.DeclarerCategorie("C", "C");
  const std::string gros(100000, 'x');
  // Stops as soon as the file passes 1000000 bytes, after about ten events of 100000. Size is
  // examined when an event is added, so the oversized file is still in place here and the next
  // event sets it aside.
  while (!fs::exists(j.NomFichier()) || static_cast<int64_t>(fs::file_size(j.NomFichier())) <= 1000000)
    j.AjouterEvenement("C", "Informations", "ancien", gros, 1);
  std::string avant = ContenuJournalEvenements(j.NomFichier());
  j.AjouterEvenement("C", "Informations", "nouveau", "", 1);

  std::vector<std::string> copies;
  for (const auto& e : fs::directory_iterator(j.Dossier()))
    if (e.path().filename().string().rfind("Backup_", 0) == 0) copies.push_back(e.path().string());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ContenuJournalEvenements(copies[0]), avant);  // nothing lost
  std::string nom = fs::path(copies[0]).filename().string();
  // The stamp has a fixed width, with milliseconds on three digits: 33 characters in all.
  EXPECT_EQ(nom.size(), std::string("Backup_dd_mm_yy__hh_mm_ss_zzz.log").size()) << nom;

  LecturePage l = LireAvecNode(j.NomFichier());
  ASSERT_EQ(l.erreur, "");
  ASSERT_EQ(l.evenements.size(), 2u);
  // The new file opens with the journal's own event naming the copy, ahead of the event that
  // caused the rotation.
  EXPECT_EQ(l.evenements[0][1], "Interne");
  EXPECT_EQ(l.evenements[0][2], "Informations");
  EXPECT_EQ(l.evenements[0][3], "Taille maximale atteinte");
  EXPECT_EQ(l.evenements[0][4], "Sauvegarde dans le fichier : " + nom);
  EXPECT_EQ(l.evenements[1][3], "nouveau");
}

TEST_F(JournalEvenements, KeepsTheTenNewestCopies) {
  TJournalEvenements j(d_);
  // This first event creates the folder that the hand-made copies go into.
  j.AjouterEvenement("Interne", "Informations", "début", "", 1);
  // Ten older copies, the first the oldest.
  for (int i = 0; i < 10; ++i) {
    std::string f = j.Dossier() + "/Backup_ancien_" + std::to_string(i) + ".log";
    std::ofstream(f) << i;
    // Access and modification times are set one second apart, so that age does not depend on how
    // fast the files were written.
    struct timespec temps[2] = {{1000000 + i, 0}, {1000000 + i, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), temps, 0), 0);
  }
  // The page already exceeds 10 bytes, so the next event makes an eleventh copy and the oldest
  // one, number 0, has to go.
  j.SetTailleMaximale(10);
  j.AjouterEvenement("Interne", "Informations", "suite", "", 1);
  int n = 0;
  for (const auto& e : fs::directory_iterator(j.Dossier())) n += e.path().filename().string().find("Backup") != std::string::npos;
  EXPECT_EQ(n, 10);
  EXPECT_FALSE(fs::exists(j.Dossier() + "/Backup_ancien_0.log"));
  EXPECT_TRUE(fs::exists(j.Dossier() + "/Backup_ancien_1.log"));
}

TEST_F(JournalEvenements, ProgramJournalIsNeverCreatedByAnEvent) {
  // The static call finds no program journal and drops the event instead of making one.
  TSingletonJournalEvenements::AjouterEvenement("Interne", "Informations", "rien", "", 1);
  EXPECT_FALSE(TSingletonJournalEvenements::Existe());
}

TEST_F(JournalEvenements, UnusableFolderLosesEventsSilently) {
  // A plain file stands where the journal needs a folder, so its subfolder cannot be made. Neither
  // the constructor nor the addition may throw, or the test would fail.
  std::ofstream(d_ + "/fichier") << "x";
  TJournalEvenements j(d_ + "/fichier");
  j.AjouterEvenement("Interne", "Informations", "perdu", "", 1);
  EXPECT_FALSE(fs::exists(d_ + "/fichier/JournalEvenements"));
}

}  // namespace
}  // namespace tq
