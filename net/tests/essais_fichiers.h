// A network file with parameters, a base and a formatter of base files that
// stand in for the replica's, for the tests of the network formatter and of
// the saving of parameters, and for the fuzz target of network files. Test
// support only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "net/fichiers/ecriture_parametres.h"
#include "net/fichiers/fichier_reseau.h"
#include "net/fichiers/interfaces_fichier.h"
#include "net/fichiers/net_formatter.h"
#include "net/ordres/exceptions_reseau.h"

namespace tq {

// Reads the base files whose first Word is 0xABBD and writes the ".tvq"
// files; its version record follows a 4-byte head, as in the per-table
// formatters of the replica. Each question of AccepteLecture goes into
// Demandes when it is set, as "Signature <word> <extension>".
class TFormatterSigneEssai : public TNetFormatter {
 public:
  TQ_CLASSE_NET_FORMATTER(TFormatterSigneEssai, TNetFormatter)
  using TNetFormatter::TNetFormatter;
  static inline std::vector<std::string>* Demandes = nullptr;
  static bool AccepteLecture(uint16_t signature, const std::string& extension, IFormatter*) {
    if (Demandes) Demandes->push_back("Signature " + std::to_string(signature) + " " + extension);
    return signature == 0xABBD;
  }
  static bool AccepteEcriture(INetFichier* fichier) { return fichier && fichier->GetExtension() == ".tvq"; }
  static int32_t TailleEntete() { return 316; }
  int32_t LireVersion(TypeVersion& entete) override {
    GetFlux()->SetPosition(4);
    uint8_t octets[kTailleVersion];
    if (LireOctets(octets, sizeof octets) != static_cast<int32_t>(sizeof octets)) return -1;
    entete = VersionDepuisOctets(octets);
    return 1;
  }
};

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
