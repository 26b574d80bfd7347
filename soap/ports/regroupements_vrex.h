// The Regroupements port: the readers and properties its catalogue rows
// name. A grouping's members are changed and listed by the members' ports;
// the key check is the kit's (routines_ressources_vrex.h). The operations
// that differ from their family are in regroupements_vrex.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "soap/ports/ressources_vrex.h"

namespace tq {

uint32_t LireEffectifRegroupementVrex(const TypeRessourceMemoire& r);

extern const TProprieteVrex<TCleRegroupementVrex, std::string> kNomRegroupementVrex;
extern const TProprieteVrex<TCleRegroupementVrex, std::string> kCodeRegroupementVrex;
extern const TProprieteVrex<TCleRegroupementVrex, std::string> kIdentifiantRegroupementVrex;

}  // namespace tq
