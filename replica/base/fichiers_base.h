// What the operations on a base's files as a whole (TNetBase's companions,
// copies, archives, save as, cleanup and user-parameter file) take from the
// layers above: the archiving of the attached files, which the attached-file
// store installs.
#pragma once

#include <string>
#include <vector>

namespace tq {

class TNetBase;
class TCompresseurZip;

// Adds base's attached files to archive and takes out of compagnons those
// that are attached files (added through their own step); false when an
// addition failed.
using TArchivageFichiersJoints = bool (*)(TNetBase& base, TCompresseurZip& archive,
                                          std::vector<std::string>& compagnons);
// Installs crochet (none: a base has no attached files to archive); the one
// it replaces is answered.
TArchivageFichiersJoints InstallerArchivageFichiersJoints(TArchivageFichiersJoints crochet);

}  // namespace tq
