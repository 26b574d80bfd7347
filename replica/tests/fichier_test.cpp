// The file objects of a base: existence, creation, opening, validity of the
// open file, and which files can be read with the base's stored version.
#include <vector>

#include <gtest/gtest.h>

#include "net/fichiers/net_formatter.h"
#include "net/ordres/exceptions_reseau.h"
#include "platform/tests/dossier_temporaire.h"
#include "replica/tests/entites_essai.h"

namespace tq::essai {
namespace {

TEST(FichierBase, CreerOuvrirFermerSupprimer) {
  TDossierTemporaire dossier("fichier_base");
  ASSERT_FALSE(dossier.Chemin().empty());
  auto b = BaseOuverte();
  // The folder is new and empty, so the control file has a name here but nothing on disk yet.
  ASSERT_TRUE(b->SetNomFichier(dossier.Chemin() + "/Planning.tvq"));
  TNetFichier* f = b->Controle();
  EXPECT_FALSE(f->Existe());
  EXPECT_TRUE(f->Supprimer());  // nothing to delete
  // Opening a missing file hands back an error object and leaves the file closed; it does not
  // create it.
  Ref<IResultat> absent(f->Ouvrir(GOF_LectureEcriture, false));
  ASSERT_TRUE(absent);
  EXPECT_EQ(absent->GetMessage(), "Le fichier " + f->GetNomFichier() + " n'existe pas");
  EXPECT_FALSE(f->FichierOuvertValide());
  // With false a closed file is not reopened but raises an exception, unlike Ouvrir above, which
  // returned its error.
  EXPECT_THROW(f->VerifierFichierOuvert(false), EExceptionEcritureFichier);

  // Old content is put in place first, so that the empty file found after Creer shows a
  // replacement and not a mere opening.
  RemplirFichier(f->GetNomFichier(), "ancien contenu");
  EXPECT_EQ(Ref<IResultat>(f->Creer(GOF_LectureEcriture)).get(), nullptr);
  EXPECT_TRUE(f->FichierOuvertValide());
  EXPECT_TRUE(b->FichierControleOuvert());
  EXPECT_EQ(ContenuFichier(f->GetNomFichier()), "");  // replaced
  f->Fermer();
  EXPECT_FALSE(f->FichierOuvertValide());
  // Reopened in the base's mode when asked.
  f->VerifierFichierOuvert(true);
  EXPECT_TRUE(f->FichierOuvertValide());
  EXPECT_EQ(Ref<IResultat>(f->Ouvrir(GOF_LectureEcriture, false)).get(), nullptr);  // already open
  f->Fermer();
  EXPECT_TRUE(f->Supprimer());
  EXPECT_FALSE(f->Existe());

  // A file object with no base behind it. Its path goes through a folder that does not exist, so
  // Creer must fail, and it reports this by a result naming the file.
  TNetFichier horsDossier(nullptr, ".tvq", TBinaryFormatter::ClasseStatique());
  horsDossier.SetNomFichier(dossier.Chemin() + "/absent/Planning.tvq", false);
  Ref<IResultat> impossible(horsDossier.Creer(GOF_LectureEcriture));
  ASSERT_TRUE(impossible);
  EXPECT_EQ(impossible->GetMessage(), "Impossible de créer le fichier " + horsDossier.GetNomFichier());
}

// Adds nothing to its parent but its constructors. It stands for a file other than the control
// file, to which the version comparison applies.
class TFichierSecondaire : public TNetFichier {
 public:
  using TNetFichier::TNetFichier;
};

// A data object reduced to a name and a version. The null interface and the empty read and write
// are enough because PeutEtreLu is asked without any content being transferred.
struct TDonneeVersion : TDonneeFichier {
  std::string nom = "D";
  TypeVersion version{};
  const std::string& NomDonnee() const override { return nom; }
  const TypeVersion& VersionDonnee() const override { return version; }
  IInterface* InterfaceDonnee() override { return nullptr; }
  std::string NomClasseDonnee() const override { return "TDonneeVersion"; }
  void EcrireContenu(IFormatter*) override {}
  void LireContenu(IFormatter*) override {}
};

TEST(FichierBase, PeutEtreLuSelonLaVersionStockee) {
  auto b = BaseOuverte();  // stored version 7.0.1
  TFichierSecondaire f(b.get(), ".old", nullptr);
  EXPECT_TRUE(f.PeutEtreLu());  // no data object
  TDonneeVersion recente, ancienne;
  recente.version = Version(7, 0, 2, 0);
  ancienne.version = Version(7, 0, 1, 5);
  // 7.0.2 is later than the stored 7.0.1, and with no other data object in the file this makes it
  // unreadable.
  f.AjouterDonnee(&recente);
  EXPECT_FALSE(f.PeutEtreLu());
  EXPECT_EQ(f.AjouterDonnee(&ancienne), 2);
  EXPECT_TRUE(f.PeutEtreLu());
  // f is declared before the two data objects and so outlives them; they are taken out before they
  // are destroyed.
  f.RetirerDonnee(&ancienne);
  f.RetirerDonnee(&recente);
  // The control file can always be read.
  recente.version = Version(9, 0, 0, 0);
  b->Controle()->AjouterDonnee(&recente);
  EXPECT_TRUE(b->Controle()->PeutEtreLu());
  b->Controle()->RetirerDonnee(&recente);
}

TEST(FichierBase, SupprimerBaseSupprimeChaqueFichier) {
  TDossierTemporaire dossier("suppression_base");
  ASSERT_FALSE(dossier.Chemin().empty());
  auto b = BaseOuverte();
  // The tag .old gives the table a file of its own beside the control file, hence two files, with
  // the table's at index 1.
  b->DeclarerTable(&TNetXi::Fabriquer<TNetSimples>, "SIMPLES", ".old");
  ASSERT_TRUE(b->SetNomFichier(dossier.Chemin() + "/Planning.tvq"));
  ASSERT_EQ(b->NombreFichiers(), 2);
  TNetFichier* autre = b->GetFichierIndex(1);
  // Both files must exist on disk beforehand, or their absence after SupprimerBase would prove
  // nothing.
  RemplirFichier(b->Controle()->GetNomFichier(), "base");
  RemplirFichier(autre->GetNomFichier(), "table");
  EXPECT_TRUE(b->SupprimerBase());
  EXPECT_FALSE(b->Controle()->Existe());
  EXPECT_FALSE(autre->Existe());
}

TEST(FichierBase, EvenementsActivationEtEcriture) {
  auto b = BaseOuverte();
  TNetFichier* f = b->Controle();
  struct Abonne : TObjetAbonne {
    std::vector<TypeEventId> ids;
    bool TraiterEvenement(TObject*, TypeEventId id, void* donnees) override {
      // An event without data is not recorded, so the comparison of ids with ordre checks the data
      // pointer as well as the sequence.
      if (donnees) ids.push_back(id);
      return true;
    }
  } abonne;
  const std::vector<TypeEventId> ordre = {TNetFichier::EventAvantLecture(), TNetFichier::EventApresLecture(),
                                          TNetFichier::EventAvantEcriture(), TNetFichier::EventApresEcriture()};
  f->AjouterAbonne(&abonne, {ordre[0], ordre[1], ordre[2], ordre[3]});
  EXPECT_EQ(f->AvantLecture(), nullptr);
  EXPECT_EQ(f->ApresLecture(), nullptr);
  EXPECT_EQ(f->AvantEcriture(), nullptr);
  EXPECT_EQ(f->ApresEcriture(), nullptr);
  EXPECT_EQ(abonne.ids, ordre);
  // The subscriber is destroyed before the base, so it is withdrawn while both still exist.
  f->SupprimerAbonne(&abonne);
  // The file answers the activation interface; no data object here does.
  Ref<INetActivation> activation = Interroger<INetActivation>(static_cast<INetFichier*>(f));
  ASSERT_TRUE(activation);
  activation->Activer();
  EXPECT_TRUE(f->EstActive());
  activation->Desactiver();
  EXPECT_FALSE(f->EstActive());
  // No writer class is registered for it: writing reports a failure. The
  // registry is the process's; other tests may have filled it.
  struct RegistreVide {
    // The registered classes in their order, saved before Finaliser empties the registry. The
    // destructor restores them, also when a failed ASSERT leaves the function early.
    std::vector<TClasse> classes;
    RegistreVide() {
      for (int32_t i = 0; i < TGestionnaireListeClasses::Nombre(); ++i)
        classes.push_back(TGestionnaireListeClasses::Classe(i));
      TGestionnaireListeClasses::Finaliser();
    }
    ~RegistreVide() {
      // Emptied again first, so that the saved classes are not added on top of others registered
      // in between.
      TGestionnaireListeClasses::Finaliser();
      for (TClasse c : classes) TGestionnaireListeClasses::Ajouter(c);
    }
  } registreVide;
  EXPECT_EQ(f->ClasseEcriture(), nullptr);
  TMemoryStream flux;
  TBinaryFormatter destination(&flux, false, nullptr);
  Ref<IResultat> ecriture = f->Ecrire(&destination, nullptr, false);
  ASSERT_TRUE(ecriture);
  EXPECT_TRUE(ecriture->EstErreur());
}

}  // namespace
}  // namespace tq::essai
