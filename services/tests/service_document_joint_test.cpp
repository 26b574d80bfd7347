// The attached-document service on the current base and over the loopback:
// contents of every size read back and checked against hashlib, the names
// the store refuses, the links to programme contents, the array form and a
// store failure that leaves everything as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/document_joint.h"
#include "model/entities/programme.h"
#include "model/entities/ressource.h"
#include "model/tests/modele_essai.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_document_joint.h"
#include "services/interfaces/service_programme.h"
#include "services/interfaces/service_programme_contenu.h"
#include "services/tests/fichiers_services_essai.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/tableaux_essai.h"

namespace tq {
namespace {

using namespace essai;

// Expectations read the entity tables directly instead of asking the service, so a call that
// reports success without storing anything is still noticed.
class ServiceDocumentJoint : public EssaiServicesFichiers {
 protected:
  void SetUp() override {
    EssaiServicesFichiers::SetUp();
    service = ServiceDeListe<IServiceDocumentJoint>(base->ProxiesLocaux());
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use service
    // without checking it again.
    ASSERT_TRUE(service);
    documents = TableEntiteDe<TNetDocumentJoint>(base);
    liens = TableEntiteDe<TNetRelationDocumentJoint>(base);
    professeur = RessourceEssai(base, GenreProfesseur, "DUPONT");
    Ref<IServiceProgramme> programmes = ServiceDeListe<IServiceProgramme>(base->ProxiesLocaux());
    ASSERT_EQ(programmes->Creer(professeur, "Algèbre", programme), nullptr);
    contenus = ServiceDeListe<IServiceProgrammeContenu>(base->ProxiesLocaux());
  }
  // EXPECT is used because gtest's ASSERT macros need a function returning void. After a failed
  // creation the caller still gets a number, and the test is marked as failed.
  uint32_t Contenu(const std::string& nom) {
    uint32_t c = 0;
    EXPECT_EQ(contenus->Creer(programme, nom, c), nullptr);
    return c;
  }
  // A contenu of 0 creates the document without any link. Another value links it to that programme
  // content in the same call.
  uint32_t Creer(const std::string& nom, const std::string& octets, uint32_t contenu = 0) {
    uint32_t d = 0;
    EXPECT_EQ(service->Creer(professeur, nom, "C:\\cours\\" + nom, Flux(octets).get(), contenu, d), nullptr) << nom;
    return d;
  }
  // Reads the record again on each call, so a test that calls it after a modification sees the
  // stored state and not an earlier copy.
  TypeDocumentJointMemoire Lu(uint32_t d) {
    TypeDocumentJointMemoire l;
    EXPECT_TRUE(documents->LireDocument(d, l));
    return l;
  }
  // The ident is a field of the resource, distinct from the article number used to reach it. The
  // teacher's folder on disk is named after the ident.
  uint32_t IdentDe(uint32_t ressource) {
    uint32_t ident = 0;
    EXPECT_TRUE(TableEntiteDe<TNetRessource>(base)->GetIdentArticle(ressource, ident));
    return ident;
  }
  std::vector<uint32_t> ContenusDe(uint32_t d) {
    std::vector<uint32_t> c;
    liens->GetContenusDocument(d, c);
    return c;
  }

  Ref<IServiceDocumentJoint> service;
  Ref<IServiceProgrammeContenu> contenus;
  TNetDocumentJoint* documents = nullptr;
  TNetRelationDocumentJoint* liens = nullptr;
  uint32_t professeur = 0, programme = 0;
};

TEST_F(ServiceDocumentJoint, ContentsOfEverySizeComeBackAsStoredOnBothRoads) {
  TClientBoucle<IServiceDocumentJoint> distant(base->ProxiesLocaux());
  ASSERT_TRUE(distant.service);
  const std::string mio(1 << 20, 'x');
  std::string octets = mio;
  // The step of 97 is odd, so the low byte of i passes through all 256 values before repeating,
  // starting with a zero at offset 0. Contents cut at a zero byte or converted as text would
  // therefore differ.
  for (size_t i = 0; i < octets.size(); i += 97) octets[i] = static_cast<char>(i);
  struct Cas {
    std::string nom, contenu;
  } cas[] = {{"vide.txt", ""}, {"un.txt", "1"}, {"mio.bin", octets}};
  for (const Cas& c : cas)
    for (IServiceDocumentJoint* s : {service.get(), distant.service.get()}) {
      const bool local = s == service.get();
      // Both roads write to the same teacher's folder, so the prefix keeps the names apart:
      // "lun.txt" locally and "dun.txt" over the loopback.
      const std::string nom = (local ? "l" : "d") + c.nom;
      uint32_t d = 0;
      ASSERT_EQ(s->Creer(professeur, nom, "C:\\cours\\" + nom, Flux(c.contenu).get(), 0, d), nullptr) << nom;
      EXPECT_EQ(Lu(d).Professeur, professeur);
      EXPECT_EQ(Lu(d).CheminOriginalSurClient.Texte(), "C:\\cours\\" + nom);
      EXPECT_TRUE(ContenusDe(d).empty());
      TMemoryStream* lu = nullptr;
      EXPECT_TRUE(s->RecupererDocumentJointClient(d, lu)) << nom;
      EXPECT_EQ(Texte(lu), c.contenu) << nom;
      // The flags belong to the loopback invoker, which the local road does not go through.
      if (!local) {
        EXPECT_EQ(dynamic_cast<TInvocateurBoucle*>(distant.proxy->Invocateur().get())->indicateurs, 6u);
      }
      // The file under the teacher's folder, its checksum the one hashlib gives.
      TypeFichierExterneMemoire f{};
      ASSERT_TRUE(fichiers->LireArticle(Lu(d).FichierExterne, f));
      // The stored path is relative and uses a backslash on every platform: the teacher's ident,
      // then the file name.
      EXPECT_EQ(f.CheminRelatif.Texte(), std::to_string(IdentDe(professeur)) + "\\" + nom);
      EXPECT_EQ(f.Checksum.Texte(), LignePythonModele("fichiers_externes.py", "md5 " + CheminDisque(Lu(d).FichierExterne), ""));
    }
  // A new content and a new path.
  const uint32_t d = Creer("plan.txt", "avant");
  // Created locally, then changed and read remotely: both roads work on the same base, so each
  // must see what the other stored.
  ASSERT_EQ(distant.service->ModifierDocumentJoint(d, "D:\\plan.txt", Flux("après").get()), nullptr);
  TMemoryStream* lu = nullptr;
  ASSERT_TRUE(distant.service->RecupererDocumentJointClient(d, lu));
  EXPECT_EQ(Texte(lu), "après");
  EXPECT_EQ(Lu(d).CheminOriginalSurClient.Texte(), "D:\\plan.txt");
  ASSERT_EQ(service->ModifierNom(d, "plan2.txt"), nullptr);
  std::string nom;
  // The name is held by the external file record, so it is reached through FichierExterne.
  fichiers->GetNomFichier(Lu(d).FichierExterne, nom);
  EXPECT_EQ(nom, "plan2.txt");
  // Each service call has to close the transaction it opened, on either road.
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceDocumentJoint, RefusedNamesAndStreamsStoreNothing) {
  // With a bound of 8 bytes, the nine digits of "gros.txt" are one too many. The other contents
  // are one byte long, so those cases can fail only on their name.
  SetTailleMaximaleFichierService(8);
  // The names the path rule refuses, and a stream above the bound.
  struct Cas {
    std::string nom, contenu;
  } cas[] = {{"..\\x", "a"}, {"a/b", "a"}, {"C:x", "a"}, {std::string("a\0b", 3), "a"}, {"", "a"}, {"gros.txt", "123456789"}};
  for (const Cas& c : cas) {
    uint32_t d = 0;
    // An empty class name means that nothing was raised. The exact class is left open here and
    // only a refusal is required.
    EXPECT_NE(ClasseResultatLeve([&] { service->Creer(professeur, c.nom, "x", Flux(c.contenu).get(), 0, d); }), "")
        << c.nom;
  }
  uint32_t d = 0;
  // The name is valid this time, so the refusal can come only from the null stream.
  EXPECT_EQ(ClasseResultatLeve([&] { service->Creer(professeur, "x.txt", "x", nullptr, 0, d); }),
            "TResultatBaseContexteIncorrect");
  // These checks must stay ahead of the first successful creation below. The missing folder shows
  // that a refusal comes before anything is prepared on disk.
  EXPECT_EQ(documents->NombreArticles(), 0u);
  EXPECT_EQ(NombreFichiers(), 0u);
  EXPECT_FALSE(std::filesystem::exists(dossier.Chemin() + "/Plan"));
  // A renaming to a refused name keeps the file.
  const uint32_t ok = Creer("ok.txt", "1");
  EXPECT_NE(ClasseResultatLeve([&] { service->ModifierNom(ok, "..\\x"); }), "");
  std::string nom;
  fichiers->GetNomFichier(Lu(ok).FichierExterne, nom);
  EXPECT_EQ(nom, "ok.txt");
}

TEST_F(ServiceDocumentJoint, LinksToContentsAreMadeOnceAndGoWithTheDocument) {
  const uint32_t c1 = Contenu("Chapitre 1"), c2 = Contenu("Chapitre 2");
  const uint32_t d = Creer("cours.txt", "cours", c1);
  // The link exists right after creation, without a call to AjouterAuProgrammeContenu.
  EXPECT_EQ(ContenusDe(d), std::vector<uint32_t>{c1});
  // A second link between the same pair is an error and not silently ignored. The count of 2 after
  // adding c2 confirms that no duplicate was stored.
  EXPECT_EQ(ClasseResultatLeve([&] { service->AjouterAuProgrammeContenu(d, c1); }), "TResultatBaseCreationImpossible");
  ASSERT_EQ(service->AjouterAuProgrammeContenu(d, c2), nullptr);
  EXPECT_EQ(ContenusDe(d).size(), 2u);
  EXPECT_EQ(ClasseResultatLeve([&] { service->AjouterAuProgrammeContenu(d, 9999); }), "TResultatBaseArticleInexistant");
  // The path is taken before the deletion, because afterwards the record that Lu reads is gone.
  const std::string disque = CheminDisque(Lu(d).FichierExterne);
  ASSERT_TRUE(std::filesystem::exists(disque));
  ASSERT_EQ(service->SupprimerTableau(TableauNumeros({d}).get(), OOT_AnnulerSiErreur), nullptr);
  EXPECT_FALSE(documents->ExisteArticle(d));
  // d is the only document so far, so counts over the whole table are enough to show that its
  // links and its file record went with it.
  EXPECT_EQ(liens->NombreArticles(), 0u);
  EXPECT_EQ(NombreFichiers(), 0u);
  EXPECT_FALSE(std::filesystem::exists(disque));
  // Removing a link that is not there.
  const uint32_t e = Creer("autre.txt", "a");
  // The document e was created without a content, so it is the link between e and c1 that does not
  // exist.
  EXPECT_EQ(ClasseResultatLeve([&] { service->EnleverAuProgrammeContenu(e, c1); }), "TResultatBaseArticleInexistant");
}

TEST_F(ServiceDocumentJoint, TheArrayFormFollowsItsOption) {
  // The counter gives each document its own file name, since they all go to the same teacher's
  // folder.
  int n = 0;
  VerifierSecondDeTroisEnEchec([&] { return Creer("d" + std::to_string(++n) + ".txt", "x"); },
                               [&](const std::vector<uint32_t>& a, TypeOptionOperationTableau o) {
                                 return service->SupprimerTableau(TableauNumeros(a).get(), o);
                               },
                               [&](uint32_t d) { return !documents->ExisteArticle(d); }, 9999,
                               "TResultatBaseSuppressionTableauPartielle");
}

TEST_F(ServiceDocumentJoint, AStoreFailureLeavesTheBaseAndTheFoldersUnchanged) {
  const uint32_t d = Creer("premier.txt", "1");
  // Taking the parent twice climbs from the file to the teacher's folder and then to the folder
  // holding all teachers. With idents 7 and 8, ".../7/premier.txt" leads to ".../8" as the path to
  // block.
  const std::string dossierProfesseur = std::filesystem::path(CheminDisque(Lu(d).FichierExterne)).parent_path();
  // A file where the teacher's folder of another teacher should be made.
  const uint32_t autre = RessourceEssai(base, GenreProfesseur, "MARTIN");
  const std::string bloque = std::filesystem::path(dossierProfesseur).parent_path() /
                             std::to_string(IdentDe(autre));
  // A directory cannot be created where a regular file has the same name, so storing fails at a
  // point that valid arguments do reach.
  RemplirFichier(bloque, "bloque");
  uint32_t cree = 0;
  // Only the failure matters here, so the type of the exception is not fixed.
  EXPECT_ANY_THROW(service->Creer(autre, "x.txt", "x", Flux("x").get(), 0, cree));
  // The single document and the single file are those of "premier.txt". Whatever the failed call
  // had begun to record must have been undone.
  EXPECT_EQ(documents->NombreArticles(), 1u);
  EXPECT_EQ(NombreFichiers(), 1u);
  // Clean-up after the failure must not remove or overwrite a file that the call did not create.
  EXPECT_EQ(ContenuFichier(bloque), "bloque");
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

}  // namespace
}  // namespace tq
