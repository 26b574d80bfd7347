/*
 * Gives the association templates their one compiled body per argument list. The header declares
 * the same lists extern, so code that includes it links to these definitions instead of generating
 * its own.
 */
#include "base/containers/associations.h"

namespace tq {

// Arguments are key type, value type, key order, value order; a list must match its extern line
// exactly, or users of that type can fail to link.
template class TEMPLATE_ASSOC<TGUID, Ref<IInterface>, ComparerGuid, ComparerInterfaces>;
template class TEMPLATE_ASSOC<std::string, Ref<IInterface>, ComparerChainesExactes, ComparerInterfaces>;
template class TEMPLATE_ASSOC<uint32_t, std::string, kComparerCardinal, ComparerChainesExactes>;
template class TEMPLATE_ASSOC<TGUID, uint32_t, ComparerGuid, kComparerCardinal>;
template class TEMPLATE_ASSOC<uint32_t, uint32_t, kComparerCardinal, kComparerCardinal>;
template class TEMPLATE_ASSOC<std::string, std::string, ComparerChainesExactes, ComparerChainesExactes>;
template class TEMPLATE_ASSOC<TGUID, TObject*, ComparerGuid, ComparerPointeurs>;
template class TEMPLATE_ASSOC<std::string, TObject*, ComparerChainesExactes, ComparerPointeurs>;
template class TEMPLATE_ASSOC<uint32_t, TObject*, kComparerCardinal, ComparerPointeurs>;
template class TEMPLATE_ASSOC<TClasse, TObject*, ComparerPointeurs, ComparerPointeurs>;
template class TEMPLATE_ASSOC<TClasse, TClasse, ComparerPointeurs, ComparerPointeurs>;
template class TEMPLATE_ASSOC<TObject*, TClasse, ComparerPointeurs, ComparerPointeurs>;

}  // namespace tq
