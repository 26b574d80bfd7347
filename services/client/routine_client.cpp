#include "services/client/routine_client.h"

#include "replica/base/net_xi.h"

namespace tq {

bool ResultatSucces(const Ref<IResultat>& resultat) { return !resultat || !resultat->EstErreur(); }

void* CurseurTable(TNetXi* table) { return table ? table->GetXi() : nullptr; }

uint32_t ArticleCourantTable(TNetXi* table) {
  void* curseur = CurseurTable(table);
  return curseur ? XiArticleCourant(curseur) : 0;
}

}  // namespace tq
