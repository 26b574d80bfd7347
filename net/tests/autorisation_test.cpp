/*
 * Checks which connection statuses permit changes, and that setting the permission calls the
 * installed hook. The permission outlives a test, so each test sets it back to false.
 */
#include "net/autorisation/autorisation.h"

#include <gtest/gtest.h>

#include <vector>

namespace tq {
namespace {

TEST(Autorisation, ChangesAllowedByTheFirstTwoGrantedStatusesOnly) {
  EXPECT_FALSE(ModificationAutorisee());
  for (int s = AutoriseModif; s <= DemandeAutomatique; ++s)
    EXPECT_EQ(StatutAutoriseModification(static_cast<TypeStatutConnection>(s)), s <= AutoriseModifRestreinte) << s;
  SetModificationAutorisee(true);
  EXPECT_TRUE(ModificationAutorisee());
  SetModificationAutorisee(false);
}

TEST(Autorisation, EverySetReachesTheInstalledHook) {
  std::vector<bool> vus;
  TCrochetModificationAutorisee avant =
      InstallerCrochetModificationAutorisee([&](bool autorisee) { vus.push_back(autorisee); });
  SetModificationAutorisee(true);
  SetModificationAutorisee(true);
  SetModificationAutorisee(false);
  // The repeated true is reported as well: the hook follows calls, not changes of value.
  EXPECT_EQ(vus, (std::vector<bool>{true, true, false}));
  // The hook captures the local vus by reference, so it must be replaced before the test returns.
  InstallerCrochetModificationAutorisee(std::move(avant));
  SetModificationAutorisee(true);
  EXPECT_EQ(vus.size(), 3u);
  SetModificationAutorisee(false);
}

}  // namespace
}  // namespace tq
