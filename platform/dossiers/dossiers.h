// Where the program keeps its per-user settings on Linux: the folder of the
// user hive of the registry store and of the option files.
#pragma once

#include <string>

namespace tq {

// "$XDG_CONFIG_HOME/tavernoquilix", else "$HOME/.config/tavernoquilix".
// Empty when neither variable is set (the caller reports it; never "/").
std::string DossierConfigurationUtilisateur();

// The base of the user's data folders: "$XDG_DATA_HOME", else
// "$HOME/.local/share". Empty when neither is an absolute path.
std::string DossierDonneesUtilisateur();
// The base of the service's data folders: the first folder of
// "$STATE_DIRECTORY" (the StateDirectory systemd made for the service), else
// "/var/lib/tavernoquilix".
std::string DossierDonneesService();
// "$TMPDIR" when it is an absolute path, else "/tmp".
std::string DossierTemporaireSysteme();

// Creates the folder and its missing parents (mode 0700 for new ones).
// False, with the system's message in erreur, when it could not.
bool CreerDossiers(const std::string& chemin, std::string* erreur = nullptr);

// One folder level (its parent must exist) that only this user may use:
// created with mode 0700 when missing; false, with the reason in erreur,
// unless it is a folder of this user's (not a symbolic link).
bool CreerDossierPrive(const std::string& chemin, std::string* erreur = nullptr);
// One folder level shared by every user, as /tmp is: created with mode 01777
// when missing; false unless it is a folder (not a symbolic link) that is
// this user's, root's, or sticky (no user may remove another's entries).
bool CreerDossierPartage(const std::string& chemin, std::string* erreur = nullptr);

}  // namespace tq
