// A connection that sends each request through bytes to this process's
// exported lists and reads the answer back into it, as the real one does;
// an exception on the other side comes back as its failure. Test support only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/resultats/resultat.h"
#include "base/tests/banc_formatter.h"
#include "net/ordres/interlocuteurs.h"
#include "net/ordres/ordre_declencher_exception.h"
#include "net/ordres/ordre_reseau.h"

namespace tq::essai {

inline IObjetSerialisable* ObjetOrdre(TOrdreReseau* o) { return o; }


// Sends each request through bytes to this process's exported lists and
// reads the answer back into it, as the connection does.
class TCommuniquantBoucle : public TObjetInterfacable, public virtual ICommuniquantReseau {
 public:
  TQ_INTERFACES(TObjetInterfacable, ICommuniquantReseau)
  TCommuniquantBoucle() : TObjetInterfacable(nullptr, false) {}

  Ref<IResultat> EnvoyerOrdreReseauSynchrone(const TypeInfosEchange&, TOrdreReseau* ordre,
                                             int32_t autorisations) override {
    indicateurs.push_back(autorisations);
    Banc requete;
    requete.f->EcrireObjet(ObjetOrdre(ordre), TFSModeRequete::Format());
    octetsRequete = requete.Octets();
    requete.Rembobiner();
    requete.f->SetClassesPermises({TObject::ClasseStatique()});
    Banc reponse;
    try {
      std::unique_ptr<TOrdreReseau> recu(LireOrdreReseau(requete.f, TFSModeRequete::Format()));
      if (avantExecution) avantExecution(*recu);
      recu->ExecuterLocalement();
      reponse.f->EcrireObjet(ObjetOrdre(recu.get()), TFSModeReponse::Format());
    } catch (const std::exception& e) {
      std::unique_ptr<TOrdreDeclencherException> x(TOrdreDeclencherException::Create(e, nullptr));
      reponse.f->EcrireObjet(ObjetOrdre(x.get()), TFSModeReponse::Format());
    }
    reponse.Rembobiner();
    reponse.f->SetClassesPermises({TObject::ClasseStatique()});
    std::string nom;
    reponse.f->LireChaine(nom);
    if (nom == "TORDREINVOCATIONSERVICE") {
      TFSModeReponse::Format()->LireObjet(ObjetOrdre(ordre), reponse.f);
      return ordre->ResultatTraiter();
    }
    reponse.Rembobiner();
    std::unique_ptr<TOrdreReseau> r(LireOrdreReseau(reponse.f, TFSModeReponse::Format()));
    return dynamic_cast<TOrdreDeclencherException*>(r.get())->GetResultat();
  }
  int32_t EnvoyerOrdreReseauAsynchrone(const TypeInfosEchange&, TOrdreReseau*, int32_t) override { return -1; }
  bool EstUdpActif() override { return false; }
  bool EstTcpActif() override { return true; }
  bool EstModeSessionTcp() override { return false; }

  std::vector<int32_t> indicateurs;
  std::string octetsRequete;
  // Runs on each request as the other side read it, before it runs there.
  std::function<void(TOrdreReseau&)> avantExecution;
};

}  // namespace tq::essai
