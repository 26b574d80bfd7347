#include "net/autorisation/autorisation.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tq
