// TFicheNetClient, the network-client module: the controller's and the data
// server's clients, their interlocutors and the connection parameter sets
// ("Registre" and "LigneDeCommande"), with the one in use.
#pragma once

#include <memory>
#include <string>

#include "base/systeme/registre.h"
#include "base/temps/date_heure.h"
#include "net/client/client.h"
#include "net/parametres/parametres_reseau.h"

namespace tq {

class TFicheVrexPrincipal;
class TInterlocuteurServeur;
class TParametresReseauClientTq;

class TFicheNetClient {
 public:
  static constexpr const char* kRegistre = "Registre";
  static constexpr const char* kLigneDeCommande = "LigneDeCommande";
  static constexpr uint32_t kIntervalleRecherche = 1800000;

  // Registers both clients and their interlocutors for the process, then
  // builds the parameter sets from the registry and the command line. front
  // (may be null) receives the planning's name.
  explicit TFicheNetClient(TFicheVrexPrincipal* front = nullptr);
  ~TFicheNetClient();
  TFicheNetClient(const TFicheNetClient&) = delete;
  TFicheNetClient& operator=(const TFicheNetClient&) = delete;

  TWzClientDonnees& ClientDonnees() { return clientDonnees_; }
  TWzClientLicences& ClientLicences() { return clientLicences_; }
  TRegistre& Registres() { return registres_; }
  TMultiParametresReseau& ParametresReseau() { return parametres_; }
  TParametresReseauClientTq* ParametresCourants() const;
  TParametresReseauClientTq* ParametresRegistre() const;

  // The current set's validity; when invalid the message of the next
  // disconnection says so.
  bool VerifierParametresConnexion();
  const std::string& MessageDeconnexion() const { return messageDeconnexion_; }
  const std::string& TitreMessageDeconnexion() const { return titreMessageDeconnexion_; }

  // Set, a server stops the automatic reconnection until the date.
  bool ServeurBloque = false;
  TDateTime FinListeNoireServeur = 0;
  bool ControleurBloque = false;
  TDateTime FinListeNoireControleur = 0;
  // The Authorization value the SOAP calls must carry.
  std::string AutorisationAttendue;

 private:
  TRegistre registres_;
  TWzClientDonnees clientDonnees_;
  TWzClientLicences clientLicences_;
  std::unique_ptr<TInterlocuteurServeur> interlocuteurDonnees_, interlocuteurLicences_;
  TMultiParametresReseau parametres_;
  std::string messageDeconnexion_, titreMessageDeconnexion_;
};

}  // namespace tq
