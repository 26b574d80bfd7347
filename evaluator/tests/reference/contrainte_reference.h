// The reference engine's constraint classes, as first written: a
// constraint on cousins keeps them per place in a list of numbered week sets
// (the number is the cousin's rank in the constraint's own list), and the
// threshold pattern counts on the reference counters with their details.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "evaluator/engine/places.h"
#include "evaluator/engine/symptomes_place.h"
#include "evaluator/tests/reference/contexte_reference.h"
#include "evaluator/tests/reference/cumul_reference.h"
#include "evaluator/tests/reference/diagnostic_reference.h"
#include "evaluator/tests/reference/par_place_reference.h"

namespace tq::reference {

class TEvaluateurDomaine;

// Base of the constraints. Initialiser stores the context that later calls read, so an override
// has to call it or set contexte_ itself; its result says whether the constraint is worth
// evaluating.
class TContrainteEval : public TObject {
 public:
  TQ_CLASSE(TContrainteEval, TObject)
  virtual void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) = 0;
  virtual bool Initialiser(TContexteEvalCours& contexte) {
    contexte_ = &contexte;
    return true;
  }
  // Does nothing unless overridden, so a constraint that only diagnoses can ignore it.
  virtual void Valoriser(const TypePlace& p, TValeurPlaceCours& valeur) {}
  // The evaluation takes it; none by default.
  virtual TEvaluateurDomaine* GetEvaluateurDomaine() { return nullptr; }

  TContexteEvalCours* Contexte() const { return contexte_; }

 protected:
  TContexteEvalCours* contexte_ = nullptr;
};

// Preferred way to call Evaluer, since it leaves out diagnostics whose week set is already empty.
void EvaluerContrainte(TContrainteEval& contrainte, const TypePlace& p, TDiagnosticPlace& diagnostic);

// Initialiser drives the hooks below in a fixed order: AvecCousins, ReinitialiserCousins, the
// filter with the additions and removals, then AvecEffet. Derived classes fill in the steps and
// leave the sequence alone.
class TContrainteCousins : public TContrainteEval {
 public:
  TQ_CLASSE(TContrainteCousins, TContrainteEval)
  bool Initialiser(TContexteEvalCours& contexte) override;

  virtual void ReinitialiserCousins() {}
  // Returning false ends Initialiser at once, before ReinitialiserCousins, so state kept by a
  // derived class is then not reset.
  virtual bool AvecCousins(TContexteEvalCours& contexte) { return true; }
  virtual bool EstCousinPertinent(const TCousinageTQ& cousin);
  virtual void AjouterCousin(const TCousinageTQ& cousin) = 0;
  virtual void RetirerCousin(const TCousinageTQ& cousin) = 0;
  virtual bool AvecEffet() { return true; }
  // Initialiser and EstCousinPertinent call it with a null context, so an override must accept
  // null.
  virtual bool Requiert(TContexteEvalCours* contexte) const { return false; }

  TypeDomaine DomaineEnregistre(const TypePlace& p, const TCousinageTQ& cousin) const;
  // The returned weeks are the ones to count; using cousin.Domaine instead would count weeks
  // already in the occupation.
  TypeDomaine AjouterCousinPlace(const TypePlace& p, const TCousinageTQ& cousin);
  void EnregistrerCousin(const TypePlace& p, const TCousinageTQ& cousin, const TypeDomaine& semaines);
  bool DansJours(const TCousinageTQ& cousin) const;
  // PremierDebut and DernierDebut look at hours only; check DansJours first, which also rules out
  // an empty start rectangle.
  int32_t PremierDebut(const TCousinageTQ& cousin) const;
  int32_t DernierDebut(const TCousinageTQ& cousin) const;

  TInfosParPlace* CousinsParPlace() const { return cousinsParPlace_.get(); }
  // The cousin of a number of the per-place table.
  const TCousinageTQ* Cousin(uint32_t numero) const { return numerotes_[numero]; }

  // Selects the third of the cousin lists to read, 0 to 2, and must be set before Initialiser.
  uint8_t Genre = 0;
  // When true, the cousin's weeks are kept whole, whatever the occupation records.
  bool IgnorerDomainesEnregistres = false;

 private:
  std::unique_ptr<TInfosParPlace> cousinsParPlace_;
  // Number to cousin, with numeros_ as its inverse; both change together in EnregistrerCousin. The
  // pointers belong to the context.
  std::vector<const TCousinageTQ*> numerotes_;
  std::map<const TCousinageTQ*, uint32_t> numeros_;
};

// Counts cousin weights per relation and place and reports the weeks above Seuil. RetirerCousin,
// Seuil and Symptome are left to the derived class, which can also change Poids or RectangleCumul
// without touching the loops.
class TContrainteSeuilStd : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteSeuilStd, TContrainteCousins)
  void ReinitialiserCousins() override;
  bool EstCousinPertinent(const TCousinageTQ& cousin) override;
  void AjouterCousin(const TCousinageTQ& cousin) override;
  bool AvecEffet() override;
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override;

  virtual void Cumuler(const TypePlace& p, const TypeDomaine& semaines, const TCousinageTQ& cousin);
  // An empty rectangle makes the cousin irrelevant, so an override also changes what
  // EstCousinPertinent accepts.
  virtual TypeRectanglePlaces RectangleCumul(const TCousinageTQ& cousin);
  virtual int32_t Poids(const TCousinageTQ& cousin) { return cousin.Duree; }
  // Receives the relation the counter was grouped by, and is asked again at each evaluated place.
  virtual int32_t Seuil(uint32_t cle, TContexteEvalCours& contexte) = 0;
  virtual TypeSymptome Symptome() = 0;

  TCumulParPlaceParId* Cumuls() const { return cumuls_.get(); }

 private:
  std::unique_ptr<TCumulParPlaceParId> cumuls_;
};

}  // namespace tq::reference
