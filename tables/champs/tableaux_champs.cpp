/*
 * Runs the class declaration macro for the six array types that store columns.
 */
#include "tables/champs/tableaux_champs.h"

namespace tq {

TQ_DECLARER_CLASSE(TArrayOfBooleen);
TQ_DECLARER_CLASSE(TArrayOfDuree);
TQ_DECLARER_CLASSE(TArrayOfInt64);
TQ_DECLARER_CLASSE(TArrayOfReal);
TQ_DECLARER_CLASSE(TArrayOfSingle);
TQ_DECLARER_CLASSE(TArrayOfWideString);

}  // namespace tq
