// A data client of the stand-in logged in on its hosted planning, and base 0
// read from the planning's stream with its services connected, wired as the
// web-service host wires them; the test process's bases are timetable
// bases, as the host's are. Test support only; main thread.
#pragma once

#include <gtest/gtest.h>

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
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/ordres/interlocuteurs.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/application_netlib.h"
#include "services/framework/connexion_services.h"
#include "tools/serveur_substitut/planning_heberge.h"
#include "tools/serveur_substitut/tests/client_substitut_essai.h"

namespace tq::essai {

// The test process's bases are timetable bases, as the host's are.
class TApplicationClientHeberge : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationClientHeberge, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t index) override { return CreerBaseHebergee(index); }
};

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

  // The planning's stream as the stand-in sends it now.
  std::string LireFluxBase() {
    std::string octets;
    bool lu = false;
    donnees.SurLireStream = [&](TWzClientServeur&, TStream* flux, uint8_t genre, const TypeIdentifiantCrypte&) {
      if (genre != StreamBase) return true;
      flux->SetPosition(0);
      octets.resize(static_cast<size_t>(flux->GetSize()));
      if (!octets.empty()) flux->Read(octets.data(), static_cast<int32_t>(octets.size()));
      lu = true;
      return true;
    };
    donnees.DemanderFlux(StreamBase);
    EXPECT_TRUE(AttendreQue([&] { return lu; }));
    donnees.SurLireStream = nullptr;
    return octets;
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
