// The registration of the service's ports in the SOAP runtime's two
// registries, and the parameters of the service description written from
// them. The host calls EnregistrerPortsService each time it starts its HTTP
// server, while no request is being processed.
#pragma once

#include <string>

#include "platform/soap/ecrivain_wsdl.h"
#include "platform/soap/registre_invocables.h"
#include "platform/soap/registre_types.h"

namespace tq {

// The target namespace of the description; every type of the service is
// registered in it.
inline constexpr const char* kEspaceServiceVrex = "urn:TqVrex";
// The version of the description, between the first two colons of its SOAP
// actions.
inline constexpr const char* kVersionServiceVrex = "TqVrex2009";

// Empties both registries of what an earlier start registered (every
// interface with its class; every type outside the XML Schema namespace, and
// the double), then registers the shared types and the twelve ports, Matieres
// first and Admin last, each interface with encodage as the encoding of its
// description and options (32, or 34 for literal messages).
void EnregistrerPortsService(TRegistreInvocables& invocables, TRegistreTypes& types, const std::string& encodage,
                             TOptionsInvocation options);

// The description's name, comment, version, services and addresses,
// documentation and week bounds; the registries must be filled in the order
// of the description (EnregistrerPortsOrdreDescription).
TParametresWsdl ParametresDescriptionVrex(bool litteral);

}  // namespace tq
