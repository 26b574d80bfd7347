// A hosted planning loaded without its default articles makes them through
// the business services the model's hooks point at, with every right.
#include <gtest/gtest.h>

#include <string>

#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/calendrier.h"
#include "model/entities/civilite.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/application_modele_essai.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/transactions.h"

namespace tq {
namespace {

using namespace essai;

// Loads a hosted planning twice and checks the default articles it ends up with. The fixture makes
// base 1 current and installs this function as the test for a local current base, so that the
// services called through the model's hooks work on that planning. The first ApresChargementTables
// must create the missing calendar, civilities and typologies; the second must find them and add
// no calendar or civility.
bool ChargementEnLocal() { return true; }

class DefautsApresChargement : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A hosted planning calls its own services.
    heberge = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(1));
    ASSERT_NE(heberge, nullptr);
    // A precondition of the test: the planning's calls must go to its own local list, not to a
    // server's.
    ASSERT_EQ(heberge->GetListeProxiesServices(), heberge->ProxiesLocaux());
    SetIndexBaseCourante(1);
    InstallerBaseCouranteLocale(&ChargementEnLocal);
  }
  // The function is installed globally, so it is removed before the base fixture is taken down.
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    EssaiBaseCouranteModele::TearDown();
  }

  TSupNetBase* heberge = nullptr;
};

TEST_F(DefautsApresChargement, TheMissingDefaultsAreMadeByTheServices) {
  // Without these hooks the load would have no service to call, so their absence stops the test
  // here.
  ASSERT_TRUE(CrochetsModele().Client.CreerCivilite);
  ASSERT_TRUE(CrochetsModele().Client.CreerCalendrier);
  auto* calendriers = TableEntiteDe<TNetCalendrier>(heberge);
  auto* civilites = TableEntiteDe<TNetCivilite>(heberge);
  // 0 stands for no article. Starting from none shows that what is found later was made by the
  // load.
  ASSERT_EQ(calendriers->NumeroCalendrierParDefaut(), 0u);
  for (int rang = 0; rang < kNombreCivilitesParDefaut; ++rang)
    ASSERT_EQ(civilites->ChercherCivilite(NomCiviliteParDefaut(rang)), 0u);

  heberge->ApresChargementTables();
  const uint32_t calendrier = calendriers->NumeroCalendrierParDefaut();
  ASSERT_NE(calendrier, 0u);
  EXPECT_TRUE(calendriers->EstArticleParDefaut(calendrier));
  for (int rang = 0; rang < kNombreCivilitesParDefaut; ++rang) {
    SCOPED_TRACE(NomCiviliteParDefaut(rang));
    const uint32_t civilite = civilites->ChercherCivilite(NomCiviliteParDefaut(rang));
    ASSERT_NE(civilite, 0u);
    EXPECT_TRUE(civilites->EstArticleParDefaut(civilite));
  }
  // The default typologies, "Aucun" of one hour of the grid.
  auto* typologies = TableEntiteDe<TNetTypologieCours>(heberge);
  for (const char* nom : {"Aucun", "Cours", "TD", "TP", "Option"}) EXPECT_NE(typologies->ArticleDeNom(nom), 0u) << nom;
  TypeTypologieCoursMemoire aucun;
  ASSERT_TRUE(typologies->LireTypologie(typologies->ArticleDeNom("Aucun"), aucun));
  EXPECT_EQ(aucun.Duree, typologies->DureeUneHeure());
  // The creations must not leave a transaction open on the planning.
  EXPECT_EQ(heberge->TransactionCourante(), nullptr);

  // A second load finds them and makes no other.
  const uint32_t nombreCalendriers = calendriers->NombreArticles();
  const uint32_t nombreCivilites = civilites->NombreArticles();
  heberge->ApresChargementTables();
  EXPECT_EQ(calendriers->NombreArticles(), nombreCalendriers);
  EXPECT_EQ(civilites->NombreArticles(), nombreCivilites);
  // Equal counts alone would miss a default moved to another article, hence the check of the
  // number itself.
  EXPECT_EQ(calendriers->NumeroCalendrierParDefaut(), calendrier);
  for (int rang = 0; rang < kNombreCivilitesParDefaut; ++rang) {
    const uint32_t civilite = civilites->ChercherCivilite(NomCiviliteParDefaut(rang));
    EXPECT_TRUE(civilites->EstArticleParDefaut(civilite));
  }
}

}  // namespace
}  // namespace tq
