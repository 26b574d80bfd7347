// The placement diagnostics: while the evaluator evaluates a course over
// every place of the week, it files here each symptom it finds with the
// weeks it concerns, so that the course service can ask on which weeks a
// place is blocked by a conflict or a holiday, and the free extent of a
// course which symptoms a place shows on given weeks.
//
// A diagnostic keeps the number of places it was made with and ignores any
// place beyond it (a symptom there is dropped, a question answers empty);
// the diagnostics of a base are made again when its grid changes. Every week
// set is combined within the valid weeks 1 to 52. Used only on the thread of
// the evaluation; not protected.
#pragma once

#include <cstdint>
#include <vector>

#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "model/walks/symptomes.h"

namespace tq {

class TSupNetBase;

// The symptoms of one evaluation, per place.
class TDiagnostic : public TObject {
 public:
  TQ_CLASSE(TDiagnostic, TObject)
  // places empty records.
  explicit TDiagnostic(uint32_t places);

  uint32_t NombrePlaces() const { return static_cast<uint32_t>(places_.size()); }
  // Empties every place.
  void Vider();
  // Files the weeks under the kind at the place, under the holiday weeks for
  // DJourFerie and under the conflict weeks for a kind of
  // kSymptomesConflits; DAucune files nothing.
  void AjouterSymptome(int32_t place, const TypeDomaine& semaines, TypeSymptome symptome);
  TypeDomaine GetSemainesJoursFeries(int32_t place) const;
  TypeDomaine GetSemainesConflits(int32_t place) const;
  // The kinds filed at the place on one of the weeks at least.
  TypeSymptomes GetMasqueSymptomes(int32_t place, const TypeDomaine& semaines) const;

 private:
  struct TPlace {
    uint64_t Feries = 0;
    uint64_t Conflits = 0;
    uint64_t ParSymptome[kNombreSymptomes] = {};
  };
  bool Dedans(int32_t place) const;

  std::vector<TPlace> places_;
};

// The diagnosis of one course evaluation: the symptoms of the course itself,
// those of its resources, and all of them; with the two week masks that the
// evaluator sets after each reset and that the filters apply.
class TDiagnostics : public TObject {
 public:
  TQ_CLASSE(TDiagnostics, TObject)
  // Three diagnostics of places places, the masks empty. base: the one whose
  // resource table decides whether a resource symptom counts; none: the
  // current base at each symptom.
  explicit TDiagnostics(uint32_t places, TSupNetBase* base = nullptr);

  uint32_t NombrePlaces() const { return cours_.NombrePlaces(); }
  const TDiagnostic& DiagnosticCours() const { return cours_; }
  const TDiagnostic& DiagnosticRessources() const { return ressources_; }
  const TDiagnostic& DiagnosticComplet() const { return complet_; }

  // Empties the three diagnostics; the masks stay as they are. pere (the
  // course evaluated is a father) changes nothing.
  void Reinitialiser(bool pere);
  // Reinitialiser, then the two masks.
  void InitialiserCours(bool pere, const TypeDomaine& premierMasque, const TypeDomaine& secondMasque);
  const TypeDomaine& PremierMasque() const { return premierMasque_; }
  const TypeDomaine& SecondMasque() const { return secondMasque_; }
  void SetPremierMasque(const TypeDomaine& masque) { premierMasque_ = masque; }
  void SetSecondMasque(const TypeDomaine& masque) { secondMasque_ = masque; }

  // Files a symptom that the evaluation found at the place on the weeks:
  // nothing for no week; a resource symptom (symptomeRessource) counts only
  // while the resource is an article of the resource table and goes to the
  // resources' diagnostic, another to the course's; every one that counts
  // goes to the complete diagnostic too. relation (the course's relation
  // with the resource) is not read here.
  void AjouterSymptome(int32_t place, const TypeDomaine& semaines, uint32_t relation, uint32_t ressource,
                       bool symptomeRessource, TypeSymptome symptome);

  // The holiday / conflict weeks of the place, of the course and of its
  // resources together, filtered.
  TypeDomaine GetSemainesJoursFeries(int32_t place, int32_t filtre) const;
  TypeDomaine GetSemainesConflits(int32_t place, int32_t filtre) const;
  TypeDomaine GetSemainesFeriees(int32_t place, int32_t filtre) const { return GetSemainesJoursFeries(place, filtre); }
  TypeDomaine GetSemainesBloquees(int32_t place, int32_t filtre) const { return GetSemainesConflits(place, filtre); }
  // Filter 1: the weeks outside the first mask; 2: inside it; 3: inside the
  // second mask; each kept within the valid weeks. Another filter gives the
  // weeks unchanged.
  TypeDomaine FiltrerSemaines(const TypeDomaine& semaines, int32_t filtre) const;
  // The kinds that the place shows on the weeks, whoever caused them.
  TypeSymptomes GetMasqueSymptomes(int32_t place, const TypeDomaine& semaines) const {
    return complet_.GetMasqueSymptomes(place, semaines);
  }

 private:
  bool ExisteRessource(uint32_t ressource) const;

  TSupNetBase* base_;
  TDiagnostic cours_;
  TDiagnostic ressources_;
  TDiagnostic complet_;
  TypeDomaine premierMasque_;
  TypeDomaine secondMasque_;
};

// TDiagnostics::AjouterSymptome, as the evaluator's per-place values call it.
void AjouterSymptomeDiagnostics(TDiagnostics* diagnostics, int32_t place, const TypeDomaine& semaines,
                                uint32_t relation, uint32_t ressource, bool symptomeRessource, TypeSymptome symptome);

// The diagnostics of a base, made on first use for the places per week of
// its grid and made again, empty, when that number changes; none without a
// base or without base parameters (those of a base whose parameters were
// freed are then freed).
TDiagnostics* DiagnosticsDe(TSupNetBase* base);
// The current base's.
TDiagnostics* GetDiagnostics();
// (LibererDiagnostics, which the base calls with its base parameters, is
// declared in model/base/unites_modele.h.)

}  // namespace tq
