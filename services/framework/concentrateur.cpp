/*
 * Keeps the start-up registry of service interface descriptions and raises the errors for bad
 * indexes or implementations. Generated forwarders pass their calls through here to their proxy,
 * which does the work.
 */
#include "services/framework/concentrateur.h"

#include <vector>

#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/core/ressources.h"
#include "services/framework/proxy_auto.h"

namespace tq {

TQ_RESSOURCE(ConcentrateurDInterface, RS_IndiceMethodeInvalide_D, "L'indice de méthode %d est invalide");

namespace {

// The function-local static is built on first use, so units may register during start-up in any
// order.
std::vector<const TInfoInterfaceService*>& Declarations() {
  static std::vector<const TInfoInterfaceService*> declarations;
  return declarations;
}

}  // namespace

void TConcentrateurServiceInvocable::Invoquer(int32_t index, TTrameAppel& trame) { proxy_->Invoquer(index, trame); }

void EnregistrerInterfaceService(const TInfoInterfaceService& info) {
  // Only the address is stored, so info must outlive the registry.
  if (!InfoInterfaceDeGuid(info.Guid)) Declarations().push_back(&info);
}

const TInfoInterfaceService* InfoInterfaceDeGuid(const TGUID& guid) {
  for (const TInfoInterfaceService* i : Declarations())
    if (i->Guid == guid) return i;
  return nullptr;
}

void RefuserIndiceMethode(int32_t index) {
  throw Exception(Formater(ChargerRessource(ConcentrateurDInterface_RS_IndiceMethodeInvalide_D), {index}));
}

void RefuserImplementation(const char* interface) {
  // Developer text, not translated.
  throw Exception(Formater("The local implementation does not offer %s", {interface}));
}

}  // namespace tq
