// The main window's planning commands: the login sent to a client, the
// credentials standing for the identification dialog, and the choice,
// opening and closing of a planning.
#include <algorithm>
#include <cctype>

#include "base/dialogue/message.h"
#include "base/traduction/dictionnaire.h"
#include "host/client/ecran_client_nouveau.h"
#include "host/client/fiche_net_client.h"
#include "host/publication/fiche_vrex_principal.h"
#include "model/base/gestionnaire_fichier.h"
#include "net/client/client.h"
#include "net/client/etat_connexion.h"
#include "net/transport/adresse_ip.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {

namespace {

constexpr int kDelaiMessagePlanning = 10000;

std::string MajusculesPlanning(std::string s) {
  // toupper is undefined for negative values, which accented characters would give as a signed
  // char, hence the unsigned parameter.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

}  // namespace

// True only when a login goes out. Once one has been sent, a further call sends nothing and
// instead looks the user up to set the connected user.
bool TEcranClientNouveau::EnvoyerLogin(TWzClient& client) {
  if (LoginEnvoye) {
    TBaseUtilisateurs& b = BaseUtilisateurs();
    // A user not found gives null, which locks the window through SetUtilisateurConnecte.
    SetUtilisateurConnecte(b.ChercherUtilisateurParIdentifiant(login_.Identifiant) ? b.Utilisateur() : nullptr);
    return false;
  }
  client.Identifier(client.GetIdentConnexion(), login_.Identifiant, login_.MotDePasse, login_.Identifiant2,
                    login_.MotDePasse2);
  LoginEnvoye = true;
  return true;
}

// Turns the entered login_ into its normal form: decrypted, put in upper case, encrypted again, so
// "ab1" is sent as "AB1". False means no current server or an empty code, and login_ then stays as
// entered.
bool TEcranClientNouveau::ValiderIdentifiants(TWzClient& donnees) {
  // Cleared first, so that the next EnvoyerLogin sends the new credentials rather than treating
  // them as already sent.
  LoginEnvoye = false;
  SetNumeroServeurCourant(donnees.NumeroProfilServeur());
  const std::string code = MajusculesPlanning(DecrypterIdentifiant(login_.Identifiant));
  const std::string motDePasse = MajusculesPlanning(DecrypterMotDePasse(login_.MotDePasse));
  if (NumeroServeurCourant() == 0 || code.empty()) return false;
  BaseChargee = false;
  // The reset also empties the second identifier and password, which EnvoyerLogin sends along with
  // the first pair.
  login_ = TLogin{};
  login_.Identifiant = CrypterIdentifiant(code);
  login_.MotDePasse = CrypterMotDePasse(motDePasse);
  BaseUtilisateurs().DefinirUtilisateurCourant(login_.Identifiant);
  donnees.StatutDemande = DemandeModif;
  SetEtatClient(TypeEtatClient::LoginSaisi);
  return true;
}

// Works on the profile the user base currently stands on, so a successful profile search must come
// before the call: the pointer is dereferenced at once.
void TEcranClientNouveau::ConnecterPlanningSelectionne() {
  const TypeProfilServeur& p = *BaseUtilisateurs().ProfilServeur();
  if (!p.Publie || !net_) {
    AfficherMessageAvecDelai(TraduireDefaut("EcrClientNouveauServeurNonActif"),
                             TraduireDefaut("EcrClientNouveauServeurNonActifTitre"), kDelaiMessagePlanning,
                             TGenreMessage::Information, kBoutonsFermer);
    SetEtatClient(TypeEtatClient::PretAChargerPlanning);
    return;
  }
  // The controller's client is deactivated before the data client receives its port and address;
  // the state set at the end announces that the server is selected.
  net_->ClientLicences().Desactiver(MDA_Aucun, {}, false);
  TWzClientDonnees& d = net_->ClientDonnees();
  d.SetPortTcpServeur(p.PortTcp.Texte());
  // An unknown address (all zero) keeps the controller's, which announced it.
  const uint32_t adresse = TypeAdresseSocket::Lire(p.AdressePoste).Adresse;
  d.SetAdresseIpServeur(adresse ? TIPAddress::TexteAdresse(adresse) : net_->ClientLicences().AdresseIpServeur());
  SetEtatClient(TypeEtatClient::ServeurSelectionne);
}

void TEcranClientNouveau::ChoisirPlanning(uint32_t numero) {
  if (front_) {
    front_->SetTraitementEnCours(true);
    // While the server is active no planning can be chosen; the number only decides which message
    // appears.
    if (front_->ServeurActif()) {
      if (numero == NumeroServeurCourant())
        AfficherMessage(true, TraduireDefaut("EcrClientNouveauPlanningDejaPublie"), "", TGenreMessage::Information,
                        kBoutonsFermer);
      else
        AfficherMessage(true, TraduireDefaut("EcrHttpPrincipalDesactiverLeServeurPourCHoisirUnAutreServeur"),
                        TraduireDefaut("EcrHttpPrincipalChoixAutrePlanning"), TGenreMessage::Information,
                        kBoutonsFermer);
      return;
    }
  }
  // Confirmation is asked only when a planning is current, number 0 meaning none. Any answer but
  // yes leaves the connection as it is.
  if (NumeroServeurCourant() != 0 &&
      AfficherMessage(true, TraduireDefaut("EcrHttpPrincipalDeconnexionPlanning"), "", TGenreMessage::Confirmation,
                      kBoutonsOuiNon) != kResultatOui)
    return;
  if (net_) net_->ClientDonnees().Desactiver(MDA_Aucun, {}, false);
  // The search also positions the user base on the profile that ConnecterPlanningSelectionne
  // reads.
  if (BaseUtilisateurs().ChercherProfilServeur(numero)) ConnecterPlanningSelectionne();
}

void TEcranClientNouveau::OuvrirPlanningParIdentifiant(const std::string& nom) {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  if (!b.ChercherProfilServeurParNom(Type_ChaineCourte32::DepuisTexte(nom))) {
    AfficherMessageAvecDelai(TraduireDefaut("EcrClientNouveauPlanningNonTrouve"),
                             TraduireDefaut("EcrClientNouveauPlanningNonTrouveTitre"), kDelaiMessagePlanning,
                             TGenreMessage::Information, kBoutonsFermer);
    return;
  }
  // The name is reduced to its number so that the checks and the confirmation of ChoisirPlanning
  // apply here too.
  ChoisirPlanning(b.ProfilServeur()->Numero);
}

// True means that nothing remains open, which is also the answer when no planning was current.
bool TEcranClientNouveau::FermerPlanning() {
  const uint32_t numero = NumeroServeurCourant();
  if (numero == 0) return true;
  TBaseUtilisateurs& b = BaseUtilisateurs();
  // For a number without a profile nothing is closed; the answer then depends on whether the
  // controller's TCP link is still active.
  if (!b.ChercherProfilServeur(numero)) return !net_ || !net_->ClientLicences().EstTcpActif();
  b.EffacerUtilisateurCourant();
  TGestionnaireFichier::FermerBaseCourante();
  if (front_) front_->SetNomPlanning("");
  // Back to 0, so a second call returns at once and ChoisirPlanning no longer asks for
  // confirmation.
  SetNumeroServeurCourant(0);
  if (!net_) return true;
  net_->ClientDonnees().Desactiver(MDA_Aucun, {}, false);
  // The client's state is read after the deactivation, so a connection still up gives false.
  return !net_->ClientDonnees().EstActif();
}

}  // namespace tq
