// TParametresEnAttente: the stand-in of a base-parameter set whose own unit
// does not exist yet, a set of its name with no value, so that the base
// registers its eight sets in order.
//
// TParametresSite: the stand-in of the site rules' set "SIT" until its own
// unit exists: its values with their defaults, which the sites read and set;
// no stored value, nothing kept for rollback, nothing sent.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_base.h"
#include "replica/parameters/parametres_base_tq.h"

namespace tq {

class TParametresEnAttente : public TParametresBase {
 public:
  TQ_CLASSE(TParametresEnAttente, TParametresBase)
  using TParametresBase::TParametresBase;

  void InitialiserValeurs() override {}
  void AppliquerModification(int32_t, const TDictionnaireParametres&) override {}
};

// When a change of site is allowed.
enum TypeGenreActivation : uint8_t { Aucune = 0, ToutMoment = 1, SurPauses = 2 };

class TParametresSite : public TParametresEnAttente {
 public:
  TQ_CLASSE(TParametresSite, TParametresEnAttente)
  static constexpr const char* kNom = "SIT";
  explicit TParametresSite(TNetBase* base) : TParametresEnAttente(kNom, base) {}

  void InitialiserValeurs() override {
    const TGrille* g = GrilleDe(Base());
    const int32_t places = g ? g->NbPlacesParJour() : GrilleCourante().NbPlacesParJour();
    activation_ = Aucune;
    for (bool& a : actives_) a = false;
    positions_[0] = 1;
    positions_[1] = places < 8 ? 3 : places / 2;
    positions_[2] = std::max(positions_[1] + 3, places) - 1;
    maxProfesseurs_ = maxEleves_ = 3;
  }

  TypeGenreActivation GetActivation() const { return activation_; }
  // Pause 1 to 3.
  bool GetPauseActive(int32_t pause) const { return actives_[pause - 1]; }
  int32_t GetPausePosition(int32_t pause) const { return positions_[pause - 1]; }
  uint32_t GetMaxChangementsProfesseurs() const { return maxProfesseurs_; }
  uint32_t GetMaxChangementsEleves() const { return maxEleves_; }

  void SetActivation(TypeGenreActivation valeur) { activation_ = valeur; }
  void SetPause1Active(bool valeur) { actives_[0] = valeur; }
  void SetPause2Active(bool valeur) { actives_[1] = valeur; }
  void SetPause3Active(bool valeur) { actives_[2] = valeur; }
  void SetPause1Position(uint32_t valeur) { positions_[0] = static_cast<int32_t>(valeur); }
  void SetPause2Position(uint32_t valeur) { positions_[1] = static_cast<int32_t>(valeur); }
  void SetPause3Position(uint32_t valeur) { positions_[2] = static_cast<int32_t>(valeur); }
  void SetMaxChangementsProfesseurs(uint32_t valeur) { maxProfesseurs_ = valeur; }
  void SetMaxChangementsEleves(uint32_t valeur) { maxEleves_ = valeur; }

 private:
  TypeGenreActivation activation_ = Aucune;
  bool actives_[3] = {};
  int32_t positions_[3] = {1, 10, 19};
  uint32_t maxProfesseurs_ = 3, maxEleves_ = 3;
};

}  // namespace tq
