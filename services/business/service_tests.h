// The check and repair of the whole base: the generic verification of every
// verifiable object, then the course tests of the current base, with a
// report of what the last run found appended to the debug log. No
// transaction: the course tests repair through their own operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_tests.h"

namespace tq {

class TServiceTests : public TServicesTQ, public virtual IServiceTests {
 public:
  TQ_CLASSE(TServiceTests, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceTests)
  using TServicesTQ::TServicesTQ;

  // A consultation user is refused; AResult is true when either layer
  // found something.
  Ref<IResultat> VerifierBase(TypeGenreVerificationBase AGenreVerification,
                              std::vector<uint32_t>& ATableauCoursRepares, bool& AResult) override;
  // Checks no right.
  Ref<IResultat> EcrireInfosVerificationsBase() override;

  // The report's text for a found set (bits 0 to 36), under the header.
  static std::string TexteInfosVerifications(const std::string& entete, uint64_t trouvees);
  // The options the generic verification runs with for a kind.
  static uint8_t OptionsVerification(TypeGenreVerificationBase genre);

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
