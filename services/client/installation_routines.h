// The client routines that the model calls through its hooks, installed at
// start-up in every program that links the services.
#pragma once

namespace tq {

struct TCrochetsModele;

// Every routine member of the model's hooks, the site settings' included.
void InstallerRoutinesParService(TCrochetsModele& crochets);

}  // namespace tq
