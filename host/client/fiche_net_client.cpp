#include "host/client/fiche_net_client.h"

#include "base/traduction/dictionnaire.h"
#include "host/client/parametres_connexion.h"
#include "net/client/etat_connexion.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/ordres/interlocuteurs.h"

namespace tq {

namespace {

void ReglerClient(TWzClient& c) {
  c.SetNomApplication(TypeNomApplication::DepuisTexte("TQ"));
  c.SetGenreApplication(GP_ServiceWeb);
  c.SetPortUdpServeur("49300");
  c.SetPortTcpServeur("49300");
  c.SetAdresseIpServeur("127.0.0.1");
  c.ConnexionTcpAutomatique = true;
}

}  // namespace

TFicheNetClient::TFicheNetClient(TFicheVrexPrincipal* front) {
  ReglerClient(clientDonnees_);
  ReglerClient(clientLicences_);
  clientLicences_.SetKeepSocketTcpAlive(false);
  registres_.SetRacine("Software\\Quorv Mentorade\\TavernoQuilix\\Service web");
  EnregistrerClientsReseau(&clientLicences_, &clientDonnees_);
  interlocuteurDonnees_.reset(Nouveau<TInterlocuteurServeur>(&clientDonnees_, 0));
  interlocuteurLicences_.reset(Nouveau<TInterlocuteurServeur>(&clientLicences_, 0));
  TGestionnaireInterlocuteurs::SetInterlocuteurServeur(interlocuteurDonnees_.get());
  TGestionnaireInterlocuteurs::SetInterlocuteurServeurBis(interlocuteurLicences_.get());

  auto* registre = new TParametresReseauClientTqRegistre(&clientLicences_, &clientDonnees_, front, registres_);
  parametres_.Ajouter(kRegistre, registre);
  registre->Initialiser();
  registre->Lire();
  auto* ligne = new TParametresReseauClientTqLigneDeCommande(&clientLicences_, &clientDonnees_, front);
  parametres_.Ajouter(kLigneDeCommande, ligne);
  ligne->Copier(*registre);
  ligne->Lire();
  parametres_.SetCourant(ligne->DonneeEnLigneDeCommande() ? kLigneDeCommande : kRegistre);
  clientDonnees_.SetKeepSocketTcpAlive(true);
}

TFicheNetClient::~TFicheNetClient() {
  // The process's slots forget the interlocutors before they go.
  if (TGestionnaireInterlocuteurs::GetInterlocuteurServeur() == interlocuteurDonnees_.get())
    TGestionnaireInterlocuteurs::SetInterlocuteurServeur(nullptr);
  if (TGestionnaireInterlocuteurs::GetInterlocuteurServeurBis() == interlocuteurLicences_.get())
    TGestionnaireInterlocuteurs::SetInterlocuteurServeurBis(nullptr);
  interlocuteurDonnees_.reset();
  interlocuteurLicences_.reset();
}

TParametresReseauClientTq* TFicheNetClient::ParametresCourants() const {
  return dynamic_cast<TParametresReseauClientTq*>(parametres_.GetCourant());
}

TParametresReseauClientTq* TFicheNetClient::ParametresRegistre() const {
  return dynamic_cast<TParametresReseauClientTq*>(parametres_.Chercher(kRegistre));
}

bool TFicheNetClient::VerifierParametresConnexion() {
  TParametresReseauClientTq* p = ParametresCourants();
  const bool valide = p && p->EstValide();
  if (!valide) {
    messageDeconnexion_ = TraduireDefaut("EcrNetClientParametresErrones");
    titreMessageDeconnexion_ = TraduireDefaut("EcrNetClientTitreParametresErrones");
  }
  return valide;
}

}  // namespace tq
