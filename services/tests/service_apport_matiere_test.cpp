// The subject-contribution service on the current base: quotas set or
// added, the (subject, typology) pair unique over a curriculum and its
// modules, the personalisations removed first, right 40 on every change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/cursus_module.h"
#include "model/entities/matiere.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/application_modele_essai.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/transactions.h"
#include "services/client/acces_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_apport_matiere.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/tests/essai/faux_service.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Tests the service through the base's own local proxies and checks the outcome in the
// contribution table itself. The fixture fills a new base with two subjects, three typologies and
// a curriculum linked to one module, and puts a fake in place of the curriculum-personalisation
// service to record its calls and script refusals. This function is installed as the answer to
// whether the current base is local; while it is installed the changes are accepted, and the last
// test removes it to see them refused for lack of rights. Ajouter makes contributions through the
// service, and Apport reads them back without it.
bool BaseApportsLocale() { return true; }

class ServiceApportMatiere : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    InstallerBaseCouranteLocale(&BaseApportsLocale);
    personnalisations =
        RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServicePersonnalisationCursus>());
    ASSERT_NE(personnalisations, nullptr);
    service = ServiceDeListe<IServiceApportMatiere>(base->ProxiesLocaux());
    apports = TableEntiteDe<TNetApportMatiere>(base);
    // matieres[0] is MATHS and matieres[1] is FRANC; the code also serves as the label.
    for (const char* code : {"MATHS", "FRANC"}) {
      TypeMatiereMemoire m;
      InitialiserMatiere(m);
      SetCodeMatiere(m, code);
      SetLibelleMatiere(m, code);
      matieres.push_back(Creer(TableEntiteDe<TNetMatiere>(base), &m));
    }
    // The order matters to the tests: types[0] has the structure ST_Classe, while types[1] and
    // types[2] share ST_Td. Going from 1 to 2 thus keeps the structure, and going from 0 to 1
    // changes it.
    for (const auto& [nom, structure] : {std::pair{"CM", ST_Classe}, {"TD", ST_Td}, {"TP", ST_Td}}) {
      TypeTypologieCoursMemoire t;
      InitialiserTypologie(t);
      t.Nom = Type_ChaineCourte13::DepuisTexte(nom);
      t.Structure = structure;
      types.push_back(Creer(TableEntiteDe<TNetTypologieCours>(base), &t));
    }
    TypeCursusMemoire c;
    InitialiserCursus(c);
    c.Libelle = Type_ChaineCourte50::DepuisTexte("L1");
    cursus = Creer(TableEntiteDe<TNetCursus>(base), &c);
    TypeModuleMemoire m;
    InitialiserModule(m);
    m.Libelle = Type_ChaineCourte50::DepuisTexte("UE1");
    module = Creer(TableEntiteDe<TNetModule>(base), &m);
    // This link puts the module inside the curriculum; without it the two would not compete for
    // the same subject and typology pair.
    TypeRelationCursusModuleMemoire r;
    InitialiserRelationCursusModule(r);
    r.Cursus = cursus;
    r.Module = module;
    Creer(TableEntiteDe<TNetRelationCursusModule>(base), &r);
  }
  // The local answer is withdrawn before the base is torn down, so it does not carry over to
  // another test. Doing it again after a test that already withdrew it changes nothing.
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    EssaiBaseCouranteModele::TearDown();
  }
  // Writes straight to the table, without a service. A failure is reported but does not stop the
  // test, so the number returned may then be 0.
  static uint32_t Creer(TNetXi* table, void* enregistrement) {
    uint32_t article = 0;
    Ref<IResultat> echec(table->CreerArticle(enregistrement, article));
    EXPECT_FALSE(echec);
    return article;
  }
  // Callers pass the raw pointer of the temporary returned here, which lives until the end of the
  // full expression, hence for the whole service call.
  Ref<TNumeroEtGenreApport> Element(uint32_t numero, uint8_t genre) {
    Ref<TNumeroEtGenreApport> e(Nouveau<TNumeroEtGenreApport>());
    e->Numero = numero;
    e->Genre = genre;
    return e;
  }
  // The arguments are ordered for reading in the tests; the service wants the quota first and the
  // typology last, after the out number. With avecAjout the quota is added to an existing one,
  // otherwise it replaces it.
  uint32_t Ajouter(uint32_t element, uint8_t genre, uint32_t matiere, uint32_t type, int32_t quotite,
                   bool avecAjout = false) {
    uint32_t cree = 0;
    EXPECT_EQ(service->AjouterApportALaMatierePourLElementDuGenre(quotite, matiere, Element(element, genre).get(),
                                                                  avecAjout, cree, type),
              nullptr);
    return cree;
  }
  // "quota subject type", "-" when gone.
  std::string Apport(uint32_t article) {
    // Quota 7 for subject 1 and typology 2 reads as "7 1 2".
    TypeApportMatiereMemoire a;
    if (!apports->GetArticle(article, &a)) return "-";
    return std::to_string(a.Apport) + " " + std::to_string(a.Matiere) + " " + std::to_string(a.Typologie);
  }

  Ref<IServiceApportMatiere> service;
  TFauxService* personnalisations = nullptr;
  TNetApportMatiere* apports = nullptr;
  std::vector<uint32_t> matieres, types;
  uint32_t cursus = 0, module = 0;
};

TEST_F(ServiceApportMatiere, AddingAnExistingPairSetsOrRaisesItsQuota) {
  const uint32_t a = Ajouter(cursus, ApportCursus, matieres[0], types[0], 100);
  ASSERT_NE(a, 0u);
  const std::string m = " " + std::to_string(matieres[0]) + " " + std::to_string(types[0]);
  // The same article number comes back, so no second record is made for the pair: 100 + 3 gives
  // 103, then a plain call with 7 overwrites it.
  EXPECT_EQ(Ajouter(cursus, ApportCursus, matieres[0], types[0], 3, true), a);
  EXPECT_EQ(Apport(a), "103" + m);
  EXPECT_EQ(Ajouter(cursus, ApportCursus, matieres[0], types[0], 7), a);
  EXPECT_EQ(Apport(a), "7" + m);
  uint32_t cree = 0;
  // Adding a quota of 0 is refused even though the pair exists, and the stored 7 stays.
  EXPECT_EQ(ClasseResultatLeve([&] {
              service->AjouterApportALaMatierePourLElementDuGenre(0, matieres[0], Element(cursus, ApportCursus).get(),
                                                                  true, cree, types[0]);
            }),
            "TResultatBaseCreationImpossible");
  EXPECT_EQ(Apport(a), "7" + m);
  // Another typology is another contribution.
  EXPECT_NE(Ajouter(cursus, ApportCursus, matieres[0], types[1], 1), a);
  // An empty class name means that nothing was raised.
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierQuotite(a, 1); }), "");
  EXPECT_EQ(Apport(a), "1" + m);
  // No element at all, or one of a missing article.
  EXPECT_EQ(ClasseResultatLeve([&] {
              service->AjouterApportALaMatierePourLElementDuGenre(1, matieres[0], nullptr, false, cree, types[0]);
            }),
            "TResultatBaseContexteIncorrect");
  EXPECT_EQ(ClasseResultatLeve([&] {
              service->AjouterApportALaMatierePourLElementDuGenre(1, matieres[0], Element(0xFFFF, ApportCursus).get(),
                                                                  false, cree, types[0]);
            }),
            "TResultatBaseArticleInexistant");
  // Neither the successful calls nor the refused ones may leave a transaction open on the base.
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceApportMatiere, APairIsUniqueOverACurriculumAndItsModules) {
  const uint32_t c = Ajouter(cursus, ApportCursus, matieres[0], types[0], 100);
  uint32_t cree = 0;
  // The curriculum already holds MATHS with CM, so its module cannot take the same pair, whatever
  // the quota.
  EXPECT_EQ(ClasseResultatLeve([&] {
              service->AjouterApportALaMatierePourLElementDuGenre(5, matieres[0], Element(module, ApportModule).get(),
                                                                  false, cree, types[0]);
            }),
            "TResultatBaseCreationImpossible");
  const uint32_t m = Ajouter(module, ApportModule, matieres[0], types[1], 50);
  ASSERT_NE(m, 0u);
  // Moving either onto the other's pair is refused, by type or by subject.
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierType(m, types[0]); }), "TResultatBaseCreationImpossible");
  // The check works both ways: c, on the curriculum, cannot take the TD pair that m holds on the
  // module.
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierType(c, types[1]); }), "TResultatBaseCreationImpossible");
  // f holds FRANC with CM on the module. Moving it to MATHS would give the pair that c holds on
  // the curriculum, so both ModifierMatiere and the full Modifier must refuse.
  const uint32_t f = Ajouter(module, ApportModule, matieres[1], types[0], 50);
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierMatiere(f, matieres[0]); }),
            "TResultatBaseCreationImpossible");
  EXPECT_EQ(ClasseResultatLeve([&] {
              service->Modifier(f, 9, matieres[0], Element(module, ApportModule).get(), types[0]);
            }),
            "TResultatBaseCreationImpossible");
  // The quota is still 50 and not 9: a refused Modifier writes none of its values.
  EXPECT_EQ(Apport(f), "50 " + std::to_string(matieres[1]) + " " + std::to_string(types[0]));
  // Same structure: no personalisation touched; another one: removed first.
  EXPECT_EQ(service->ModifierType(m, types[2]), nullptr);
  EXPECT_TRUE(personnalisations->Appels().empty());
  // From TP back to TD the structure is unchanged, so a new quota and subject do not call for a
  // removal either. This also frees MATHS with TD, the pair that c takes further down.
  EXPECT_EQ(service->Modifier(m, 9, matieres[1], Element(module, ApportModule).get(), types[1]), nullptr);
  EXPECT_TRUE(personnalisations->Appels().empty());
  // With the removal refused, c must keep its typology, which shows that the removal comes before
  // the write.
  personnalisations->Repondre("EnleverTousDApport", [](uint32_t&) -> Ref<IResultat> { RefuserOperation("refus"); });
  EXPECT_THROW(service->ModifierType(c, types[1]), EResultat);
  EXPECT_EQ(Apport(c), "100 " + std::to_string(matieres[0]) + " " + std::to_string(types[0]));
  personnalisations->Repondre("EnleverTousDApport", [](uint32_t&) { return Ref<IResultat>(); });
  EXPECT_EQ(service->ModifierType(c, types[1]), nullptr);
  EXPECT_EQ(Apport(c), "100 " + std::to_string(matieres[0]) + " " + std::to_string(types[1]));
  const std::string appel = "EnleverTousDApport(" + std::to_string(c) + ", 0)";
  // The fake records the refused attempt as well as the successful one, hence the same call twice.
  // The changes to m added none.
  EXPECT_EQ(personnalisations->Appels(), (std::vector<std::string>{appel, appel}));
}

TEST_F(ServiceApportMatiere, DeletionsRemoveThePersonalisationsFirst) {
  const uint32_t a = Ajouter(cursus, ApportCursus, matieres[0], types[0], 100);
  const uint32_t b = Ajouter(cursus, ApportCursus, matieres[1], types[0], 100);
  // Every removal of personalisations is refused from here until the fake gets its second answer
  // below.
  personnalisations->Repondre("EnleverTousDApport", [](uint32_t&) -> Ref<IResultat> { RefuserOperation("refus"); });
  EXPECT_THROW(service->Supprimer(a), EResultat);
  EXPECT_NE(Apport(a), "-");
  // Without OOT_AnnulerSiErreur the element's deletion answers nil.
  EXPECT_EQ(service->SupprimerApportsDeLElementDuGenre(Element(cursus, ApportCursus).get(), OOT_ContinuerSiErreur),
            nullptr);
  EXPECT_THROW(
      service->SupprimerApportsDeLElementDuGenre(Element(cursus, ApportCursus).get(), OOT_AnnulerSiErreur),
      EResultat);
  // Each deleted contribution reads as "-", so anything but "--" means that at least one of the
  // two is still there.
  EXPECT_NE(Apport(a) + Apport(b), "--");
  personnalisations->Repondre("EnleverTousDApport", [](uint32_t&) { return Ref<IResultat>(); });
  EXPECT_EQ(service->SupprimerApportsDeLElementDuGenre(Element(cursus, ApportCursus).get(), OOT_AnnulerSiErreur),
            nullptr);
  // Once the removals are accepted, a single call deletes both contributions of the curriculum.
  EXPECT_EQ(Apport(a) + Apport(b), "--");
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceApportMatiere, DeletingASubjectsContributionNeedsTheRightOnADirectCallOnly) {
  const uint32_t a = Ajouter(module, ApportModule, matieres[0], types[1], 10);
  const uint32_t b = Ajouter(module, ApportModule, matieres[0], types[0], 20);
  // The module has contributions for MATHS only, so asking for FRANC finds no article.
  EXPECT_EQ(ClasseResultatLeve([&] {
              service->SupprimerApportALaMatiereDeLElementDuGenre(matieres[1], Element(module, ApportModule).get());
            }),
            "TResultatBaseArticleInexistant");
  // A consultation's rights: every change is refused, the added right too.
  InstallerBaseCouranteLocale(nullptr);
  EXPECT_EQ(ClasseResultatLeve([&] {
              service->SupprimerApportALaMatiereDeLElementDuGenre(matieres[0], Element(module, ApportModule).get());
            }),
            "TResultatBaseDroitsInsuffisants");
  // The other two changes are refused in the same way, and the record is checked afterwards to be
  // still there.
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierQuotite(a, 1); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { service->Supprimer(a); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_NE(Apport(a), "-");
  // The first in index order, whatever its typology.
  const uint32_t premier = types[0] < types[1] ? b : a;
  const uint32_t second = premier == a ? b : a;
  {
    // Inside another operation's cascade the added right is not asked.
    TOperationService appelant;
    // The local answer is still withdrawn here, so only the enclosing operation, alive until the
    // end of this block, explains the success.
    EXPECT_EQ(service->SupprimerApportALaMatiereDeLElementDuGenre(matieres[0], Element(module, ApportModule).get()),
              nullptr);
  }
  EXPECT_EQ(Apport(premier), "-");
  EXPECT_NE(Apport(second), "-");
  // With the local answer back, the same call made directly is accepted and takes the remaining
  // contribution.
  InstallerBaseCouranteLocale(&BaseApportsLocale);
  EXPECT_EQ(service->SupprimerApportALaMatiereDeLElementDuGenre(matieres[0], Element(module, ApportModule).get()),
            nullptr);
  EXPECT_EQ(Apport(second), "-");
  // Deleting the module's contributions never called the personalisation service, unlike the
  // curriculum's in the test above.
  EXPECT_TRUE(personnalisations->Appels().empty());
}

}  // namespace
}  // namespace tq
