// The base file between processes: the open modes tried in order against a
// file that another process holds, and saves cut short by SIGKILL, after
// which the file opens with the old base or the new one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <csignal>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "base/fichiers/fichier.h"
#include "net/ordres/exceptions_reseau.h"
#include "platform/fichiers/chemins.h"
#include "platform/fichiers/fichier_partage.h"
#include "platform/tests/dossier_temporaire.h"
#include "platform/tests/fichier_tenu_ailleurs.h"
#include "replica/tests/entites_decrites_essai.h"
#include "replica/tests/processus_tue_essai.h"

namespace tq::essai {
namespace {

std::unique_ptr<TBaseFichierEssai> BaseProcessusNommee(const std::string& nom) {
  auto b = BaseFichierVide();
  EXPECT_TRUE(b->SetNomFichier(nom));
  return b;
}

void SauverLieux(const std::string& nom, int nombre) {
  auto b = BaseFichierCreee(nom);
  for (int i = 0; i < nombre; ++i) CreerLieu(b->lieux, "Lieu " + std::to_string(i), static_cast<uint32_t>(i));
  Ref<IResultat> r(b->Enregistrer(nullptr));
}

// The base of the file, opened to be written and read.
std::unique_ptr<TBaseFichierEssai> BaseLueEnEcriture(const std::string& nom) {
  auto b = BaseProcessusNommee(nom);
  b->OuvrirFichiers({GOF_LectureEcriture}, 0);
  Ref<IResultat> r(b->Lire(nullptr, nullptr));
  return b;
}

void EnregistrerBaseProcessus(std::unique_ptr<TBaseFichierEssai>& b) { Ref<IResultat> e(b->Enregistrer(nullptr)); }

// The number of places of the file, -1 when it does not load cleanly.
int LieuxDuFichier(const std::string& nom) {
  auto b = BaseProcessusNommee(nom);
  b->OuvrirFichiers({GOF_LectureSeule}, 0);
  if (!b->FichierControleOuvert()) return -1;
  try {
    Ref<IResultat> r(b->Lire(nullptr, nullptr));
    if (r && r->EstErreur()) return -1;
  } catch (const std::exception&) {
    return -1;
  }
  return static_cast<int>(b->lieux->NombreArticles());
}

TEST(FichierBaseProcessus, UnFichierTenuAilleursSOuvreEnLectureSeule) {
  TDossierTemporaire dossier("modes_base");
  const std::string nom = dossier.Chemin() + "/Planning.tvq";
  SauverLieux(nom, 2);
  TFichierTenuAilleurs ailleurs(nom, fmOpenReadWrite | fmShareDenyWrite);
  ASSERT_TRUE(ailleurs.Ouvert());
  {
    auto b = BaseProcessusNommee(nom);
    b->OuvrirFichiers({GOF_LectureEcritureExclusive, GOF_LectureSeule}, 0);
    EXPECT_TRUE(b->FichierControleOuvert());
    EXPECT_EQ(b->ModeOuverture(), GOF_LectureSeule);
    Ref<IResultat> r(b->Lire(nullptr, nullptr));
    EXPECT_EQ(b->lieux->NombreArticles(), 2u);
    // No mode left: the files stay closed, nothing raised.
    auto refusee = BaseProcessusNommee(nom);
    refusee->OuvrirFichiers({GOF_LectureEcritureExclusive}, 0);
    EXPECT_FALSE(refusee->FichierControleOuvert());
  }
  ailleurs.Liberer();
}

TEST(FichierBaseProcessus, UnModeQuiEchoueNeLaissePasLesFichiersQuIlACrees) {
  TDossierTemporaire dossier("mode_echoue");
  const std::string nom = dossier.Chemin() + "/Planning.tvq";
  const std::string autre = dossier.Chemin() + "/Planning.AUT";
  RemplirFichier(autre, "");
  TFichierTenuAilleurs ailleurs(autre, fmOpenRead | fmShareDenyWrite);
  ASSERT_TRUE(ailleurs.Ouvert());
  {
    auto b = BaseFichierVide();
    TypeVersion v{};
    RemplirVersionProduit(v);
    // A second file object: a table stored under its own tag.
    b->TNetBase::DeclarerTable(ChoisirClasseSelonVersion<TNetLieuEssai>(v), "AUTRE", ".AUT");
    ASSERT_EQ(b->NombreFichiers(), 2);
    ASSERT_TRUE(b->SetNomFichier(nom));
    b->EntrerDansEtat(2);
    // The control file is created, the other cannot be written: the mode
    // fails and takes back what it created.
    b->OuvrirFichiers({GOF_LectureEcritureExclusive}, 0);
    EXPECT_FALSE(b->FichierControleOuvert());
    EXPECT_FALSE(TFile::Existe(nom));
    EXPECT_TRUE(TFile::Existe(autre));
    // A mode that shares with the reader opens both.
    b->OuvrirFichiers({GOF_LectureEcritureExclusive, GOF_LectureSeule}, 0);
    EXPECT_TRUE(b->FichierControleOuvert());
    EXPECT_EQ(b->ModeOuverture(), GOF_LectureSeule);
    b->SortirDeEtat(2);
  }
  ailleurs.Liberer();
}

TEST(FichierBaseProcessus, UnEnregistrementInterrompuLaisseLAncienneOuLaNouvelleBase) {
  TDossierTemporaire dossier("kill_base");
  const std::string nom = dossier.Chemin() + "/Planning.tvq";
  SauverLieux(nom, 50);
  int attendu = 50;
  std::mt19937 aleas(20261217);
  for (int essai = 0; essai < 20; ++essai) {
    // Loads the base, grows it, then saves it again and again.
    TuerEnfantAuTravail(
        aleas,
        [&] {
          auto b = BaseLueEnEcriture(nom);
          const int depart = static_cast<int>(b->lieux->NombreArticles());
          for (int i = 0; i < 300; ++i)
            CreerLieu(b->lieux, "Essai " + std::to_string(essai) + " " + std::to_string(i),
                      static_cast<uint32_t>(depart + i));
          return b;
        },
        EnregistrerBaseProcessus);
    const int lus = LieuxDuFichier(nom);
    ASSERT_TRUE(lus == attendu || lus == attendu + 300) << "essai " << essai << " : " << lus;
    attendu = lus;
  }
}

// The temporary files that replacements of nom left in its folder.
int CopiesAbandonneesDe(const std::string& nom) {
  int n = 0;
  const std::string prefixe = tq::NomDe(nom) + ".tmp";
  for (const auto& e : std::filesystem::directory_iterator(DossierDe(nom)))
    if (e.path().filename().string().rfind(prefixe, 0) == 0) ++n;
  return n;
}

TEST(FichierBaseProcessus, LOuvertureEnEcritureRetireLesCopiesDesEnregistrementsTues) {
  TDossierTemporaire dossier("kill_copies");
  const std::string nom = dossier.Chemin() + "/Planning.tvq";
  SauverLieux(nom, 20000);
  std::mt19937 aleas(20261219);
  // Killed while they save, writers leave their copies; each writer that
  // opens the base removes those of the writers before it.
  int restes = 0;
  for (int essai = 0; essai < 60 && restes == 0; ++essai) {
    // Killed once its save has begun writing its copy.
    TuerEnfantAuTravail(
        aleas, [&] { return BaseLueEnEcriture(nom); }, EnregistrerBaseProcessus,
        [&] { return CopiesAbandonneesDe(nom) > 0; });
    restes = CopiesAbandonneesDe(nom);
    ASSERT_LE(restes, 1) << "essai " << essai;
  }
  ASSERT_EQ(restes, 1) << "no save was killed while it wrote";
  // A reader that lets others write leaves them: it cannot tell a writer at work.
  EXPECT_EQ(LieuxDuFichier(nom), 20000);
  EXPECT_EQ(CopiesAbandonneesDe(nom), 1);
  auto b = BaseLueEnEcriture(nom);
  ASSERT_TRUE(b->FichierControleOuvert());
  EXPECT_EQ(CopiesAbandonneesDe(nom), 0);
  EXPECT_EQ(b->lieux->NombreArticles(), 20000u);
}

}  // namespace
}  // namespace tq::essai
