#include "base/containers/listes.h"

#include "base/core/exception.h"
#include "base/core/ressources.h"

namespace tq {

// The class library's own text for its range error.
TQ_RESSOURCE(Listes, RS_ErreurIntervalle, "Range check error");
TQ_RESSOURCE(Listes, RS_EnsembleNonTrie, "Liste non triée en argument de TEMPLATE_ENSEMBLE.AssignSorted");

void ErreurIndexListe() { throw ERangeError(ChargerRessource(Listes_RS_ErreurIntervalle)); }

void ErreurEnsembleNonTrie() { throw ERangeError(ChargerRessource(Listes_RS_EnsembleNonTrie)); }

}  // namespace tq
