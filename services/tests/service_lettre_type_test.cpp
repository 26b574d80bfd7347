// The letter-template service on the current base and over the loopback:
// its file of kind 2, the relabelling from the file name, a deletion that
// keeps the letters made from it, and the restore of shipped templates
// from the templates' folder with the names that would leave it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/courriers.h"
#include "model/entities/ressource.h"
#include "platform/tests/dossier_temporaire.h"
#include "services/business/service_lettre_type.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_courrier_envoye.h"
#include "services/interfaces/service_lettre_type.h"
#include "services/tests/fichiers_services_essai.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/tableaux_essai.h"

namespace tq {
namespace {

using namespace essai;

// Exercises letter templates, each a table record with a file of contents, through creation,
// renaming, replacement, deletion and restoring. The fixture gets the service from the local
// proxies, keeps the table at hand to read records directly, and points the folder of shipped
// templates at a temporary one. Its helpers create a template, read its record and read its
// contents, so a test can compare record and file after a change. Templates created with
// modifiable false can be restored from that folder; a changeable one is refused.
class ServiceLettreType : public EssaiServicesFichiers {
 protected:
  void SetUp() override {
    EssaiServicesFichiers::SetUp();
    service = ServiceDeListe<IServiceLettreType>(base->ProxiesLocaux());
    ASSERT_TRUE(service);
    lettres = TableEntiteDe<TNetLettreType>(base);
    // The folder is a setting outside the fixture, so it is set again for each test; one test
    // moves it to an absent path and back.
    SetDossierModelesLettres(modeles.Chemin());
  }
  // The category 3 and the label made of "L " and the file name are fixed here, and the first test
  // checks both. A creation that hands back a refusal fails the expectation and returns 0.
  uint32_t Creer(const std::string& nom, const std::string& contenu, bool modifiable = true) {
    uint32_t l = 0;
    EXPECT_EQ(service->Creer(nom, Flux(contenu).get(), "L " + nom, 3, 0, 45000.0, modifiable, false, l), nullptr)
        << nom;
    return l;
  }
  TypeLettreTypeMemoire Lu(uint32_t l) {
    TypeLettreTypeMemoire t{};
    EXPECT_TRUE(lettres->GetArticle(l, &t));
    return t;
  }
  // Reads the contents through the service and not from the disk, so it also covers the link from
  // the record to its file.
  std::string Contenu(uint32_t l) {
    TMemoryStream* lu = nullptr;
    EXPECT_EQ(service->RecupererStreamFichier(l, lu), nullptr);
    return Texte(lu);
  }

  Ref<IServiceLettreType> service;
  TNetLettreType* lettres = nullptr;
  TDossierTemporaire modeles{"Courrier"};
};

TEST_F(ServiceLettreType, ATemplateIsStoredAndRelabelledFromItsFileName) {
  uint32_t l = 0;
  // An empty name, a path with either separator and a drive prefix: none is a plain file name. The
  // check is that some result is raised, not which class it has.
  for (const std::string& nom : {std::string(), std::string("..\\x"), std::string("a/b"), std::string("C:x")})
    EXPECT_NE(ClasseResultatLeve([&] { service->Creer(nom, Flux("x").get(), "x", 0, 0, 0, true, false, l); }), "")
        << nom;
  EXPECT_EQ(ClasseResultatLeve([&] { service->Creer("x.odt", nullptr, "x", 0, 0, 0, true, false, l); }),
            "TResultatBaseContexteIncorrect");
  // Neither a record nor a file may remain from the five refusals above.
  EXPECT_EQ(lettres->NombreArticles(), 0u);
  EXPECT_EQ(NombreFichiers(), 0u);

  l = Creer("convocation.odt", "texte");
  EXPECT_EQ(Lu(l).Libelle.Texte(), "L convocation.odt");
  EXPECT_EQ(Lu(l).Categorie, 3);
  EXPECT_EQ(Lu(l).EstModifiable, 1);
  EXPECT_EQ(Contenu(l), "texte");
  // The label is the file name without its last extension, cut to 40 characters: "a.b.odt" gives
  // "a.b", a name without a dot is kept whole, and 45 letters n lose 5.
  struct Cas {
    std::string nom, libelle;
  } cas[] = {{"rappel.odt", "rappel"}, {"sans", "sans"}, {"a.b.odt", "a.b"}, {std::string(45, 'n') + ".odt", std::string(40, 'n')}};
  // The same template is renamed four times in a row, and its contents must still be found after
  // each rename.
  for (const Cas& c : cas) {
    ASSERT_EQ(service->ModifierNomFichier(l, c.nom), nullptr) << c.nom;
    EXPECT_EQ(Lu(l).Libelle.Texte(), c.libelle);
    EXPECT_EQ(Contenu(l), "texte");
  }
  EXPECT_NE(ClasseResultatLeve([&] { service->ModifierNomFichier(l, "..\\x.odt"); }), "");
  // Still the label of the last accepted rename, so the refused name did not reach it.
  EXPECT_EQ(Lu(l).Libelle.Texte(), std::string(40, 'n'));
  ASSERT_EQ(service->ModifierFichier(l, Flux("nouveau").get()), nullptr);
  EXPECT_EQ(Contenu(l), "nouveau");
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceLettreType, ADeletedTemplateKeepsTheLettersMadeFromIt) {
  Ref<IServiceCourrierEnvoye> courriers = ServiceDeListe<IServiceCourrierEnvoye>(base->ProxiesLocaux());
  const uint32_t ressource = RessourceEssai(base, GenreProfesseur, "DUPONT");
  const uint32_t l = Creer("modele.odt", "m"), autre = Creer("autre.odt", "a");
  std::vector<uint32_t> envoyes;
  // Two letters come from the template to be deleted and one from another, which tells clearing
  // the right references apart from clearing them all.
  for (uint32_t m : {l, l, autre}) {
    uint32_t c = 0;
    ASSERT_EQ(courriers->Creer("c" + std::to_string(envoyes.size()) + ".odt", Flux("c").get(), ressource, 0, 0, 1, "",
                               m, c),
              nullptr);
    envoyes.push_back(c);
  }
  // The path has to be taken now: it comes from the record, which is gone after the deletion.
  const std::string disque = CheminDisque(Lu(l).FichierExterne);
  ASSERT_EQ(service->Supprimer(l, false), nullptr);
  EXPECT_FALSE(lettres->ExisteArticle(l));
  EXPECT_FALSE(std::filesystem::exists(disque));
  TNetCourrierEnvoye* table = TableEntiteDe<TNetCourrierEnvoye>(base);
  std::vector<uint32_t> modelesApres;
  for (uint32_t c : envoyes) {
    TypeCourrierEnvoyeMemoire e{};
    ASSERT_TRUE(table->GetArticle(c, &e));
    modelesApres.push_back(e.LettreType);
  }
  // The letters stay. The two that named the deleted template now hold 0, and the third keeps its
  // own.
  EXPECT_EQ(modelesApres, (std::vector<uint32_t>{0, 0, autre}));
}

TEST_F(ServiceLettreType, AShippedTemplateIsRestoredFromTheTemplatesFolder) {
  const uint32_t modifiable = Creer("libre.odt", "libre");
  const uint32_t livre = Creer("livre.odt", "modifié", false);
  EXPECT_EQ(ClasseResultatLeve([&] { service->RestaurerLettreModele(modifiable); }), "TResultatBaseContexteIncorrect");
  // No file in the folder, then no folder: nothing changes.
  ASSERT_EQ(service->RestaurerLettreModele(livre), nullptr);
  SetDossierModelesLettres(modeles.Chemin() + "/absent");
  ASSERT_EQ(service->RestaurerLettreModele(livre), nullptr);
  EXPECT_EQ(Contenu(livre), "modifié");
  SetDossierModelesLettres(modeles.Chemin());
  RemplirFichier(modeles.Chemin() + "/livre.odt", "d'origine");
  TClientBoucle<IServiceLettreType> distant(base->ProxiesLocaux());
  ASSERT_EQ(distant.service->RestaurerLettreModele(livre), nullptr);
  TMemoryStream* lu = nullptr;
  ASSERT_EQ(distant.service->RecupererStreamFichier(livre, lu), nullptr);
  EXPECT_EQ(Texte(lu), "d'origine");
  EXPECT_EQ(dynamic_cast<TInvocateurBoucle*>(distant.proxy->Invocateur().get())->indicateurs, 6u);
  // The array form under each option, the second template a changeable one.
  int n = 0;
  // The helper gets a maker of items, the array operation, a test for a changed item, the article
  // meant to fail and the class of the partial result. Here the one that fails is the changeable
  // template, which cannot be restored.
  VerifierSecondDeTroisEnEchec(
      [&] {
        // The counter keeps the file names apart: r1.odt, r2.odt and so on. The template starts
        // with other contents than the folder's file, so reading it back tells whether it was
        // restored.
        const std::string nom = "r" + std::to_string(++n) + ".odt";
        RemplirFichier(modeles.Chemin() + "/" + nom, "origine " + nom);
        return Creer(nom, "changé", false);
      },
      [&](const std::vector<uint32_t>& a, TypeOptionOperationTableau o) { return service->RestaurerTableauModeles(a, o); },
      [&](uint32_t x) { return Contenu(x).starts_with("origine"); }, modifiable,
      "TResultatBaseModificationTableauPartielle");
}

TEST_F(ServiceLettreType, ANameThatWouldLeaveTheTemplatesFolderIsRefused) {
  RemplirFichier(modeles.Chemin() + "/vrai.odt", "vrai");
  // A plain name is loaded first, which shows that the folder is set; the refusals below are then
  // due to the names.
  ASSERT_TRUE(ChargerModeleLettre("vrai.odt"));
  std::filesystem::create_symlink(modeles.Chemin() + "/vrai.odt", modeles.Chemin() + "/lien.odt");
  // The explicit length 3 keeps the zero byte inside the string, where a plain literal would end.
  // The link is refused although its target lies in the folder.
  for (const std::string& nom : {std::string(".."), std::string("../vrai.odt"), std::string("a/b"),
                                 std::string("..\\x"), std::string("C:x"), std::string("a\0b", 3), std::string(),
                                 std::string("lien.odt")})
    EXPECT_EQ(ClasseResultatLeve([&] { ChargerModeleLettre(nom); }), "TResultatBaseContexteIncorrect") << nom;
  // A proper name with no file behind it raises nothing; the load just gives a false answer.
  EXPECT_FALSE(ChargerModeleLettre("absent.odt"));
}

TEST_F(ServiceLettreType, TheDefaultFlagArrayFollowsItsOption) {
  int n = 0;
  // The article that fails is 9999, which no template made here is expected to have.
  VerifierSecondDeTroisEnEchec([&] { return Creer("d" + std::to_string(++n) + ".odt", "x"); },
                               [&](const std::vector<uint32_t>& a, TypeOptionOperationTableau o) {
                                 return service->ModifierEstDefautTableau(a, true, o);
                               },
                               [&](uint32_t l) { return Lu(l).EstDefaut != 0; }, 9999,
                               "TResultatBaseModificationTableauPartielle");
  // The list starts with a 5 in it, so finding it empty afterwards shows that the call clears what
  // it was given.
  std::vector<uint32_t> obsoletes{5};
  ASSERT_EQ(service->RecupererFichiersObsoletesDuGenre(kGenreLettreType, obsoletes), nullptr);
  EXPECT_TRUE(obsoletes.empty());
}

}  // namespace
}  // namespace tq
