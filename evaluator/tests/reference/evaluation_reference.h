// The reference engine's evaluation, domain evaluators and course
// evaluator, as first written: the choice of weeks files each week under
// its score in an ordered mapping of 64-bit keys to lists of weeks, the
// categories are found by walking the diagnostic's entries, the search walks
// the start rectangle and computes a candidate's total when the first
// criteria tie. The course evaluator has the same twenty ordered slots as
// the production one, filled by the constraint kinds of this engine.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "evaluator/engine/places.h"
#include "evaluator/engine/valeur_place.h"
#include "evaluator/tests/reference/contexte_reference.h"
#include "evaluator/tests/reference/contrainte_reference.h"
#include "evaluator/tests/reference/diagnostic_reference.h"
#include "evaluator/tests/reference/par_place_reference.h"

namespace tq::reference {

class TEvaluation;
class TEvaluationCours;

class TEvaluateurDomaine : public TObject {
 public:
  TQ_CLASSE(TEvaluateurDomaine, TObject)
  static constexpr int kAccepter = 0, kRefuser = 1, kArreter = 2;

  virtual int32_t Poids() = 0;
  virtual void Preparer(const TypePlace& p, const TypeDomaine& semaines) {}
  virtual int64_t Valeur(int semaine) = 0;
  virtual int Accepter(int semaine, bool completer, const TypeDomaine& choisies) = 0;
  virtual void Completer(const TypePlace& p, const TypeDomaine& possibles, const TypeDomaine& impossibles,
                         const TypeDomaine& demandees) {}
};

class TEvaluateurDomainePossibilite : public TEvaluateurDomaine {
 public:
  TQ_CLASSE(TEvaluateurDomainePossibilite, TEvaluateurDomaine)
  explicit TEvaluateurDomainePossibilite(TEvaluation& evaluation);
  ~TEvaluateurDomainePossibilite() override;

  int32_t Poids() override { return 2147483647; }
  void Preparer(const TypePlace& p, const TypeDomaine& semaines) override;
  int64_t Valeur(int semaine) override { return -Categorie(semaine); }
  int Accepter(int semaine, bool completer, const TypeDomaine& choisies) override;
  int Categorie(int semaine);

 private:
  TEvaluation& evaluation_;
  TDiagnosticPlace* diagnostic_;
  int premiere_ = -1;
  int categories_[52];
};

class TEvaluateurDomaineMobile : public TEvaluateurDomaine {
 public:
  TQ_CLASSE(TEvaluateurDomaineMobile, TEvaluateurDomaine)
  TEvaluateurDomaineMobile(int32_t nombreMax, const TypeDomaine& preferees)
      : NombreMax(nombreMax), Preferees(preferees) {}
  int32_t Poids() override { return 100000; }
  int64_t Valeur(int semaine) override;
  int Accepter(int semaine, bool completer, const TypeDomaine& choisies) override;

  int32_t NombreMax;
  TypeDomaine Preferees;
};

class TEvaluateurDomaineMeilleurePlace : public TEvaluateurDomaine {
 public:
  TQ_CLASSE(TEvaluateurDomaineMeilleurePlace, TEvaluateurDomaine)
  explicit TEvaluateurDomaineMeilleurePlace(TEvaluationCours& evaluation) : evaluation_(evaluation) {}
  int32_t Poids() override { return 1; }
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
  explicit TEvaluation(TContexteEvalCours* contexte);
  // The constraints, the domain evaluators, then the context.
  ~TEvaluation() override;

  TContexteEvalCours& Contexte() const { return *contexte_; }
  void AjouterContrainte(TContrainteEval* contrainte);
  void Compacter();
  int32_t NombreContraintes() const { return nombre_; }
  TContrainteEval& Contrainte(int32_t i) const { return *contraintes_[static_cast<size_t>(i)]; }

  bool EvaluerPlace(const TypePlace& p, TDiagnosticPlace& diagnostic, bool dejaVide = false);
  void ValoriserPlace(const TypePlace& p, TValeurPlaceCours& valeur, bool dejaVide = false);
  void ChoisirDomaine(const TypePlace& p, const TypeDomaine& demandees, TypeDomaine& choisies,
                      TypeDomaine& impossibles, bool completer);
  void GetOccupationPlace(const TypePlace& p, TypeNumerosEtDomaines& liste) const;
  const std::vector<TEvaluateurDomaine*>& CollecterEvaluateursDomaine();

  virtual void EvaluateursDomaine(std::vector<TEvaluateurDomaine*>& liste);
  virtual TValeurPlaceCours* CreerValeur() = 0;
  virtual TDiagnosticPlace* CreerDiagnostic() = 0;

 private:
  TContexteEvalCours* contexte_;
  std::vector<TContrainteEval*> contraintes_;  // its size is the capacity
  int32_t nombre_ = 0;
  std::vector<TEvaluateurDomaine*> evaluateurs_;
  bool collectes_ = false;
};

class TEvaluationCours : public TEvaluation {
 public:
  TQ_CLASSE(TEvaluationCours, TEvaluation)
  explicit TEvaluationCours(TContexteEvalCours* contexte);
  ~TEvaluationCours() override;

  TValeurPlaceCours* CreerValeur() override;
  TDiagnosticPlace* CreerDiagnostic() override;
  void EvaluateursDomaine(std::vector<TEvaluateurDomaine*>& liste) override;

  // The weights of the values made from now on, the evaluation's own.
  void DefinirPoids(int32_t p1, int32_t p2, int32_t p3, int32_t p4);
  TypeDomaine SemainesPreferees() const;
  int32_t DistanceDemiJournee(int32_t heure, int32_t duree) const;
  void ValeursSemaines(const TypePlace& p, const TypeDomaine& semaines, int64_t (&valeurs)[52]);
  bool RechercherMeilleurePlace(const TypeDomaine& demandees, int32_t requis, TIntegerParSemaineParPlace* valeurs,
                                TypeDomaineParPlace* impossibles, TypeDomaineParPlace* choisies,
                                TypeDomaine& semaines, TypePlace& place, const std::vector<int32_t>& preferes,
                                bool secondePasse);

  int32_t NombreSemainesRequis = 0;
  TPoidsValeurs Poids;

 private:
  TValeurPlaceCours* valeur_ = nullptr;
};

// A constraint class of this engine: its name, how to make one, and, for
// classes on cousins, its class-level Requiert.
struct TClasseContrainte {
  std::string_view Nom;
  TContrainteEval* (*Creer)() = nullptr;
  bool (*Requiert)(TContexteEvalCours* contexte) = nullptr;
};

class TEvaluateur : public TObject {
 public:
  TQ_CLASSE(TEvaluateur, TObject)
  explicit TEvaluateur(std::vector<const TClasseContrainte*> classes) : classes_(std::move(classes)) {}

  // The caller frees the evaluation, which owns the context and the master.
  TEvaluation* Evaluer(uint32_t cours, TContexteMasterTQ* master, int32_t duree);
  const std::vector<const TClasseContrainte*>& Classes() const { return classes_; }

  virtual TContexteEvalCours* CreerContexte(uint32_t cours, TContexteMasterTQ* master, int32_t duree) = 0;
  virtual TEvaluation* CreerEvaluation(TContexteEvalCours* contexte) = 0;
  virtual void ConstruireContexte(TContexteEvalCours& contexte, bool drapeau) = 0;
  virtual void InstancierContraintes(TEvaluation& evaluation, bool drapeau);

 private:
  std::vector<const TClasseContrainte*> classes_;
};

inline constexpr int kNombreClassesContraintes = 20;
std::span<const TClasseContrainte* const> ClassesContraintesCours();
// A kind of this engine fills its slot (rank 0 to 19) from its own file.
void DeclarerClasseContrainte(int rang, const TClasseContrainte* classe);

class TEvaluateurCours : public TEvaluateur {
 public:
  TQ_CLASSE(TEvaluateurCours, TEvaluateur)
  // The filled slots in order, less the first occurrence of each class left
  // out.
  explicit TEvaluateurCours(const std::vector<const TClasseContrainte*>& sauf = {}) : TEvaluateur(Sauf(sauf)) {}
  static TEvaluateurCours* CreerLeger();

  TContexteEvalCours* CreerContexte(uint32_t cours, TContexteMasterTQ* master, int32_t duree) override;
  TEvaluation* CreerEvaluation(TContexteEvalCours* contexte) override;
  void ConstruireContexte(TContexteEvalCours& contexte, bool drapeau) override { contexte.ConstruireCousins(); }

 private:
  TEvaluateurCours(std::vector<const TClasseContrainte*> classes, int) : TEvaluateur(std::move(classes)) {}
  static std::vector<const TClasseContrainte*> Sauf(const std::vector<const TClasseContrainte*>& sauf);
};

}  // namespace tq::reference
