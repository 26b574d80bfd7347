/*
 * Holds a table of service factories indexed by row and runs it to give a base its local services.
 * Service files register during start-up, and the initialiser at the end installs
 * CreerTousServices as the model's hook, which later walks the rows in ascending order.
 */
#include "services/framework/creation_services.h"

#include <array>
#include <stdexcept>

#include "model/base/crochets_modele.h"
#include "services/framework/service_gestion_proxies.h"

namespace tq {

namespace {
std::array<TFabriqueService, kNombreLignesServices>& Fabriques() {
  // Filled during start-up by the service files, in any order.
  static std::array<TFabriqueService, kNombreLignesServices> fabriques{};
  return fabriques;
}
}  // namespace

bool RecenserService(int32_t ligne, TFabriqueService fabrique) {
  // Row 0 is refused, so valid rows run from 1 to kNombreLignesServices - 1; a second registration
  // throws rather than replacing the first.
  if (ligne < 1 || ligne >= kNombreLignesServices || !fabrique || Fabriques()[ligne])
    throw std::logic_error("RecenserService: row out of range or registered twice");
  Fabriques()[ligne] = fabrique;
  return true;
}

TFabriqueService FabriqueService(int32_t ligne) {
  // An out-of-range row gives null, just like a row nobody registered.
  return ligne >= 0 && ligne < kNombreLignesServices ? Fabriques()[ligne] : nullptr;
}

void CreerTousServices(TNetBase* base, TListeProxiesServicesInvocables* proxies, uint32_t options) {
  if (!(options & kServicesSansGestionProxies)) {
    Ref<TServiceGestionProxies> garde(Nouveau<TServiceGestionProxies>(proxies));
  }
  for (int32_t ligne = 1; ligne < kNombreLignesServices; ++ligne)
    if (TFabriqueService f = Fabriques()[ligne]) f(proxies, base);
}

TQ_DECLARER_CLASSE(TServiceGestionProxies);

namespace {
// Every base made from now on gets its local services.
const bool gCreationInstallee = [] {
  CrochetsModele().CreerServices = &CreerTousServices;
  return true;
}();
}  // namespace

}  // namespace tq
