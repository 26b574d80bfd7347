// The values the host shares about its connection to the data server, and
// the client through which the user base is changed on the server.
// Main thread only.
#pragma once

#include <cstdint>

namespace tq {

class TWzClient;

// The server profile of the planning open (0: none). It is the user base's
// current server-profile number, under the name the host uses.
uint32_t NumeroServeurCourant();
void SetNumeroServeurCourant(uint32_t numero);

// The planning's base was received from the data server.
extern bool BaseChargee;
// The user logged in administers the planning open.
extern bool AdministrateurPlanning;

// The request of the server being executed and whether it was answered.
struct TypeNumeroRequeteCourante {
  uint32_t Numero = 0;
  bool Repondu = false;
};
extern TypeNumeroRequeteCourante NumeroRequeteCourante;

// The host registers its two clients once at start (none to forget one).
void EnregistrerClientsReseau(TWzClient* controleur, TWzClient* donnees);
// A client destroyed leaves the registration.
void OublierClientReseau(TWzClient* client);
// The data server's client registered (none before).
TWzClient* ClientReseauDonnees();
// The controller's client when its TCP communication is active, else the
// data server's when its TCP communication is active, else none.
TWzClient* ClientReseauConnecte();

}  // namespace tq
