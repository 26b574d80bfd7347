/*
 * Checks the sharing rules of files opened by several processes, the lock file that carries them,
 * creation on request, and the removal of leftover temporaries. The expected answers for pairs of
 * modes come from a small model of the Windows rule, WindowsAdmet, and the actual ones from a
 * forked child that tries the open while the parent holds the file. The parent's object must
 * therefore stay alive during the child's attempt, since closing it frees the file.
 */
#include "platform/fichiers/fichier_partage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/tests/dossier_temporaire.h"
#include "platform/tests/fichier_tenu_ailleurs.h"

namespace tq {
namespace {

std::string DossierTemporaire() {
  // mkdtemp fills in the X's in place, so the template must be a writable array; the returned
  // pointer is copied into the string before the array goes.
  char modele[] = "/tmp/tq_partage_XXXXXX";
  return mkdtemp(modele);
}

// The Windows sharing rule: the second open succeeds when each one's access
// is allowed by the other's sharing.
bool WindowsAdmet(TModeFichier premier, TModeFichier second) {
  // The low two bits of a mode give the access, the bits under 0xF0 the sharing. Read-write counts
  // as both reading and writing.
  auto lit = [](TModeFichier m) { return (m & 3) != fmOpenWrite; };
  auto ecrit = [](TModeFichier m) { return (m & 3) != fmOpenRead; };
  auto permetLecture = [](TModeFichier m) { return (m & 0xF0) == fmShareDenyWrite || (m & 0xF0) == fmShareDenyNone; };
  auto permetEcriture = [](TModeFichier m) { return (m & 0xF0) == fmShareDenyNone; };
  auto compatible = [&](TModeFichier a, TModeFichier b) {
    // True when a's sharing allows all that b does. Read with deny write, then read-write with
    // deny write: the second writes, the first forbids it, so the pair is refused. If the first
    // denies nothing, it passes both ways.
    return (!lit(b) || permetLecture(a)) && (!ecrit(b) || permetEcriture(a));
  };
  return compatible(premier, second) && compatible(second, premier);
}

// Opens in a child process; true when the child could open.
bool OuvreDansUnAutreProcessus(const std::string& chemin, TModeFichier mode) {
  pid_t pid = fork();
  if (pid == 0) {
    TFichierPartage f;
    // _exit ends the child without running the parent's exit handlers or flushing its copied
    // output buffers. Status 0 means opened, 1 refused by sharing, 2 any other failure.
    _exit(f.Ouvrir(chemin, mode, false) ? 0 : (f.Echec() == TEchecOuverture::Partage ? 1 : 2));
  }
  int statut = 0;
  waitpid(pid, &statut, 0);
  EXPECT_TRUE(WIFEXITED(statut));
  // Any other failure is reported here, or it would pass for a sharing refusal in the caller's
  // comparison.
  EXPECT_NE(WEXITSTATUS(statut), 2) << "failure other than sharing";
  return WEXITSTATUS(statut) == 0;
}

TEST(FichierPartage, PairsOfModesBetweenTwoProcesses) {
  const std::string dossier = DossierTemporaire();
  const std::string chemin = dossier + "/base.dat";
  // The file must exist beforehand, as the opens below do not ask for its creation.
  FILE* f = fopen(chemin.c_str(), "w");
  fclose(f);
  struct Mode {
    TModeFichier mot;
    const char* nom;
  };
  const Mode modes[] = {
      {fmOpenRead | fmShareDenyWrite, "read, deny write"},
      {fmOpenRead | fmShareDenyNone, "read, deny nothing"},
      {fmOpenReadWrite | fmShareDenyWrite, "read-write, deny write"},
      {fmOpenReadWrite | fmShareExclusive, "read-write, exclusive"},
      {fmOpenWrite | fmShareDenyWrite, "write, deny write"},
  };
  for (const Mode& a : modes) {
    // Lives for one turn of the outer loop: it holds the file against all five second modes, and
    // its destruction frees it for the next first mode.
    TFichierPartage premier;
    ASSERT_TRUE(premier.Ouvrir(chemin, a.mot, false)) << a.nom;
    for (const Mode& b : modes)
      EXPECT_EQ(OuvreDansUnAutreProcessus(chemin, b.mot), WindowsAdmet(a.mot, b.mot))
          << a.nom << " then " << b.nom;
  }
  // Closed: every mode opens again.
  EXPECT_TRUE(OuvreDansUnAutreProcessus(chemin, fmOpenReadWrite | fmShareExclusive));
  std::system(("rm -rf " + dossier).c_str());
}

TEST(FichierPartage, LocksLiveOnAHiddenCompanionThatSurvivesReplacement) {
  const std::string dossier = DossierTemporaire();
  const std::string chemin = dossier + "/base.dat";
  EXPECT_EQ(TFichierPartage::CheminVerrou(chemin), dossier + "/.base.dat.verrou");
  TFichierPartage f;
  ASSERT_TRUE(f.Ouvrir(chemin, fmOpenReadWrite | fmShareDenyWrite, true));
  // An atomic replace of the data file keeps the lock.
  std::string autre = dossier + "/neuf";
  // The rename puts another inode under the data file's name. A lock on the old inode would no
  // longer stop a newcomer; one on the companion, whose name and inode stay, does.
  fclose(fopen(autre.c_str(), "w"));
  ASSERT_EQ(rename(autre.c_str(), chemin.c_str()), 0);
  EXPECT_FALSE(OuvreDansUnAutreProcessus(chemin, fmOpenReadWrite | fmShareDenyWrite));
  std::system(("rm -rf " + dossier).c_str());
}

TEST(FichierPartage, MissingFileIsCreatedOnlyOnRequest) {
  const std::string dossier = DossierTemporaire();
  const std::string chemin = dossier + "/absent.dat";
  TFichierPartage f;
  EXPECT_FALSE(f.Ouvrir(chemin, fmOpenRead | fmShareDenyWrite, false));
  EXPECT_EQ(f.Echec(), TEchecOuverture::Absent);
  EXPECT_FALSE(f.Ouvert());
  // The same object can be opened again after a failed open.
  ASSERT_TRUE(f.Ouvrir(chemin, fmOpenReadWrite | fmShareDenyWrite, true));
  EXPECT_EQ(f.Ecrire("abc", 3), 3);
  EXPECT_EQ(f.Taille(), 3);
  f.Fermer();
  // fmCreate empties an existing file, once its locks are held.
  ASSERT_TRUE(f.Ouvrir(chemin, fmCreate, false));
  EXPECT_EQ(f.Taille(), 0);
  // While it is held through fmCreate, even a reader that denies nothing is refused.
  EXPECT_FALSE(OuvreDansUnAutreProcessus(chemin, fmOpenRead | fmShareDenyNone));
  std::system(("rm -rf " + dossier).c_str());
}

TEST(FichierPartage, AnOpenThatHoldsWRemovesTheTemporariesOfKilledWriters) {
  TDossierTemporaire dossier("temporaires");
  const std::string chemin = dossier.Chemin() + "/base.dat";
  RemplirFichier(chemin, "base");
  struct Cas {
    const char* nom;
    // Whether an open that cleans up must delete this name.
    bool supprime;
  };
  // Deleted names are the data file's own, then .tmp and exactly six letters or digits. Five,
  // seven, a dash or another base name do not match.
  const Cas noms[] = {
      {"base.dat.tmpAb3xYz", true},   {"base.dat.tmp000000", true},  {"base.dat.tmpAb3xY", false},
      {"base.dat.tmpAb3xYz7", false}, {"base.dat.tmpAb-xYz", false}, {"autre.dat.tmpAb3xYz", false},
      {"base.dat.bak", false},
  };
  auto remettre = [&] {
    for (const Cas& c : noms) RemplirFichier(dossier.Chemin() + "/" + c.nom, "copie");
  };
  // A name must be gone only if the open cleans up and the name matches. The open runs while the
  // arguments are evaluated, so the folder is examined after it.
  auto verifier = [&](bool ouvert, bool nettoye) {
    for (const Cas& c : noms) {
      SCOPED_TRACE(c.nom);
      EXPECT_EQ(::access((dossier.Chemin() + "/" + c.nom).c_str(), F_OK) == 0, !(nettoye && c.supprime));
    }
    EXPECT_TRUE(ouvert);
  };
  // A link of the pattern is left, and what it points to.
  const std::string cible = dossier.Chemin() + "/cible";
  RemplirFichier(cible, "x");
  // LienXy has six letters, so the name fits the pattern and only its being a link spares it.
  ASSERT_EQ(::symlink(cible.c_str(), (chemin + ".tmpLienXy").c_str()), 0);
  struct Mode {
    TModeFichier mode;
    bool nettoie;
  };
  // Of these modes, only the reader that denies nothing leaves the temporaries.
  for (const Mode& m : {Mode{fmOpenRead | fmShareDenyNone, false}, Mode{fmOpenRead | fmShareDenyWrite, true},
                        Mode{fmOpenReadWrite | fmShareDenyWrite, true}}) {
    SCOPED_TRACE(m.mode);
    remettre();
    TFichierPartage f;
    verifier(f.Ouvrir(chemin, m.mode, false), m.nettoie);
  }
  EXPECT_EQ(ContenuFichier(cible), "x");
  EXPECT_EQ(::access((chemin + ".tmpLienXy").c_str(), F_OK), 0);
  // While a writer holds the file elsewhere, its replacement in progress is
  // not a reader's to remove.
  TFichierTenuAilleurs ailleurs(chemin, fmOpenReadWrite | fmShareDenyNone);
  // Without the other process really holding the file, the check below would prove nothing.
  ASSERT_TRUE(ailleurs.Ouvert());
  remettre();
  TFichierPartage lecteur;
  verifier(lecteur.Ouvrir(chemin, fmOpenRead | fmShareDenyNone, false), false);
  ailleurs.Liberer();
}

}  // namespace
}  // namespace tq
