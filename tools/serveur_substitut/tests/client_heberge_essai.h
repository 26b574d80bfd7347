// A data client of the stand-in as the web-service host wires it: logged in
// on the hosted planning (profile 1), base 0 read from the base stream and
// connected to the planning's services while the stream is handled, then the
// user information. The orders of the server it runs are logged. Test and
// benchmark support only; main thread.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "model/base/sup_net_base.h"
#include "net/client/client.h"
#include "net/client/etat_connexion.h"
#include "net/cryptage/cryptage.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/ordres/interlocuteurs.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "services/framework/connexion_services.h"
#include "tools/serveur_substitut/tests/client_substitut_essai.h"

namespace tq::essai {

// The generator's records name their owner, the supervisor: the client's
// user base must know it to read them.
inline void AjouterProprietairePlanning() {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  if (b.ChercherSuperviseur()) return;
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = 1;
  u.Identifiant = CrypterIdentifiant(kIdentifiantSuperviseur);
  u.Genre = GU_Superviseur;
  b.AjouterUtilisateur(u);
}

// The data client, with the orders of the server it runs logged.
class TClientDonneesHeberge : public TWzClientDonnees {
 public:
  std::vector<std::string> Executions;

 protected:
  void AvantExecutionOrdre(TOrdreReseau* o) override { Executions.push_back(o->ClassName()); }
};

// One data client logged in on the hosted planning, base 0 loaded from the
// base stream and connected to the services.
class TClientHeberge {
 public:
  explicit TClientHeberge(uint16_t port) {
    donnees.SetGenreApplication(GP_ServiceWeb);
    donnees.SetNomApplication(TypeNomApplication::DepuisTexte("TQ"));
    donnees.SetKeepSocketTcpAlive(true);
    donnees.ConnexionTcpAutomatique = true;
    donnees.OnVerifierVersionServeur = [](const TypeVersion&) { return true; };
    donnees.SurReponseLogin = [this](int32_t, uint32_t, TypeStatutConnection, TypeResultatReponseLogin r) {
      resultatLogin = r;
      ++logins;
    };
    donnees.SetAdresseIpServeur("127.0.0.1");
    donnees.SetPortTcpServeur(std::to_string(port));
  }
  ~TClientHeberge() {
    // Its proxies name the interlocutor.
    if (base_) base_->ProxiesServeur()->Vider();
    if (GetInterlocuteurServeur() == interlocuteur) TGestionnaireInterlocuteurs::SetInterlocuteurServeur(nullptr);
    if (interlocuteur) interlocuteur->Liberer();
  }

  bool Loguer(const std::string& identifiant, const std::string& mdp) {
    donnees.Activer({TModeCommunication::Tcp});
    if (!AttendreQue([&] { return donnees.NumeroProfilServeur() != 0; }) || !donnees.DemanderProfilsServeurs())
      return false;
    SetNumeroServeurCourant(1);
    BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant(identifiant));
    donnees.Identifier(donnees.GetIdentConnexion(), CrypterIdentifiant(identifiant), CrypterMotDePasse(mdp),
                       CrypterIdentifiant(""), CrypterMotDePasse(""));
    if (!AttendreQue([&] { return logins > 0; }) || resultatLogin != LoginOk) return false;
    interlocuteur = Nouveau<TInterlocuteurServeur>(&donnees, 0);
    return true;
  }

  // Base 0 read from the base stream, the services connected while the
  // stream is handled (as the host does), then the user information.
  // False with the reason in erreur.
  bool Charger(TSupNetBase* base) {
    base_ = base;
    TGestionnaireInterlocuteurs::SetInterlocuteurServeur(interlocuteur);
    donnees.SurLireStream = [this, base](TWzClientServeur&, TStream* flux, uint8_t genre, const TypeIdentifiantCrypte&) {
      if (genre != StreamBase) {
        infos = true;
        return true;
      }
      TBinaryFormatter f(flux, false, nullptr);
      Ref<IResultat> lu(base->Lire(&f, nullptr));
      if (lu && lu->EstErreur()) erreur = TexteResultatDetaille(lu.get());
      try {
        ConnecterServicesServeur(base, 4);
      } catch (const std::exception& e) {
        erreur += e.what();
      }
      donnees.DemanderFlux(StreamInfosUtilisateur);
      return true;
    };
    donnees.DemanderFlux(StreamBase);
    if (!AttendreQue([&] { return infos; })) erreur += "no user information";
    return erreur.empty();
  }

  TClientDonneesHeberge donnees;
  TInterlocuteurServeur* interlocuteur = nullptr;
  int logins = 0;
  TypeResultatReponseLogin resultatLogin = ConnexionRefusee;
  bool infos = false;
  std::string erreur;

 private:
  TSupNetBase* base_ = nullptr;
};

}  // namespace tq::essai
