// The version title of the running application, as the web service shows it
// (its edition label is "SupVersionServiceWeb").
#pragma once

#include <string>

#include "base/version/version.h"

namespace tq {

// The title of a version record: with avecNom the product name, with
// avecLibelle the translated web-service label before it, then at level 1 or
// more the year of the major version (4 to 7: 2006 to 2009, any other: its
// number, level 1 then counting as 2), at level 2 " - " and the minor (a
// major below 4: "." and the minor), at level 3 "." and the release, at
// level 4 "." and the build.
std::string TitreVersionServiceWeb(const TypeVersion& version, int niveau, bool avecLibelle, bool avecNom);

// The same of this program's version record. Edition kinds other than the
// web service's (0, which counts as 6) are the other programs': Exception.
void GetTitreVersionApplication(int niveau, bool avecLibelle, bool avecNom, std::string& texte, int genre = 0);

}  // namespace tq
