// An evaluation ties a course context to the constraints that apply to it:
// it diagnoses a place, values it, chooses the weeks the course would take
// there (through the domain evaluators) and searches the best place of the
// grid. The evaluator builds evaluations from an ordered table of constraint
// classes; the course evaluator's table has twenty slots, filled as the
// constraint kinds exist (an empty slot is skipped).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "evaluator/engine/contexte.h"
#include "evaluator/engine/contrainte.h"
#include "evaluator/engine/diagnostic_place.h"
#include "evaluator/engine/par_place.h"
#include "evaluator/engine/places.h"
#include "evaluator/engine/valeur_place.h"

namespace tq {

class TEvaluation;
class TEvaluationCours;

class TEvaluateurDomaine : public TObject {
 public:
  TQ_CLASSE(TEvaluateurDomaine, TObject)
  // Answers of Accepter.
  static constexpr int kAccepter = 0, kRefuser = 1, kArreter = 2;

  virtual int64_t Poids() const = 0;
  virtual void Preparer(const TypePlace& p, const TypeDomaine& semaines) {}
  virtual int64_t Valeur(int semaine) = 0;
  virtual int Accepter(int semaine, bool completer, const TypeDomaine& choisies) = 0;
  virtual void Completer(const TypePlace& p, const TypeDomaine& possibles, const TypeDomaine& impossibles,
                         const TypeDomaine& demandees) {}
};

// Weeks ranked by the kind of blocking: 0 free, 2 the course group, 3 the
// resource group, 4 a holiday; a place never mixes kinds.
class TEvaluateurDomainePossibilite : public TEvaluateurDomaine {
 public:
  TQ_CLASSE(TEvaluateurDomainePossibilite, TEvaluateurDomaine)
  explicit TEvaluateurDomainePossibilite(TEvaluation& evaluation);
  ~TEvaluateurDomainePossibilite() override;

  int64_t Poids() const override { return 2147483647; }
  void Preparer(const TypePlace& p, const TypeDomaine& semaines) override;
  int64_t Valeur(int semaine) override { return -Categorie(semaine); }
  int Accepter(int semaine, bool completer, const TypeDomaine& choisies) override;
  int Categorie(int semaine);
  // After Preparer, the weeks of categories 2, 3 and 4; false when the
  // diagnostic does not give them as masks.
  bool MasquesCategories(uint64_t (&masques)[3]) const;
  // The diagnostic of the place last prepared.
  const TDiagnosticPlace& Diagnostic() const { return *diagnostic_; }

 private:
  TEvaluation& evaluation_;
  std::unique_ptr<TDiagnosticPlace> diagnostic_;
  const TDiagnosticPlaceCours* diagnosticCours_;  // the same, when it is a course's
  int premiere_ = -1;
  int8_t categories_[53];
};

// At most NombreMax weeks, preferred ones first.
class TEvaluateurDomaineMobile : public TEvaluateurDomaine {
 public:
  TQ_CLASSE(TEvaluateurDomaineMobile, TEvaluateurDomaine)
  TEvaluateurDomaineMobile(int32_t nombreMax, const TypeDomaine& preferees)
      : NombreMax(nombreMax), Preferees(preferees) {}
  int64_t Poids() const override { return 100000; }
  int64_t Valeur(int semaine) override { return (Preferees.Bits >> semaine) & 1; }
  int Accepter(int semaine, bool completer, const TypeDomaine& choisies) override;

  int32_t NombreMax;
  TypeDomaine Preferees;
};

// The better-valued weeks of the place first.
class TEvaluateurDomaineMeilleurePlace : public TEvaluateurDomaine {
 public:
  TQ_CLASSE(TEvaluateurDomaineMeilleurePlace, TEvaluateurDomaine)
  explicit TEvaluateurDomaineMeilleurePlace(TEvaluationCours& evaluation) : evaluation_(evaluation) {}
  int64_t Poids() const override { return 1; }
  void Preparer(const TypePlace& p, const TypeDomaine& semaines) override;
  int64_t Valeur(int semaine) override { return valeurs_[semaine - 1]; }
  int Accepter(int, bool, const TypeDomaine&) override { return kAccepter; }

 private:
  TEvaluationCours& evaluation_;
  int64_t valeurs_[52] = {};
};

class TEvaluation : public TObject {
 public:
  TQ_CLASSE(TEvaluation, TObject)
  explicit TEvaluation(std::unique_ptr<TContexteEvalCours> contexte);
  ~TEvaluation() override;

  TContexteEvalCours& Contexte() const { return *contexte_; }
  void AjouterContrainte(std::unique_ptr<TContrainteEval> contrainte);
  void Compacter() { contraintes_.shrink_to_fit(); }
  int32_t NombreContraintes() const { return static_cast<int32_t>(contraintes_.size()); }
  TContrainteEval& Contrainte(int32_t i) const { return *contraintes_[static_cast<size_t>(i)]; }

  // Whether the place is among the starts.
  bool EvaluerPlace(const TypePlace& p, TDiagnosticPlace& diagnostic, bool dejaVide = false);
  void ValoriserPlace(const TypePlace& p, TValeurPlaceCours& valeur, bool dejaVide = false);
  void ChoisirDomaine(const TypePlace& p, const TypeDomaine& demandees, TypeDomaine& choisies,
                      TypeDomaine& impossibles, bool completer);
  void GetOccupationPlace(const TypePlace& p, TypeNumerosEtDomaines& liste) const;
  // Once per evaluation.
  std::span<const std::unique_ptr<TEvaluateurDomaine>> CollecterEvaluateursDomaine();
  // After ChoisirDomaine, the diagnostic its choice read: that of the
  // place with the weeks asked; none without the possibility evaluator.
  const TDiagnosticPlace* DiagnosticChoix() const { return premier_ ? &premier_->Diagnostic() : nullptr; }

  virtual void EvaluateursDomaine(std::vector<std::unique_ptr<TEvaluateurDomaine>>& liste);
  virtual std::unique_ptr<TValeurPlaceCours> CreerValeur() = 0;
  virtual std::unique_ptr<TDiagnosticPlace> CreerDiagnostic() = 0;

 private:
  std::unique_ptr<TContexteEvalCours> contexte_;
  std::vector<std::unique_ptr<TContrainteEval>> contraintes_;
  std::vector<std::unique_ptr<TEvaluateurDomaine>> evaluateurs_;
  // The default evaluator when it is the only one (the fast choice).
  TEvaluateurDomainePossibilite* possibilite_ = nullptr;
  TEvaluateurDomainePossibilite* premier_ = nullptr;
  bool collectes_ = false;
};

// Told, at each start of a search, the diagnostic behind its choice.
class TSuiviRecherche {
 public:
  virtual ~TSuiviRecherche() = default;
  virtual void Diagnostiquee(const TypePlace& p, const TDiagnosticPlace& diagnostic) = 0;
};

class TEvaluationCours : public TEvaluation {
 public:
  TQ_CLASSE(TEvaluationCours, TEvaluation)
  explicit TEvaluationCours(std::unique_ptr<TContexteEvalCours> contexte);

  std::unique_ptr<TValeurPlaceCours> CreerValeur() override;
  std::unique_ptr<TDiagnosticPlace> CreerDiagnostic() override;
  void EvaluateursDomaine(std::vector<std::unique_ptr<TEvaluateurDomaine>>& liste) override;

  TypeDomaine SemainesPreferees() const;
  int32_t DistanceDemiJournee(int32_t heure, int32_t duree) const;
  // Total + 1000 * Bonus - 1000 * Malus of each week of semaines, else 0.
  void ValeursSemaines(const TypePlace& p, const TypeDomaine& semaines, int64_t (&valeurs)[52]);
  // Their sum over the weeks.
  int64_t TotalSemaines(const TypePlace& p, const TypeDomaine& semaines);
  // Per-place tables: none, or one with an empty rectangle, is not written.
  bool RechercherMeilleurePlace(const TypeDomaine& demandees, int32_t requis, TIntegerParSemaineParPlace* valeurs,
                                TypeDomaineParPlace* impossibles, TypeDomaineParPlace* choisies,
                                TypeDomaine& semaines, TypePlace& place, std::span<const int32_t> preferes,
                                bool secondePasse);

  int32_t NombreSemainesRequis = 0;
  // None, or told by each search.
  TSuiviRecherche* Suivi = nullptr;
  // The weights of the place values: the evaluation's own.
  TPoidsValeurs Poids;

 private:
  std::unique_ptr<TValeurPlaceCours> valeur_;
};

// A constraint class: its name, how to make one, and, for classes on
// cousins, its class-level Requiert.
struct TClasseContrainte {
  std::string_view Nom;
  std::unique_ptr<TContrainteEval> (*Creer)() = nullptr;
  bool (*Requiert)(TContexteEvalCours* contexte) = nullptr;
};

class TEvaluateur : public TObject {
 public:
  TQ_CLASSE(TEvaluateur, TObject)
  explicit TEvaluateur(std::vector<const TClasseContrainte*> classes) : classes_(std::move(classes)) {}

  // The caller keeps the evaluation, which owns the context and the master.
  std::unique_ptr<TEvaluation> Evaluer(uint32_t cours, std::unique_ptr<TContexteMaster> master, int32_t duree);
  std::span<const TClasseContrainte* const> Classes() const { return classes_; }

  virtual std::unique_ptr<TContexteEvalCours> CreerContexte(uint32_t cours, std::unique_ptr<TContexteMaster> master,
                                                            int32_t duree) = 0;
  virtual std::unique_ptr<TEvaluation> CreerEvaluation(std::unique_ptr<TContexteEvalCours> contexte) = 0;
  virtual void ConstruireContexte(TContexteEvalCours& contexte, bool drapeau) = 0;
  virtual void InstancierContraintes(TEvaluation& evaluation, bool drapeau);

 private:
  std::vector<const TClasseContrainte*> classes_;
};

// The twenty slots in their order; a kind fills its slot when it exists.
inline constexpr int kNombreClassesContraintes = 20;
std::span<const TClasseContrainte* const> ClassesContraintesCours();
// Fills the slot of that rank (0 to 19).
void DeclarerClasseContrainte(int rang, const TClasseContrainte* classe);

class TEvaluateurCours : public TEvaluateur {
 public:
  TQ_CLASSE(TEvaluateurCours, TEvaluateur)
  // The filled slots in order, less the first occurrence of each class left
  // out.
  explicit TEvaluateurCours(std::span<const TClasseContrainte* const> sauf = {}) : TEvaluateur(ClassesSauf(sauf)) {}
  // Superposition and the room-group peak only.
  static std::unique_ptr<TEvaluateurCours> CreerLeger();

  std::unique_ptr<TContexteEvalCours> CreerContexte(uint32_t cours, std::unique_ptr<TContexteMaster> master,
                                                    int32_t duree) override;
  std::unique_ptr<TEvaluation> CreerEvaluation(std::unique_ptr<TContexteEvalCours> contexte) override;
  void ConstruireContexte(TContexteEvalCours& contexte, bool drapeau) override { contexte.ConstruireCousins(); }

 private:
  TEvaluateurCours(std::vector<const TClasseContrainte*> classes, int) : TEvaluateur(std::move(classes)) {}
  static std::vector<const TClasseContrainte*> ClassesSauf(std::span<const TClasseContrainte* const> sauf);
};

}  // namespace tq
