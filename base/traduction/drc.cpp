/*
 * Turns a resource name into its identifier by binary search over the generated table, which must
 * stay in byte order of name.
 */
#include "base/traduction/drc.h"

#include <algorithm>

namespace tq {

int IdentifiantRessource(std::string_view nom) {
  auto table = TableIdentifiantsRessources();
  auto it = std::lower_bound(table.begin(), table.end(), nom,
                             [](const TIdentifiantRessource& e, std::string_view n) { return std::string_view(e.Nom) < n; });
  return it != table.end() && it->Nom == nom ? it->Identifiant : 0;
}

}  // namespace tq
