// Orders, a communicant and a formatter bench for the tests of orders,
// interlocutors and the notification queue. Test support only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/ordres/commande_composee.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/ordres/interlocuteurs.h"
#include "net/ordres/ordre_reseau.h"
#include "base/tests/banc_formatter.h"

namespace tq {

// An order that counts its executions and answers the result it is given.
class TOrdreEssai : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreEssai, TOrdreReseau)
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override {
    ++executions;
    return aRendre;
  }
  int executions = 0;
  Ref<IResultat> aRendre;
};

class TCommandeEssai : public TCommandeReseau {
 public:
  TQ_CLASSE_ORDRE(TCommandeEssai, TCommandeReseau)
  using TCommandeReseau::TCommandeReseau;
  Ref<IResultat> Executer() override { return {}; }
};

// An order with two parameters of its own.
class TOrdreParametres : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreParametres, TOrdreReseau)
  TQ_PROPRIETES_PUBLIEES(TOrdreReseau, Publier<std::string>("Texte", 1), Publier<int32_t>("Nombre", 2))
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};

// Records what it is asked to send.
class TCommuniquantEssai : public TObjetInterfacable, public virtual ICommuniquantReseau {
 public:
  TQ_CLASSE(TCommuniquantEssai, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, ICommuniquantReseau)
  TCommuniquantEssai() : TObjetInterfacable(nullptr, false) {}

  Ref<IResultat> EnvoyerOrdreReseauSynchrone(const TypeInfosEchange& infos, TOrdreReseau* ordre,
                                             int32_t autorisations) override {
    envois.push_back({infos, ordre->ClassName(), autorisations, true, 0});
    return reponse;
  }
  int32_t EnvoyerOrdreReseauAsynchrone(const TypeInfosEchange& infos, TOrdreReseau* ordre,
                                       int32_t autorisations) override {
    auto* lot = dynamic_cast<TCommandeReseauComposee*>(ordre);
    envois.push_back({infos, ordre->ClassName(), autorisations, false, lot ? static_cast<int>(lot->Ordres().size()) : 0});
    return 0;
  }
  bool EstUdpActif() override { return false; }
  bool EstTcpActif() override { return tcpActif; }
  bool EstModeSessionTcp() override { return exclusif; }

  struct TEnvoi {
    TypeInfosEchange Infos;
    std::string Classe;
    int32_t Autorisations;
    bool Synchrone;
    int Ordres;  // orders in a batch
  };
  std::vector<TEnvoi> envois;
  Ref<IResultat> reponse;
  bool tcpActif = true;
  bool exclusif = false;
};

// Installs a server interlocutor over a test communicant for the time of a
// test, and empties the server slots afterwards.
struct ServeurEssai {
  TCommuniquantEssai communiquant;
  TInterlocuteurServeur* serveur;
  explicit ServeurEssai(uint32_t numero = 0) : serveur(Nouveau<TInterlocuteurServeur>(&communiquant, numero)) {
    TGestionnaireInterlocuteurs::SetInterlocuteurServeur(serveur);
  }
  ~ServeurEssai() {
    TGestionnaireInterlocuteurs::SetInterlocuteurServeur(nullptr);
    TGestionnaireInterlocuteurs::SetInterlocuteurServeurBis(nullptr);
    delete serveur;
  }
};

}  // namespace tq
