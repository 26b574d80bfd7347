// A base of the tests that keeps each table in the file of its tag below
// 7.0.0.0, as the timetable base does, and in its own file from then on: the
// two entity tables of entites_decrites_essai.h with a control file ".smp"
// whose parameters are the 24-byte header of an older control file.
#pragma once

#include <cstdint>

#include "base/serialisation/binary_formatter.h"
#include "replica/tests/entites_decrites_essai.h"

namespace tq::essai {

class TControleAncienEssai : public TNetControleBase {
 public:
  TQ_CLASSE(TControleAncienEssai, TNetControleBase)
  using TNetControleBase::TNetControleBase;
  // The header kept as read.
  int32_t LireParametres(IFormatter* f) override {
    auto* b = dynamic_cast<IBinaryFormatter*>(f);
    parametresLus = b && b->LireValeur(parametres, sizeof parametres) == sizeof parametres;
    return parametresLus ? 0 : -1;
  }
  uint8_t parametres[24] = {};
  bool parametresLus = false;
};

class TBaseAncienneEssai : public TNetBaseMonoFichier {
 public:
  TQ_CLASSE(TBaseAncienneEssai, TNetBaseMonoFichier)
  TBaseAncienneEssai() : TNetBaseMonoFichier(0, TBinaryFormatter::ClasseStatique(), &FabriquerControle) {}
  static TNetControleBase* FabriquerControle(TBaseDesFichiers* base, TClasse classeFlux) {
    return Nouveau<TControleAncienEssai>(base, ".smp", classeFlux);
  }
  TNetBase* CreerSemblable() override { return new TBaseAncienneEssai(); }
  void CreerTables() override {
    lieux = DeclarerTableEntite<TNetLieuEssai>(this, VersionBase());
    bourgs = DeclarerTableEntite<TNetBourgEssai>(this, VersionBase());
  }
  TNetXi* DeclarerTable(TNetXi::TFabrique classe, const std::string& nom, const std::string& fichier) override {
    if (VersionInferieureAuxNumeros(VersionBase(), 7, 0, 0, 0, 4))
      return TNetBaseMonoFichier::DeclarerTable(classe, nom, fichier);
    return DeclarerTableFichier(classe, nom);
  }
  using TNetBaseMonoFichier::DeclarerTable;
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
  void MemoriserBaseRecente() override {}
  TControleAncienEssai* ControleAncien() const { return static_cast<TControleAncienEssai*>(Controle()); }

  TNetLieuEssai* lieux = nullptr;
  TNetBourgEssai* bourgs = nullptr;
};

}  // namespace tq::essai
