// The version record that this program writes into the files it makes:
// "TAVERNOQUILIX" 7.0.7.5 (the host and the stand-in server both use it).
#pragma once

#include "base/version/version.h"

namespace tq {

void RemplirVersionProduit(TypeVersion& version);

}  // namespace tq
