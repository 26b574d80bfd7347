// A base with transactions that holds the timetable parameter sets, and the
// helpers of their tests: the stored form of a set, the commands of its
// changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "replica/base/commandes_modification.h"
#include "replica/parameters/parametres_etablissement_entete.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/parameters/parametres_temps.h"
#include "replica/tests/entites_trans_essai.h"

namespace tq::essai {

// Sets up a base holding three parameter sets with their initial values, reached through plain
// pointers while Parametres() owns them. TBaseParametresTQ then puts such a base in the connected
// state and gathers the parameter commands that its changes send. The last two functions turn a
// set into bytes and back, with formatters built alike so that one reads what the other wrote.
class TBaseParametresTQEssai : public TBaseTransEssai {
 public:
  TQ_CLASSE(TBaseParametresTQEssai, TBaseTransEssai)
  void CreerParametresBase() override {
    TBaseTransEssai::CreerParametresBase();
    temps = Ajouter(Nouveau<TParametresTemps>(this));
    statut = Ajouter(Nouveau<TParametresStatutProfesseur>(this));
    etab = Ajouter(Nouveau<TParametresEtablissementEntete>(this));
  }
  template <class T>
  T* Ajouter(T* ensemble) {
    // Ownership passes to Parametres() here, yet the raw pointer is still used below and by the
    // caller, so the set must stay registered.
    Parametres()->Ajouter(ensemble->Nom(), std::unique_ptr<TObject>(ensemble));
    ensemble->InitialiserValeurs();
    return ensemble;
  }
  TParametresTemps* temps = nullptr;
  TParametresStatutProfesseur* statut = nullptr;
  TParametresEtablissementEntete* etab = nullptr;
};

// Connected, so that changes are sent; the commands sent go to envoyees.
struct TBaseParametresTQ {
  TBaseParametresTQ() : base(std::make_unique<TBaseParametresTQEssai>()) {
    base->SetVersionBase(Version(7, 0, 7, 0), true);
    base->CreerParametresBase();
    base->SetConnecte(1);
    base->SetEnregistrementCommandes(true);
    // The emitter captures this, so the object must keep its address. Commands sent earlier in the
    // constructor do not reach envoyees.
    base->SetEmetteurCommandes([this](TNetBaseTrans&, TListeCommandes& commandes) {
      for (auto& c : commandes)
        if (auto* mp = dynamic_cast<TCommandeModificationParametreBase*>(c.get())) {
          // Let go first: otherwise clear() would delete a command that envoyees already owns.
          c.release();
          envoyees.emplace_back(mp);
        }
      commandes.clear();
    });
  }
  std::unique_ptr<TBaseParametresTQEssai> base;
  std::vector<std::unique_ptr<TCommandeModificationParametreBase>> envoyees;
};

inline std::string StockerEnsembleEssai(TParametresBase& ensemble) {
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  ensemble.Ecrire(&f);
  return std::string(flux.Contenu());
}

inline void RelireEnsembleEssai(TParametresBase& ensemble, const std::string& octets) {
  TStringStream flux(octets);
  TBinaryFormatter f(&flux, false, nullptr);
  ensemble.Lire(&f);
}

}  // namespace tq::essai
