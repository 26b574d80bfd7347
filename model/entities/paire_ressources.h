// What the resource relations and the partial links share: both store a
// pair of resources and a mandatory flag in the same 13 bytes (IDENT,
// resource 1, resource 2 by IDENT, flag), 12 below 6.0.99 (both by Numero,
// flag, 3 bytes of padding, no IDENT), and describe them in SQL alike.
#pragma once

#include <cstdint>
#include <vector>

#include "model/entities/ressource.h"
#include "replica/base/description_table.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

// The fields of either layout onto the memory offsets of the two resources
// and of the flag.
std::vector<TChampStocke> ChampsPaireRessources(bool avant7_0_0, uint16_t ressource1, uint16_t ressource2,
                                                uint16_t obligatoire);

struct TNomsSQLPaireRessources {
  const char* Table;
  const char* Cle1;
  const char* Cle2;
};
// The table, its key on IDENT, the two foreign keys (when the resources are
// described) and the unique index on the two resources.
void DecrireStructurePaireRessources(const TStructuresParNom& decrites, TStructureTable& t,
                                     const TNomsSQLPaireRessources& noms);
void RemplirLignePaireRessources(TStructureTable& ligne, const uint8_t* stocke);

// The record of a resource that exists (a deleted article's place is none).
inline const TypeRessourceMemoire* RessourceExistante(const TNetRessource* ressources, uint32_t ressource) {
  return ressources && ressources->ExisteArticle(ressource) ? ressources->Adresse(ressource) : nullptr;
}

}  // namespace tq
