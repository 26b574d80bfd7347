// The folder of a base's attached documents lies beside the base file and is
// named like it without its extension. After a save under a new name the
// folder follows the base: copied whole into a hidden sibling first, then
// swapped in place of the target, so that the target's old content goes only
// once the copy is complete and stays when it fails.
#pragma once

#include <functional>
#include <string>

namespace tq {

// The documents folder of a base file: its name without extension.
std::string DossierDocumentsJoints(const std::string& nomFichierBase);

// Replaces dossierCible by a copy of dossierSource (an absent source gives
// an absent target). progression is called once per copied file. The error
// text, empty on success; on failure the target is as it was.
std::string RemplacerDossierParCopie(const std::string& dossierSource, const std::string& dossierCible,
                                     const std::function<void()>& progression);

}  // namespace tq
