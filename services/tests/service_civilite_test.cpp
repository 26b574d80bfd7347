// The civility service on the current base, through the base's own proxies:
// the name cut to 5 characters, the default civilities kept, deletions one
// by one and in arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/civilite.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "replica/base/transactions.h"
#include "services/client/acces_services.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_civilite.h"
#include "services/interfaces/service_eleve.h"
#include "services/interfaces/service_professeur.h"
#include "services/tests/essai/faux_service.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Fixture whose tests reach the civility service through the base's local proxies, then read the
// civility table directly to see what the service really wrote.
class ServiceCivilite : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    service = ServiceDeListe<IServiceCivilite>(base->ProxiesLocaux());
    civilites = TableEntiteDe<TNetCivilite>(base);
    // The default civility, as a load asks it of this service.
    uint32_t vide = 0;
    // The article returned in vide is dropped because the tests ask the table for the default
    // civility. Without this call GetCiviliteParDefaut would have no default to give them.
    service->Creer("", vide);
  }
  // Returns "-" for an article that no longer exists. A deleted civility can then be told from the
  // default one, whose name is the empty string.
  std::string Nom(uint32_t article) {
    TypeCiviliteMemoire c;
    return civilites->GetArticle(article, &c) ? NomCivilite(c) : "-";
  }
  // The class of the result raised by f, "" when none.

  Ref<IServiceCivilite> service;
  TNetCivilite* civilites = nullptr;
};

TEST_F(ServiceCivilite, CreateRenameAndKeepTheDefaults) {
  uint32_t dr = 0;
  // "Docteur" has seven characters, so the stored name is the first five, "Docte". The cut is
  // silent: the call still returns null, as for a success.
  EXPECT_EQ(service->Creer("Docteur", dr), nullptr);
  EXPECT_EQ(Nom(dr), "Docte");
  EXPECT_EQ(service->ModifierNom(dr, "Pr"), nullptr);
  EXPECT_EQ(Nom(dr), "Pr");
  // A name given twice is refused by the table.
  uint32_t double_ = 0;
  // The table already holds "Pr" from the rename above. "pr" differs only by case and is still
  // refused, so case does not make a name distinct.
  EXPECT_EQ(ClasseResultatLeve([&] { service->Creer("pr", double_); }), "TResultatBaseCreationImpossible");
  const uint32_t parDefaut = civilites->GetCiviliteParDefaut();
  ASSERT_NE(parDefaut, 0u);
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierNom(parDefaut, "X"); }), "TResultatBaseArticleParDefaut");
  EXPECT_EQ(ClasseResultatLeve([&] { service->Supprimer(parDefaut); }), "TResultatBaseArticleParDefaut");
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierNom(0xFFFF, "X"); }), "TResultatBaseArticleInexistant");
  EXPECT_EQ(Nom(parDefaut), "");
  // None of the refusals above may leave its transaction open on the base.
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceCivilite, AnArrayDeletionGoesOnPastADefaultCivility) {
  uint32_t a = 0, b = 0;
  service->Creer("Dr", a);
  service->Creer("Pr", b);
  const uint32_t parDefaut = civilites->GetCiviliteParDefaut();
  // The default civility stands between the two others, so the deletion of b shows that the loop
  // went on after the refusal.
  Ref<IResultat> r = service->SupprimerTableau({a, parDefaut, b}, OOT_ContinuerSiErreur);
  EXPECT_EQ(Nom(a) + Nom(b), "--");
  EXPECT_EQ(Nom(parDefaut), "");
  auto* t = dynamic_cast<TResultatBaseSuppressionTableauPartielle*>(r.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 2);
  ASSERT_EQ(t->GetArticlesEnErreur()->GetNombreElements(), 1);
  EXPECT_EQ(t->GetArticlesEnErreur()->GetElements(0), parDefaut);
}

TEST_F(ServiceCivilite, ADeletionGivesItsTeachersTheDefaultCivilityFirst) {
  // Fakes stand in for the teachers' and students' services: they record each call as text and
  // give the answers set by Repondre.
  TFauxService* professeurs = EnregistrerFauxService(base->ProxiesLocaux(), InfoInterface<IServiceProfesseur>());
  TFauxService* eleves = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceEleve>());
  ASSERT_NE(professeurs, nullptr);
  ASSERT_NE(eleves, nullptr);
  uint32_t dr = 0;
  service->Creer("Dr", dr);
  // One teacher holds the civility, so the deletion has a reference to replace before the article
  // can go.
  const uint32_t dupont =
      RessourceEssai(base, GenreProfesseur, "DUP", [&](TypeRessourceMemoire& r) { r.Professeur.Civilite = dr; });
  // A refusal of the teachers' service keeps the civility.
  professeurs->Repondre("ModifierCiviliteDuTableau", [](uint32_t&) -> Ref<IResultat> { RefuserOperation("refus"); });
  EXPECT_THROW(service->Supprimer(dr), EResultat);
  EXPECT_EQ(Nom(dr), "Dr");
  professeurs->Repondre("ModifierCiviliteDuTableau", [](uint32_t&) { return Ref<IResultat>(); });
  EXPECT_EQ(service->Supprimer(dr), nullptr);
  EXPECT_EQ(Nom(dr), "-");
  // With teacher 12 and default civility 1 the expected text would be
  // "ModifierCiviliteDuTableau([12], 1, 0)".
  const std::string appel = "ModifierCiviliteDuTableau([" + std::to_string(dupont) + "], " +
                            std::to_string(civilites->GetCiviliteParDefaut()) + ", 0)";
  // The same call appears twice, once for the refused deletion and once for the accepted one: the
  // fake records a call even when its answer raises.
  EXPECT_EQ(professeurs->Appels(), (std::vector<std::string>{appel, appel}));
  // No student had it.
  EXPECT_TRUE(eleves->Appels().empty());
}

}  // namespace
}  // namespace tq
