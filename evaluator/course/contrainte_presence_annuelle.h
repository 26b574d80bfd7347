// Days of presence a year: a teacher limited to N days a year who already
// works N (day, week) pairs may only take places on days on which it works
// in the week. Its domain evaluator refuses, one by one, the weeks of a
// mobile course that would take the teacher beyond the limit; when none is
// left, the place's diagnostic shows the refusal (the supplementary
// diagnostics, kept for the evaluation).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "evaluator/engine/contrainte.h"
#include "evaluator/engine/evaluation.h"

namespace tq {

// Per place, diagnostic entries kept aside; sparse (few places get any).
class TDiagSuppParPlace {
 public:
  void Vider() { places_.clear(); }
  void Ajouter(int32_t indice, const TypeEntreeDiagnostic& entree) { places_[indice].push_back(entree); }
  // None for a place without entries.
  const std::vector<TypeEntreeDiagnostic>* Liste(int32_t indice) const;

 private:
  std::unordered_map<int32_t, std::vector<TypeEntreeDiagnostic>> places_;
};

class TContrainteMaxPresenceAnnuelle : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteMaxPresenceAnnuelle, TContrainteCousins)
  // Requise on each relation to a teacher limited in days a year; true.
  static bool RequiertClasse(TContexteEvalCours* contexte);
  bool Requiert(TContexteEvalCours* contexte) const override { return RequiertClasse(contexte); }
  bool AvecCousins(TContexteEvalCours& contexte) override;
  void ReinitialiserCousins() override { supplementaires_.Vider(); }
  bool EstCousinPertinent(const TCousinageTQ& cousin) override { return relations_.count(cousin.Relation) != 0; }
  void AjouterCousin(const TCousinageTQ& cousin) override;
  void RetirerCousin(const TCousinageTQ&) override {}
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override;
  std::unique_ptr<TEvaluateurDomaine> GetEvaluateurDomaine() override;

  // Per relation of the course, the weeks A(r) under test (keyed by relation).
  using TSemainesParRelation = std::unordered_map<uint32_t, TypeDomaine>;
  // The relations that A would take beyond their limit at the place, with
  // the course's own current days when avecPropres.
  void ListerRelationsDepassement(const TypePlace& p, bool avecPropres, std::vector<uint32_t>& liste,
                                  const TSemainesParRelation& semaines) const;
  TDiagSuppParPlace& Supplementaires() { return supplementaires_; }

 private:
  // The counters are the same at every start: per day of the grid, the
  // weeks in which the relation works that day.
  struct TJours {
    int32_t Limite = 0;
    bool Compteurs = false;         // a cousin was counted
    bool CompteursPropres = false;  // one of the course's own days was
    uint64_t Jours[32] = {};
    uint64_t Propres[32] = {};
  };
  int32_t NombreJours() const;

  std::unordered_map<uint32_t, size_t> relations_;
  std::vector<TJours> jours_;  // in the order of the course's relations
  TDiagSuppParPlace supplementaires_;
};

class TEvaluateurDomaineMaxPresenceAnnuelle : public TEvaluateurDomaine {
 public:
  TQ_CLASSE(TEvaluateurDomaineMaxPresenceAnnuelle, TEvaluateurDomaine)
  explicit TEvaluateurDomaineMaxPresenceAnnuelle(TContrainteMaxPresenceAnnuelle& contrainte)
      : contrainte_(contrainte) {}
  int64_t Poids() const override { return 0; }
  int64_t Valeur(int) override { return 0; }
  void Preparer(const TypePlace& p, const TypeDomaine& semaines) override;
  int Accepter(int semaine, bool completer, const TypeDomaine& choisies) override;
  void Completer(const TypePlace& p, const TypeDomaine& possibles, const TypeDomaine& impossibles,
                 const TypeDomaine& demandees) override;

  bool DernierRefus = true;

 private:
  TContrainteMaxPresenceAnnuelle& contrainte_;
  TypePlace place_ = kPlaceNulle;
  // The relations found beyond their limit with their weeks, in order found.
  std::vector<std::pair<uint32_t, TypeDomaine>> trouvees_;
  TContrainteMaxPresenceAnnuelle::TSemainesParRelation semaines_;
  std::vector<uint32_t> liste_;
};

}  // namespace tq
