// The base object: states, versions and rebuilds, files, snapshots, copies,
// the control object, the application's bases and the hooks it installs.
#include <gtest/gtest.h>

#include "base/resultats/resultat_base.h"
#include "net/cryptage/cryptage.h"
#include "net/proxies/proxy_service.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/application_netlib.h"
#include "replica/tests/entites_essai.h"

namespace tq::essai {
namespace {

TEST(BaseObjet, EntrerDeuxFoisDansUnEtatPrevientUneFois) {
  auto b = BaseOuverte();
  b->EntrerDansEtat(7);
  b->EntrerDansEtat(7);
  EXPECT_EQ(b->noms->entrees[7], 1);
  EXPECT_TRUE(b->EstDansEtat(7));
  // State 7 switches partial writing on for every data object.
  ASSERT_NE(b->noms->ListeEcriturePartielle(), nullptr);
  b->SortirDeEtat(7);
  b->SortirDeEtat(7);
  EXPECT_FALSE(b->EstDansEtat(7));
  EXPECT_EQ(b->noms->ListeEcriturePartielle(), nullptr);
}

TEST(BaseObjet, VersionEtReconstructionDesTables) {
  auto b = BaseOuverte();
  EXPECT_EQ(b->creations, 1);
  TNetNoms* avant = b->noms;
  CreerNom(b->noms, "Alpha");
  // Equal on three components: no rebuild, even with another build.
  b->SetVersionBase(Version(7, 0, 1, 9), true);
  EXPECT_EQ(b->creations, 1);
  EXPECT_EQ(b->noms, avant);
  EXPECT_EQ(b->VersionLecture().Build, 9u);
  // Another version rebuilds the tables; the IDENT counters are kept by name.
  b->SetVersionBase(Version(7, 0, 2, 0), false);
  EXPECT_EQ(b->creations, 2);
  EXPECT_EQ(b->ChercherTable("NOMS")->PlusGrandIdent(), 1u);
  EXPECT_EQ(b->NombreTables(), 2);
  EXPECT_EQ(b->GetTable(1)->Nom(), "REFS");
  EXPECT_EQ(b->VersionLecture().Release, 1u);
  // The zero version leaves the control object only.
  b->SetVersionBase(TypeVersion{}, false);
  EXPECT_EQ(b->NombreTables(), 0);
  EXPECT_EQ(b->NombreDonnees(), 0);
  EXPECT_EQ(b->NombreFichiers(), 1);
  EXPECT_EQ(b->GetFichierIndex(0), b->Controle());
  EXPECT_EQ(b->VersionLecture().Majeur, 0u);
}

TEST(BaseObjet, LesTablesSAttachentAuFichierDeControleQuandLaBaseNAPasDeNom) {
  auto b = BaseOuverte();
  // No file name (a base read from the server's stream): both empty names match.
  EXPECT_EQ(b->NombreFichiers(), 1);
  EXPECT_EQ(b->noms->Fichier(), b->Controle());
  EXPECT_EQ(b->Controle()->GetNombreDonnees(), 2);
  EXPECT_EQ(b->Controle()->GetDonnee(2), nullptr);
  EXPECT_EQ(b->ChercherDonnee("REFS"), b->refs);
  EXPECT_TRUE(b->Controle()->PeutEtreLu());
}

TEST(BaseObjet, SetNomFichierRenommeEtPrevient) {
  auto b = BaseOuverte();
  struct Abonne : TObjetAbonne {
    int appels = 0;
    bool TraiterEvenement(TObject*, TypeEventId, void*) override { return ++appels, true; }
  } abonne;
  b->AjouterAbonne(&abonne, {TNetBase::EventChangementNom()});
  EXPECT_TRUE(b->SetNomFichier("/tmp/bases/Planning.old"));
  EXPECT_EQ(b->GetNomFichier(), "/tmp/bases/Planning.tvq");
  EXPECT_EQ(b->Controle()->GetExtension(), ".tvq");
  EXPECT_TRUE(b->SetNomFichier("/tmp/bases/Planning.tvq"));
  EXPECT_EQ(abonne.appels, 1);
  b->SupprimerAbonne(&abonne);
  // The file object's own rule.
  TNetFichier f(nullptr, ".tvq", nullptr);
  f.SetNomFichier("C:\\Bases\\Planning.old", true);
  EXPECT_EQ(f.GetExtension(), ".old");
  EXPECT_EQ(f.GetNomFichier(), "C:\\Bases\\Planning.old");
  TNetFichier g(nullptr, ".tvq", nullptr);
  g.SetNomFichier("C:\\Bases\\Planning.old", false);
  EXPECT_EQ(g.GetNomFichier(), "C:\\Bases\\Planning.tvq");
  g.SetNomFichier("", true);
  EXPECT_EQ(g.GetNomFichier(), "C:\\Bases\\Planning.tvq");
}

TEST(BaseObjet, LeFichierDesParametresUtilisateurResteDansLeDossierDeLaBase) {
  auto b = BaseOuverte();
  b->SetNomFichier("/tmp/bases/Planning.tvq");
  BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant("../x/y%z"));
  EXPECT_EQ(b->GetNomFichierParametresUtilisateur(), "/tmp/bases/Planning...%2FX%2FY%25Z");
  BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant("DUPONT"));
  EXPECT_EQ(b->GetNomFichierParametresUtilisateur(), "/tmp/bases/Planning.DUPONT");
  BaseUtilisateurs().EffacerUtilisateurCourant();
}

TEST(BaseObjet, SnapshotRestaurationEtOubli) {
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  uint32_t a = CreerNom(t, "Alpha");
  ASSERT_EQ(b->MemoriserEtat(), 0);
  EXPECT_TRUE(b->EnSnapshot());
  CreerNom(t, "Beta");
  ASSERT_EQ(Ref<IResultat>(t->SupprimerArticle(a)).get(), nullptr);
  EXPECT_EQ(t->PlusGrandIdent(), 2u);
  // Kept: the copy serves again.
  ASSERT_EQ(b->RestaurerEtat(true), 0);
  EXPECT_EQ(t->NombreArticles(), 1u);
  EXPECT_EQ(NomDe(t, a), "Alpha");
  EXPECT_EQ(t->PlusGrandIdent(), 1u);
  EXPECT_TRUE(b->EnSnapshot());
  CreerNom(t, "Gamma");
  ASSERT_EQ(b->RestaurerEtat(false), 0);
  EXPECT_EQ(t->NombreArticles(), 1u);
  EXPECT_FALSE(b->EnSnapshot());
  EXPECT_FALSE(t->ASnapshot());
  // Forgotten: the changes stay.
  ASSERT_EQ(b->MemoriserEtat(), 0);
  CreerNom(t, "Delta");
  ASSERT_EQ(b->OublierEtat(), 0);
  EXPECT_EQ(t->NombreArticles(), 2u);
  EXPECT_EQ(b->RestaurerEtat(false), 0);
  EXPECT_EQ(t->NombreArticles(), 2u);
}

TEST(BaseObjet, DupliquerDonneLaStructureEtLesCompteurs) {
  auto b = BaseOuverte();
  CreerNom(b->noms, "Alpha");
  std::unique_ptr<TNetBase> copie(b->Dupliquer());
  EXPECT_TRUE(copie->EstDansEtat(8));
  EXPECT_EQ(copie->NombreTables(), 2);
  EXPECT_EQ(copie->ChercherTable("NOMS")->PlusGrandIdent(), 1u);
  EXPECT_EQ(copie->ChercherTable("NOMS")->NombreArticles(), 0u);
}

TEST(BaseObjet, LocaliteProxiesEtGroupes) {
  auto b0 = BaseOuverte(0);
  auto b2 = BaseOuverte(2);
  EXPECT_FALSE(b0->EstLocale());
  EXPECT_TRUE(b2->EstLocale());
  EXPECT_FALSE(b0->EstEnTransaction());
  EXPECT_EQ(b0->GetListeProxiesServices(), b0->ProxiesServeur());
  EXPECT_EQ(b2->GetListeProxiesServices(), b2->ProxiesLocaux());
  Ref<IBaseDeDonnees> bd = Interroger<IBaseDeDonnees>(static_cast<TObjetEvent*>(b2.get()));
  ASSERT_TRUE(bd);
  EXPECT_TRUE(bd->EstLocale());
  EXPECT_TRUE(b0->DebuterGroupeNotifications());
  EXPECT_FALSE(b0->DebuterGroupeNotifications());
  b0->TerminerGroupeNotifications();
  EXPECT_TRUE(b0->DebuterGroupeNotifications());
  b0->TerminerGroupeNotifications();
}

int signaux[2];
void CompterSignal(bool libre) { ++signaux[libre ? 1 : 0]; }

TEST(ControleBase, LOctetDisponiblePrevientAChaqueChangementSeulement) {
  auto b = BaseOuverte();
  signaux[0] = signaux[1] = 0;
  TSignalDisponibiliteBase avant = InstallerSignalDisponibiliteBase(&CompterSignal);
  EXPECT_TRUE(b->GetDisponible());
  EXPECT_EQ(b->GetConnecte(), 1);
  b->SetDisponible(false);
  b->SetDisponible(false);
  EXPECT_EQ(signaux[0], 1);
  b->SetDisponible(true);
  b->SetDisponible(true);
  EXPECT_EQ(signaux[1], 1);
  InstallerSignalDisponibiliteBase(avant);
  b->SetConnecte(0);
  EXPECT_EQ(b->GetConnecte(), 0);
  EXPECT_TRUE(b->ArretServeurSurEchecEcriture());
  EXPECT_FALSE(b->FichierControleOuvert());
}

class TApplicationEssai : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationEssai, TApplicationNetlib)
  std::vector<int32_t> creees;

 protected:
  TNetBase* CreerNetBase(int32_t index) override {
    creees.push_back(index);
    return BaseOuverte(index).release();
  }
};

TEST(ApplicationNetlib, BasesParIndex) {
  std::unique_ptr<TApplicationEssai> app(Nouveau<TApplicationEssai>());
  TNetBase* b3 = app->GetNetBase(3);
  ASSERT_NE(b3, nullptr);
  EXPECT_EQ(b3->Index(), 3);
  EXPECT_EQ(app->creees, (std::vector<int32_t>{3}));
  EXPECT_EQ(app->NombreEntrees(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(app->ExisteNetBase(i));
  EXPECT_TRUE(app->ExisteNetBase(3));
  EXPECT_FALSE(app->ExisteNetBase(4));
  EXPECT_EQ(app->GetNetBase(3), b3);
  EXPECT_EQ(app->LibererNetBase(3), nullptr);
  Ref<IResultat> deux(app->LibererNetBase(3));
  ASSERT_TRUE(deux);
  EXPECT_EQ(deux->GetMessage(), "NetBase déjà libérée");
  EXPECT_EQ(app->NombreEntrees(), 4);
}

}  // namespace
}  // namespace tq::essai
