// The constraint classes: a constraint looks at the course context once
// (Initialiser), then answers for any place which symptoms it has (Evaluer)
// and what it is worth (Valoriser). Constraints on cousins take them in
// once and record per place what they need; the threshold pattern counts,
// per relation of the course, what the cousins add at each place and
// reports the weeks above a threshold.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "evaluator/engine/contexte.h"
#include "evaluator/engine/cumuls.h"
#include "evaluator/engine/diagnostic_place.h"
#include "evaluator/engine/places.h"
#include "evaluator/engine/valeur_place.h"

namespace tq {

class TEvaluateurDomaine;

class TContrainteEval : public TObject {
 public:
  TQ_CLASSE(TContrainteEval, TObject)
  virtual void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) = 0;
  // Keeps the context; false: the constraint does not apply.
  virtual bool Initialiser(TContexteEvalCours& contexte) {
    contexte_ = &contexte;
    return true;
  }
  virtual void Valoriser(const TypePlace& p, TValeurPlaceCours& valeur) {}
  // One more domain evaluator for the evaluation, which takes it; none by
  // default.
  virtual std::unique_ptr<TEvaluateurDomaine> GetEvaluateurDomaine() { return nullptr; }

  TContexteEvalCours* Contexte() const { return contexte_; }

 protected:
  TContexteEvalCours* contexte_ = nullptr;
};

// Nothing on a place whose diagnostic has no week left.
void EvaluerContrainte(TContrainteEval& contrainte, const TypePlace& p, TDiagnosticPlace& diagnostic);

// Per place, the cousins recorded there with their weeks, in the order
// recorded.
class TCousinsParPlace {
 public:
  TCousinsParPlace(const TypeRectanglePlaces& rectangle, std::pmr::memory_resource* arene);
  void Ajouter(const TypePlace& p, const TCousinageTQ& cousin, const TypeDomaine& semaines);
  struct TEntree {
    const TCousinageTQ* Cousin;
    TypeDomaine Domaine;
  };
  // Empty outside the rectangle.
  std::span<const TEntree> Liste(const TypePlace& p) const;

 private:
  TypeRectanglePlaces rectangle_;
  std::pmr::vector<std::pmr::vector<TEntree>> places_;
};

class TContrainteCousins : public TContrainteEval {
 public:
  TQ_CLASSE(TContrainteCousins, TContrainteEval)
  bool Initialiser(TContexteEvalCours& contexte) override;

  virtual void ReinitialiserCousins() {}
  virtual bool AvecCousins(TContexteEvalCours& contexte) { return true; }
  virtual bool EstCousinPertinent(const TCousinageTQ& cousin);
  virtual void AjouterCousin(const TCousinageTQ& cousin) = 0;
  virtual void RetirerCousin(const TCousinageTQ& cousin) = 0;
  virtual bool AvecEffet() { return true; }
  // The class's answer (none: whether it reads type-2 cousins); with a
  // context it may set Requise on relations. False here.
  virtual bool Requiert(TContexteEvalCours* contexte) const { return false; }

  // The weeks recorded at the place for the cousin's course, unless ignored.
  TypeDomaine DomaineEnregistre(const TypePlace& p, const TCousinageTQ& cousin) const;
  // The cousin's weeks less those recorded; kept at the place when any.
  TypeDomaine AjouterCousinPlace(const TypePlace& p, const TCousinageTQ& cousin);
  void EnregistrerCousin(const TypePlace& p, const TCousinageTQ& cousin, const TypeDomaine& semaines);
  bool DansJours(const TCousinageTQ& cousin) const;
  // The start slots at which the course overlaps the cousin.
  int32_t PremierDebut(const TCousinageTQ& cousin) const;
  int32_t DernierDebut(const TCousinageTQ& cousin) const;
  const TCousinsParPlace* CousinsParPlace() const { return cousins_.get(); }

  uint8_t Genre = 0;  // 0 same resource, 1 same room group
  bool IgnorerDomainesEnregistres = false;

 private:
  std::unique_ptr<TCousinsParPlace> cousins_;
};

class TContrainteSeuilStd : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteSeuilStd, TContrainteCousins)
  void ReinitialiserCousins() override;
  bool EstCousinPertinent(const TCousinageTQ& cousin) override;
  void AjouterCousin(const TCousinageTQ& cousin) override;
  bool AvecEffet() override;
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override;

  virtual void Cumuler(const TypePlace& p, const TypeDomaine& semaines, const TCousinageTQ& cousin);
  // The cousin's day, the start slots that overlap it; per-week kinds
  // answer the whole start rectangle.
  virtual TypeRectanglePlaces RectangleCumul(const TCousinageTQ& cousin);
  virtual int32_t Poids(const TCousinageTQ& cousin) { return cousin.Duree; }
  virtual int32_t Seuil(uint32_t cle, TContexteEvalCours& contexte) = 0;
  virtual TypeSymptome Symptome() = 0;

  TCumulParPlaceParId* Cumuls() const { return cumuls_.get(); }

 private:
  std::unique_ptr<TCumulParPlaceParId> cumuls_;
};

}  // namespace tq
