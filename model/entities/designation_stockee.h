// The user designations that the protection tables store: 37 bytes in the
// current layout, a kind byte and a name (group name or login name) in the
// layouts older than 6.0.99. An unknown kind is chained into the read's or
// the write's errors under the table's heading.
#pragma once

#include <cstdint>

#include "replica/parameters/designation_utilisateur.h"

namespace tq {

class TNetXiTQ;

void LireDesignationStockee(const uint8_t* stocke, TypeDesignationUtilisateur& designation, const TNetXiTQ& table,
                            TErreur*& erreurs);
void EcrireDesignationStockee(const TypeDesignationUtilisateur& designation, uint8_t* stocke, const TNetXiTQ& table,
                              TErreur*& erreurs);
// The kind byte, then the name as a short string of longueur characters.
void LireDesignationAncienne(const uint8_t* stocke, uint16_t longueur, TypeDesignationUtilisateur& designation,
                             const TNetXiTQ& table, TErreur*& erreurs);

// ComparerDesignationsUtilisateur as a key of a record table's index.
int ComparerDesignationsChamp(const void* a, const void* b, uint32_t parametre);

}  // namespace tq
