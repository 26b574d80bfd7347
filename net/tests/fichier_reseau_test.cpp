/*
 * Checks the network file over a memory stream and over real files: opening modes and locks,
 * shared reference counting with its inner formatter, replacement and copy. A replacement is
 * written apart from the old file, which keeps its name and content until Valider puts the new one
 * in its place; freeing the object before that drops the new content. Locks are tried from a
 * forked child, so that the answer is the one another process gets. Children also serve for what
 * would harm the test process: a kill, a private mount, a file-size limit.
 */
#include "net/fichiers/fichier_reseau.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>

#include "base/flux/flux_fichier.h"
#include "base/serialisation/binary_formatter.h"
#include "platform/tests/dossier_temporaire.h"
#include "platform/tests/fichier_tenu_ailleurs.h"

namespace tq {
namespace {

// Runs corps in a child process; its exit status (-1 when it did not exit).
template <class F>
int DansUnAutreProcessus(F corps) {
  pid_t pid = fork();
  if (pid == 0) {
    // Kept when corps raises, so that an unexpected exception is told apart from the small codes
    // the callers return.
    int r = 99;
    try {
      r = corps();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
    }
    // Leaves without the exit handlers and static destructors inherited from the test program,
    // which belong to the parent.
    _exit(r);
  }
  int statut = 0;
  waitpid(pid, &statut, 0);
  // A child killed by a signal has no exit status and gives -1.
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

// 0 when another process can open chemin with mode, 1 when it is refused.
int OuvertureAilleurs(const std::string& chemin, TypeModeOuvertureFichier mode) {
  return DansUnAutreProcessus([&] {
    try {
      // Deleted at once: only whether the opening succeeds matters. An exception other than
      // EFOpenError ends in 99 and is not taken for a refusal.
      delete TFichierReseau::CreateFichier(chemin, mode, TBinaryFormatter::ClasseStatique(), false, false, false);
      return 0;
    } catch (const EFOpenError&) {
      return 1;
    }
  });
}

// The last argument, false, asks for a single attempt, so a refusal comes back without retries.
TFichierReseau* Ouvrir(const std::string& nom, TypeModeOuvertureFichier mode, bool creer = false,
                       bool remplacer = false) {
  return TFichierReseau::CreateFichier(nom, mode, TBinaryFormatter::ClasseStatique(), creer, remplacer, false);
}

class FichierReseau : public ::testing::Test {
 protected:
  TDossierTemporaire dossier_{"fichier_reseau"};
  std::string Nom(const std::string& n) const { return dossier_.Chemin() + "/" + n; }
};

TEST(FichierReseauModes, OpenWordsOfTheFiveModes) {
  struct Cas {
    TypeModeOuvertureFichier mode;
    TModeFichier mot;
  };
  // GOF_Aucun and GOF_LectureSeuleExclusive share the same word; the other three are distinct.
  const Cas cas[] = {
      {GOF_Aucun, 0x20},
      {GOF_LectureSeule, 0x40},
      {GOF_LectureEcriture, 0x22},
      {GOF_LectureEcritureExclusive, 0x12},
      {GOF_LectureSeuleExclusive, 0x20},
  };
  for (const Cas& c : cas) EXPECT_EQ(TFichierReseau::DroitsOuverture(c.mode), c.mot) << int(c.mode);
}

TEST(FichierReseauMemoire, StreamInMemoryAnswersShortReadsWithoutRaising) {
  std::unique_ptr<TFichierReseau> f(Nouveau<TFichierReseau>(nullptr, false, TBinaryFormatter::ClasseStatique()));
  EXPECT_EQ(f->EcrireCardinal(0xABBD0102u), 4);
  // Writing and reading share one position, so the stream must be rewound before the value can be
  // read back.
  f->GetFlux()->SetPosition(0);
  uint32_t v = 0;
  EXPECT_EQ(f->LireCardinal(v), 4);
  EXPECT_EQ(v, 0xABBD0102u);
  // At the end of the stream the answer is -1 and no exception. A file in memory is not valid in
  // the sense of EstValide, which also accepts a null pointer.
  EXPECT_EQ(f->LireCardinal(v), -1);
  EXPECT_FALSE(TFichierReseau::EstValide(f.get()));
  EXPECT_FALSE(TFichierReseau::EstValide(nullptr));
  // The class given must be that of a formatter; a stream class is refused when the object is
  // built.
  EXPECT_THROW(TFichierReseau(nullptr, false, TStream::ClasseStatique()), Exception);
}

TEST(FichierReseauMemoire, InterfaceOfTheInnerFormatterIsTheFiles) {
  std::unique_ptr<TFichierReseau> f(Nouveau<TFichierReseau>(nullptr, false, TBinaryFormatter::ClasseStatique()));
  {
    // Asked through the inner formatter or through the file, the interface is the same pointer:
    // the two behave as one object for whoever holds a reference.
    Ref<IFormatter> parInterne = Interroger<IFormatter>(static_cast<IFormatter*>(f->Formatter()));
    Ref<IFormatter> parFichier = Interroger<IFormatter>(static_cast<IFormatter*>(f.get()));
    ASSERT_TRUE(parInterne);
    EXPECT_EQ(parInterne.get(), parFichier.get());
    EXPECT_EQ(parInterne.get(), static_cast<IFormatter*>(f.get()));
    // The inner formatter's own binary interface, counted on the file.
    Ref<IBinaryFormatter> binaire = Interroger<IBinaryFormatter>(parFichier);
    EXPECT_EQ(binaire.get(), static_cast<IBinaryFormatter*>(dynamic_cast<TBinaryFormatter*>(f->Formatter())));
    // The three references held in this block are counted on the file, including the one to an
    // interface that only the inner formatter has.
    EXPECT_EQ(f->CompteurReferences(), 3);
  }
  // The last reference released either way leaves the file to its owner.
  EXPECT_EQ(f->CompteurReferences(), 0);
  // The count has fallen to 0, yet the file still writes: the unique_ptr owns it, not the
  // references.
  EXPECT_EQ(f->EcrireOctet(7), 1);
}

TEST_F(FichierReseau, MissingFileIsRefusedOrCreatedOnRequest) {
  const std::string nom = Nom("absent.tvq");
  try {
    // The delete only matters if the opening wrongly succeeds. Without the request to create, a
    // missing file raises a creation error and leaves nothing on the disk.
    delete Ouvrir(nom, GOF_LectureEcriture);
    FAIL() << "opened a missing file";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Impossible de créer le fichier " + nom);
  }
  EXPECT_NE(::access(nom.c_str(), F_OK), 0);
  // The request to create is honoured even for a read-only opening, which gives an empty file.
  std::unique_ptr<TFichierReseau> f(Ouvrir(nom, GOF_LectureSeule, true));
  EXPECT_EQ(f->GetFlux()->Size(), 0);
  EXPECT_TRUE(TFichierReseau::EstValide(f.get()));
  struct stat st;
  EXPECT_EQ(::stat(nom.c_str(), &st), 0);
}

TEST_F(FichierReseau, ValidityFollowsTheFileItsNameGives) {
  const std::string nom = Nom("base.tvq");
  RemplirFichier(nom, "ancien");
  std::unique_ptr<TFichierReseau> f(Ouvrir(nom, GOF_LectureEcriture));
  EXPECT_TRUE(TFichierReseau::EstValide(f.get()));
  RemplirFichier(Nom("autre"), "autre");
  // The rename gives the name to another file while f still holds the old one. Validity compares
  // the open file with what the name now leads to, so it fails here, and again below when the name
  // is gone.
  ASSERT_EQ(::rename(Nom("autre").c_str(), nom.c_str()), 0);
  EXPECT_FALSE(TFichierReseau::EstValide(f.get()));
  std::unique_ptr<TFichierReseau> g(Ouvrir(nom, GOF_LectureSeule));
  ASSERT_EQ(::unlink(nom.c_str()), 0);
  EXPECT_FALSE(TFichierReseau::EstValide(g.get()));
}

TEST_F(FichierReseau, ReplacementKeepsTheOldFileUntilCommitted) {
  const std::string nom = Nom("base.tvq");
  RemplirFichier(nom, "ancien contenu");
  {
    std::unique_ptr<TFichierReseau> f(Ouvrir(nom, GOF_LectureEcriture, true, true));
    EXPECT_TRUE(f->EnRemplacement());
    EXPECT_EQ(f->GetFlux()->Size(), 0);
    // The four letters take 8 bytes in the stream, and the old file under the name shows none of
    // them.
    EXPECT_EQ(f->EcrireChaine("neuf"), 8);
    // The object counts as valid during a replacement, although its name still leads to the old
    // content.
    EXPECT_TRUE(TFichierReseau::EstValide(f.get()));
    EXPECT_EQ(ContenuFichier(nom), "ancien contenu");
  }
  // Freed uncommitted: the old file, and nothing beside it but its lock.
  EXPECT_EQ(ContenuFichier(nom), "ancien contenu");
  int fichiers = 0;
  for (const auto& e : std::filesystem::directory_iterator(dossier_.Chemin()))
    if (e.path().filename().string()[0] != '.') ++fichiers;
  EXPECT_EQ(fichiers, 1);
}

TEST_F(FichierReseau, CommittedReplacementKeepsTheLocksAndGoesOnInTheNewFile) {
  const std::string nom = Nom("base.tvq");
  RemplirFichier(nom, "ancien");
  ::chmod(nom.c_str(), 0640);
  std::unique_ptr<TFichierReseau> f(Ouvrir(nom, GOF_LectureEcriture, true, true));
  // Asked before and after the commit: the exclusion of other writers must not lapse when the new
  // file takes the name.
  EXPECT_EQ(OuvertureAilleurs(nom, GOF_Aucun), 1);
  ASSERT_EQ(f->GetFlux()->Write("neuf", 4), 4);
  f->Valider();
  EXPECT_FALSE(f->EnRemplacement());
  EXPECT_TRUE(TFichierReseau::EstValide(f.get()));
  EXPECT_EQ(ContenuFichier(nom), "neuf");
  EXPECT_EQ(OuvertureAilleurs(nom, GOF_Aucun), 1);
  EXPECT_EQ(OuvertureAilleurs(nom, GOF_LectureSeule), 0);
  // Writing goes on at position 4 of the new file, after "neuf", with no reopening.
  ASSERT_EQ(f->GetFlux()->Write(" et plus", 8), 8);
  EXPECT_EQ(ContenuFichier(nom), "neuf et plus");
  struct stat st;
  ASSERT_EQ(::stat(nom.c_str(), &st), 0);
  // The new file takes over the permissions that the old one had.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  f.reset();
  // An exclusive opening succeeds only once the locks are gone, which shows that freeing the
  // object releases them.
  EXPECT_EQ(OuvertureAilleurs(nom, GOF_LectureEcritureExclusive), 0);
}

TEST_F(FichierReseau, ReplacementOfAFileInUseIsRefused) {
  const std::string nom = Nom("base.tvq");
  RemplirFichier(nom, "ancien");
  std::unique_ptr<TFichierReseau> lecteur(Ouvrir(nom, GOF_Aucun));
  // The reader stays open in this process while the child asks for the replacement. The child must
  // get a creation error, and the content must be intact.
  EXPECT_EQ(DansUnAutreProcessus([&] {
              try {
                delete Ouvrir(nom, GOF_LectureEcriture, true, true);
                return 0;
              } catch (const EFCreateError&) {
                return 1;
              }
            }),
            1);
  EXPECT_EQ(ContenuFichier(nom), "ancien");
}

TEST_F(FichierReseau, WriterKilledBeforeTheCommitLeavesTheOldFileWhole) {
  const std::string nom = Nom("base.tvq");
  const std::string ancien(100000, 'a');
  RemplirFichier(nom, ancien);
  DansUnAutreProcessus([&] {
    TFichierReseau* f = Ouvrir(nom, GOF_LectureEcriture, true, true);
    // Half the old length and another letter: had the writing gone into the old file, its first
    // 50000 bytes would show it.
    std::string neuf(50000, 'n');
    f->GetFlux()->Write(neuf.data(), static_cast<int32_t>(neuf.size()));
    ::kill(::getpid(), SIGKILL);
    return 0;
  });
  EXPECT_EQ(ContenuFichier(nom), ancien);
  // The locks went with the killed process, so nothing has to be cleaned up before the next
  // opening.
  EXPECT_EQ(OuvertureAilleurs(nom, GOF_LectureEcritureExclusive), 0);
}

// In a child: a full file system (a small private tmpfs when mounting is
// allowed, else a file-size limit) under a replacement that is written, then
// committed. 0 when the write fell short, the commit raised and the old file
// is whole.
int RemplacementSurDisquePlein(const std::string& dossier) {
  std::string ici = dossier;
  // The child gets its own mount namespace, made private down the whole tree so that the tmpfs
  // does not appear in the rest of the system. If a step is refused, the given folder is used.
  if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) {
    ici = dossier + "/plein";
    ::mkdir(ici.c_str(), 0700);
    if (::mount("tq", ici.c_str(), "tmpfs", 0, "size=64k") != 0) ici = dossier;
  }
  const std::string nom = ici + "/base.tvq";
  RemplirFichier(nom, "ancien");
  if (ici == dossier) {
    // Past the size limit the system sends SIGXFSZ, which ends a process by default. Ignored, it
    // lets the write fail with an error, which is what the test needs. The limit is set after the
    // old file has been written.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = {65536, 65536};
    ::setrlimit(RLIMIT_FSIZE, &limite);
  }
  std::unique_ptr<TFichierReseau> f(Ouvrir(nom, GOF_LectureEcriture, true, true));
  // Four times the 64 KiB available in either setting, so the write cannot fit.
  std::string gros(256 * 1024, 'x');
  bool court = Interroger<IBinaryFormatter>(static_cast<IFormatter*>(f.get()))->EcrireValeur(gros.data(), static_cast<int32_t>(gros.size())) == -1;
  bool refuse = false;
  try {
    f->Valider();
  } catch (const EFCreateError&) {
    refuse = true;
  }
  // Freed before the content is read, so that the check also covers what the release does after a
  // failed commit.
  f.reset();
  // Distinct codes tell the parent which expectation failed: the short write, the refused commit
  // or the old content.
  if (!court) return 1;
  if (!refuse) return 2;
  return ContenuFichier(nom) == "ancien" ? 0 : 3;
}

TEST_F(FichierReseau, WriteFailureIsReportedAndTheOldFileKept) {
  const std::string dossier = dossier_.Chemin();
  // In a child because the mount namespace, the ignored signal and the size limit would otherwise
  // stay in force for the following tests.
  EXPECT_EQ(DansUnAutreProcessus([&] { return RemplacementSurDisquePlein(dossier); }), 0);
}

TEST_F(FichierReseau, RetriedOpeningEndsWithTheLastFailure) {
  const std::string nom = Nom("base.tvq");
  RemplirFichier(nom, "x");
  // Another holder has the file exclusively, so even an opening that retries must end by raising
  // and not wait for ever. Once it is released, the same call succeeds.
  TFichierTenuAilleurs ailleurs(nom, fmOpenReadWrite | fmShareExclusive);
  ASSERT_TRUE(ailleurs.Ouvert());
  EXPECT_THROW(delete TFichierReseau::CreateFichier(nom, GOF_LectureSeule, TBinaryFormatter::ClasseStatique(), false,
                                                     false, true),
               EFOpenError);
  ailleurs.Liberer();
  std::unique_ptr<TFichierReseau> f(
      TFichierReseau::CreateFichier(nom, GOF_LectureSeule, TBinaryFormatter::ClasseStatique(), false, false, true));
  EXPECT_EQ(f->GetFlux()->Size(), 1);
}

TEST_F(FichierReseau, CopyFromAnEmptySourceCreatesTheFileAndCopiesNothing) {
  std::unique_ptr<TFichierReseau> source(Nouveau<TFichierReseau>(nullptr, false, TBinaryFormatter::ClasseStatique()));
  const std::string nom = Nom("copie.tvq");
  std::unique_ptr<TFichierReseau> copie(
      TFichierReseau::CreateCopie(*source, nom, GOF_LectureEcriture, true, true, false));
  EXPECT_EQ(copie->GetFlux()->Size(), 0);
  // With no formatter class given, the copy takes the one of its source.
  EXPECT_EQ(copie->Formatter()->ClassType(), TBinaryFormatter::ClasseStatique());
  EXPECT_EQ(ContenuFichier(nom), "");
}

TEST_F(FichierReseau, CopyWritesTheWholeSourceFromTheStart) {
  std::unique_ptr<TFichierReseau> source(Nouveau<TFichierReseau>(nullptr, false, TBinaryFormatter::ClasseStatique()));
  source->GetFlux()->Write("0123456789", 10);
  // Moved away from the start on purpose: the copy must still take the ten bytes from the
  // beginning and put the source back at 4.
  source->GetFlux()->SetPosition(4);
  const std::string nom = Nom("copie.tvq");
  RemplirFichier(nom, "une copie plus longue");
  // Over the existing file: its bytes beyond the copy stay.
  delete TFichierReseau::CreateCopie(*source, nom, GOF_LectureEcriture, true, false, false);
  // The ten digits cover "une copie " and the rest of the longer old text remains.
  EXPECT_EQ(ContenuFichier(nom), "0123456789plus longue");
  EXPECT_EQ(source->GetFlux()->Position(), 4);
  // Replacing it: the copy alone, committed.
  delete TFichierReseau::CreateCopie(*source, nom, GOF_LectureEcriture, true, true, false,
                                     TBinaryFormatterWithSize::ClasseStatique());
  // No Valider is called here: CreateCopie commits the replacement itself, otherwise the delete
  // would have brought back the old content.
  EXPECT_EQ(ContenuFichier(nom), "0123456789");
}

}  // namespace
}  // namespace tq
