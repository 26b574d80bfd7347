/*
 * Orders event lists by length, then identifiers, after treating {1,2} and {2,1} as equal, and
 * instantiates the association template the header declares extern.
 */
#include "base/evenements/association_event_id.h"

#include <algorithm>

namespace tq {

int ComparerListesEventId(const TypeListeEventId& a, const TypeListeEventId& b) {
  if (a == b) return 0;
  if (a.Ids.size() != b.Ids.size()) return a.Ids.size() < b.Ids.size() ? -1 : 1;
  return std::lexicographical_compare(a.Ids.begin(), a.Ids.end(), b.Ids.begin(), b.Ids.end()) ? -1 : 1;
}

template class TEMPLATE_ASSOC<TObject*, TypeListeEventId, ComparerPointeurs, ComparerListesEventId>;

}  // namespace tq
