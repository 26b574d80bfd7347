/*
 * Sets up and takes down the network side of the program. The constructor gives both clients their
 * defaults, registers them and their interlocutors for the whole process, then fills the registry
 * parameter set and, from it, the command line set, and chooses which of the two is current. The
 * destructor undoes the process-wide links before the members go. The order in both matters, as
 * each step relies on values or objects left by the one before.
 */
#include "host/client/fiche_net_client.h"

#include <cstring>

#include "base/core/format.h"
#include "base/dialogue/message.h"
#include "base/traduction/dictionnaire.h"
#include "host/client/ecran_client_nouveau.h"
#include "host/client/parametres_connexion.h"
#include "host/publication/fiche_vrex_principal.h"
#include "model/base/gestionnaire_fichier.h"
#include "model/walks/autorisation_edition.h"
#include "net/client/etat_connexion.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/ordres/interlocuteurs.h"
#include "net/transport/communication_tcp.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/application_netlib.h"

namespace tq {

namespace {

// These values must be in place before the parameter sets are built: the registry set's
// Initialiser copies the ports from the clients, so 49300 is what remains when the registry gives
// no port.
void ReglerClient(TWzClient& c) {
  c.SetNomApplication(TypeNomApplication::DepuisTexte("TQ"));
  c.SetGenreApplication(GP_ServiceWeb);
  c.SetPortUdpServeur("49300");
  c.SetPortTcpServeur("49300");
  c.SetAdresseIpServeur("127.0.0.1");
  c.ConnexionTcpAutomatique = true;
}

}  // namespace

TFicheNetClient::TFicheNetClient(TFicheVrexPrincipal* front) : front_(front) {
  timerRecherche_.SetEnabled(false);
  timerRecherche_.SetInterval(kIntervalleRecherche);
  // Works as a one-shot: the timer switches itself off before it deactivates the controller's
  // client.
  timerRecherche_.SetOnTimer([this](TObject*) {
    timerRecherche_.SetEnabled(false);
    clientLicences_.Desactiver(MDA_Aucun, {}, false);
  });
  reprise_.SetEnabled(false);
  reprise_.SetOnTimer([this](TObject*) { Reprendre(); });
  ReglerClient(clientDonnees_);
  ReglerClient(clientLicences_);
  clientLicences_.SetKeepSocketTcpAlive(false);
  // Must precede the registry set's Lire, which appends its own key to this root.
  registres_.SetRacine("Software\\Quorv Mentorade\\TavernoQuilix\\Service web");
  EnregistrerClientsReseau(&clientLicences_, &clientDonnees_);
  interlocuteurDonnees_.reset(Nouveau<TInterlocuteurServeur>(&clientDonnees_, 0));
  interlocuteurLicences_.reset(Nouveau<TInterlocuteurServeur>(&clientLicences_, 0));
  TGestionnaireInterlocuteurs::SetInterlocuteurServeur(interlocuteurDonnees_.get());
  TGestionnaireInterlocuteurs::SetInterlocuteurServeurBis(interlocuteurLicences_.get());

  auto* registre = new TParametresReseauClientTqRegistre(&clientLicences_, &clientDonnees_, front, registres_);
  parametres_.Ajouter(kRegistre, registre);
  // Initialiser supplies the values that Lire then uses as defaults for entries absent from the
  // registry.
  registre->Initialiser();
  registre->Lire();
  auto* ligne = new TParametresReseauClientTqLigneDeCommande(&clientLicences_, &clientDonnees_, front);
  parametres_.Ajouter(kLigneDeCommande, ligne);
  // Starting from the registry's values, the options replace only what they name.
  ligne->Copier(*registre);
  ligne->Lire();
  // The command line set applies itself to the clients under this same condition, so the current
  // set is also the last one applied.
  parametres_.SetCourant(ligne->DonneeEnLigneDeCommande() ? kLigneDeCommande : kRegistre);
  clientDonnees_.SetKeepSocketTcpAlive(true);
  BrancherEvenements();
  // This hook and the next live outside the object and capture this, which is why the destructor
  // empties them.
  AvantOrdreModifUtilisateur = [this](int32_t table, TypeGenreModif genre) {
    SurOrdreModifUtilisateur(table, genre, true);
  };
  ApresOrdreModifUtilisateur = [this](int32_t table, TypeGenreModif genre) {
    SurOrdreModifUtilisateur(table, genre, false);
  };
}

TFicheNetClient::~TFicheNetClient() {
  // No handler of the clients reaches the module while it goes.
  AvantOrdreModifUtilisateur = nullptr;
  ApresOrdreModifUtilisateur = nullptr;
  // The clients are members and outlive this body, so a disconnection during their own destruction
  // must find no handler.
  for (TWzClient* c : {static_cast<TWzClient*>(&clientDonnees_), static_cast<TWzClient*>(&clientLicences_)}) {
    c->SurDeconnexionServeur = nullptr;
    c->SurDesactivationTcp = nullptr;
    c->SurDesactivationUdp = nullptr;
    if (c->GetTcp()) c->GetTcp()->SurErreurSocket = nullptr;
  }
  // The process's slots forget the interlocutors before they go.
  if (TGestionnaireInterlocuteurs::GetInterlocuteurServeur() == interlocuteurDonnees_.get())
    TGestionnaireInterlocuteurs::SetInterlocuteurServeur(nullptr);
  // A slot is emptied only if it still holds this module's interlocutor; one registered since by
  // another owner stays.
  if (TGestionnaireInterlocuteurs::GetInterlocuteurServeurBis() == interlocuteurLicences_.get())
    TGestionnaireInterlocuteurs::SetInterlocuteurServeurBis(nullptr);
  // Released once the slots no longer point to them, and while the clients they were built on
  // still exist.
  interlocuteurDonnees_.reset();
  interlocuteurLicences_.reset();
}

TParametresReseauClientTq* TFicheNetClient::ParametresCourants() const {
  // Null when the current set is missing or of another type, so callers must test it.
  return dynamic_cast<TParametresReseauClientTq*>(parametres_.GetCourant());
}

TParametresReseauClientTq* TFicheNetClient::ParametresRegistre() const {
  return dynamic_cast<TParametresReseauClientTq*>(parametres_.Chercher(kRegistre));
}

bool TFicheNetClient::VerifierParametresConnexion() {
  TParametresReseauClientTq* p = ParametresCourants();
  // A missing set counts as invalid. The texts are only stored here, and a valid set leaves
  // earlier ones untouched.
  const bool valide = p && p->EstValide();
  if (!valide) {
    messageDeconnexion_ = TraduireDefaut("EcrNetClientParametresErrones");
    titreMessageDeconnexion_ = TraduireDefaut("EcrNetClientTitreParametresErrones");
  }
  return valide;
}

}  // namespace tq
