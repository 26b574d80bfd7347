// The application the fuzz targets that read into a current base keep from
// input to input: base 0 of the program's version, its parameters made.
#pragma once

#include "base/application/application_quorv.h"
#include "model/settings/sup_net_base_utilisateur.h"
#include "replica/base/application_netlib.h"
#include "replica/files/version_produit.h"

namespace tq {
namespace {

TNetControleBase* FabriquerControleFuzz(TBaseDesFichiers* base, TClasse classeFlux) {
  return Nouveau<TNetControleBase>(base, ".tvq", classeFlux);
}

class TBaseFuzz : public TSupNetBaseUtilisateur {
 public:
  TQ_CLASSE(TBaseFuzz, TSupNetBaseUtilisateur)
  TBaseFuzz() : TSupNetBaseUtilisateur(0, &FabriquerControleFuzz) {
    TypeVersion v{};
    RemplirVersionProduit(v);
    SetVersionBase(v, true);
    CreerParametresBase();
  }
  TNetBase* CreerSemblable() override { return new TBaseFuzz(); }
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
};

class TApplicationFuzz : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationFuzz, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t) override { return new TBaseFuzz(); }
};

// Base 0, made at the first call.
TSupNetBase* BaseApplicationFuzz() {
  static TSupNetBase* base = [] {
    DefinirClasseApplication(TApplicationFuzz::ClasseStatique());
    GetApplicationQuorv();
    return dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
  }();
  return base;
}

}  // namespace
}  // namespace tq
