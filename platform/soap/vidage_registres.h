// Emptying both registries before a start registers its ports again.
#pragma once

#include "platform/soap/registre_invocables.h"
#include "platform/soap/registre_types.h"

namespace tq {

// Every interface with its class; then every type outside the XML Schema
// namespace, the walk starting again from the first entry after each
// removal; then the double, which a service registers under its own name.
void ViderRegistresSoap(TRegistreInvocables& invocables, TRegistreTypes& types);

}  // namespace tq
