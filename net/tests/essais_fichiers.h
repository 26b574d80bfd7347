// A network file with parameters and a base that stand in for the
// replica's, for the tests of the network formatter and of the saving of
// parameters. Test support only.
#pragma once

#include <functional>
#include <string>

#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "net/fichiers/ecriture_parametres.h"
#include "net/fichiers/fichier_reseau.h"
#include "net/fichiers/interfaces_fichier.h"
#include "net/fichiers/net_formatter.h"
#include "net/ordres/exceptions_reseau.h"

namespace tq {

class TBaseEssai : public TObjetInterfacable, public virtual IControleBase {
 public:
  TQ_CLASSE(TBaseEssai, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IControleBase)
  TBaseEssai() : TObjetInterfacable(nullptr, false) {}

  bool FichierControleOuvert() override { return true; }
  bool GetDisponible() override { return true; }
  void SetDisponible(bool) override {}
  uint8_t GetConnecte() override { return 1; }
  void SetConnecte(uint8_t) override {}
  bool ArretServeurSurEchecEcriture() override { return arret; }

  bool arret = true;
};

class TFichierEssai : public TObjetInterfacable, public virtual INetFichierParametres {
 public:
  TQ_CLASSE(TFichierEssai, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, INetFichierParametres, INetFichier)
  TFichierEssai() : TObjetInterfacable(nullptr, false) {}
  ~TFichierEssai() override { delete ouvert; }

  // Opens it over a new memory stream.
  void OuvrirEnMemoire() {
    delete ouvert;
    ouvert = Nouveau<TFichierReseau>(nullptr, false, TBinaryFormatter::ClasseStatique());
  }

  std::string GetExtension() override { return extension; }
  std::string GetNomFichier() override { return nom; }
  TFichierReseau* GetFichierOuvert() override { return ouvert; }
  IInterface* GetBase() override { return base; }
  Ref<IResultat> Ecrire(IFormatter*, IProgression*, bool reessayer) override {
    ++ecrituresCompletes;
    reessayerComplet = reessayer;
    if (ecritureComplete) return ecritureComplete();
    return {};
  }
  TClasse ClasseEcriture() override { return classe; }
  void VerifierFichierOuvert(bool rouvrir) override {
    ++verifications;
    if (reouvertureImpossible)
      throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create("RéOuverture fichier impossible")));
    OuvrirEnMemoire();
  }
  void SetEcrireComplet(bool v) override { ecrireComplet = v; }
  bool GetEcrireComplet() override { return ecrireComplet; }
  int32_t LireParametres(IFormatter*) override { return 0; }
  int32_t EcrireParametres(IFormatter*) override { return 0; }
  Ref<IResultat> Ecrire(bool tolererEchec, bool reessayer) override {
    ++sauvegardes;
    return EcrireFichierParametres(this, tolererEchec, reessayer);
  }

  std::string extension = ".tvq";
  std::string nom = "/bases/essai.tvq";
  TFichierReseau* ouvert = nullptr;
  IInterface* base = nullptr;
  TClasse classe = nullptr;
  bool ecrireComplet = true;
  std::function<Ref<IResultat>()> ecritureComplete;
  bool reessayerComplet = false;
  bool reouvertureImpossible = false;
  int ecrituresCompletes = 0;
  int verifications = 0;
  int sauvegardes = 0;
};

}  // namespace tq
