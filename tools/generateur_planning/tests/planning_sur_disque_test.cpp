// Generated plannings on base files: the stream value of a saved base file
// and its read into a second base file; a planning that the program wrote
// loads whole, from its bytes and from its files, and is written back as it
// was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/tests/environnement_enfant.h"
#include "base/tests/reference_python.h"
#include "base/verification/verifiable.h"
#include "model/base/crochets_modele.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/tests/application_modele_essai.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"
#include "tools/generateur_planning/tests/erreurs_verification.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

// The planning's owner, the supervisor, is a user of the client's user base.
class PlanningSurDisque : public essai::EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    essai::EssaiBaseCouranteModele::SetUp();
    if (HasFatalFailure()) return;
    AjouterSuperviseurPlanning();
  }

  // A planning of that many courses generated on a new base file of the
  // folder, and saved.
  void GenererSurFichier(TSupNetBase& b, const std::string& fichier, uint32_t cours) {
    b.CreerBase(fichier, {GOF_LectureEcriture}, nullptr);
    GenererPlanning(b, {.NombreCours = cours, .Graine = 9});
    Ref<IResultat> r(b.Enregistrer(nullptr));
    ASSERT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  }

  TDossierTemporaire dossier{"planning_sur_disque"};
};

TEST_F(PlanningSurDisque, ASavedBaseFileGivesItsStreamValueAndASecondBaseFileReadsIt) {
  ASSERT_NO_FATAL_FAILURE(GenererSurFichier(*base, dossier.Chemin() + "/a.tvq", 300));
  std::string valeur;
  ASSERT_NO_THROW(valeur = essai::EcrireBaseModele(*base));
  ASSERT_GT(valeur.size(), 4u);

  auto* seconde = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(1));
  ASSERT_NE(seconde, nullptr);
  SetIndexBaseCourante(1);
  seconde->CreerBase(dossier.Chemin() + "/b.tvq", {GOF_LectureEcriture}, nullptr);
  Ref<IResultat> lu;
  ASSERT_NO_THROW(lu = essai::RelireBaseModele(*seconde, valeur));
  EXPECT_FALSE(lu && lu->EstErreur()) << TexteResultatDetaille(lu.get()).substr(0, 2000);
  EXPECT_EQ(TableCoursDe(seconde)->NombreArticles(), 300u);
  EXPECT_EQ(TableRelationsCoursDe(seconde)->NombreArticles(), 900u);
  EXPECT_EQ(essai::EcrireBaseModele(*seconde), valeur);
}

// The program's exit code, its output and errors following.
std::pair<int, std::string> ProgrammeGenerateur(const std::vector<std::string>& arguments) {
  std::string commande = CheminEssai("programme_generateur");
  for (const std::string& a : arguments) commande += " '" + a + "'";
  std::string texte;
  FILE* p = popen(CommandeEnfant(commande + " 2>&1").c_str(), "r");
  if (!p) return {-1, ""};
  char tampon[4096];
  for (size_t n; (n = std::fread(tampon, 1, sizeof tampon, p)) > 0;) texte.append(tampon, n);
  const int statut = pclose(p);
  return {WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, texte};
}

// The files under a folder by their path below it, with their bytes; the
// lock companions (a leading dot) left out.
std::map<std::string, std::string> FichiersSousDossier(const std::string& dossier) {
  std::map<std::string, std::string> fichiers;
  std::error_code e;
  for (const auto& f : std::filesystem::recursive_directory_iterator(dossier, e))
    if (f.is_regular_file() && f.path().filename().string()[0] != '.')
      fichiers[std::filesystem::relative(f.path(), dossier).string()] = ContenuFichier(f.path().string());
  return fichiers;
}

// Every client routine answers as a refusing service would, and is counted
// by its name, while the object lives.
class TRoutinesClientComptees {
 public:
  TRoutinesClientComptees() : avant_(CrochetsModele().Client) {
    TRoutinesParService& c = CrochetsModele().Client;
    Compter(c.CreerCivilite, "CreerCivilite");
    Compter(c.CreerStatutProfesseur, "CreerStatutProfesseur");
    Compter(c.ModifierDefautStatutProfesseur, "ModifierDefautStatutProfesseur");
    Compter(c.ModifierDefautStatutProfesseurCourant, "ModifierDefautStatutProfesseurCourant");
    Compter(c.CreerPonderation, "CreerPonderation");
    Compter(c.ModifierNoOrdreProgrammeContenuCourant, "ModifierNoOrdreProgrammeContenuCourant");
    Compter(c.CreerTypologieCours, "CreerTypologieCours");
    Compter(c.SupprimerRelationCours, "SupprimerRelationCours");
    Compter(c.SupprimerRelationCoursCoursEtRessource, "SupprimerRelationCoursCoursEtRessource");
    Compter(c.CreerMatiere, "CreerMatiere");
    Compter(c.CreerCalendrier, "CreerCalendrier");
    Compter(c.SupprimerApportMatiereCourant, "SupprimerApportMatiereCourant");
    Compter(c.SupprimerPersonnalisationCursusCourante, "SupprimerPersonnalisationCursusCourante");
    Compter(c.MettreA0CalendrierPersonnalisationCursusCourante, "MettreA0CalendrierPersonnalisationCursusCourante");
    Compter(c.CreerOuModifierCochePersonnalisationCursus, "CreerOuModifierCochePersonnalisationCursus");
    Compter(c.MettreAJourDomaineModifieRessource, "MettreAJourDomaineModifieRessource");
    Compter(c.ModifierTypologieCours, "ModifierTypologieCours");
    Compter(c.ModifierActivationSite, "ModifierActivationSite");
    Compter(c.ModifierActivationPauseSite, "ModifierActivationPauseSite");
    Compter(c.ModifierPositionPauseSite, "ModifierPositionPauseSite");
    Compter(c.ModifierMaxChangementsProfSite, "ModifierMaxChangementsProfSite");
    Compter(c.ModifierMaxChangementsElevesSite, "ModifierMaxChangementsElevesSite");
    Compter(c.CreerRessource, "CreerRessource");
    Compter(c.ModifierSiteSalleCourante, "ModifierSiteSalleCourante");
    Compter(c.AjouterDisponibiliteCours, "AjouterDisponibiliteCours");
    Compter(c.EnleverDisponibiliteCours, "EnleverDisponibiliteCours");
    Compter(c.SupprimerDisponibilitesCoursDuGenre, "SupprimerDisponibilitesCoursDuGenre");
    Compter(c.CreerLettreType, "CreerLettreType");
    Compter(c.CreerSMSTypeSurModele, "CreerSMSTypeSurModele");
    Compter(c.CreerPublicationSurInternet, "CreerPublicationSurInternet");
    Compter(c.ModifierValeurPublicationSurInternetCourante, "ModifierValeurPublicationSurInternetCourante");
    Compter(c.ModifierPubliePublicationSurInternetCourante, "ModifierPubliePublicationSurInternetCourante");
    Compter(c.SupprimerPublicationSurInternetCourante, "SupprimerPublicationSurInternetCourante");
    Compter(c.CompacterCours, "CompacterCours");
    Compter(c.MAJRelationsCoursPourPere, "MAJRelationsCoursPourPere");
    Compter(c.ModifierRelationCours, "ModifierRelationCours");
    Compter(c.SupprimerCours, "SupprimerCours");
    Compter(c.SupprimerTableauRelationsFamille, "SupprimerTableauRelationsFamille");
    Compter(c.SupprimerTableauRessource, "SupprimerTableauRessource");
  }
  ~TRoutinesClientComptees() { CrochetsModele().Client = avant_; }
  TRoutinesClientComptees(const TRoutinesClientComptees&) = delete;
  TRoutinesClientComptees& operator=(const TRoutinesClientComptees&) = delete;

  // Each call's routine, in order.
  std::vector<std::string> Appels;

 private:
  template <class R, class... A>
  void Compter(std::function<R(A...)>& routine, const char* nom) {
    routine = [this, nom](A...) -> R {
      Appels.push_back(nom);
      return R{};
    };
  }

  TRoutinesParService avant_;
};

// The stream value of the data server that holds those bytes.
std::string ValeurDeFlux(const std::string& octets) {
  const uint32_t n = static_cast<uint32_t>(octets.size());
  std::string valeur(4, '\0');
  for (int i = 0; i < 4; ++i) valeur[static_cast<size_t>(i)] = static_cast<char>(n >> (8 * i));
  return valeur + octets;
}

TEST_F(PlanningSurDisque, AGeneratedPlanningLoadsWholeAndIsWrittenBackAsItWas) {
  const std::string f = dossier.Chemin() + "/Complet.tvq";
  const auto [code, sortie] = ProgrammeGenerateur({"--cours", "2000", "--eleves", "400", "--graine", "17", f});
  ASSERT_EQ(code, 0) << sortie;
  const std::string octets = ContenuFichier(f);
  const std::string documents = dossier.Chemin() + "/Complet";
  const std::map<std::string, std::string> fichiers = FichiersSousDossier(documents);
  ASSERT_FALSE(fichiers.empty());
  // Every reference of every table resolves.
  const std::vector<std::string> controle = LignesPython("planning_complet.py", "'" + f + "'", "", "model/tests/tools");
  ASSERT_FALSE(controle.empty());
  EXPECT_EQ(controle.back(), "ok") << controle[controle.size() > 3 ? controle.size() - 3 : 0];

  // From its bytes, as the data server's stream, into a base of its own.
  {
    auto* relue = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(1));
    ASSERT_NE(relue, nullptr);
    SetIndexBaseCourante(1);
    Ref<IResultat> lu = essai::RelireBaseModele(*relue, ValeurDeFlux(octets));
    EXPECT_FALSE(lu && lu->EstErreur()) << TexteResultatDetaille(lu.get()).substr(0, 2000);
    EXPECT_EQ(TableCoursDe(relue)->NombreArticles(), 2000u);
    EXPECT_EQ(essai::EcrireBaseModele(*relue).substr(4), octets);
    SetIndexBaseCourante(0);
  }

  // From its own files: the after-load reactions find every default there.
  ASSERT_TRUE(base->SetNomFichier(f));
  base->OuvrirFichiers({GOF_LectureEcriture}, 0);
  {
    TRoutinesClientComptees routines;
    Ref<IResultat> lu(base->Lire(nullptr, nullptr));
    EXPECT_FALSE(lu && lu->EstErreur()) << TexteResultatDetaille(lu.get()).substr(0, 2000);
    EXPECT_THAT(routines.Appels, ::testing::IsEmpty());
  }
  EXPECT_EQ(TableCoursCourante()->NombreArticles(), 2000u);
  int32_t verificateurs = 0;
  EXPECT_EQ(ErreursVerification(*base, verificateurs).substr(0, 2000), "");
  EXPECT_GT(verificateurs, 3);

  Ref<IResultat> ecrit(base->Enregistrer(nullptr));
  EXPECT_FALSE(ecrit && ecrit->EstErreur()) << TexteResultatDetaille(ecrit.get());
  EXPECT_TRUE(ContenuFichier(f) == octets);
  EXPECT_EQ(FichiersSousDossier(documents), fichiers);
}

// Read a second time in the same process, a planning gives the same tables
// as the first time: read again in place on the loaded base (as after a
// reconnection), and read again once the base was closed and reopened.
TEST_F(PlanningSurDisque, APlanningReadASecondTimeGivesTheSameTables) {
  const std::string f = dossier.Chemin() + "/Deux.tvq";
  const auto [code, sortie] = ProgrammeGenerateur({"--cours", "600", "--eleves", "120", "--graine", "5", f});
  ASSERT_EQ(code, 0) << sortie;
  ASSERT_TRUE(base->SetNomFichier(f));
  base->OuvrirFichiers({GOF_LectureEcriture}, 0);
  auto lire = [&](const char* route) {
    Ref<IResultat> lu;
    EXPECT_NO_THROW(lu = Ref<IResultat>(base->Lire(nullptr, nullptr))) << route;
    EXPECT_FALSE(lu && lu->EstErreur()) << route << ": " << TexteResultatDetaille(lu.get()).substr(0, 2000);
    EXPECT_EQ(TableCoursCourante()->NombreArticles(), 600u) << route;
    return essai::EcrireBaseModele(*base);
  };
  const std::string premiere = lire("first read");
  ASSERT_FALSE(premiere.empty());
  EXPECT_TRUE(lire("read again in place") == premiere);
  {
    Ref<IResultat> lu;
    EXPECT_NO_THROW(lu = essai::RelireBaseModele(*base, premiere));
    EXPECT_FALSE(lu && lu->EstErreur()) << "stream read again: " << TexteResultatDetaille(lu.get()).substr(0, 2000);
    EXPECT_TRUE(essai::EcrireBaseModele(*base) == premiere);
  }

  base->Fermer(false, nullptr);
  base->FermerFichiers();
  base->CreerParametresBase();
  ASSERT_TRUE(base->SetNomFichier(f));
  base->OuvrirFichiers({GOF_LectureEcriture}, 0);
  EXPECT_TRUE(lire("read after closing") == premiere);
}

}  // namespace
}  // namespace tq
