// The version record that this program writes into the files it makes:
// "TAVERNOQUILIX" 7.0.7.5 (the host and the stand-in server both use it),
// and the title a report gives a version.
#pragma once

#include <string>

#include "base/version/version.h"

namespace tq {

void RemplirVersionProduit(TypeVersion& version);

// The first profondeur numbers ("7.0.7.5" at 4), after the record's name
// and one space with avecNom when the record has a name.
std::string ComposerTitreVersion(const TypeVersion& version, int profondeur, bool avecNom);

}  // namespace tq
