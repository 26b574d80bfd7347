/*
 * Each array class of arrays.h has its line here; one added there needs its own to be readable
 * from streams.
 */
#include "base/containers/arrays.h"

namespace tq {

TQ_DECLARER_CLASSE(TArrayOfObject);
TQ_DECLARER_CLASSE(TArrayOfCardinal);
TQ_DECLARER_CLASSE(TArrayOfNumero);
TQ_DECLARER_CLASSE(TArrayOfInterface);
TQ_DECLARER_CLASSE(TArrayOfString);
TQ_DECLARER_CLASSE(TArrayOfClass);
TQ_DECLARER_CLASSE(TArrayOfInteger);
TQ_DECLARER_CLASSE(TArrayOfDateTime);
TQ_DECLARER_CLASSE(TArrayOfDomaine);

}  // namespace tq
