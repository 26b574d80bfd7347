// The business services' bench on the local road: a hosted planning at
// index 1, the acting user's rights applying.
#include <gtest/gtest.h>

#include "model/tests/application_modele_essai.h"
#include "services/tests/banc_services_essai.h"
#include "services/tests/cas_banc_services_essai.h"

namespace tq {
namespace {

using namespace essai;

class BancServices : public EssaiBaseCouranteModele {
 protected:
  // Clears again the user and the hook that the road's Fermer clears, so a test ending with its
  // road open hands neither to the next one. The fixture's own teardown comes last.
  void TearDown() override {
    BaseUtilisateurs().EffacerUtilisateurCourant();
    InstallerBaseCouranteLocale(nullptr);
    EssaiBaseCouranteModele::TearDown();
  }
};

TEST_F(BancServices, ARoadOpenedOnThePlanningWritesItBackAsItWas) {
  const TPlanningBanc p = ConstruirePlanningBanc(2);
  TRouteLocale route;
  route.Ouvrir(p.octets, TActeurBanc::SansDroit);
  EXPECT_EQ(IndexBaseCourante(), TRouteLocale::kIndex);
  // Ouvrir ends with the non-local hook installed, which is what makes the acting user's missing
  // right count on the next line.
  EXPECT_FALSE(BaseCouranteLocale());
  EXPECT_FALSE(AvecDroitUtilisateurCourant48());
  const std::vector<std::string> ecrites = route.BasesEcrites();
  route.Fermer();
  ASSERT_EQ(ecrites.size(), 1u);
  EXPECT_TRUE(ecrites[0] == p.octets);
  // Fermer freed the base at index 1, so the same road object reads the bytes into a new one.
  route.Ouvrir(p.octets, TActeurBanc::Administrateur);
  EXPECT_TRUE(AvecDroitUtilisateurCourant48());
  route.Fermer();
}

TEST_F(BancServices, TheBuiltServicesCasesOnTheLocalRoad) {
  const TPlanningBanc p = ConstruirePlanningBanc(2);
  TRouteLocale locale;
  PasserCasBanc(p.octets, CasBancServices(p), {&locale});
}

}  // namespace
}  // namespace tq
