// The counters of the threshold kinds that count per week over the whole
// start rectangle, or per day over all the starts of the cousin's day: a
// cousin adds its weight to every start of its span, so per key (and day)
// one row serves every start, with corrections at the few starts where the
// cousin's course is recorded in the context's occupation (there a forced
// placement would move it: it counts nothing on those weeks). The answers
// are those of the threshold pattern: the same entries and obstructing
// courses.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

#include "evaluator/engine/contrainte.h"
#include "evaluator/engine/voies.h"

namespace tq {

class TCumulSemaine {
 public:
  explicit TCumulSemaine(TContrainteSeuilStd& contrainte, std::pmr::memory_resource* arene);

  // The cousin's weight on each of its weeks, at every start (of the
  // cousin's day when parJour) but where its course is recorded.
  void Ajouter(const TCousinageTQ& cousin, int32_t poids, bool parJour = false);
  // No key counts anything anywhere.
  bool Vide() const { return cles_.empty(); }
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic);

 private:
  struct TCousinPoids {
    const TCousinageTQ* Cousin;
    int32_t Poids;
  };
  struct TCle {
    uint32_t Id;
    int32_t Jour;  // -1: every day
    uint64_t Domaine;
    TypeVoies Base;
    std::pmr::vector<TCousinPoids> Cousins;
  };
  struct TCorrection {
    int32_t Cle, Cousin;
    uint64_t Retirees;
  };

  TContrainteSeuilStd& contrainte_;
  std::pmr::memory_resource* arene_;
  TypeRectanglePlaces rectangle_;
  std::pmr::vector<TCle> cles_;
  // Per start of the rectangle: its corrections, in order of addition.
  std::pmr::vector<std::pmr::vector<TCorrection>> corrections_;
  std::vector<TCorrection> enAttente_;
};

// A threshold kind on these counters: per week, or per day (ParJour).
template <class Base, bool ParJour>
class TSeuilParLigne : public Base {
 public:
  void ReinitialiserCousins() override {
    Base::ReinitialiserCousins();
    lignes_ = std::make_unique<TCumulSemaine>(*this, this->contexte_->Arene());
  }
  void AjouterCousin(const TCousinageTQ& cousin) override { lignes_->Ajouter(cousin, this->Poids(cousin), ParJour); }
  bool AvecEffet() override { return lignes_ && !lignes_->Vide(); }
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override { lignes_->Evaluer(p, diagnostic); }

 private:
  std::unique_ptr<TCumulSemaine> lignes_;
};

}  // namespace tq
