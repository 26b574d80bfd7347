/*
 * Defines the class declarations of the network and file-reading exceptions.
 */
#include "base/resultats/exceptions_net.h"

namespace tq {

TQ_DECLARER_CLASSE(EExceptionNet);
TQ_DECLARER_CLASSE(EExceptionLectureFichier);

}  // namespace tq
