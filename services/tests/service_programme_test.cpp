// The programme and programme-content services on the current base and over
// the loopback: ranks kept by creation and deletion, inversion, the bound
// teaching service, and a deletion that takes the contents and their
// document links in one transaction per programme.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/document_joint.h"
#include "model/entities/matiere.h"
#include "model/entities/programme.h"
#include "model/entities/ressource.h"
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

// Checks the programme and programme-content services by calling them and then reading the tables
// directly, so that an assertion sees the stored record and not the service's own answer. SetUp
// builds a teacher, a class, a subject and one programme, which the tests share as their starting
// state. Small helpers create further programmes and contents, expecting success, or read back
// ranks and link counts. Most calls go through the local proxies; the cascade test binds and
// deletes its programme over the loopback client. Successful calls answer a null result, while
// refusals are caught by the class name of the result they raise.
class ServiceProgramme : public EssaiServicesFichiers {
 protected:
  void SetUp() override {
    EssaiServicesFichiers::SetUp();
    programmes = ServiceDeListe<IServiceProgramme>(base->ProxiesLocaux());
    contenus = ServiceDeListe<IServiceProgrammeContenu>(base->ProxiesLocaux());
    // A fatal assertion leaves SetUp at once, so the tables and the programme below are not
    // prepared without both services.
    ASSERT_TRUE(programmes && contenus);
    tableContenus = TableEntiteDe<TNetProgrammeContenu>(base);
    tableProgrammes = TableEntiteDe<TNetProgramme>(base);
    liens = TableEntiteDe<TNetRelationProgrammeRessource>(base);
    professeur = RessourceEssai(base, GenreProfesseur, "DUPONT");
    classe = RessourceEssai(base, GenreClasse, "6A");
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    // The first element holds the length, 2, of the two letters that follow it.
    m.Code[0] = 2;
    m.Code[1] = 'M';
    m.Code[2] = 'A';
    // CreerArticle answers null on success, hence ASSERT_FALSE; the Ref takes the result it
    // returns, and the new number comes back in matiere.
    ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetMatiere>(base)->CreerArticle(&m, matiere)));
    // Comes last because Programme() passes professeur, which must already hold its number.
    programme = Programme("Algèbre");
  }
  // The expectation is not fatal: if the creation answers an error the test goes on, and the name
  // is printed to tell which call failed.
  uint32_t Programme(const std::string& nom) {
    uint32_t p = 0;
    EXPECT_EQ(programmes->Creer(professeur, nom, p), nullptr) << nom;
    return p;
  }
  // Left out, p is 0 and stands for the fixture's programme; a test passes a number to create the
  // content elsewhere.
  uint32_t Contenu(const std::string& nom, uint32_t p = 0) {
    uint32_t c = 0;
    EXPECT_EQ(contenus->Creer(p ? p : programme, nom, c), nullptr) << nom;
    return c;
  }
  TypeProgrammeContenuMemoire LuContenu(uint32_t c) {
    TypeProgrammeContenuMemoire l{};
    EXPECT_TRUE(tableContenus->LireContenu(c, l));
    return l;
  }
  TypeProgrammeMemoire LuProgramme(uint32_t p) {
    TypeProgrammeMemoire l{};
    EXPECT_TRUE(tableProgrammes->LireProgramme(p, l));
    return l;
  }
  // Gives the ranks in the order of the numbers passed in, not in rank order. A content that no
  // longer exists counts as 0, so one comparison shows both a deletion and the ranks left to the
  // others.
  std::vector<int32_t> Rangs(const std::vector<uint32_t>& cs) {
    std::vector<int32_t> r;
    for (uint32_t c : cs) r.push_back(tableContenus->ExisteArticle(c) ? LuContenu(c).NoOrdre : 0);
    return r;
  }
  // Counts the programme's links to resources, whichever of the two arrays of AssocierUnService
  // they came from.
  size_t LiensDe(uint32_t p) {
    std::vector<uint32_t> l;
    liens->GetRelationsProgramme(p, l);
    return l.size();
  }

  Ref<IServiceProgramme> programmes;
  Ref<IServiceProgrammeContenu> contenus;
  TNetProgrammeContenu* tableContenus = nullptr;
  TNetProgramme* tableProgrammes = nullptr;
  TNetRelationProgrammeRessource* liens = nullptr;
  uint32_t professeur = 0, classe = 0, matiere = 0, programme = 0;
};

TEST_F(ServiceProgramme, RanksFollowCreationAndCloseOverADeletion) {
  const uint32_t a = Contenu("A"), b = Contenu("B"), c = Contenu("C");
  EXPECT_EQ(LuContenu(a).NbSeance, 1);
  EXPECT_EQ(Rangs({a, b, c}), (std::vector<int32_t>{1, 2, 3}));
  // After ranks 1, 2 and 5, the next is 6.
  ASSERT_EQ(contenus->ModifierNoOrdre(c, 5, false), nullptr);
  // The new rank is the highest one plus one, not the number of contents plus one: with 1, 2 and 5
  // held, counting would give 4.
  const uint32_t d = Contenu("D");
  EXPECT_EQ(LuContenu(d).NoOrdre, 6);
  // Ranks 1..4: deleting 2 gives 1..3.
  ASSERT_EQ(contenus->ModifierNoOrdre(c, 3, false), nullptr);
  // Ranks 3 and 4 are put back by hand first, so that the deletion starts from a series without
  // gaps.
  ASSERT_EQ(contenus->ModifierNoOrdre(d, 4, false), nullptr);
  ASSERT_EQ(contenus->SupprimerTableau(TableauNumeros({b}).get(), OOT_AnnulerSiErreur), nullptr);
  // b reads 0 because it is gone; c goes from 3 to 2 and d from 4 to 3, while a, ranked before b,
  // keeps 1.
  EXPECT_EQ(Rangs({a, b, c, d}), (std::vector<int32_t>{1, 0, 2, 3}));
  // Without inversion two contents may share a rank.
  ASSERT_EQ(contenus->ModifierNoOrdre(d, 1, false), nullptr);
  // d takes rank 1 although a holds it, and a is not moved; c keeps 2.
  EXPECT_EQ(Rangs({a, c, d}), (std::vector<int32_t>{1, 2, 1}));
  // Names cut to their fields; one name per programme whatever the case.
  const uint32_t e = Contenu(std::string(30, 'e'));
  EXPECT_EQ(LuContenu(e).Nom.Texte(), std::string(20, 'e'));
  uint32_t x = 0;
  // "A" already exists in this programme, so "a" collides with it. The lambda drops the returned
  // value, so the refusal has to be raised to be seen here.
  EXPECT_EQ(ClasseResultatLeve([&] { contenus->Creer(programme, "a", x); }), "TResultatBaseCreationImpossible");
  // The same name is accepted in another programme, where the ranks start again at 1.
  EXPECT_EQ(LuContenu(Contenu("a", Programme("Autre"))).NoOrdre, 1);
  // Programme names are cut at 40 characters, against 20 for a content's name; text that is too
  // long is shortened, not refused.
  EXPECT_EQ(LuProgramme(Programme(std::string(50, 'p'))).Nom.Texte(), std::string(40, 'p'));
  ASSERT_EQ(contenus->ModifierDescription(a, std::string(90, 'd')), nullptr);
  EXPECT_EQ(LuContenu(a).Description.Texte(), std::string(80, 'd'));
  // A negative number of sessions is stored as given: the service sets no lower bound here.
  ASSERT_EQ(contenus->ModifierNbSeance(a, -3), nullptr);
  EXPECT_EQ(LuContenu(a).NbSeance, -3);
}

TEST_F(ServiceProgramme, AnInversionSwapsWithTheHolderOrChangesNothing) {
  const uint32_t a = Contenu("A"), b = Contenu("B"), c = Contenu("C");
  // The cases build on one another, so their order matters. From 1, 2, 3: a asks for 3, held by c,
  // which receives a's 1; b asks for 7, which nobody holds, and nothing moves; c then asks for 2,
  // held by b, which receives c's 1.
  struct Cas {
    uint32_t contenu;
    int32_t rang;
    std::vector<int32_t> apres;
  } cas[] = {{a, 3, {3, 2, 1}}, {b, 7, {3, 2, 1}}, {c, 2, {3, 1, 2}}};
  for (const Cas& k : cas) {
    ASSERT_EQ(contenus->ModifierNoOrdre(k.contenu, k.rang, true), nullptr);
    EXPECT_EQ(Rangs({a, b, c}), k.apres) << k.rang;
  }
  // None of the three calls, the one without effect included, may leave its transaction open.
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceProgramme, TheTeachingServiceIsBoundOnceAndItsResourcesCheckedFirst) {
  // An unknown resource: nothing changes.
  EXPECT_EQ(ClasseResultatLeve([&] {
              // The class exists and 9999 does not. With the check ahead of any writing, the valid
              // class gets no link either, as the two expectations below confirm.
              programmes->AssocierUnService(programme, TableauNumeros({classe, 9999}).get(),
                                            TableauNumeros({professeur}).get(), matiere);
            }),
            "TResultatBaseArticleInexistant");
  EXPECT_EQ(LuProgramme(programme).Matiere, 0u);
  EXPECT_EQ(LiensDe(programme), 0u);
  // Subject 0 makes the links but leaves the programme free.
  ASSERT_EQ(programmes->AssocierUnService(programme, TableauNumeros({classe}).get(), TableauNumeros({}).get(), 0),
            nullptr);
  EXPECT_EQ(LiensDe(programme), 1u);
  // Takes away the link made with subject 0 as well. Were it still there, the next call would link
  // the class a second time, which is refused as the end of this test shows.
  ASSERT_EQ(programmes->EnleverLeServiceAssocie(programme), nullptr);
  ASSERT_EQ(programmes->AssocierUnService(programme, TableauNumeros({classe}).get(), TableauNumeros({professeur}).get(),
                                          matiere),
            nullptr);
  EXPECT_EQ(LuProgramme(programme).Matiere, matiere);
  // One link for the class and one for the teacher.
  EXPECT_EQ(LiensDe(programme), 2u);
  // Both arrays are empty and the subject is the one already bound, yet the call is refused: a
  // programme that has a subject must be released by EnleverLeServiceAssocie before another
  // binding.
  EXPECT_EQ(ClasseResultatLeve([&] {
              programmes->AssocierUnService(programme, TableauNumeros({}).get(), TableauNumeros({}).get(), matiere);
            }),
            "TResultatBaseElementAffecteAAutreElement");
  ASSERT_EQ(programmes->EnleverLeServiceAssocie(programme), nullptr);
  EXPECT_EQ(LuProgramme(programme).Matiere, 0u);
  EXPECT_EQ(LiensDe(programme), 0u);
  // A resource given twice fails at its second link.
  const uint32_t autre = Programme("Géométrie");
  // The class exists, so the check of the resources passes and the failure comes while the links
  // are being made.
  EXPECT_EQ(ClasseResultatLeve([&] {
              programmes->AssocierUnService(autre, TableauNumeros({classe}).get(), TableauNumeros({classe}).get(), 0);
            }),
            "TResultatBaseCreationImpossible");
  // The first link outlives the failure: this call does not undo what it wrote before the refusal.
  EXPECT_EQ(LiensDe(autre), 1u);
}

TEST_F(ServiceProgramme, ADeletedProgrammeTakesItsServiceContentsAndDocumentLinks) {
  Ref<IServiceDocumentJoint> documents = ServiceDeListe<IServiceDocumentJoint>(base->ProxiesLocaux());
  // Offers the same interface as the local proxies but through the loopback, so the arrays of
  // numbers and the option make that trip too.
  TClientBoucle<IServiceProgramme> distant(base->ProxiesLocaux());
  ASSERT_TRUE(documents && distant.service);
  ASSERT_EQ(distant.service->AssocierUnService(programme, TableauNumeros({classe}).get(), TableauNumeros({}).get(),
                                               matiere),
            nullptr);
  const std::vector<uint32_t> cs{Contenu("A"), Contenu("B"), Contenu("C")};
  uint32_t d = 0;
  auto flux = Flux("doc");
  // The document is attached to the first content at its creation, then to the third by the next
  // call. The second has none, so the deletion meets contents with and without document links.
  ASSERT_EQ(documents->Creer(professeur, "doc.txt", "doc.txt", flux.get(), cs[0], d), nullptr);
  ASSERT_EQ(documents->AjouterAuProgrammeContenu(d, cs[2]), nullptr);
  ASSERT_EQ(distant.service->SupprimerTableau(TableauNumeros({programme}).get(), OOT_AnnulerSiErreur), nullptr);
  EXPECT_FALSE(tableProgrammes->ExisteArticle(programme));
  // These counts cover whole tables, which works because all the contents and links here belong to
  // the deleted programme.
  EXPECT_EQ(tableContenus->NombreArticles(), 0u);
  EXPECT_EQ(liens->NombreArticles(), 0u);
  EXPECT_EQ(TableEntiteDe<TNetRelationDocumentJoint>(base)->NombreArticles(), 0u);
  // The document itself stays.
  EXPECT_TRUE(TableEntiteDe<TNetDocumentJoint>(base)->ExisteArticle(d));
  // The deletion spans several tables; a transaction still current here would mean that it was not
  // closed.
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceProgramme, TheArrayFormsFollowTheirOption) {
  // Shared by both checks and raised at each creation, so no name comes twice. The contents all go
  // into the fixture's programme, where a repeated name would be refused.
  int n = 0;
  // The helper receives how to create an item, how to delete an array under a given option and how
  // to tell that an item is gone, then the missing number 9999 and the class of result expected
  // for a partial deletion.
  VerifierSecondDeTroisEnEchec([&] { return Programme("p" + std::to_string(++n)); },
                               [&](const std::vector<uint32_t>& a, TypeOptionOperationTableau o) {
                                 return programmes->SupprimerTableau(TableauNumeros(a).get(), o);
                               },
                               [&](uint32_t p) { return !tableProgrammes->ExisteArticle(p); }, 9999,
                               "TResultatBaseSuppressionTableauPartielle");
  // The same check on contents, with the existence test made on their own table.
  VerifierSecondDeTroisEnEchec([&] { return Contenu("c" + std::to_string(++n)); },
                               [&](const std::vector<uint32_t>& a, TypeOptionOperationTableau o) {
                                 return contenus->SupprimerTableau(TableauNumeros(a).get(), o);
                               },
                               [&](uint32_t c) { return !tableContenus->ExisteArticle(c); }, 9999,
                               "TResultatBaseSuppressionTableauPartielle");
}

}  // namespace
}  // namespace tq
