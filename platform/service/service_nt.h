// What the service manager needs to know of the program's own service: its
// names, its command-line parameters and whether the program runs as that
// service now. Texts are UTF-8 (the application object converts).
#pragma once

#include <string>

namespace tq {

struct TServiceNTQuorv {
  std::string NomService;
  std::string NomAffichage;
  std::string Description;
  // Arguments for the service's command line, separated by blanks; double
  // quotes group an argument holding blanks.
  std::string Parametres;
  // The login the service starts with. Never on a command line nor in the
  // unit: it reaches the service as a systemd credential.
  std::string Identification;
  bool ModeService = false;
};

// In the service: the login passed at its creation, read from the credential
// systemd hands over; empty when none.
std::string LireIdentificationService();

}  // namespace tq
