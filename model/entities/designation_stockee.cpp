/*
 * Converts user designations between their stored bytes and their form in memory, and compares
 * them for an index. Both readers and the writer chain a conversion error into the caller's list,
 * with the table's name in the message, instead of returning it, so callers have to look at
 * erreurs.
 */
#include "model/entities/designation_stockee.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/resultats/chainage_erreurs.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

void LireDesignationStockee(const uint8_t* stocke, TypeDesignationUtilisateur& designation, const TNetXiTQ& table,
                            TErreur*& erreurs) {
  TypeDesignationCompacte compacte;
  std::memcpy(compacte.data(), stocke, compacte.size());
  ChainerErreurFmt(CompacteVersDesignation(compacte, designation), erreurs,
                   "Erreur conversion déserialisation %s (%s)", {table.Nom(), table.NomClasse()});
}

void EcrireDesignationStockee(const TypeDesignationUtilisateur& designation, uint8_t* stocke, const TNetXiTQ& table,
                              TErreur*& erreurs) {
  TypeDesignationCompacte compacte;
  ChainerErreurFmt(DesignationVersCompacte(designation, compacte), erreurs, "Erreur conversion sérialisation %s",
                   {table.Nom()});
  std::memcpy(stocke, compacte.data(), compacte.size());
}

void LireDesignationAncienne(const uint8_t* stocke, uint16_t longueur, TypeDesignationUtilisateur& designation,
                             const TNetXiTQ& table, TErreur*& erreurs) {
  // Byte 0 is the kind, byte 1 the length, and the characters start at byte 2. The length is
  // capped by the field's size: a length byte of 40 with longueur 34 yields 34 characters.
  const std::string_view nom(reinterpret_cast<const char*>(stocke + 2), std::min<uint16_t>(stocke[1], longueur));
  ChainerErreurFmt(CreerDesignationDepuisNom(stocke[0], nom, designation), erreurs,
                   "Erreur conversion déserialisation %s (%s)", {table.Nom(), table.NomClasse()});
}

// The index's third argument is unused, as the comparison takes whole designations.
int ComparerDesignationsChamp(const void* a, const void* b, uint32_t) {
  return ComparerDesignationsUtilisateur(*static_cast<const TypeDesignationUtilisateur*>(a),
                                         *static_cast<const TypeDesignationUtilisateur*>(b));
}

}  // namespace tq
