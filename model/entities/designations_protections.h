// The user designations of the protection tables of courses and rooms: as
// they are stored (37 bytes in the current layout; a kind byte and a name,
// group or login, in the layouts older than 6.0.99; an unknown kind is
// chained into the read's or the write's errors under the table's heading),
// and the one decision of who may act on a protected article.
#pragma once

#include <cstdint>
#include <string_view>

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
// The name of a designation in the older layout: string[34].
inline constexpr uint16_t kLongueurNomAncien = 34;

// ComparerDesignationsUtilisateur as a key of a record table's index.
int ComparerDesignationsChamp(const void* a, const void* b, uint32_t parametre);

TypeDesignationUtilisateur DesignationDeGroupe(std::string_view nom);
TypeDesignationUtilisateur DesignationDeReference(const TypeReferenceUtilisateur& reference);
// The reference of the user logged in (of nobody: an empty one).
TypeReferenceUtilisateur ReferenceUtilisateurCourant();

// Whether a designation may act on a protected article whose owner is
// proprietaire: a user without restriction on the current server profile,
// the owner, one listed (listee), or a user whose assignment to the current
// server profile is to a listed group (that group is then the user base's
// current one). Nobody (an empty login) owns nothing.
using TRoutineDesignationListee = bool (*)(const void* contexte, const TypeDesignationUtilisateur& designation);
bool EstDesignationAccreditee(const TypeDesignationUtilisateur& designation,
                              const TypeReferenceUtilisateur& proprietaire, TRoutineDesignationListee listee,
                              const void* contexte);

}  // namespace tq
