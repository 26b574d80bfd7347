// Where the program keeps its per-user settings on Linux: the folder of the
// user hive of the registry store and of the option files.
#pragma once

#include <string>

namespace tq {

// "$XDG_CONFIG_HOME/tavernoquilix", else "$HOME/.config/tavernoquilix".
// Empty when neither variable is set (the caller reports it; never "/").
std::string DossierConfigurationUtilisateur();

// Creates the folder and its missing parents (mode 0700 for new ones).
// False, with the system's message in erreur, when it could not.
bool CreerDossiers(const std::string& chemin, std::string* erreur = nullptr);

}  // namespace tq
