/*
 * Holds the connection state shared by the host and picks the client that carries user-base
 * requests. The two registered clients are plain pointers that are not owned, so a client must be
 * forgotten before it is destroyed.
 */
#include "net/client/etat_connexion.h"

#include "net/client/client.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {

namespace {
TWzClient* controleur_ = nullptr;
TWzClient* donnees_ = nullptr;
}  // namespace

bool BaseChargee = false;
bool AdministrateurPlanning = false;
TypeNumeroRequeteCourante NumeroRequeteCourante;

uint32_t NumeroServeurCourant() { return BaseUtilisateurs().GetNumeroProfilServeurCourant(); }
void SetNumeroServeurCourant(uint32_t numero) { BaseUtilisateurs().SetNumeroProfilServeurCourant(numero); }

void EnregistrerClientsReseau(TWzClient* controleur, TWzClient* donnees) {
  controleur_ = controleur;
  donnees_ = donnees;
}

// Both roles are tested separately, because one client may be registered in both.
void OublierClientReseau(TWzClient* client) {
  if (controleur_ == client) controleur_ = nullptr;
  if (donnees_ == client) donnees_ = nullptr;
}

TWzClient* ClientReseauDonnees() { return donnees_; }

TWzClient* ClientReseauConnecte() {
  if (controleur_ && controleur_->EstTcpActif()) return controleur_;
  if (donnees_ && donnees_->EstTcpActif()) return donnees_;
  return nullptr;
}

}  // namespace tq
